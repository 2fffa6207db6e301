#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

// The window tests need one application object for the whole run, and no
// display: test discovery runs them without the test environment too.
// Qt's own dialogs remember things in the user's Qt settings (a file
// dialog's places width, written even by one never shown): a test run keeps
// them in a folder of its own, so that it never changes the user's and test
// binaries running side by side never change each other's.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string folder = (std::filesystem::temp_directory_path() / "lum-qt-config-XXXXXX").string();
    const bool ownConfig = mkdtemp(folder.data()) != nullptr;
    if (ownConfig)
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (ownConfig) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
