#pragma once
// A scratch folder for one fuzz run (in memory where the system has one, so the profile
// writer's fsync costs nothing), removed at exit, and a host that answers every box silently.
#include "platform/core/host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::string& scratchDir()
{
    static std::string dir;
    return dir;
}

inline void removeScratch() { std::filesystem::remove_all(scratchDir()); }

// path of `name` inside the scratch folder, created on first use.
inline std::string scratchFile(const std::string& name)
{
    std::string& dir = scratchDir();
    if (dir.empty()) {
        std::string tmpl = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/tavo-fuzz-XXXXXX" : "/tmp/tavo-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        std::atexit(removeScratch);
    }
    return dir + "/" + name;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Message boxes take their default answer and input boxes their default text, without output.
class QuietHost : public tavo::ConsoleHost {
public:
    int messageBox(const std::string&, int buttons, const std::string&) override
    {
        return tavo::defaultButtonAnswer(buttons);
    }
    std::string inputBox(const std::string&, const std::string&, const std::string& defaultText,
                         bool* cancelled = nullptr) override
    {
        if (cancelled)
            *cancelled = false;
        return defaultText;
    }
};

inline void installQuietHost()
{
    static QuietHost host;
    tavo::setHost(&host);
}

} // namespace fuzz
