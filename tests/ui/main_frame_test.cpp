// The frame's life, command states, project commands, window and tool commands and the toolbar.
#include "tests/ui/main_fixture.h"
#include "tests/platform/qt/modal.h"

#include "platform/core/error51.h"
#include "platform/core/profile.h"
#include "ui/main/command_line.h"
#include "ui/main/guard.h"
#include "ui/main/startup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace {

using tavo::TestHost;
using Frame = MainFrameTest;

// Reads one key back from the settings file through the same profile call family the tests write
// with. A key that is absent comes back as "<missing>", so a test can tell it from a key that was
// written with an empty value.
std::string settingsText(const char* section, const char* key)
{
    char buf[255];
    tavo::GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof buf, fncMainSettingsFile().c_str());
    return buf;
}

// ---- command line

struct ArgsCase {
    // The arguments come without the program name. The options expected are single characters,
    // while the files expected are paths as the job later receives them.
    std::vector<std::string> args;
    std::vector<std::string> options;
    std::vector<std::string> files;
};

TEST(CommandLine, OptionsThenFiles)
{
    // In the second case "-q" and "-xy" give q, x and y, and file1 ends the options, so the "-z"
    // after it is the file "./-z". A name without a slash gets "./" in front; one with a slash
    // stays as it is. A lone "-" gives neither option nor file, the two bytes C3 A9 count as one
    // character, and quotes stay part of the name.
    const ArgsCase cases[] = {
        {{}, {}, {}},
        {{"-q", "-xy", "file1", "-z"}, {"q", "x", "y"}, {"./file1", "./-z"}},
        {{"/home/u/a.inp", "-x"}, {}, {"/home/u/a.inp", "./-x"}},
        {{"-", "b c.inp"}, {}, {"./b c.inp"}},
        {{"-\xc3\xa9t"}, {"\xc3\xa9", "t"}, {}},
        {{"sub/a.inp", "\"q.inp\""}, {}, {"sub/a.inp", "./\"q.inp\""}},
    };
    for (const ArgsCase& c : cases) {
        const CommandLine cl = splitCommandLine(c.args);
        EXPECT_EQ(cl.ignoredOptions, c.options);
        EXPECT_EQ(cl.files, c.files);
    }
}

// Bare names on the command line become "./name", which is resolved against the current folder.
// These tests therefore run inside the temporary Windows directory, where project() puts its
// files.
class CommandLineRun : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The current folder belongs to the whole process, so it is saved before the change and
        // restored in TearDown, which runs before the fixture's members are destroyed. Otherwise
        // later tests would start in the temporary directory.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(winDir.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    std::filesystem::path previous_;
};

TEST_F(CommandLineRun, OptionsReportedFilesRunUntilTheFirstUnreadable)
{
    project("file1", kSmallProject);
    // This file exists and could be read. It comes after the missing "-z" on the command line, so
    // its absence from the jobs shows that the list stops at the first file that can't be opened.
    project("after.inp", kSmallProject);
    host.expectMessage("Option \"q\" ignored.", tavo::mb::OK, TestHost::Match::Exact)
        .expectMessage("Option \"x\" ignored.", tavo::mb::OK, TestHost::Match::Exact)
        .expectMessage("Option \"y\" ignored.", tavo::mb::OK, TestHost::Match::Exact)
        .expectMessage("Can't open ./-z", tavo::mb::OK, TestHost::Match::Exact);
    load({"-q", "-xy", "file1", "-z", "after.inp"});
    EXPECT_EQ(jobs, std::vector<std::string>{"./file1"});
    EXPECT_TRUE(gBatch);
    EXPECT_EQ(gJobState, JobEnded);
    // The failed open of "./-z" leaves the project read before it in place, so the caption still
    // names file1.
    EXPECT_EQ(caption(), "Tavo - ./file1");
}

TEST_F(CommandLineRun, TwoFilesRunInBatch)
{
    project("a.inp", kSmallProject);
    const std::string b = project("b.inp", kSmallProject);
    load({"a.inp", b});
    EXPECT_EQ(jobs, (std::vector<std::string>{"./a.inp", b}));
    // Recorded inside the job procedure, so this shows that batch mode was already on when the
    // first of the two files ran, not just after the last.
    EXPECT_EQ(batchDuringJobs, (std::vector<bool>{true, true}));
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
}

TEST_F(CommandLineRun, FirstFileMissingRunsNothing)
{
    // The second file is there and readable, yet it must not run, since the first one stops the
    // list. The state stays JobIdle rather than JobEnded because no job was started.
    project("b.inp", kSmallProject);
    host.expectMessage("Can't open ./a.inp", tavo::mb::OK, TestHost::Match::Exact);
    load({"a.inp", "b.inp"});
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(gJobState, JobIdle);
}

// ---- load step and settings

TEST_F(Frame, LoadStepAppliesTheToolSwitchesAndTheStepBox)
{
    // The settings have to be on disk before load(), because the load step is what reads them.
    // Keys not written here, such as the one for the status bar, show their defaults below.
    const std::string ini = fncMainSettingsFile();
    tavo::WritePrivateProfileStringA("Tool", "ToolBar", "0", ini.c_str());
    tavo::WritePrivateProfileStringA("Tool", "Resize", "0", ini.c_str());
    tavo::WritePrivateProfileStringA("Option", "CurvatureUserRangeStep", "Large", ini.c_str());
    tavo::WritePrivateProfileStringA("Option", "ConvergenceMaxIteration", "250", ini.c_str());
    load();
    EXPECT_FALSE(frame->mnuToolBar[0]->isChecked());
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false when a
    // parent window is not shown, so it could not separate the two cases.
    EXPECT_TRUE(frame->Toolbar1()->isHidden());
    EXPECT_TRUE(frame->mnuToolBar[1]->isChecked());
    EXPECT_FALSE(frame->StatusBar1()->isHidden());
    EXPECT_FALSE(frame->mnuToolResize->isChecked());
    // The saved word "Large" is not taken over: the box starts at "Small". Other saved text is
    // kept, as the next test shows with 5E-06.
    EXPECT_EQ(frame->stepBoxText(), "Small");
    EXPECT_EQ(frame->Combo1()->count(), 2);
    EXPECT_EQ(frame->panelText("Max. Iteration"), "250");
    EXPECT_EQ(frame->mnuFileExit->text().toStdString(), "E&xit Tavo");
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
    EXPECT_EQ(frame->panelText("Date"), "2001/02/03");
    EXPECT_EQ(frame->panelText("Time"), "04:05:06");
}

TEST_F(Frame, SavedStepTextOtherThanLargeStartsAsSaved)
{
    tavo::WritePrivateProfileStringA("Option", "CurvatureUserRangeStep", "5E-06", fncMainSettingsFile().c_str());
    load();
    EXPECT_EQ(frame->stepBoxText(), "5E-06");
}

TEST_F(Frame, ControlsAreKeyedInOrder)
{
    load();
    std::vector<std::string> keys;
    // Separators are actions of the toolbar too, so they are left out before the keys are compared
    // with the table. The comparison covers order and number as well as names.
    for (QAction* a : frame->Toolbar1()->actions())
        if (!a->isSeparator())
            keys.push_back(a->objectName().toStdString());
    EXPECT_EQ(keys, std::vector<std::string>(kToolbarKeys.begin(), kToolbarKeys.end()));
    EXPECT_TRUE(frame->button("Pause")->isCheckable());
    // At 15 twips to a pixel, 1215 / 15 = 81.
    EXPECT_EQ(frame->Combo1()->width(), 81); // 1215 twips
    EXPECT_THROW(frame->button("Nothing"), tavo::Error51);
    for (const char* k : kPanelKeys)
        EXPECT_NE(frame->panel(k), nullptr);
    EXPECT_THROW(frame->setPanelText("Nothing", "x"), tavo::Error51);
    // rfind with start position 0 can match only at the beginning, so this checks a prefix; the
    // text after it, which holds the version, is left open.
    EXPECT_EQ(mdiMain::versionCaption().rfind("Tavo Ver.", 0), 0u);
    EXPECT_NE(mdiMain::versionCaption().find(" Rev."), std::string::npos);
}

TEST_F(Frame, StatusPanelsSayWhatTheyShow)
{
    load();
    // The panels have no captions; each tip names its panel and what it holds.
    const std::pair<const char*, const char*> tips[] = {
        {"Beam Top", "top edge"},       {"Beam Bottom", "bottom edge"},
        {"Status", "Loading"},          {"Count", "iterations of the current step"},
        {"Max. Iteration", "the most iterations"}, {"Mu", "largest moment"},
        {"Date", "Date"},               {"Time", "Time"},
    };
    // The tip has to begin with the panel's key and contain the given words somewhere after or
    // within it. The rest of its wording can change without breaking the test.
    for (const auto& [key, words] : tips) {
        const QString tip = frame->panel(key)->toolTip();
        EXPECT_TRUE(tip.startsWith(QString::fromUtf8(key))) << key << ": " << tip.toStdString();
        EXPECT_TRUE(tip.contains(QString::fromUtf8(words))) << key << ": " << tip.toStdString();
    }
    EXPECT_TRUE(frame->panel("Space1")->toolTip().isEmpty());
}

TEST_F(Frame, PausedLookSetsItemAndButtonTogether)
{
    load();
    // The menu item and the toolbar button are separate actions with separate check marks. Both
    // are looked at after one call, since a change to one alone would leave the two disagreeing.
    frame->setPausedLook(true);
    EXPECT_TRUE(frame->mnuFileJob[1]->isChecked());
    EXPECT_TRUE(frame->button("Pause")->isChecked());
    EXPECT_TRUE(frame->pausedLook());
    frame->setPausedLook(false);
    EXPECT_FALSE(frame->mnuFileJob[1]->isChecked());
    EXPECT_FALSE(frame->pausedLook());
}

TEST_F(Frame, ClosingAsksWhileUnsaved)
{
    load();
    gSaved = false;
    // The step box text is set before the first attempt so that the later check can find it in the
    // settings file: closing has to save what the box shows at that time.
    frame->setStepBoxText("Large");
    host.expectMessage("Object(s) have not been saved.  Exit Tavo ?", tavo::mb::No, TestHost::Match::Exact);
    // After the answer No, close() returns false and the host has not been told to end, so the
    // frame goes on as before. gSaved is still false, which is why the second attempt asks again.
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(host.endedWith().has_value());
    const TestHost::Prompt& q = host.asked().back();
    EXPECT_EQ(q.buttons, tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2);
    EXPECT_EQ(q.title, "Tavo");

    // Without Match::Exact a part of the message is enough; the text shown is the longer question
    // from above.
    host.expectMessage("Exit Tavo ?", tavo::mb::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(host.endedWith(), 0);
    EXPECT_EQ(settingsText("Option", "CurvatureUserRangeStep"), "Large");
    EXPECT_EQ(settingsText("mdiMain", "State"), "0");
    EXPECT_NE(settingsText("mdiMain", "Width"), "<missing>");
    // An empty string here means that the key was written with no path in it. Had it not been
    // written, the result would be "<missing>".
    EXPECT_EQ(settingsText("RecentPath", "0"), "");
}

// A settings file in UTF-16 or a FIFO in its place: the start says so and goes on with the
// defaults; nothing blocks and the file is left as it is.
TEST_F(Frame, UnreadableSettingsFileIsReportedAtTheStart)
{
    const std::string ini = winDir.file(fncMainSettingsFile());
    // The length is given because the text holds NUL bytes: 2 bytes of byte order mark and 6
    // characters of 2 bytes make 14. Without it the string would end at the first NUL, after 3
    // bytes.
    const std::string utf16("\xFF\xFE[\0T\0o\0o\0l\0]\0", 14);
    winDir.write(fncMainSettingsFile(), utf16);
    host.expectMessage("The settings file " + ini + " is not read: it is UTF-16 text, which is not read (save it as UTF-8 or ANSI text). Tavo starts with its default settings and leaves the file as it is.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    load();
    EXPECT_TRUE(frame->mnuToolBar[0]->isChecked());
    // The frame is destroyed before the file is compared, so a write made while it goes away would
    // be noticed too.
    frame.reset();
    EXPECT_EQ(winDir.read(fncMainSettingsFile()), utf16);

    std::filesystem::remove(ini);
    // An ordinary blocking open for reading waits on a FIFO until a writer appears. A start that
    // opened the settings file that way would hang here instead of failing a check.
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    host.expectMessage("is not read: it is not a regular file.");
    load();
    frame.reset();
    EXPECT_TRUE(std::filesystem::is_fifo(ini));
}

// A NUL byte in a settings line: the start names the line once, that key takes its default, the
// others are read, and the frame's own writes leave the line as it was.
TEST_F(Frame, SettingsLineWithANulByteIsReportedOnceAndSkipped)
{
    const std::string ini = winDir.file(fncMainSettingsFile());
    // "StatusBar=0" takes columns 1 to 11, the NUL is column 12 and the "1" is column 13, which
    // gives the length and the column in the message. The literal is split because "\01" would be
    // read as one octal escape.
    const std::string damaged("StatusBar=0\0" "1", 13);
    winDir.write(fncMainSettingsFile(), "[Tool]\r\nToolBar=0\r\n" + damaged + "\r\n");
    host.expectMessage("In the settings file " + ini + ", line 3, column 12 holds a NUL byte: that line is not "
                       "read, so its setting takes its default; the line stays in the file as it is.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    load();
    EXPECT_FALSE(frame->mnuToolBar[0]->isChecked());
    // The status bar is on although the text before the NUL reads "StatusBar=0": the damaged line
    // is dropped as a whole, not cut at the NUL.
    EXPECT_TRUE(frame->mnuToolBar[1]->isChecked());
    frame->mnuToolBar_Click(1); // the status bar off: its key is written anew
    EXPECT_EQ(settingsText("Tool", "StatusBar"), "0");
    // The new value goes on a line of its own at the end of the section. The damaged line is not
    // taken for the same key, so it is neither replaced nor removed.
    EXPECT_EQ(winDir.read(fncMainSettingsFile()), "[Tool]\r\nToolBar=0\r\n" + damaged + "\r\nStatusBar=0\r\n");
}

// A settings file over 256 MB is not read at all (a sparse file stands in for it).
TEST_F(Frame, OversizedSettingsFileIsReportedAtTheStart)
{
    const std::string ini = winDir.file(fncMainSettingsFile());
    // The readable text at the start says ToolBar=0. The toolbar being on after the load therefore
    // proves that not even the beginning of the oversized file was used.
    winDir.write(fncMainSettingsFile(), "[Tool]\r\nToolBar=0\r\n");
    // Truncating to a greater length extends the file with a hole, so 3000000000 bytes are
    // reported as its size without being written to the disk.
    ASSERT_EQ(::truncate(ini.c_str(), 3000000000), 0);
    host.expectMessage("The settings file " + ini + " is not read: it is 3000000000 bytes long; files over 256 MB "
                       "(268435456 bytes) are not read. Tavo starts with its default settings and leaves the file as it is.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    load();
    EXPECT_TRUE(frame->mnuToolBar[0]->isChecked());
    frame.reset();
    EXPECT_EQ(std::filesystem::file_size(ini), 3000000000u);
}

TEST_F(Frame, FixedSizeModeSnapsBackToTheStoredPlacement)
{
    const std::string ini = fncMainSettingsFile();
    // The placement is stored in twips, 15 to a pixel: 11250 / 15 = 750 and 6000 / 15 = 400, the
    // size expected after the load.
    const char* place[][2] = {{"State", "0"}, {"Left", "1500"}, {"Top", "1500"}, {"Width", "11250"}, {"Height", "6000"}};
    for (const auto& kv : place)
        tavo::WritePrivateProfileStringA("mdiMain", kv[0], kv[1], ini.c_str());
    tavo::WritePrivateProfileStringA("Tool", "Resize", "0", ini.c_str());
    load();
    const QSize stored = frame->size();
    EXPECT_EQ(stored, QSize(750, 400));
    // With Resize off, the new size has to be undone by the time the call returns, since no events
    // are run before the check. After the option is toggled the same call keeps its effect.
    frame->resize(stored.width() + 100, stored.height() + 50);
    EXPECT_EQ(frame->size(), stored);
    frame->mnuToolResize_Click(); // resizing allowed again
    frame->resize(stored.width() + 100, stored.height() + 50);
    EXPECT_EQ(frame->width(), stored.width() + 100);
}

TEST_F(Frame, ClosingWhenSavedAsksNothing)
{
    load();
    // Goes through the menu action, so the connection to closing is covered as well. No message is
    // scripted, because a saved project must close without a question.
    frame->mnuFileExit->trigger();
    EXPECT_EQ(host.endedWith(), 0);
}

// ---- command states

struct StateCase {
    // What is expected in one job state: file stands for the project, object and option commands,
    // start for Start, and pauseEnd for Pause and End, which go together.
    int16_t state;
    bool file, start, pauseEnd;
};

TEST_F(Frame, CommandStatesFollowTheJobState)
{
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("a.inp", kSmallProject)));
    // The loop below skips hidden recent-path items, so at least one must be visible or its check
    // would pass without testing anything.
    ASSERT_TRUE(frame->mnuFileRecentPath[4]->isVisible());
    const StateCase cases[] = {
        {JobIdle, true, true, false},
        {JobRunning, false, false, true},
        {JobPaused, false, false, true},
        {JobEnded, true, true, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.state);
        // What a child window switched on; only the idle state switches it off.
        frame->mnuEditEdit[1]->setEnabled(true);
        frame->mnuObjectChart->setEnabled(true);
        frame->mnuFilePrint[1]->setEnabled(true);
        frame->mnuWindowAll[2]->setEnabled(true);
        frame->mnuFileJob[1]->setChecked(true);
        frame->Combo1()->setEnabled(false);
        gJobState = c.state;
        frame->fncUpdateCommands();
        for (QAction* a : frame->mnuFileManage)
            EXPECT_EQ(a->isEnabled(), c.file);
        for (QAction* a : frame->mnuFileRecentPath)
            if (a->isVisible()) { // a hidden action reads as disabled
                EXPECT_EQ(a->isEnabled(), c.file);
            }
        for (QAction* a : frame->mnuObjectSetting)
            EXPECT_EQ(a->isEnabled(), c.file);
        EXPECT_EQ(frame->mnuObjectSectionParameter->isEnabled(), c.file);
        EXPECT_EQ(frame->mnuToolOption->isEnabled(), c.file);
        EXPECT_EQ(frame->mnuFileJob[0]->isEnabled(), c.start);
        EXPECT_EQ(frame->mnuFileJob[1]->isEnabled(), c.pauseEnd);
        EXPECT_EQ(frame->mnuFileJob[2]->isEnabled(), c.pauseEnd);
        const bool idle = c.state == JobIdle;
        EXPECT_EQ(frame->mnuEditEdit[1]->isEnabled(), !idle);
        EXPECT_EQ(frame->mnuObjectChart->isEnabled(), !idle);
        EXPECT_EQ(frame->mnuFilePrint[1]->isEnabled(), !idle);
        EXPECT_EQ(frame->mnuWindowAll[2]->isEnabled(), !idle);
        EXPECT_EQ(frame->mnuFileJob[1]->isChecked(), !idle);
        // The box was disabled above. Only the idle case turns it on again; in the other states it
        // stays as it was, disabled.
        EXPECT_EQ(frame->Combo1()->isEnabled(), idle);
        EXPECT_TRUE(frame->mnuFilePrint[0]->isEnabled());
        // Buttons show what their command has just received.
        const std::pair<const char*, QAction*> mirrors[] = {
            {"New", frame->mnuFileManage[0]}, {"Open", frame->mnuFileManage[1]},
            {"Save", frame->mnuFileManage[2]}, {"Start", frame->mnuFileJob[0]}, {"Pause", frame->mnuFileJob[1]},
            {"End", frame->mnuFileJob[2]}, {"Beam", frame->mnuObjectSetting[0]},
            {"Axial Force", frame->mnuObjectSetting[4]}, {"Option", frame->mnuToolOption},
        };
        for (const auto& [key, item] : mirrors)
            EXPECT_EQ(frame->button(key)->isEnabled(), item->isEnabled()) << key;
        if (idle) {
            for (const char* k : {"Print", "Cut", "Copy", "Paste", "Chart", "Figure"})
                EXPECT_FALSE(frame->button(k)->isEnabled()) << k;
            EXPECT_TRUE(frame->button("Step")->isEnabled());
        }
    }
    // A number that is no job state has to raise the error instead of leaving the commands half
    // set. The state is global, so it is put back to idle before the test ends.
    gJobState = 7;
    EXPECT_THROW(frame->fncUpdateCommands(), tavo::Error51);
    gJobState = JobIdle;
}

// ---- project commands

TEST_F(Frame, NewAsksWhileUnsavedAndNoChangesNothing)
{
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("a.inp", kSmallProject)));
    gSaved = false;
    host.expectMessage("Object(s) have not been saved.  Create a file ?", tavo::mb::No, TestHost::Match::Exact);
    frame->mnuFileManage_Click(0);
    // Two solids are still there, so No left the model alone. gSaved is also still false, and the
    // next click asks the same question again.
    EXPECT_EQ(gSolidCount, 2);
    host.expectMessage("Create a file ?", tavo::mb::Yes);
    frame->mnuFileManage_Click(0);
    EXPECT_EQ(gSolidCount, 0);
    EXPECT_EQ(caption(), "Tavo - (New File)");
    EXPECT_EQ(gFormIndex, -1);
    EXPECT_EQ(gMediaPath.back(), '/');
}

TEST_F(Frame, OpenOneFileReadsWithoutRunning)
{
    load();
    const std::string a = project("a.inp", kSmallProject);
    host.expectOpen(std::vector<std::string>{a});
    frame->mnuFileManage_Click(1);
    EXPECT_EQ(gProjectFile, a);
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(gBatch);
    // The last prompt the host recorded is the file dialog, and its request holds what the frame
    // passed to it.
    const TestHost::Prompt& dlg = host.asked().back();
    EXPECT_EQ(dlg.request.title, "Tavo - Open");
    EXPECT_EQ(dlg.request.filter, "Input Files (*.inp)|*.inp|All Files (*.*)|*.*|");
    EXPECT_EQ(dlg.request.defaultExt, "inp");
    EXPECT_EQ(dlg.request.fileName, "*.inp");
    EXPECT_TRUE(dlg.request.multiSelect);
}

TEST_F(Frame, OpenSeveralRunsLastToFirstInBatch)
{
    load();
    const std::string a = project("a.inp", kSmallProject);
    // The path is named but no file is created, which to the frame looks like a file deleted after
    // it was chosen.
    const std::string b = winDir.file("b.inp"); // deleted in the meantime
    const std::string c = project("c.inp", kSmallProject);
    host.expectOpen(std::vector<std::string>{a, b, c});
    host.expectMessage("Can't open " + b, tavo::mb::OK, TestHost::Match::Exact);
    frame->mnuFileManage_Click(1);
    // The files run as c, b, a. The unreadable b is reported and skipped, and a still runs, unlike
    // on the command line, where the first unreadable file ends the list.
    EXPECT_EQ(jobs, (std::vector<std::string>{c, a}));
    EXPECT_TRUE(gBatch);
    EXPECT_EQ(gJobState, JobEnded);
}

TEST_F(Frame, SaveOfANewProjectIsSaveAs)
{
    load();
    // An empty result stands for a cancelled dialog. The project has to stay without a path, so
    // the second Save asks for one again.
    host.expectSave(tavo::FileDialogResult{}); // cancelled
    frame->mnuFileManage_Click(2);
    EXPECT_EQ(host.asked().back().request.title, "Tavo - Save As");
    EXPECT_EQ(host.asked().back().request.fileName, "");
    EXPECT_EQ(gProjectFile, "");

    const std::string path = winDir.file("new.inp");
    host.expectSave(path);
    frame->mnuFileManage_Click(2);
    EXPECT_EQ(gProjectFile, path);
    // An object kind with no objects still gets its section, with All=0.
    EXPECT_NE(winDir.read("new.inp").find("[AxialForces]\r\nAll=0\r\n"), std::string::npos);
    EXPECT_THROW(frame->mnuFileManage_Click(4), tavo::Error51);
}

// The dialogs start in the current project's folder, else in the one used last.
TEST_F(Frame, OpenAndSaveAsStartInTheProjectsFolder)
{
    load();
    const std::string sub = winDir.file("beams");
    std::filesystem::create_directories(sub);
    const std::string a = sub + "/a.inp";
    winDir.write("beams/a.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(a));
    // The dialogs are cancelled because only their requests matter here; the project and its
    // folder stay as they were for the next one.
    host.expectSave(tavo::FileDialogResult{});
    frame->mnuFileManage_Click(3);
    EXPECT_EQ(host.asked().back().request.initialDir, sub);
    EXPECT_EQ(host.asked().back().request.fileName, "a.inp");
    host.expectOpen(tavo::FileDialogResult{});
    frame->mnuFileManage_Click(1);
    EXPECT_EQ(host.asked().back().request.initialDir, sub);

    // A new project: the folder of the last choice.
    frame->fncNewProject();
    host.expectSave(winDir.file("saved.inp"));
    frame->mnuFileManage_Click(3);
    frame->fncNewProject();
    host.expectOpen(tavo::FileDialogResult{});
    frame->mnuFileManage_Click(1);
    EXPECT_EQ(host.asked().back().request.initialDir, winDir.path());
}

TEST_F(Frame, RecentPathReopensItsFile)
{
    load();
    const std::string a = project("a.inp", kSmallProject);
    // This project has one solid and the other has two, so the solid count at the end shows that
    // the file was really read again and not just named.
    const std::string b = project("b.inp", "[Solids]\r\nAll=1\r\n[Solid0]\r\n");
    ASSERT_TRUE(frame->fncReadInputFile(a));
    ASSERT_TRUE(frame->fncReadInputFile(b));
    // Newest first: the item above a's shows b.
    int itemOfA = -1;
    for (int i = 0; i < 5; ++i)
        if (frame->mnuFileRecentPath[i]->text().toStdString() == a)
            itemOfA = i;
    // Index 0 is refused as well as -1, since the next line looks at the item before this one.
    ASSERT_GT(itemOfA, 0);
    EXPECT_EQ(frame->mnuFileRecentPath[itemOfA - 1]->text().toStdString(), b);
    frame->mnuFileRecentPath_Click(itemOfA);
    EXPECT_EQ(gProjectFile, a);
    EXPECT_EQ(gSolidCount, 2);
    EXPECT_TRUE(jobs.empty());
}

TEST_F(Frame, DroppedFilesSkipFoldersAndRunInBatch)
{
    load();
    const std::string a = project("a.inp", kSmallProject);
    // The folder is passed over without a message. One remaining file is enough for a batch run,
    // whereas one file chosen in the Open dialog is read without running.
    frame->MDIForm_OLEDragDrop({winDir.path(), a});
    EXPECT_EQ(jobs, std::vector<std::string>{a});
    EXPECT_TRUE(gBatch);
}

TEST_F(Frame, DropAsksWhileUnsavedAndIsRefusedDuringAJob)
{
    load();
    const std::string a = project("a.inp", kSmallProject);
    gSaved = false;
    host.expectMessage("Object(s) have not been saved.  Open a file ?", tavo::mb::No, TestHost::Match::Exact);
    frame->MDIForm_OLEDragDrop({a});
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(gProjectFile, "");

    for (int16_t state : {JobRunning, JobPaused}) {
        // gSaved is still false from above and no message is scripted, so the drop has to be
        // refused with a single beep before the question about unsaved objects is reached.
        gJobState = state;
        const int beeps = host.beeps();
        frame->MDIForm_OLEDragDrop({a});
        EXPECT_EQ(host.beeps(), beeps + 1);
        EXPECT_EQ(gProjectFile, "");
    }
    gJobState = JobIdle;
}

// ---- window commands

// A child that stores itself into the model when it unloads, as an object grid does.
class StoringChild : public QMdiSubWindow {
public:
    // WA_DeleteOnClose deletes the window through a posted event after it has closed. The order is
    // kept by reference, so the test's vector must still exist whenever a child closes.
    StoringChild(int id, std::vector<int>& order) : id_(id), order_(order) { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        order_.push_back(id_);
        // The array is grown to the new count plus one spare element. With 2 solids it gets 4
        // elements, the new one goes to index 2 and the count becomes 3.
        gSolids.resize(static_cast<size_t>(gSolidCount) + 2);
        gSolids[static_cast<size_t>(gSolidCount)].Depth = id_;
        ++gSolidCount;
        e->accept();
    }

private:
    int id_;
    std::vector<int>& order_;
};

std::vector<QMdiSubWindow*> addChildren(mdiMain& f, int n, std::vector<int>& order)
{
    std::vector<QMdiSubWindow*> out;
    for (int i = 0; i < n; ++i) {
        auto* w = new StoringChild(i, order);
        w->setWidget(new QLabel("child"));
        // The MDI area becomes the parent of the window and so owns it; the pointers returned are
        // for looking at the windows and are invalid once a closed child has been deleted.
        f.mdiArea()->addSubWindow(w);
        w->show();
        out.push_back(w);
    }
    return out;
}

TEST_F(Frame, CloseAllUnloadsEveryChildActiveFirst)
{
    load();
    std::vector<int> order;
    auto children = addChildren(*frame, 3, order);
    // The second child is made active so that closing in order of creation would give a different
    // first entry.
    frame->mdiArea()->setActiveSubWindow(children[1]);
    const int events = host.processEventsCalls();
    frame->mnuWindowAll_Click(2);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), 1);
    // Each child adds one solid when it closes, so 3 shows that all three stored themselves
    // exactly once.
    EXPECT_EQ(gSolidCount, 3);
    EXPECT_GT(host.processEventsCalls(), events);
    // No event loop runs in the test, so the pending deletions are carried out here; until then
    // closed windows could still be in the area's list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    frame->mnuWindowAll_Click(2); // nothing open: only the events
}

TEST_F(Frame, SaveClosesTheChildrenFirst)
{
    load();
    const std::string path = project("a.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    std::vector<int> order;
    addChildren(*frame, 1, order);
    frame->mnuFileManage_Click(2);
    // The file had 2 solids and the closing child adds a third to the model. Reading 3 back is
    // possible only if the child closed before the file was written.
    ASSERT_TRUE(frame->fncReadInputFile(path));
    EXPECT_EQ(gSolidCount, 3);
}

TEST_F(Frame, TilesAndRestores)
{
    load();
    frame->resize(900, 700);
    frame->show();
    std::vector<int> order;
    auto children = addChildren(*frame, 3, order);
    const QRect area = frame->mdiArea()->viewport()->rect();

    frame->mnuWindowArrange_Click(1); // full-width windows stacked
    for (int i = 0; i < 3; ++i) {
        const QRect g = children[static_cast<size_t>(i)]->geometry();
        EXPECT_EQ(g.left(), 0);
        EXPECT_EQ(g.width(), area.width());
        // Edges are computed as height * i / 3 and each height is the difference of two edges, so
        // rounding leaves no gap. For a height of 500 the tops are 0, 166 and 333 and the heights
        // 166, 167 and 167.
        EXPECT_EQ(g.top(), area.height() * i / 3);
        EXPECT_EQ(g.height(), area.height() * (i + 1) / 3 - area.height() * i / 3);
    }
    frame->mnuWindowArrange_Click(2); // full-height windows side by side
    for (int i = 0; i < 3; ++i) {
        const QRect g = children[static_cast<size_t>(i)]->geometry();
        EXPECT_EQ(g.top(), 0);
        EXPECT_EQ(g.height(), area.height());
        EXPECT_EQ(g.left(), area.width() * i / 3);
    }
    // Cascade: one size for all, each a step below and right of the one before, the stack
    // inside the area and each window at least half of it; the active window last, in front.
    frame->mdiArea()->setActiveSubWindow(children[0]);
    frame->mnuWindowArrange_Click(0);
    // The other windows keep their order and the active one moves to the end, so children[0] is
    // expected third.
    const QMdiSubWindow* cascaded[] = {children[1], children[2], children[0]};
    const int step = cascaded[1]->geometry().left();
    EXPECT_GT(step, 0);
    for (int i = 0; i < 3; ++i) {
        const QRect g = cascaded[i]->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(step * i, step * i));
        // The third window starts 2 steps to the right and down. Taking 2 steps off both
        // dimensions makes its far corner meet that of the area.
        EXPECT_EQ(g.size(), QSize(area.width() - 2 * step, area.height() - 2 * step));
        EXPECT_GE(g.height(), area.height() / 2);
    }
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), children[0]);
    const QRect before = children[0]->geometry();
    frame->mnuWindowArrange_Click(3);
    EXPECT_EQ(children[0]->geometry(), before);

    frame->mnuWindowAll_Click(0);
    for (QMdiSubWindow* w : children)
        EXPECT_TRUE(w->isMinimized());
    // Icons along the bottom, the next row above once a row is full: all stay in the frame.
    const QSize icon = children[0]->size();
    const int perRow = area.width() / icon.width();
    std::vector<int> more;
    auto icons = children;
    // Together with the 3 windows already minimized this gives perRow + 1 icons, one more than a
    // row holds. With room for 4 in a row, 2 are added and the fifth has to start the second row.
    for (QMdiSubWindow* w : addChildren(*frame, perRow + 1 - 3, more)) {
        w->showMinimized();
        icons.push_back(w);
    }
    frame->mnuWindowArrange_Click(4);
    for (int i = 0; i <= perRow; ++i) {
        const QPoint at = i < perRow ? QPoint(icon.width() * i, area.height() - icon.height())
                                     : QPoint(0, area.height() - 2 * icon.height());
        EXPECT_EQ(icons[static_cast<size_t>(i)]->geometry().topLeft(), at) << i;
    }
    frame->mnuWindowAll_Click(1);
    for (QMdiSubWindow* w : children)
        EXPECT_FALSE(w->isMinimized());
    EXPECT_THROW(frame->mnuWindowArrange_Click(5), tavo::Error51);
    EXPECT_THROW(frame->mnuWindowAll_Click(3), tavo::Error51);
}

// ---- tool commands, clipboard watch, toolbar

TEST_F(Frame, ToolTogglesWriteTheirKeys)
{
    load();
    frame->mnuToolBar_Click(0);
    EXPECT_TRUE(frame->Toolbar1()->isHidden());
    EXPECT_EQ(settingsText("Tool", "Toolbar"), "0");
    frame->mnuToolBar_Click(0);
    EXPECT_FALSE(frame->Toolbar1()->isHidden());
    // On is stored as -1 and off as 0.
    EXPECT_EQ(settingsText("Tool", "Toolbar"), "-1");
    frame->mnuToolBar_Click(1);
    EXPECT_TRUE(frame->StatusBar1()->isHidden());
    EXPECT_EQ(settingsText("Tool", "StatusBar"), "0");
    frame->mnuToolResize_Click();
    EXPECT_FALSE(frame->mnuToolResize->isChecked());
    EXPECT_EQ(settingsText("Tool", "Resize"), "0");
    EXPECT_THROW(frame->mnuToolBar_Click(2), tavo::Error51);
}

TEST_F(Frame, MenuClickFlipsACheckOnce)
{
    load();
    // trigger() flips the check mark itself before the handler runs, while a direct call of
    // mnuToolBar_Click leaves the flip to the handler. A second flip here would leave the toolbar
    // showing.
    frame->mnuToolBar[0]->trigger();
    EXPECT_FALSE(frame->mnuToolBar[0]->isChecked());
    EXPECT_TRUE(frame->Toolbar1()->isHidden());
}

TEST_F(Frame, PasteFollowsTheClipboardWhileCutIsOn)
{
    load();
    host.setClipboardText("1\t2");
    // The timer handler is called directly, so the test does not wait for an interval. There is
    // text on the clipboard, but Paste stays off as long as Cut is off.
    frame->Timer1_Timer(); // Cut off after New: nothing changes
    EXPECT_FALSE(frame->mnuEditEdit[2]->isEnabled());
    frame->mnuEditEdit[0]->setEnabled(true);
    frame->Timer1_Timer();
    EXPECT_TRUE(frame->mnuEditEdit[2]->isEnabled());
    EXPECT_TRUE(frame->button("Paste")->isEnabled());
    host.clearClipboard();
    frame->Timer1_Timer();
    EXPECT_FALSE(frame->mnuEditEdit[2]->isEnabled());
    EXPECT_FALSE(frame->button("Paste")->isEnabled());
}

TEST_F(Frame, ToolbarDispatch)
{
    load();
    gSaved = false;
    // The project is still unsaved, so New and Open ask first. No ends New at once; Yes lets Open
    // go on to its dialog, which is then cancelled.
    host.expectMessage("Create a file ?", tavo::mb::No);
    frame->Toolbar1_ButtonClick("New");
    host.expectMessage("Open a file ?", tavo::mb::Yes).expectOpen(tavo::FileDialogResult{});
    frame->Toolbar1_ButtonClick("Open");
    EXPECT_EQ(host.asked().back().request.title, "Tavo - Open");
    host.expectSave(tavo::FileDialogResult{});
    frame->Toolbar1_ButtonClick("Save");
    EXPECT_EQ(host.asked().back().request.title, "Tavo - Save As");
    frame->Toolbar1_ButtonClick("Start");
    EXPECT_EQ(jobs.size(), 1u);
    EXPECT_EQ(gJobState, JobEnded);
    // These keys must be accepted even with no child window open and no job running; what they do
    // then is not checked here.
    for (const char* k : {"Print", "Pause", "End", "Cut", "Copy", "Paste", "Beam", "Solid", "Bar",
                          "Tendon", "Axial Force", "Chart", "Figure"})
        EXPECT_NO_THROW(frame->Toolbar1_ButtonClick(k)) << k;
    bool optionsShown = false;
    // The action has to be registered before the click, because the click does not return while
    // the modal dialog is open. Closing the dialog lets the test go on.
    tavo::test::onNextModal([&](QWidget* w) {
        optionsShown = w->objectName() == "frmOption";
        w->close();
    });
    frame->Toolbar1_ButtonClick("Option");
    EXPECT_TRUE(optionsShown);
    // Step is the key of the box on the toolbar but has no command behind it. The others show that
    // case and trailing spaces count in a key.
    for (const char* k : {"Step", "new", "Start ", ""})
        EXPECT_THROW(frame->Toolbar1_ButtonClick(k), tavo::Error51) << k;
}

TEST_F(Frame, StartMovesThroughRunningToEnded)
{
    load();
    int16_t during = -1;
    std::string status;
    bool startEnabled = true;
    // Start goes from running to ended within a single call, so the state in between can be seen
    // only from inside the job procedure.
    frame->setJobProcedure([&] {
        during = gJobState;
        status = frame->panelText("Status");
        startEnabled = frame->mnuFileJob[0]->isEnabled();
    });
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(during, JobRunning);
    EXPECT_EQ(status, "Start");
    EXPECT_FALSE(startEnabled);
    EXPECT_EQ(gJobState, JobEnded);
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
    EXPECT_TRUE(frame->mnuFileManage[0]->isEnabled());
    EXPECT_THROW(frame->mnuFileJob_Click(4), tavo::Error51);
}

TEST_F(Frame, ClosingDuringAJobEndsItBeforeAnythingCloses)
{
    load();
    std::vector<int> order;
    addChildren(*frame, 1, order);
    int16_t stateAfterClose = -1;
    bool childOpenDuringJob = false;
    frame->setJobProcedure([&] {
        // Closing during the job only marks it as ended. The child is still open at this point,
        // and the host is told to end once the job has returned and the events have run.
        frame->close();
        stateAfterClose = gJobState;
        childOpenDuringJob = order.empty();
    });
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(stateAfterClose, JobEnded);
    EXPECT_TRUE(childOpenDuringJob);
    EXPECT_FALSE(host.endedWith().has_value());
    QApplication::processEvents();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(host.endedWith(), 0);
}

TEST_F(Frame, AnErrorInAHandlerIsReportedAndEndsTheJob)
{
    load();
    frame->setJobProcedure([] { tavo::raiseError51("bad law \"Stone\""); });
    host.expectMessage("bad law \"Stone\"");
    // The click goes through the action's signal, where the error is caught and shown. A handler
    // called directly, as elsewhere in these tests, lets the error out to the caller.
    frame->button("Start")->trigger();
    EXPECT_EQ(gJobState, JobEnded);
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
    EXPECT_TRUE(frame->mnuFileJob[0]->isEnabled());

    // The state is set to paused by hand to show that runGuarded itself ends the job; it returns
    // false when the function throws.
    gJobState = JobPaused;
    host.expectMessage("Error in test: boom");
    EXPECT_FALSE(runGuarded("test", [] { throw std::runtime_error("boom"); }));
    EXPECT_EQ(gJobState, JobEnded);
}

} // namespace

namespace {

TEST(StartUp, VersionTestAndHelpFile)
{
    // Versions from 4.00 up are accepted. An empty text, where no version is known, is refused.
    const std::pair<const char*, bool> cases[] = {
        {"4.00", true}, {"4.10", true}, {"4.90", true}, {"5.00", true}, {"6.01", true},
        {"3.51", false}, {"3.10", false}, {"", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(versionIsSupported(text), ok) << text;
    EXPECT_EQ(helpFilePath("/opt/tavo"), "/opt/tavo/help/Tavo.html");
}

// Under a file-size limit a write past it fails with "File too large" and the program lives on
// to report it. Tried in a child process, whose limit and signals die with it.
TEST(StartUp, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProgram)
{
    const std::string path = std::filesystem::temp_directory_path() / ("tavo-fsize-" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit with 0 only if each step held, so it neither returns into the
    // test runner nor runs the parent's exit handlers a second time.
    if (child == 0) {
        // A child inherits ignored signals, so the default action, which kills the process, is
        // restored first. Surviving the write is then due to ignoreFileSizeSignal alone.
        std::signal(SIGXFSZ, SIG_DFL);
        ignoreFileSizeSignal();
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        // The current values were read before, so only the soft limit changes and the hard limit
        // stays as it was.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char bytes[32] = {};
        // 32 bytes are asked for but the limit leaves room for 16, so the first write is cut short
        // without an error. The second one starts at the limit and fails with EFBIG.
        const bool first = ::write(fd, bytes, sizeof bytes) == 16; // up to the limit
        const bool refused = ::write(fd, bytes, sizeof bytes) < 0 && errno == EFBIG;
        ::_exit(fd >= 0 && first && refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::filesystem::remove(path);
    // Checked apart from the exit code so that a child killed by the signal is reported with the
    // signal's number.
    EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
