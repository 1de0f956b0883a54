/*
 * Picks the emulated Windows directory from environment variables and places bare file names in
 * it. An empty variable counts as unset.
 */
#include "platform/core/windir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace {

std::string stripTrailingSlashes(std::string s)
{
    // The size test keeps the root "/" from becoming an empty string.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string configuredDirectory()
{
    if (const char* w = std::getenv("TAVO_WINDIR"); w && *w)
        return stripTrailingSlashes(w);
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return stripTrailingSlashes(std::string(x) + "/tavo");
    // With HOME unset or empty the result is ./.config/tavo, relative to the current folder.
    const char* home = std::getenv("HOME");
    return stripTrailingSlashes(std::string(home && *home ? home : ".") + "/.config/tavo");
}

} // namespace

std::string windowsDirectory()
{
    // The folder is looked up on every call (tests switch TAVO_WINDIR); it is created once per name.
    static std::string created;
    std::string dir = configuredDirectory();
    // Only a success is remembered, so a failed creation is tried again on the next call; the path
    // is returned either way.
    if (dir != created) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!ec)
            created = dir;
    }
    return dir;
}

std::string resolveProfilePath(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileName;
    return windowsDirectory() + "/" + fileName;
}

} // namespace tavo
