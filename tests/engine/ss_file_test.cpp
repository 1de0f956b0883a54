// User stress-strain files: interpolation, the search position, the caches and the error path.
#include "engine/modMain/model.h"
#include "engine/modMain/records.h"
#include "engine/modSS/modSS.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <string>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The three readers keep the points, the file name and the search position in global caches. Each
// test writes its files into a temporary folder, calls a reader, and looks at the stress, the
// cache and the messages that reached the host.
class SSFile : public tavo::test::WinDirTest {
protected:
    void SetUp() override {
        // A cache left by an earlier test could answer for a file of the same name, or hide a
        // message that is shown on the first read only.
        for (SSFileCache* c : {&gSSBarFile, &gSSTendonFile, &gSSSolidFile}) *c = SSFileCache{};
    }
    std::string write(const std::string& name, const std::string& text) {
        winDir.write(name, text);
        return winDir.file(name);
    }
    tavo::test::ScriptedHost host;
};

TEST_F(SSFile, InterpolatesBetweenPointsAndGivesZeroOutside) {
    // Each pair is stress first, then strain. At 0.0055, halfway between 0.001 and 0.01, the
    // stress is 200 + 100 / 2 = 250.
    const std::string f = write("curve.ss", "0, 0\r\n200, 0.001\r\n300, 0.01\r\n");
    // The order jumps up, out of range and back down, because the search starts where the last one
    // ended and must find a segment in both directions.
    const std::vector<std::pair<double, double>> cases{
        {0.0005, 100}, {0.0055, 250}, {0.01, 300}, {0.011, 0}, {-0.0001, 0},
        {0.001, 200},  {0, 0},        {0.0055, 250}, {0.0005, 100}};
    for (auto [strain, stress] : cases) EXPECT_DOUBLE_EQ(fncSSBarFile(strain, f), stress) << strain;
    EXPECT_EQ(gSSBarFile.Count, 3);
}

TEST_F(SSFile, NumbersAreTakenAcrossBlanksCommasAndLines) {
    // Line ends don't separate points; the numbers pair up in the order they come: (0, 0), (200,
    // 0.001), (300, 0.01).
    const std::string f = write("free.ss", "  0 0\n\n200,0.001 300\t, 0.01");
    EXPECT_DOUBLE_EQ(fncSSSolidFile(0.0055, f), 250);
    EXPECT_EQ(gSSSolidFile.Count, 3);
}

TEST_F(SSFile, FewerThanTwoPointsGiveZero) {
    for (const char* text : {"", "200, 0.001\n", "\r\n  \r\n"}) {
        const std::string f = write("few.ss", text);
        // The name is the same in each round, so the cache would answer with the previous text's
        // points if it were not reset.
        gSSTendonFile = SSFileCache{};
        for (double e : {0.0, 0.001, 0.002}) EXPECT_EQ(fncSSTendonFile(e, f), 0) << text;
    }
}

TEST_F(SSFile, MissingFileIsReportedOnceWithTheReadersCaption) {
    const std::string f = winDir.file("missing.ss");
    host.expectMessage("File not found");
    EXPECT_EQ(fncSSBarFile(0.001, f), 0);
    // The second call must not ask again: a failed read is remembered under the file's name, which
    // is why FileName is set although nothing was read.
    EXPECT_EQ(fncSSBarFile(0.002, f), 0);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].title, "Tavo fncSSBarFile");
    EXPECT_EQ(gSSBarFile.FileName, f);
}

TEST_F(SSFile, AWordKeepsThePointsBeforeIt) {
    const std::string f = write("word.ss", "0, 0\nabc, 0.001\n300, 0.01\n");
    host.expectMessage("Type mismatch");
    // Reading stops at the word, so one point remains, and a single point makes no segment: the
    // stress is 0 on both calls, with one message.
    EXPECT_EQ(fncSSSolidFile(0.0005, f), 0);
    EXPECT_EQ(fncSSSolidFile(0.0005, f), 0);
    EXPECT_EQ(gSSSolidFile.Count, 1);
    EXPECT_EQ(host.asked()[0].title, "Tavo fncSSSolidFile");
}

TEST_F(SSFile, AFileEndingInsideAPairIsReported) {
    const std::string f = write("odd.ss", "0, 0\n200, 0.001\n300\n");
    host.expectMessage("Input past end of file");
    // The two whole pairs before the lone 300 are kept and still give a curve: half of 200 at half
    // of 0.001.
    EXPECT_DOUBLE_EQ(fncSSTendonFile(0.0005, f), 100);
    EXPECT_EQ(host.asked()[0].title, "Tavo fncSSTendonFile");
}

TEST_F(SSFile, MoreThan32767PairsOverflow) {
    std::string text;
    // The loop writes 32768 pairs, one more than the count can hold. The pairs before the overflow
    // stay usable, and as stress equals strain in each, 100.5 gives 100.5.
    for (int i = 0; i <= 32767; ++i) text += std::to_string(i) + "," + std::to_string(i) + "\n";
    const std::string f = write("long.ss", text);
    host.expectMessage("Overflow");
    EXPECT_DOUBLE_EQ(fncSSBarFile(100.5, f), 100.5);
    EXPECT_EQ(gSSBarFile.Count, 32767);
}

// Damaged and special files: each row is the file, the message (none: read) and the stress at
// the strain 0.0005 that the points read give.
TEST_F(SSFile, DamagedAndSpecialFiles) {
    const std::string fifo = winDir.file("pipe.ss");
    // Opening a pipe for reading blocks until something writes to it, so the reader has to check
    // the kind of file first; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
        double stress;
    };
    // Strings with NUL bytes are given an explicit length, since a C string would end at the first
    // one. The literals are split after the hex escapes because a following digit would be read as
    // part of the escape. The stress depends on the pairs before the damage: nul.ss has one and
    // gives 0, nul-late.ss has two and gives 100.
    const Case cases[] = {
        {write("bom.ss", "\xEF\xBB\xBF" "0,0\r\n200,0.001\r\n"), "", 100},
        {write("utf16.ss", std::string("\xFF\xFE" "0\0,\0" "0\0", 8)),
         "\"" + winDir.file("utf16.ss") + "\": The file is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)", 0},
        {write("utf16bare.ss", std::string("0\0,\0" "0\0", 6)),
         "\"" + winDir.file("utf16bare.ss") + "\": The file is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)", 0},
        {fifo, "\"" + fifo + "\": Not a regular file", 0},
        {"/dev/zero", "\"/dev/zero\": Not a regular file", 0},
        {write("long-field.ss", "0,0\r\n200,0.001\r\n" + std::string(100000, '7') + ",1\r\n"),
         "\"" + winDir.file("long-field.ss") + "\": Type mismatch", 100},
        // A NUL byte is refused where it stands (lines end with CR LF, LF or a lone CR), and one
        // that starts the file makes it no UTF-16 text.
        {write("nul.ss", "0,0\r\n20" + std::string(1, '\0') + "0,0.001\r\n"),
         "\"" + winDir.file("nul.ss") + "\": line 2, column 3 holds a NUL byte", 0},
        {write("nul-late.ss", "0,0\r200,0.001\r\r  " + std::string(1, '\0')),
         "\"" + winDir.file("nul-late.ss") + "\": line 4, column 3 holds a NUL byte", 100},
        {write("nul-first.ss", std::string(1, '\0') + "0,0\n200,0.001\n"),
         "\"" + winDir.file("nul-first.ss") + "\": line 1, column 1 holds a NUL byte", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gSSSolidFile = SSFileCache{};
        // A row without a message registers none, so a box shown for it would fail the test.
        if (!c.message.empty()) host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        EXPECT_DOUBLE_EQ(fncSSSolidFile(0.0005, c.path), c.stress);
        EXPECT_DOUBLE_EQ(fncSSSolidFile(0.0005, c.path), c.stress); // no second message
    }
}

TEST_F(SSFile, AlternatingFilesEachGetTheirOwnCurve) {
    const std::string a = write("a.ss", "0,0\n100,0.001\n");
    const std::string b = write("b.ss", "0,0\n300,0.001\n");
    for (int round = 0; round < 3; ++round) {
        // Both files share one cache, so a change of name must bring in the other curve; otherwise
        // b would return the 50 of a.
        EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, a), 50);
        EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, b), 150);
    }
}

TEST_F(SSFile, EachKindKeepsItsOwnCache) {
    const std::string a = write("a.ss", "0,0\n100,0.001\n");
    const std::string b = write("b.ss", "0,0\n300,0.001\n");
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, a), 50);
    EXPECT_DOUBLE_EQ(fncSSSolidFile(0.0005, b), 150);
    EXPECT_EQ(gSSBarFile.FileName, a);
    EXPECT_EQ(gSSSolidFile.FileName, b);
    // The tendon reader was not called, so its cache is still as SetUp left it.
    EXPECT_EQ(gSSTendonFile.FileName, "");
}

TEST_F(SSFile, AShorterFileStartsItsSearchAtItsFirstPoint) {
    const std::string longer = write("long.ss", "0,0\n1,0.001\n2,0.002\n3,0.003\n4,0.004\n");
    const std::string shorter = write("short.ss", "0,0\n10,0.001\n");
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0035, longer), 3.5);
    // Index is the zero-based point at which the segment starts: 0.0035 lies between points 3 and
    // 4. In the shorter file, with points 0 and 1 only, a kept index of 3 would lie past the end.
    EXPECT_EQ(gSSBarFile.Index, 3);
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, shorter), 5);
    EXPECT_EQ(gSSBarFile.Index, 0);
}

// One run, one version: a changed file is read again only once a job or a chart starts.
TEST_F(SSFile, AnEditedFileIsReadAgainAtTheNextStartOnly) {
    const std::string f = write("edit.ss", "0,0\n100,0.001\n");
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, f), 50);
    write("edit.ss", "0,0\n1000,0.001\n");
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, f), 50);
    // Until this call the points read first stay in force, so a file edited during a run can't mix
    // two curves in one result.
    fncSSFileRefresh();
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, f), 500);
    // Same size, another time.
    write("edit.ss", "0,0\n2000,0.001\n");
    // Two quick writes of equal length could carry the same time stamp, which would leave no
    // difference to detect, so the time is moved on explicitly.
    std::filesystem::last_write_time(f, std::filesystem::last_write_time(f) + std::chrono::seconds(2));
    fncSSFileRefresh();
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, f), 1000);
    // A start without a change reads nothing again: the search position stays.
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.00075, f), 1500);
    fncSSFileRefresh();
    EXPECT_EQ(gSSBarFile.Count, 2);
    // A file that appears after a failed read is read at the next start.
    const std::string late = winDir.file("late.ss");
    host.expectMessage("File not found");
    EXPECT_EQ(fncSSBarFile(0.0005, late), 0);
    write("late.ss", "0,0\n10,0.001\n");
    // The failure is remembered too: the file exists by now, but it is not looked for again before
    // the refresh.
    EXPECT_EQ(fncSSBarFile(0.0005, late), 0);
    fncSSFileRefresh();
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, late), 5);
}

TEST_F(SSFile, TheLawsMessageNamesTheFileAndABatchRunLogsIt) {
    const std::string f = winDir.file("gone.ss");
    host.expectMessage("\"" + f + "\": File not found", tavo::mb::OK, tavo::TestHost::Match::Exact);
    EXPECT_EQ(fncSSTendonFile(0.001, f), 0);
    // The reset makes the reader try the file again; otherwise the remembered failure would return
    // 0 without a message, and nothing would be logged.
    gSSTendonFile = SSFileCache{};
    gBatch = true;
    // The log is named after the project file with ".log" added, so this must be set before the
    // reader runs.
    gProjectFile = winDir.file("job.inp");
    EXPECT_EQ(fncSSTendonFile(0.001, f), 0); // no box: the scripted host fails on one
    gBatch = false;
    const std::string log = winDir.read("job.inp.log");
    gProjectFile.clear();
    EXPECT_NE(log.find("\"" + f + "\": File not found"), std::string::npos) << log;
}

TEST_F(SSFile, ARelativeNameIsLookedForBesideTheProject) {
    write("beside.ss", "0,0\n100,0.001\n");
    // The folder is used only if the file exists there. With no folder, or no such file in it, the
    // name comes back unchanged.
    EXPECT_EQ(fncSSResolveFile("beside.ss", winDir.path()), winDir.file("beside.ss"));
    EXPECT_EQ(fncSSResolveFile("beside.ss", ""), "beside.ss");
    EXPECT_EQ(fncSSResolveFile("nowhere.ss", winDir.path()), "nowhere.ss");
    // The reader itself is given no folder; it takes that of the project file.
    gProjectFile = winDir.file("job.inp");
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, "beside.ss"), 50);
    gProjectFile.clear();
}

// The check a job makes before it starts, shared with the object editor and the curve chart.
TEST_F(SSFile, TheCheckRefusesFilesWithoutTwoReadablePairs) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no such file
        SSFileProblem problem;
        int pairs;
        const char* reason;
    };
    const Case cases[] = {
        {"good.ss", "0,0\n100,0.001\n", SSFileProblem::None, 2, ""},
        {"missing.ss", nullptr, SSFileProblem::NotFound, 0, "File not found"},
        {"empty.ss", "", SSFileProblem::Unreadable, 0, "0 pairs of stress and strain; at least 2 are needed"},
        {"one.ss", "100,0.001\n", SSFileProblem::Unreadable, 1, "1 pair of stress and strain; at least 2 are needed"},
        {"word.ss", "0,0\nabc,1\n", SSFileProblem::Unreadable, 1, "Type mismatch"},
        // The search reaches every segment only while the strains ascend.
        {"reversed.ss", "300,0.01\n200,0.001\n0,0\n", SSFileProblem::Unreadable, 3,
         "the strains must ascend, but line 2 (200, 0.001) follows line 1 (300, 0.01)"},
        {"late.ss", "0,0\r\n200,0.001\r\n\r\n250, 0.0009\r\n300,0.01\r\n", SSFileProblem::Unreadable, 4,
         "the strains must ascend, but line 4 (250, 0.0009) follows line 2 (200, 0.001)"},
        {"one-line.ss", "0 0 200 0.002 100 0.001", SSFileProblem::Unreadable, 3,
         "the strains must ascend, but line 1 (100, 0.001) follows line 1 (200, 0.002)"},
        {"drop.ss", "0,0\n500,0.002\n0,0.002\n", SSFileProblem::None, 3, ""}, // a vertical drop at rupture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) write(c.name, c.text);
        const SSFileCheck check = fncSSCheckFile(c.name, winDir.path());
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.pairs, c.pairs);
        // Searching backward from position 0 can match only at the start, so this compares a
        // prefix. A row with no reason would match anything; the check of ok() against an absent
        // reason two lines on covers it.
        EXPECT_EQ(check.reason.rfind(c.reason, 0), 0u) << check.reason;
        EXPECT_EQ(check.ok(), check.reason.empty());
        // A file that was found is reported with its full path, a missing one under the name it
        // was asked for.
        EXPECT_EQ(check.path, c.text ? winDir.file(c.name) : std::string(c.name));
    }
    EXPECT_EQ(fncSSCheckFile("", winDir.path()).reason, "no file named");
    // A folder is no file; the readers' points are left alone.
    EXPECT_EQ(fncSSCheckFile(winDir.path(), "").reason, "a folder, not a file");
    // The check must neither fill a reader's cache nor show a box; its caller decides what to do
    // with the reason.
    EXPECT_EQ(gSSBarFile.FileName, "");
    EXPECT_TRUE(host.asked().empty());
}

TEST_F(SSFile, TwoPointsAtOneStrainGiveTheFirstStress) {
    const std::string f = write("step.ss", "100,0.001\n200,0.001\n300,0.002\n");
    EXPECT_DOUBLE_EQ(fncSSSolidFile(0.0015, f), 250);
    EXPECT_EQ(gSSSolidFile.Index, 1);
    // Searching down from point 1 meets the vertical segment first.
    EXPECT_EQ(fncSSSolidFile(0.001, f), 100);
}

TEST_F(SSFile, AWindowsPathIsAlsoTriedWithSlashes) {
    std::string f = write("win.ss", "0,0\n100,0.001\n");
    // Where the slash is the separator, the changed path names no existing file as it stands, so
    // the curve is found only by trying again with slashes.
    for (char& c : f)
        if (c == '/') c = '\\';
    EXPECT_DOUBLE_EQ(fncSSBarFile(0.0005, f), 50);
}

TEST_F(SSFile, TheFileLawDispatchesByKind) {
    const std::string f = write("law.ss", "0,0\n100,0.001\n");
    Bar bar;
    bar.Type = "File";
    bar.File = f;
    Tendon tendon;
    tendon.Type = "File";
    tendon.File = f;
    Solid solid;
    solid.Type = "File";
    solid.File = f;
    // The three laws share one file, so the stress alone can't tell the readers apart. The cache
    // names checked below show that each law went through the reader of its own kind.
    EXPECT_DOUBLE_EQ(fncSSBar(0.0005, bar), 50);
    EXPECT_DOUBLE_EQ(fncSSTendon(0.0005, tendon), 50);
    EXPECT_DOUBLE_EQ(fncSSSolid(0.0005, solid), 50);
    EXPECT_EQ(gSSBarFile.FileName, f);
    EXPECT_EQ(gSSTendonFile.FileName, f);
    EXPECT_EQ(gSSSolidFile.FileName, f);
}

} // namespace
