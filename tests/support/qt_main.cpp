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
    if (!getenv("TAVO_WINDIR")) {
        std::string dir = (std::filesystem::temp_directory_path() / ("tavo-test-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        setenv("TAVO_WINDIR", dir.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
