#include <QApplication>
#include <gtest/gtest.h>

// The window tests need one application object for the whole run, and no
// display: test discovery runs them without the test environment too.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
