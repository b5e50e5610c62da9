#include "ui/common/TApplication.h"

#include <gtest/gtest.h>

// Test main for the windows: the program's own application object, so that its title, its
// top-level error handler and its Qt texts are the ones the operators get.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
