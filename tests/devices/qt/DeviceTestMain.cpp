#include <gtest/gtest.h>

#include <QGuiApplication>

// Fonts need a Qt application; without a display Qt would abort, so the
// offscreen platform is the default. gtest_discover_tests runs this binary
// at build time, without the test environment.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
