#pragma once
// A loaded frame over a fresh Windows directory and a scripted host, with a job procedure that
// records which project each Start ran.
#include "engine/modMain/model.h"
#include "platform/core/system.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"
#include "ui/main/mdiMain.h"

#include <memory>
#include <string>
#include <vector>

inline void setArgs(std::vector<std::string> args)
{
    args.insert(args.begin(), "tavo");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    tavo::setCommandArgs(static_cast<int>(argv.size()), argv.data());
}

class MainFrameTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override { setArgs({}); }

    // Builds the frame and runs its load step with `args` as the command line.
    mdiMain& load(std::vector<std::string> args = {})
    {
        setArgs(std::move(args));
        frame = std::make_unique<mdiMain>();
        frame->setJobProcedure([this] {
            jobs.push_back(gProjectFile);
            batchDuringJobs.push_back(gBatch);
        });
        frame->MDIForm_Load();
        return *frame;
    }

    // A project file in the Windows directory; returns its full path.
    std::string project(const std::string& name, const std::string& text)
    {
        winDir.write(name, text);
        return winDir.file(name);
    }

    std::string caption() const { return frame->windowTitle().toStdString(); }

    tavo::test::ScriptedHost host;
    std::unique_ptr<mdiMain> frame;
    std::vector<std::string> jobs;
    std::vector<bool> batchDuringJobs;
};

// Two solids and one beam, as the program writes them (only some keys; the rest take defaults).
inline const char* kSmallProject =
    "[Beams]\r\nAll=1\r\n[Beam0]\r\nUse=1\r\nSpan=6000\r\n"
    "[Solids]\r\nAll=2\r\n[Solid0]\r\nHeight=10\r\nDepth=5\r\n[Solid1]\r\nHeight=10\r\nDepth=15\r\n";
