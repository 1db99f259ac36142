#include <gtest/gtest.h>

#include <QApplication>

// Widgets need an application; the offscreen platform runs them without a
// display. gtest_discover_tests runs this binary at build time, without the
// test environment.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The built-in printer's paper follows the system's; the tests' is Letter.
    if (qEnvironmentVariableIsEmpty("PAPERSIZE")) {
        qputenv("PAPERSIZE", "letter");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
