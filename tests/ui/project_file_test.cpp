// The project file through the frame's reader and writer: what lands in the file, what comes
// back, and what a damaged file or a failed save leaves behind.
#include "tests/ui/main_fixture.h"

#include "platform/core/profile.h"
#include "tests/support/file_size_limit.h"
#include "ui/main/project_file.h"

#include <QAction>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

using Project = MainFrameTest;

void setUpModel()
{
    gBeams.assign(3, Beam{});
    gBeamCount = 1;
    gBeams[0] = Beam{1, 10000, 3000, 3500, 100, 50};
    gSolids.assign(3, Solid{});
    gSolidCount = 1;
    Solid& s = gSolids[0];
    s.Use = 0;
    s.Output = 1;
    s.Type = "Muguruma (Plane)";
    s.File = "/data/c 30.ss";
    s.Number = -3;
    s.Width = 0.12345678901234567;   // 17 digits: 15 are written
    s.Height = 10;
    s.Area = 1.5e20;
    s.Depth = 1e-5;
    s.InitialStrain = -0.00014482340769084444; // 18 decimals plain: exponent form
    s.WatchStrain = "line\r\nbreak\nhere";
    s.ElasticModulus = 28000;
    gBars.assign(4, Bar{});
    gBarCount = 2;
    gBars[0].Diameter = "12.5";
    gBars[0].Area = 126.7;
    gBars[1].Diameter = "JIS G 3112 D13";
    gTendons.assign(2, Tendon{});
    gTendonCount = 0;
    gAxialForces.assign(2, AxialForce{});
    gAxialForceCount = 0;
}

TEST_F(Project, WrittenValuesAndTheirReadBack)
{
    load();
    setUpModel();
    const std::string path = winDir.file("round.inp");
    ASSERT_TRUE(frame->fncWriteInputFile(path));
    const std::string text = winDir.read("round.inp");

    // Lines as the writer must produce them, in file order.
    const char* lines[] = {
        "[Beams]\r\nAll=1\r\n[Beam0]\r\nUse=1\r\nSpan=10000\r\nFlexuralSpan=3000\r\nShearSpan=3500\r\n"
        "HalfSpanFiberNumber=100\r\nHalfSpanFiberLength=50\r\n[Solids]\r\nAll=1\r\n[Solid0]\r\n",
        "Use=0\r\nOutput=1\r\nType=Muguruma (Plane)\r\nFile=/data/c 30.ss\r\nNumber=-3\r\n",
        "Width=0.123456789012346\r\nHeight=10\r\nArea=1.5E+20\r\nDepth=1E-05\r\n",
        "InitialStrain=-1.44823407690844E-04\r\nWatchStrain=line break here\r\n",
        "[Bars]\r\nAll=2\r\n[Bar0]\r\n",
        "Diameter=12.5\r\nArea=126.7\r\n",
        "[Bar1]\r\n",
        "Diameter=JIS G 3112 D13\r\n",
        "[Tendons]\r\nAll=0\r\n[AxialForces]\r\nAll=0\r\n",
    };
    size_t at = 0;
    for (const char* l : lines) {
        const size_t found = text.find(l, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << l;
        at = found;
    }
    EXPECT_EQ(text.find("[Tendon0]"), std::string::npos);
    EXPECT_EQ(text.find("Strain=0\r\nStress"), std::string::npos); // computed fields stay out
    EXPECT_TRUE(gSaved);
    EXPECT_EQ(gProjectFile, path);

    frame->fncNewProject();
    ASSERT_EQ(gSolidCount, 0);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    ASSERT_EQ(gBeamCount, 1);
    ASSERT_EQ(gSolidCount, 1);
    ASSERT_EQ(gBarCount, 2);
    EXPECT_EQ(gTendonCount, 0);
    EXPECT_EQ(gAxialForceCount, 0);
    EXPECT_GE(gSolids.size(), 3u); // count + 2 elements
    const Solid& s = gSolids[0];
    EXPECT_EQ(s.Use, 0);
    EXPECT_EQ(s.Output, 1);
    EXPECT_EQ(s.Number, -3);
    EXPECT_EQ(s.Type, "Muguruma (Plane)");
    EXPECT_EQ(s.File, "/data/c 30.ss");
    EXPECT_EQ(s.Width, 0.123456789012346);
    EXPECT_EQ(s.Area, 1.5e20);
    EXPECT_EQ(s.Depth, 1e-5);
    EXPECT_EQ(s.InitialStrain, -0.000144823407690844);
    EXPECT_EQ(s.WatchStrain, "line break here");
    EXPECT_EQ(gBars[0].Diameter, "12.5");
    EXPECT_EQ(gBars[1].Diameter, "JIS G 3112 D13");
    EXPECT_EQ(gBeams[0].HalfSpanFiberNumber, 100);
}

TEST_F(Project, MissingKeysTakeDefaultsEmptyTextsStayEmpty)
{
    load();
    const std::string path = project("partial.inp",
        "[Solids]\r\nAll=1\r\n[Solid0]\r\nType=\r\nNumber=\r\nOutput= +1 \r\nWidth=200\r\n"
        "[Bars]\r\nAll=1\r\n[Bar0]\r\nDepth=450\r\n"
        "[Tendons]\r\nAll=1\r\n[Tendon0]\r\n");
    ASSERT_TRUE(frame->fncReadInputFile(path));
    const Solid& s = gSolids[0];
    EXPECT_EQ(s.Type, "");
    EXPECT_EQ(s.Width, 200);
    EXPECT_EQ(s.Use, 1);
    EXPECT_EQ(s.Output, 1); // a whole number may carry a sign
    EXPECT_EQ(s.Number, 0); // present but empty
    EXPECT_EQ(s.ElasticModulus, 28000);
    // The constant through its 15-digit text, not the constant itself.
    EXPECT_EQ(s.FlexuralStress, -4.05505541534364);
    EXPECT_EQ(s.FlexuralStrain, -0.000144823407690844);
    EXPECT_EQ(s.UltimateStrain, 0.0035);
    const Bar& b = gBars[0];
    EXPECT_EQ(b.Type, "JSCE (Design)");
    EXPECT_EQ(b.Diameter, "JIS G 3112 D13");
    EXPECT_EQ(b.Depth, 450);
    EXPECT_EQ(b.YieldStrain, 0.001475);
    const Tendon& t = gTendons[0];
    EXPECT_EQ(t.Prestressing, "Post-tensioning");
    EXPECT_EQ(t.SheathArea, 415.475628437250);
    EXPECT_EQ(t.IntroductionStrain, 0.00378);
    EXPECT_EQ(gBeamCount, 0);
}

TEST_F(Project, CountDecidesWhichSectionsAreRead)
{
    load();
    std::string text = "[Solids]\r\nAll=2\r\n";
    for (int i = 0; i < 5; ++i)
        text += "[Solid" + std::to_string(i) + "]\r\nDepth=" + std::to_string(10 * i) + "\r\n";
    ASSERT_TRUE(frame->fncReadInputFile(project("five.inp", text)));
    ASSERT_EQ(gSolidCount, 2);
    EXPECT_EQ(gSolids[1].Depth, 10);

    // Any other text file reads as an empty project.
    ASSERT_TRUE(frame->fncReadInputFile(project("notes.inp", "just some notes\r\n")));
    EXPECT_EQ(gSolidCount, 0);
}

TEST_F(Project, SaveKeepsWizardAndStaleSections)
{
    load();
    std::string text = "[SolidWizard]\r\nShape=2\r\n[Solids]\r\nAll=5\r\n";
    for (int i = 0; i < 5; ++i)
        text += "[Solid" + std::to_string(i) + "]\r\nDepth=" + std::to_string(i) + "\r\n";
    const std::string path = project("wizard.inp", text);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    gSolidCount = 2;
    ASSERT_TRUE(frame->fncWriteInputFile(path));
    const std::string saved = winDir.read("wizard.inp");
    EXPECT_EQ(saved.find("[SolidWizard]\r\nShape=2\r\n"), 0u);
    EXPECT_NE(saved.find("[Solids]\r\nAll=2\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Solid4]\r\nDepth=4\r\n"), std::string::npos);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    EXPECT_EQ(gSolidCount, 2);
}

struct Damage {
    std::string text;
    const char* named; // section and key the message must name
};

TEST_F(Project, DamagedFileIsRefusedAndNothingChanges)
{
    const Damage cases[] = {
        {"[Solids]\r\nAll=1\r\n[Solid0]\r\nWidth=abc\r\n", "section [Solid0], key \"Width\""},
        {"[Solids]\r\nAll=1\r\n[Solid0]\r\nDepth=\r\n", "section [Solid0], key \"Depth\""},
        {"[Beams]\r\nAll=-1\r\n", "section [Beams], key \"All\""},
        {"[Solids]\r\nAll=70000\r\n", "section [Solids], key \"All\""},
        {"[Bars]\r\nAll=1\r\n[Bar0]\r\nNumber=40000\r\n", "section [Bar0], key \"Number\""},
        {"[Bars]\r\nAll=1\r\n[Bar0]\r\nUse=4294967297\r\n", "section [Bar0], key \"Use\""},
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\nHalfSpanFiberNumber=-32769\r\n", "section [Beam0], key \"HalfSpanFiberNumber\""},
        // a good first kind does not reach the model before a later one fails
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\n[AxialForces]\r\nAll=1\r\n[AxialForce0]\r\nForce=1e\r\n",
         "section [AxialForce0], key \"Force\""},
        // Counts that name records the file does not hold: a wrong count, a file cut short.
        {"[Bars]\r\nAll=32767\r\n[Bar0]\r\n[Bar1]\r\nArea=1\r\n",
         "section [Bars], key \"All\": the count 32767 names section [Bar2], which the file does not hold."},
        {"[Solids]\r\nAll=2\r\n[Solid0]\r\nArea=5\r\n[Sol",
         "section [Solids], key \"All\": the count 2 names section [Solid1], which the file does not hold."},
        // A control byte in a value shows in the refusal.
        {"[Solids]\r\nAll=1\r\n[Solid0]\r\nWidth=1\x1d\r\n", "section [Solid0], key \"Width\": \"1\\x1d\" is not a number."},
        {std::string("\xFF\xFE[\0B\0", 6), "it is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)."},
        // An integer is a whole number, not its leading digits.
        {"[Solids]\r\nAll=6e1\r\n", "section [Solids], key \"All\": \"6e1\" is not a whole number."},
        {"[Bars]\r\nAll=1\r\n[Bar0]\r\nNumber=2.5\r\n", "section [Bar0], key \"Number\": \"2.5\" is not a whole number."},
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\nHalfSpanFiberNumber=1e3\r\n",
         "section [Beam0], key \"HalfSpanFiberNumber\": \"1e3\" is not a whole number."},
        {"[Solids]\r\nAll=1\r\n[Solid0]\r\nOutput=1x\r\n", "section [Solid0], key \"Output\": \"1x\" is not a whole number."},
        {"[Solids]\r\nAll=1\r\n[Solid0]\r\nUse=-\r\n", "section [Solid0], key \"Use\": \"-\" is not a whole number."},
        // A NUL byte would cut the value or the key it stands in.
        {std::string("[Beams]\r\nAll=1\r\n[Beam0]\r\nSpan=60\0" "00\r\n", 37), "line 4, column 8 holds a NUL byte."},
        {std::string("[Beams]\r\nAll=1\r\n[Beam0]\r\nSp\0" "an=6000\r\n", 37), "line 4, column 3 holds a NUL byte."},
        // A number too long for the readers' buffer is not read cut.
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\nSpan=" + std::string(296, '0') + "6000\r\n",
         "section [Beam0], key \"Span\": the value is 300 characters long, too long for a number (254 at most)."},
        {"[Solids]\r\nAll=" + std::string(254, '0') + "1\r\n",
         "section [Solids], key \"All\": the value is 255 characters long, too long for a number (254 at most)."},
    };
    load();
    const std::string good = project("good.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(good));
    const std::string goodCaption = caption();
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.text);
        gSaved = false;
        const std::string bad = project("bad.inp", d.text);
        host.expectMessage(std::string("Can't read ") + bad + ": " + d.named);
        EXPECT_FALSE(frame->fncReadInputFile(bad));
        EXPECT_EQ(gBeamCount, 1);
        EXPECT_EQ(gSolidCount, 2);
        EXPECT_EQ(gAxialForceCount, 0);
        EXPECT_EQ(gBeams[0].Span, 6000);
        EXPECT_EQ(gProjectFile, good);
        EXPECT_FALSE(gSaved);
        EXPECT_EQ(caption(), goodCaption);
        bool listed = false;
        for (QAction* a : frame->mnuFileRecentPath)
            listed = listed || a->text().toStdString() == good;
        EXPECT_TRUE(listed);
        for (QAction* a : frame->mnuFileRecentPath)
            EXPECT_NE(a->text().toStdString(), bad);
    }
}

// Texts are read whole, however long, so a save writes back what was read; a number of 254
// characters, the most the readers' buffer holds, still reads.
TEST_F(Project, LongValuesAreReadWhole)
{
    load();
    const std::string file = "/data/" + std::string(290, 'f') + "/c30.ss"; // 304 characters
    const std::string watch(1000, 'w');
    const std::string text = "[Beams]\r\nAll=1\r\n[Beam0]\r\nSpan=" + std::string(250, '0') + "6000\r\n"
                             "[Solids]\r\nAll=1\r\n[Solid0]\r\nType=File\r\nFile=" + file +
                             "\r\nWatchStrain=" + watch + "\r\n";
    const std::string path = project("long.inp", text);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    EXPECT_EQ(gBeams[0].Span, 6000);
    EXPECT_EQ(gSolids[0].File, file);
    EXPECT_EQ(gSolids[0].WatchStrain, watch);
    ASSERT_TRUE(frame->fncWriteInputFile(path));
    const std::string saved = winDir.read("long.inp");
    EXPECT_NE(saved.find("\r\nFile=" + file + "\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nWatchStrain=" + watch + "\r\n"), std::string::npos);
}

// A project over 256 MB is refused before a byte of it is read (a sparse file stands in).
TEST_F(Project, OversizedFileIsRefusedBeforeReading)
{
    load();
    const std::string path = project("huge.inp", kSmallProject);
    ASSERT_EQ(::truncate(path.c_str(), 2147483648), 0);
    host.expectMessage("Can't read " + path + ": it is 2147483648 bytes long; files over 256 MB (268435456 bytes) are not read.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    EXPECT_FALSE(frame->fncReadInputFile(path));
    EXPECT_EQ(gBeamCount, 0);
}

TEST_F(Project, MissingFileIsReportedAndLeavesTheRecentList)
{
    load();
    const std::string path = project("gone.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(path));
    std::filesystem::remove(path);
    host.expectMessage("Can't open " + path, tavo::mb::OK, tavo::TestHost::Match::Exact);
    EXPECT_FALSE(frame->fncReadInputFile(path));
    for (QAction* a : frame->mnuFileRecentPath)
        EXPECT_NE(a->text().toStdString(), path);
    EXPECT_EQ(gSolidCount, 2);
    // A folder is no project file.
    host.expectMessage("Can't open " + winDir.path(), tavo::mb::OK, tavo::TestHost::Match::Exact);
    EXPECT_FALSE(frame->fncReadInputFile(winDir.path()));
}

// A byte-order mark before the first section is no part of it; a FIFO is no project file and
// is not opened.
TEST_F(Project, ByteOrderMarkAndSpecialFiles)
{
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("bom.inp", "\xEF\xBB\xBF[Beams]\r\nAll=1\r\n[Beam0]\r\nSpan=7000\r\n")));
    EXPECT_EQ(gBeamCount, 1);
    EXPECT_EQ(gBeams[0].Span, 7000);
    const std::string fifo = winDir.file("pipe.inp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    host.expectMessage("Can't open " + fifo, tavo::mb::OK, tavo::TestHost::Match::Exact);
    EXPECT_FALSE(frame->fncReadInputFile(fifo));
    EXPECT_EQ(gBeamCount, 1);
    // The reader itself refuses it too, for callers without the frame's check.
    ProjectTables tables;
    std::string failure;
    EXPECT_FALSE(readProjectTables(fifo, tables, failure));
    EXPECT_EQ(failure, "it is not a regular file");
}

// Saving through a symbolic link writes the link's target and leaves the link.
TEST_F(Project, SaveThroughASymbolicLinkReplacesTheTarget)
{
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("good.inp", kSmallProject)));
    std::filesystem::create_directory(winDir.file("real"));
    winDir.write("real/p.inp", "[Beams]\r\nAll=0\r\n");
    const std::string link = winDir.file("link.inp");
    std::filesystem::create_symlink("real/p.inp", link);
    ASSERT_TRUE(frame->fncWriteInputFile(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(winDir.read("real/p.inp").find("[Solid1]"), std::string::npos);
    EXPECT_EQ(gProjectFile, link);
}

TEST_F(Project, FailedSaveLeavesTheProjectUnsaved)
{
    load();
    const std::string good = project("good.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(good));
    const std::string before = caption();
    gSaved = false;
    const std::string nowhere = winDir.file("no-such-folder/x.inp");
    host.expectMessage("Can't save " + nowhere + ": No such file or directory.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    EXPECT_FALSE(frame->fncWriteInputFile(nowhere));
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(gProjectFile, good);
    EXPECT_EQ(caption(), before);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // The next read of the real file is not disturbed by what stayed unwritten.
    ASSERT_TRUE(frame->fncReadInputFile(good));
    EXPECT_EQ(gSolidCount, 2);
}

// What a save says when the disk refuses it: a file-size limit as a full disk would be, and no
// temporary file is left beside the project.
TEST_F(Project, SaveBeyondAFileSizeLimitSaysSoAndLeavesNoTemporaryFile)
{
    load();
    const std::string good = project("good.inp", kSmallProject);
    ASSERT_TRUE(frame->fncReadInputFile(good));
    gSaved = false;
    host.expectMessage("Can't save " + good + ": File too large.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    bool saved = true;
    {
        tavo::test::FileSizeLimit limit(200); // the whole project takes about 1 KB
        saved = frame->fncWriteInputFile(good);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(gSaved);
    EXPECT_EQ(winDir.read("good.inp"), kSmallProject);
    for (const auto& e : std::filesystem::directory_iterator(winDir.path()))
        EXPECT_NE(e.path().filename().string().rfind(".good.inp.", 0), 0u) << e.path();
}

// The reason writeProjectTables gives for `path`, asked by a user other than root (who may
// write into any folder): in a child process that gives up root first.
std::string saveReasonAsUser(const std::string& path)
{
    std::string reason;
    if (::geteuid() != 0) {
        writeProjectTables(path, reason);
        return reason;
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            reason = "still root";
        else if (writeProjectTables(path, reason))
            reason = "saved";
        const ssize_t n = ::write(fds[1], reason.data(), reason.size());
        ::_exit(n == static_cast<ssize_t>(reason.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        reason.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return reason;
}

// A save replaces the file from its folder: a folder that takes no new file refuses the save,
// although the file itself could be written.
TEST_F(Project, SaveIntoAFolderThatIsNotWritableSaysPermissionDenied)
{
    namespace fs = std::filesystem;
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("good.inp", kSmallProject)));
    const std::string dir = winDir.file("locked");
    fs::create_directory(dir);
    winDir.write("locked/p.inp", kSmallProject);
    fs::permissions(dir + "/p.inp", fs::perms(0666));
    fs::permissions(dir, fs::perms(0555));
    const fs::perms before = fs::status(winDir.path()).permissions();
    fs::permissions(winDir.path(), fs::perms(0755)); // the other user reaches the folder
    const std::string reason = saveReasonAsUser(dir + "/p.inp");
    fs::permissions(winDir.path(), before);
    fs::permissions(dir, fs::perms(0755));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(winDir.read("locked/p.inp"), kSmallProject);
}

TEST_F(Project, CaptionShowsTheCompactPath)
{
    load();
    EXPECT_EQ(caption(), "Tavo - (New File)");
    const std::string dir = winDir.file("a-rather-long-folder-name/and-another-one");
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/project.inp";
    ASSERT_TRUE(frame->fncWriteInputFile(path));
    const std::string c = caption();
    EXPECT_EQ(c.rfind("Tavo - /", 0), 0u) << c;
    EXPECT_NE(c.find("..."), std::string::npos) << c;
    EXPECT_EQ(c.substr(c.size() - 12), "/project.inp");
}

} // namespace
