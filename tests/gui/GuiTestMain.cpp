#include <gtest/gtest.h>

#include <QApplication>

// Widgets need an application; the offscreen platform runs them without a
// display. gtest_discover_tests runs this binary at build time, without the
// test environment.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Each test's single-instance socket lives in a folder of its own.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
