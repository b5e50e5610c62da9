#include <QGuiApplication>
#include <gtest/gtest.h>

// Test main for the layers that paint without windows: fonts and OpenGL contexts need a GUI
// application (offscreen, or Xvfb for OpenGL).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
