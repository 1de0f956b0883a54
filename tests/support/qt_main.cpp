// Test entry for areas that need a QApplication: headless, C locale, fresh Windows directory.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "C.UTF-8", 1);
    QLocale::setDefault(QLocale::c());
    std::string ownDir; // made here, so removed here
    if (!getenv("TAVO_WINDIR")) {
        ownDir = (std::filesystem::temp_directory_path() / ("tavo-test-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(ownDir);
        setenv("TAVO_WINDIR", ownDir.c_str(), 1);
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!ownDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDir, ec);
    }
    return result;
}
