#include <QGuiApplication>
#include <gtest/gtest.h>

// OpenGL contexts need a GUI application on a real display (Xvfb in the tests).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
