#include <QCoreApplication>
#include <gtest/gtest.h>

// Test main for the layers without windows: a QCoreApplication so that the executable's folder
// and Qt's event loop are available.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
