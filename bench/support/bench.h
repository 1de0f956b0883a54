#pragma once
// What the benchmarks share: a scratch settings folder, a host that answers without asking, and
// the main() that runs them offscreen.
#include "platform/core/profile.h"
#include "platform/core/testhost.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace tavo::bench {

// A settings folder `name` below the temporary directory, used from construction on (the
// profile cache emptied) and removed at destruction.
struct ScratchWinDir {
    std::string dir;
    explicit ScratchWinDir(const char* name)
    {
        dir = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::create_directories(dir);
        setenv("TAVO_WINDIR", dir.c_str(), 1);
        tavo::profileCacheClear();
    }
    ~ScratchWinDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchWinDir(const ScratchWinDir&) = delete;
    ScratchWinDir& operator=(const ScratchWinDir&) = delete;
};

// Any message allowed and no failure reported, so a long run is never stopped; events are
// processed as by the real host.
class QuietHost : public tavo::TestHost {
public:
    QuietHost()
    {
        allowUnexpectedMessages();
        setFailureHandler([](const std::string&) {});
    }
    void processEvents() override { QCoreApplication::processEvents(); }
};

// The benchmarks' main(): an offscreen application, then `Setup` made inside it and kept
// for the whole run.
template <class Setup = std::monostate>
int run(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    [[maybe_unused]] Setup setup;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tavo::bench
