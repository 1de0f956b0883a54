/*
 * Checks how settings are read from and written to ini files in a temporary folder, and what is
 * told when a write fails. Most tests store a text with fncUtilWriteProfileString and read it back
 * through one of the typed readers. The write functions return 0 on failure; fncUtilWriteFailure
 * then gives the reason, and fncUtilSideWrite passes it on to standard error, which standardError
 * captures for comparison.
 */
#include "services/modUtil/modUtil.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

class ModUtilProfile : public test::WinDirTest {
protected:
    const std::string ini = "Tavo.ini";
};

TEST_F(ModUtilProfile, MissingFileGivesDefaultAndWritingCreatesIt)
{
    EXPECT_EQ(fncUtilGetProfileString("Option", "Sound", "dflt", ini), "dflt");
    struct stat st{};
    // Reading a default must not create the file; only the write below does.
    EXPECT_NE(stat(winDir.file(ini).c_str(), &st), 0);
    EXPECT_NE(fncUtilWriteProfileString("Option", "Sound", "1", ini), 0);
    EXPECT_EQ(stat(winDir.file(ini).c_str(), &st), 0);
    EXPECT_EQ(fncUtilGetProfileString("Option", "Sound", "dflt", ini), "1");
}

TEST_F(ModUtilProfile, EmptyValueIsNotTheDefault)
{
    // A key with nothing after the "=" counts as stored, so the default is left for keys that are
    // missing.
    fncUtilWriteProfileString("Option", "Path", "", ini);
    EXPECT_EQ(fncUtilGetProfileString("Option", "Path", "dflt", ini), "");
}

TEST_F(ModUtilProfile, KeysMatchWithoutCase)
{
    fncUtilWriteProfileString("Tool", "Toolbar", "0", ini);
    EXPECT_EQ(fncUtilGetProfileString("Tool", "ToolBar", "1", ini), "0");
}

TEST_F(ModUtilProfile, LongDefaultIsCutTo254Bytes)
{
    EXPECT_EQ(fncUtilGetProfileString("S", "k", std::string(300, 'z'), ini), std::string(254, 'z'));
}

TEST_F(ModUtilProfile, TextIsCutAtNul)
{
    // The lengths are given because a string built from the bare literal would already end at the
    // first NUL, and the call would have nothing to cut.
    fncUtilWriteProfileString("S", std::string("ab\0cd", 5), std::string("v\0w", 3), ini);
    EXPECT_EQ(fncUtilGetProfileString("S", "ab", "", ini), "v");
    EXPECT_EQ(winDir.read(ini), "[S]\r\nab=v\r\n");
}

TEST_F(ModUtilProfile, DoubleReader)
{
    // The whole text has to be a number, with blanks around it allowed: "12abc" and "1,5" give the
    // default and not 12 or 1. A default is itself limited to 15 significant digits, so 1/3 comes
    // back as 0.333333333333333.
    const struct {
        const char* stored; // nullptr: key missing
        double defaultValue;
        double result;
    } cases[] = {
        {nullptr, 0.0035, 0.0035},
        {nullptr, 0.1234567890123456, 0.123456789012346}, // 16 digits come back as 15
        {nullptr, 1.0 / 3.0, 0.333333333333333},
        {"2.5", 1, 2.5},
        {"-1.5E-03", 1, -0.0015},
        {"1E+15", 1, 1e15},
        {" 7 ", 1, 7},
        {"abc", 4.25, 4.25},
        {"", 4.25, 4.25},
        {"1,5", 4.25, 4.25},
        {"12abc", 4.25, 4.25},
    };
    for (const auto& c : cases) {
        if (c.stored)
            fncUtilWriteProfileString("Solid", "Value", c.stored, ini);
        // Missing cases ask for a key that is never written, so they do not depend on what other
        // cases stored under "Value".
        EXPECT_EQ(fncUtilGetProfileDouble("Solid", c.stored ? "Value" : "Missing", c.defaultValue, ini), c.result)
            << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(ModUtilProfile, SingleReader)
{
    // The default is limited to seven significant digits here, as it is to 15 in the double
    // reader.
    EXPECT_EQ(fncUtilGetProfileSingle("S", "missing", 1.0f / 3.0f, ini), 0.3333333f);
    fncUtilWriteProfileString("S", "k", "0.1", ini);
    EXPECT_EQ(fncUtilGetProfileSingle("S", "k", 0, ini), 0.1f);
    // A Single ends near 3.4E+38, so this value is treated like text that is no number and gives
    // the default, not infinity.
    fncUtilWriteProfileString("S", "k", "1E+39", ini); // beyond Single
    EXPECT_EQ(fncUtilGetProfileSingle("S", "k", 2.5f, ini), 2.5f);
    fncUtilWriteProfileString("S", "k", "x", ini);
    EXPECT_EQ(fncUtilGetProfileSingle("S", "k", 2.5f, ini), 2.5f);
}

TEST_F(ModUtilProfile, VariantReaderKeepsText)
{
    EXPECT_EQ(fncUtilGetProfileVariant("Bar", "Diameter", "D13", ini), "D13");
    // The result is text even for a numeric default. A stored "019" keeps its leading zero, which
    // a conversion to a number would lose.
    EXPECT_EQ(fncUtilGetProfileVariant("Bar", "Diameter", 12.7, ini), "12.7");
    fncUtilWriteProfileString("Bar", "Diameter", "019", ini);
    EXPECT_EQ(fncUtilGetProfileVariant("Bar", "Diameter", "D13", ini), "019");
}

TEST_F(ModUtilProfile, KeyListWithTrailingEmptyEntry)
{
    winDir.write(ini, "[frmGrid]\r\nWidth0=100\r\nState=0\r\nLeft=5\r\n[Other]\r\nx=1\r\n");
    std::vector<std::string> keys{"old"};
    // The returned count leaves out the empty entry at the end: three keys, four entries. The old
    // content of the list is replaced, and the section is found whatever its case.
    EXPECT_EQ(fncUtilGetProfileKeys("FRMGRID", keys, ini), 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"Width0", "State", "Left", ""}));
    std::vector<std::string> untouched{"a", "b"};
    // An unknown section leaves the list as it was, so a caller has to go by the count and not by
    // the list.
    EXPECT_EQ(fncUtilGetProfileKeys("None", untouched, ini), 0);
    EXPECT_EQ(untouched, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ModUtilProfile, WinIniAndSystemIni)
{
    EXPECT_NE(fncUtilWriteWinIni("windows", "device", "Lp0,winspool,Ne00:"), 0);
    EXPECT_EQ(winDir.read("win.ini"), "[windows]\r\ndevice=Lp0,winspool,Ne00:\r\n");
    winDir.write("system.ini", "[boot.description]\r\nmouse.drv=Standard mouse\r\n");
    EXPECT_EQ(fncUtilGetSystemIniString("boot.description", "mouse.drv", "?"), "Standard mouse");
    EXPECT_EQ(fncUtilGetSystemIniString("boot.description", "keyboard.typ", "?"), "?");
}

// What `body` prints on standard error.
template <class F> std::string standardError(F body)
{
    // Anything still buffered has to reach the real standard error before descriptor 2 is pointed
    // at the file.
    std::fflush(stderr);
    char name[] = "/tmp/tavo-stderr-XXXXXX";
    const int fd = mkstemp(name);
    // Keeps the original target of descriptor 2, so that it can be put back after body has run.
    const int saved = dup(2);
    dup2(fd, 2);
    body();
    // Has to come before descriptor 2 is restored, or buffered text from body would miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buf[512];
    // Descriptor 2 was a duplicate of fd and shared its offset, which now stands behind the
    // written text; without the rewind nothing would be read.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fd);
    unlink(name);
    return text;
}

// A settings folder that cannot be written: every write fails and says why; a write on the side
// says it once on standard error and nowhere else.
TEST_F(ModUtilProfile, AFailedWriteNamesTheFileAndTheSystemsReasonOnce)
{
    test::UnwritableWinDir blocked(winDir);
    EXPECT_EQ(fncUtilWriteProfileString("Option", "SelectedTab", "2", ini), 0);
    EXPECT_EQ(fncUtilWriteWinIni("windows", "device", "x"), 0);
    const std::string failure = "cannot write \"" + blocked.file(ini) + "\": Not a directory";
    EXPECT_EQ(fncUtilWriteFailure(ini), failure);
    EXPECT_EQ(fncUtilWriteFailure("win.ini"), "cannot write \"" + blocked.file("win.ini") + "\": Not a directory");

    // The same failure is passed twice, but the expected text holds one line. The function returns
    // its first argument, so it can wrap a write, and a write that succeeded prints nothing.
    const std::string told = standardError([&] {
        EXPECT_FALSE(fncUtilSideWrite(false, "the column widths of frmTable", ini));
        EXPECT_FALSE(fncUtilSideWrite(false, "the column widths of frmTable", ini)); // told already
        EXPECT_TRUE(fncUtilSideWrite(true, "the placement of frmTable", ini));
    });
    EXPECT_EQ(told, "Tavo: the column widths of frmTable not saved: " + failure + ".\n");
}

// A folder that takes new files can still refuse the rewrite itself: the reason told is the one
// the rewrite met, not a guess from the folder, and a later write that lands forgets it.
TEST_F(ModUtilProfile, AFailedRewriteIsToldWithItsOwnReason)
{
    // The file must exist and be writable first, so that the later failure comes from the size and
    // not from the folder.
    ASSERT_NE(fncUtilWriteProfileString("Option", "SelectedTab", "1", ini), 0);
    const std::string big(4096, 'x');
    {
        // The 4096 byte value cannot fit under the 1024 byte limit. The limit ends with this
        // block, which lets the short write below succeed.
        test::FileSizeLimit limit(1024);
        EXPECT_EQ(fncUtilWriteProfileString("Option", "Note", big.c_str(), ini), 0);
        EXPECT_EQ(fncUtilWriteFailure(ini), "cannot write \"" + winDir.file(ini) + "\": File too large");
    }
    EXPECT_NE(fncUtilWriteProfileString("Option", "Note", "short", ini), 0);
    // After the successful write the remembered "File too large" is gone and the general wording
    // is back.
    EXPECT_EQ(fncUtilWriteFailure(ini), "cannot write \"" + winDir.file(ini) + "\": the file could not be replaced");
}

TEST_F(ModUtilProfile, AWriteThatCanLandHasNoFailureToTell)
{
    // Even with no failed write the function returns a sentence and not an empty text, so it
    // cannot serve as a test for failure.
    EXPECT_EQ(fncUtilWriteFailure(ini), "cannot write \"" + winDir.file(ini) + "\": the file could not be replaced");
    // A folder where the file belongs.
    ASSERT_EQ(mkdir(winDir.file(ini).c_str(), 0700), 0);
    EXPECT_EQ(fncUtilWriteProfileString("Option", "SelectedTab", "2", ini), 0);
    EXPECT_EQ(fncUtilWriteFailure(ini), "cannot write \"" + winDir.file(ini) + "\": it is not a regular file");
}

} // namespace
} // namespace tavo
