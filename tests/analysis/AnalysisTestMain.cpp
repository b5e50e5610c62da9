#include <QGuiApplication>
#include <gtest/gtest.h>

// The legend and the symbols are painted with fonts, which need a GUI application (offscreen).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
