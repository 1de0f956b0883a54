/*
 * Exercises reading and writing of INI files through the Windows-style profile calls, with a
 * temporary folder acting as the Windows directory for bare file names. Tests put raw bytes on
 * disk or write through the API, then compare both the value read back and the exact file
 * contents. Parsed files are kept in a cache, so many tests either clear it or change the file
 * behind its back to see that stale data is not served. ProfileBatch delays writing to disk, and
 * ProfileSnapshot limits how often a file is checked for changes. Failed or refused writes must
 * leave the old file untouched.
 */
#include "platform/core/profile.h"

#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <string>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavo {
namespace {

using test::WinDirTest;

// Reads one value with a buffer of the given size, terminator included, so the usual 255 yields at
// most 254 characters. The result is built from a C string and ends at the first NUL.
std::string get(const std::string& section, const std::string& key, const std::string& def,
                const std::string& file, uint32_t size = 255)
{
    std::vector<char> buf(size + 1, 'x');
    const uint32_t n = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buf.data(), size,
                                                file.c_str());
    EXPECT_LE(std::string(buf.data()).size(), n); // equal unless the value holds a NUL byte
    return buf.data();
}

std::vector<std::string> keyList(const std::string& section, const std::string& file,
                                 uint32_t size = 32767)
{
    std::vector<char> buf(size, 'x');
    // A null key asks for the names of all keys in the section, each ended by a NUL and the list
    // by one more.
    GetPrivateProfileStringA(section.c_str(), nullptr, "", buf.data(), size, file.c_str());
    std::vector<std::string> out;
    // Steps over each name and its terminator: for "b\0a\0c\0\0" the offset goes 0, 2, 4 and stops
    // at 6 on the empty name.
    for (size_t p = 0; p < buf.size() && buf[p]; p += out.back().size() + 1)
        out.emplace_back(buf.data() + p);
    return out;
}

class Profile : public WinDirTest {};

TEST_F(Profile, ReadsWhatWasWritten)
{
    // The line splits at its first equals sign, then blanks are trimmed on both sides. Just one
    // matching pair of quotes comes off, so ""inner"" keeps its inner pair and a lone quote stays.
    const struct {
        const char* stored; // line as it stands in the file
        const char* read;
    } cases[] = {
        {"k=v", "v"},
        {"k = spaced value  ", "spaced value"},
        {"k=", ""},
        {"k=\"quoted\"", "quoted"},
        {"k='single'", "single"},
        {"k=\"\"inner\"\"", "\"inner\""},
        {"k=\"half", "\"half"},
        {"k=\"", "\""},
        {"k=a=b", "a=b"},
        {"  K  =x", "x"},
    };
    for (const auto& c : cases) {
        winDir.write("t.ini", std::string("[S]\r\n") + c.stored + "\r\n");
        // The same file name is reused for each row, so without this a row could be answered from
        // the contents of the row before.
        profileCacheClear();
        EXPECT_EQ(get("s", "k", "dflt", "t.ini"), c.read) << c.stored;
    }
}

TEST_F(Profile, WrittenValueReadsTheSameBeforeAndAfterReReading)
{
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"  spaced  ", "spaced"},
        {"\t x\t", "x"},
        {"\"quoted\"", "quoted"},
        {" \"padded\" ", "padded"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(WritePrivateProfileStringA("S", "k", c.written, "t.ini"), 0);
        // The first read may be served from memory and the one after the cache is cleared comes
        // from disk. Trimming and quote removal have to agree in both, or a value would change
        // after a restart.
        EXPECT_EQ(get("S", "k", "", "t.ini"), c.read) << c.written;
        profileCacheClear();
        EXPECT_EQ(get("S", "k", "", "t.ini"), c.read) << c.written;
    }
}

TEST_F(Profile, DefaultsWhenFileSectionOrKeyIsMissing)
{
    EXPECT_EQ(get("S", "k", "dflt", "none.ini"), "dflt");
    winDir.write("t.ini", "[S]\nk=1\n[Empty]\n");
    EXPECT_EQ(get("Other", "k", "d1", "t.ini"), "d1");
    EXPECT_EQ(get("S", "other", "d2", "t.ini"), "d2");
    // A section without keys acts like a missing one here: the default is returned.
    EXPECT_EQ(get("Empty", "k", "d3", "t.ini"), "d3");
    EXPECT_EQ(GetPrivateProfileIntA("S", "other", -7, "t.ini"), -7);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -7, "none.ini"), -7);
}

TEST_F(Profile, NamesAreCaseBlind)
{
    ASSERT_NE(WritePrivateProfileStringA("Tool", "Toolbar", "1", "t.ini"), 0);
    EXPECT_EQ(get("TOOL", "ToolBar", "", "t.ini"), "1");
    ASSERT_NE(WritePrivateProfileStringA("tool", "TOOLBAR", "0", "t.ini"), 0);
    // The stored spelling is kept and nothing is duplicated.
    EXPECT_EQ(winDir.read("t.ini"), "[Tool]\r\nToolbar=0\r\n");
}

TEST_F(Profile, ValueBufferCutsAt254Bytes)
{
    const std::string longText(300, 'a');
    // The default is cut to the buffer just as a stored value is: 255 bytes leave room for 254
    // characters and the terminator.
    EXPECT_EQ(get("S", "k", longText, "none.ini"), std::string(254, 'a'));
    ASSERT_NE(WritePrivateProfileStringA("S", "k", longText.c_str(), "t.ini"), 0);
    EXPECT_EQ(get("S", "k", "", "t.ini"), std::string(254, 'a'));
    EXPECT_EQ(get("S", "k", "", "t.ini", 4), "aaa");
}

TEST_F(Profile, IntegerReadsLeadingDigits)
{
    // A key that exists but holds no digits gives 0, not the default 99. Large values wrap at 32
    // bits: 4294967297 is 2^32 + 1 and reads as 1.
    const struct {
        const char* value;
        int32_t result;
    } cases[] = {
        {"12", 12}, {"-1", -1}, {"0", 0}, {"7abc", 7}, {"abc", 0}, {"", 0},
        {"3.9", 3}, {"-", 0},   {"\"5\"", 5}, {" 42 ", 42}, {"4294967297", 1},
    };
    for (const auto& c : cases) {
        winDir.write("t.ini", std::string("[S]\nk=") + c.value + "\n");
        profileCacheClear();
        EXPECT_EQ(GetPrivateProfileIntA("S", "K", 99, "t.ini"), c.result) << c.value;
    }
}

TEST_F(Profile, KeyListInFileOrder)
{
    winDir.write("t.ini", "[A]\nb=1\n; note\na=2\nB=3\nc=\n[B]\nx=1\n");
    // B repeats b apart from case and is listed once, in the first spelling. A key with an empty
    // value is still listed, the comment line is not.
    EXPECT_EQ(keyList("a", "t.ini"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(keyList("missing", "t.ini").empty());
    EXPECT_TRUE(keyList("A", "none.ini").empty());
}

TEST_F(Profile, KeyListTooLongIsCutWithDoubleNul)
{
    // A list that fits returns its length without the final NUL: "abc", "def" and their
    // terminators take 8 of 9 bytes. One that does not fit returns size minus 2 and ends in two
    // NULs, so with 8 bytes only "abc\0de" remains and the result is 6.
    const struct {
        const char* file;
        uint32_t size;
        uint32_t result;
        // Built with an explicit length, since a plain literal would end at the first embedded
        // NUL.
        std::string list;
    } cases[] = {
        {"[A]\nabc=1\ndef=2\n", 9, 8, std::string("abc\0def\0\0", 9)}, // fits exactly
        {"[A]\nabc=1\ndef=2\n", 8, 6, std::string("abc\0de\0\0", 8)},
        // The first name fills the buffer exactly; the second finds no room at all.
        {"[A]\nabcdefgh=1\nxyz=2\n", 10, 8, std::string("abcdefgh\0\0", 10)},
        {"[A]\nabc=1\n", 2, 0, std::string("\0\0", 2)},
    };
    for (const auto& c : cases) {
        winDir.write("t.ini", c.file);
        std::vector<char> buf(c.size, 'x'); // exactly the size given, so an overrun is caught
        EXPECT_EQ(GetPrivateProfileStringA("A", nullptr, "", buf.data(), c.size, "t.ini"), c.result)
            << c.file << " in " << c.size;
        EXPECT_EQ(std::string(buf.data(), buf.size()), c.list) << c.file << " in " << c.size;
    }
}

TEST_F(Profile, FirstSectionAndFirstKeyWin)
{
    // A repeated section is not merged into the first, so j is not found at all. A write changes
    // only the first k and leaves the later duplicates in place, though all line ends become CRLF.
    winDir.write("t.ini", "[S]\nk=first\nk=second\n[s]\nk=third\nj=only-in-second\n");
    EXPECT_EQ(get("S", "k", "", "t.ini"), "first");
    EXPECT_EQ(get("S", "j", "dflt", "t.ini"), "dflt");
    EXPECT_EQ(keyList("S", "t.ini"), (std::vector<std::string>{"k"}));
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "new", "t.ini"), 0);
    EXPECT_EQ(winDir.read("t.ini"), "[S]\r\nk=new\r\nk=second\r\n[s]\r\nk=third\r\nj=only-in-second\r\n");
}

TEST_F(Profile, WriteCreatesFileInWindowsDirectory)
{
    struct stat st{};
    ASSERT_NE(stat(winDir.file("Tavo.ini").c_str(), &st), 0);
    ASSERT_NE(WritePrivateProfileStringA("Option", "Sound", "1", "Tavo.ini"), 0);
    // An empty string is stored as a key with no value, which later reads as empty text instead of
    // the default.
    ASSERT_NE(WritePrivateProfileStringA("Option", "Empty", "", "Tavo.ini"), 0);
    ASSERT_NE(WritePrivateProfileStringA("Tool", "ToolBar", "-1", "Tavo.ini"), 0);
    EXPECT_EQ(winDir.read("Tavo.ini"), "[Option]\r\nSound=1\r\nEmpty=\r\n[Tool]\r\nToolBar=-1\r\n");
    EXPECT_EQ(get("Option", "Empty", "dflt", "Tavo.ini"), "");
}

TEST_F(Profile, WindowsDirectoryRemovedMeanwhile)
{
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "1", "Tavo.ini"), 0);
    std::filesystem::remove_all(winDir.path());
    // The value written above may still be in memory, but a file that is gone must read as
    // missing.
    EXPECT_EQ(get("S", "k", "gone", "Tavo.ini"), "gone");
    // The write has to create the folder again, and the file starts afresh with this key alone.
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "2", "Tavo.ini"), 0);
    EXPECT_EQ(winDir.read("Tavo.ini"), "[S]\r\nk=2\r\n");
}

TEST_F(Profile, ForeignLinesAndOrderKept)
{
    // New key z goes after the last key of its section, ahead of the blank line, and a new section
    // goes to the end. Changing y rewrites its line without the blanks, while comments and
    // unparsed lines stay where they were.
    const std::string original = "; comment\n\n[A]\nx=1\n\n[B]\ngarbage line\ny = 2\n";
    winDir.write("t.ini", original);
    ASSERT_NE(WritePrivateProfileStringA("A", "z", "3", "t.ini"), 0);
    ASSERT_NE(WritePrivateProfileStringA("B", "y", "4", "t.ini"), 0);
    ASSERT_NE(WritePrivateProfileStringA("C", "w", "5", "t.ini"), 0);
    EXPECT_EQ(winDir.read("t.ini"),
              "; comment\r\n\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ngarbage line\r\ny=4\r\n[C]\r\nw=5\r\n");
}

TEST_F(Profile, LineEndsOfEveryKind)
{
    // A lone carriage return ends a line too, and the last line counts even without a line end.
    winDir.write("t.ini", "[A]\r\na=1\r\n[B]\nb=2\n[C]\rc=3\rd=4");
    EXPECT_EQ(get("A", "a", "", "t.ini"), "1");
    EXPECT_EQ(get("B", "b", "", "t.ini"), "2");
    EXPECT_EQ(get("C", "c", "", "t.ini"), "3");
    EXPECT_EQ(get("C", "d", "", "t.ini"), "4");
}

TEST_F(Profile, ValueWithLineBreakStaysOnOneLine)
{
    // Each line break character becomes a blank, which explains the two blanks read back. Written
    // as it is, the value would add a separate key b to the file.
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "a\r\nb=c", "t.ini"), 0);
    profileCacheClear();
    EXPECT_EQ(get("S", "k", "", "t.ini"), "a  b=c");
    EXPECT_EQ(get("S", "b", "none", "t.ini"), "none");
}

TEST_F(Profile, SeesChangesMadeByOthers)
{
    winDir.write("t.ini", "[S]\nk=1\n");
    EXPECT_EQ(get("S", "k", "", "t.ini"), "1");
    // Same size and possibly the same mtime tick: a replaced file is still noticed.
    const std::string tmp = winDir.file("other.tmp");
    {
        FILE* f = fopen(tmp.c_str(), "wb");
        fputs("[S]\nk=2\n", f);
        fclose(f);
    }
    ASSERT_EQ(rename(tmp.c_str(), winDir.file("t.ini").c_str()), 0);
    EXPECT_EQ(get("S", "k", "", "t.ini"), "2");
    winDir.write("t.ini", "[S]\nk=333\n");
    EXPECT_EQ(get("S", "k", "", "t.ini"), "333");
    // Removal must void what was read before, and a file that reappears must be picked up again.
    ASSERT_EQ(remove(winDir.file("t.ini").c_str()), 0);
    EXPECT_EQ(get("S", "k", "gone", "t.ini"), "gone");
    winDir.write("t.ini", "[S]\nk=back\n");
    EXPECT_EQ(get("S", "k", "", "t.ini"), "back");
}

TEST_F(Profile, SnapshotChecksEachFileOnce)
{
    // Writing aside and renaming swaps the file in one step, so a reader meets either the old
    // contents or the new. The ASSERT returns from this lambda only, not from the test.
    auto replace = [&](const char* text) {
        winDir.write("new.tmp", text);
        ASSERT_EQ(rename(winDir.file("new.tmp").c_str(), winDir.file("t.ini").c_str()), 0);
    };
    winDir.write("t.ini", "[S]\nk=1\n");
    EXPECT_EQ(get("S", "k", "", "t.ini"), "1");
    replace("[S]\nk=2\n");
    {
        ProfileSnapshot snapshot;
        EXPECT_EQ(get("S", "k", "", "t.ini"), "2"); // checked on first use
        replace("[S]\nk=3\n");
        // The file was already checked within this snapshot, so the change to 3 stays hidden.
        EXPECT_EQ(get("S", "k", "", "t.ini"), "2");
        // A write starts from the file as it is now.
        ASSERT_NE(WritePrivateProfileStringA("S", "j", "own", "t.ini"), 0);
        EXPECT_EQ(get("S", "k", "", "t.ini"), "3");
        replace("[S]\nk=4\n");
        // This comes from the contents kept by the snapshot; the file on disk no longer has j.
        EXPECT_EQ(get("S", "j", "", "t.ini"), "own");
    }
    // Once the snapshot is gone, reads look at the disk again and find the replacement, which
    // never held j.
    EXPECT_EQ(get("S", "k", "", "t.ini"), "4");
    EXPECT_EQ(get("S", "j", "none", "t.ini"), "none");
}

TEST_F(Profile, SeesChangesInAFolderCreatedLater)
{
    const std::string path = winDir.file("later/p.inp");
    // This first miss, with the folder absent as well, must not be remembered as a lasting answer.
    EXPECT_EQ(get("S", "k", "none", path), "none");
    ASSERT_EQ(mkdir(winDir.file("later").c_str(), 0755), 0);
    winDir.write("later/p.inp", "[S]\nk=1\n");
    EXPECT_EQ(get("S", "k", "none", path), "1");
}

TEST_F(Profile, SeesAFolderReplacedHigherUpThePath)
{
    // No event reaches the watch of a/b when a/ itself is renamed away and made anew.
    const std::string path = winDir.file("a/b/p.inp");
    int generation = 0;
    auto replaceFolder = [&](const std::string& text) {
        // The number gives every retired folder its own name, since a rename onto a folder with
        // contents fails.
        const std::string old = winDir.file("old" + std::to_string(generation++));
        ASSERT_EQ(rename(winDir.file("a").c_str(), old.c_str()), 0);
        ASSERT_EQ(mkdir(winDir.file("a").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(winDir.file("a/b").c_str(), 0755), 0);
        winDir.write("a/b/p.inp", text);
    };
    ASSERT_EQ(mkdir(winDir.file("a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(winDir.file("a/b").c_str(), 0755), 0);
    winDir.write("a/b/p.inp", "[S]\nk=1\n");
    EXPECT_EQ(get("S", "k", "", path), "1");
    replaceFolder("[S]\nk=2\n");
    // The read is given 150 ms before it has to notice the swap; the write further down gets no
    // such pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(get("S", "k", "", path), "2");
    // A write at once after the swap keeps what the new file holds.
    replaceFolder("[S]\nk=3\nother=x\n");
    ASSERT_NE(WritePrivateProfileStringA("S", "j", "own", path.c_str()), 0);
    EXPECT_EQ(winDir.read("a/b/p.inp"), "[S]\r\nk=3\r\nother=x\r\nj=own\r\n");
}

TEST_F(Profile, BadInputHasADefinedResult)
{
    const std::string longValue(100000, 'v');
    // Builds one file from many oddities: an empty section name, a NUL byte, overlong lines, a
    // header without its closing bracket and a last line without an end. The calls below still
    // have to read the rest.
    std::string bytes = "[]\nnameless=1\n";
    bytes += "[Bin]\nk=a";
    // Added as a single character, because appending a C string would stop at the NUL.
    bytes += '\0';
    bytes += "b\x01\xff\n";
    bytes += "[Long]\nk=" + longValue + "\n" + std::string(100000, 'x') + "\n";
    bytes += "[Open\nq=2\n";
    bytes += "[Last]\nk=tail"; // no final line end
    winDir.write("bad.ini", bytes);
    EXPECT_EQ(get("", "nameless", "", "bad.ini"), "1");
    EXPECT_EQ(get("Bin", "k", "d", "bad.ini"), "d"); // the line with a NUL byte is not read
    EXPECT_EQ(profileNulProblem("bad.ini"), "line 4, column 4 holds a NUL byte");
    EXPECT_EQ(get("Long", "k", "", "bad.ini"), std::string(254, 'v'));
    EXPECT_EQ(get("Open", "q", "", "bad.ini"), "2");
    EXPECT_EQ(get("Last", "k", "", "bad.ini"), "tail");
    ASSERT_NE(WritePrivateProfileStringA("Last", "n", "1", "bad.ini"), 0);
    std::string expected = bytes;
    // Each line feed grows into two bytes, so the search moves on by 2; a smaller step would find
    // the same line feed forever.
    for (size_t p = 0; (p = expected.find('\n', p)) != std::string::npos; p += 2)
        expected.replace(p, 1, "\r\n");
    EXPECT_EQ(winDir.read("bad.ini"), expected + "\r\nn=1\r\n");
}

TEST_F(Profile, NameWithFolderIsUsedAsGiven)
{
    const std::string path = winDir.file("sub.inp");
    ASSERT_NE(WritePrivateProfileStringA("Beams", "All", "1", path.c_str()), 0);
    EXPECT_EQ(winDir.read("sub.inp"), "[Beams]\r\nAll=1\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("beams", "all", 0, path.c_str()), 1);
}

TEST_F(Profile, WinIniWriter)
{
    // This call takes no file name and writes to win.ini in the Windows directory.
    ASSERT_NE(WriteProfileStringA("windows", "device", "Printer,winspool,LPT1:"), 0);
    EXPECT_EQ(get("Windows", "Device", "", "win.ini"), "Printer,winspool,LPT1:");
}

TEST_F(Profile, UnwritableFolderReturnsZeroAndKeepsOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    const std::string dir = winDir.file("ro");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string path = dir + "/p.inp";
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "old", path.c_str()), 0);
    // The file itself stays writable, but nothing can be created in or renamed within the folder,
    // and replacing a file needs that.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_EQ(WritePrivateProfileStringA("S", "k", "new", path.c_str()), 0);
    EXPECT_EQ(get("S", "k", "", path), "old");
    {
        ProfileBatch batch;
        EXPECT_EQ(WritePrivateProfileStringA("S", "k", "batched", path.c_str()), 0);
        // The refused write reported its failure at once and left nothing pending, so the flush
        // has nothing to fail on.
        EXPECT_TRUE(batch.flush());
    }
    EXPECT_EQ(winDir.read("ro/p.inp"), "[S]\r\nk=old\r\n");
    // Without write permission on the folder, its contents could not be deleted afterwards.
    chmod(dir.c_str(), 0755);
}

TEST_F(Profile, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    const std::string path = winDir.file("p.inp");
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "old", path.c_str()), 0);
    // The folder is still writable, so a rename over the file would succeed. The write has to
    // respect the mode of the file itself.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(WritePrivateProfileStringA("S", "k", "new", path.c_str()), 0);
    EXPECT_EQ(get("S", "k", "", path), "old");
    EXPECT_EQ(winDir.read("p.inp"), "[S]\r\nk=old\r\n");
}

TEST_F(Profile, FailedRewriteReturnsZeroAndKeepsOldFile)
{
    // A file-size limit makes the temporary file fail to write, even for root.
    const std::string path = winDir.file("p.inp");
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "old", path.c_str()), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which kills the process by default. When ignored, the
    // write call fails with an error instead.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, which allows it to be raised again. The old file is well
    // under 64 bytes, while a 200-byte value cannot fit.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(200, 'b');
    const int32_t plain = WritePrivateProfileStringA("S", "k", big.c_str(), path.c_str());
    bool flushed = true;
    {
        ProfileBatch batch;
        WritePrivateProfileStringA("S", "k2", big.c_str(), path.c_str());
        flushed = batch.flush();
    }
    // Limit and signal handling are process-wide, so they are put back before any check runs; that
    // is why the results wait in plain and flushed.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(plain, 0);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(winDir.read("p.inp"), "[S]\r\nk=old\r\n");
    // Memory must fall back with the disk: neither failed value may be served after the error.
    EXPECT_EQ(get("S", "k", "", path), "old");
    EXPECT_EQ(get("S", "k2", "none", path), "none");
}

TEST_F(Profile, BatchRewritesOnceAtTheEnd)
{
    const std::string path = winDir.file("p.inp");
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "0", path.c_str()), 0);
    struct stat before{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        ProfileBatch batch;
        {
            // Ending a nested batch writes nothing; the outer one still holds the changes, as the
            // checks after this block show.
            ProfileBatch inner;
            for (int i = 0; i < 50; ++i)
                ASSERT_NE(WritePrivateProfileStringA("S", ("k" + std::to_string(i)).c_str(), "v", path.c_str()), 0);
        }
        // Seen at once, not yet on disk.
        EXPECT_EQ(get("S", "k49", "", path), "v");
        struct stat during{};
        ASSERT_EQ(stat(path.c_str(), &during), 0);
        // An unchanged inode and the old contents together show that the file was neither replaced
        // nor written in place.
        EXPECT_EQ(during.st_ino, before.st_ino);
        EXPECT_EQ(winDir.read("p.inp"), "[S]\r\nk=0\r\n");
        EXPECT_TRUE(batch.flush());
    }
    profileCacheClear();
    EXPECT_EQ(get("S", "k49", "", path), "v");
    EXPECT_EQ(keyList("S", path).size(), 51u); // k, k0..k49
}

TEST_F(Profile, BatchLeftByAnExceptionKeepsTheOldFile)
{
    const std::string path = winDir.file("p.inp");
    ASSERT_NE(WritePrivateProfileStringA("Beams", "All", "1", path.c_str()), 0);
    try {
        ProfileBatch batch;
        WritePrivateProfileStringA("Beams", "All", "2", path.c_str());
        // Leaving the batch through an exception drops its changes, in memory as well as for the
        // disk, so a half-finished save is not kept.
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(winDir.read("p.inp"), "[Beams]\r\nAll=1\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("Beams", "All", 0, path.c_str()), 1);
}

TEST_F(Profile, BlanksAroundNamesAndAfterTheDefault)
{
    // Blanks around section and key names are removed on writing and on lookup alike. The default
    // loses its trailing blanks too.
    ASSERT_NE(WritePrivateProfileStringA(" Option ", " Sound ", "1", "t.ini"), 0);
    EXPECT_EQ(winDir.read("t.ini"), "[Option]\r\nSound=1\r\n");
    EXPECT_EQ(get("Option", "  sound", "", "t.ini"), "1");
    EXPECT_EQ(GetPrivateProfileIntA("option ", "SOUND ", 0, "t.ini"), 1);
    EXPECT_EQ(get("Option", "missing", "d  ", "t.ini"), "d");
}

} // namespace
} // namespace tavo

namespace tavo {
namespace {

// Damaged or unusual files: each row is the bytes of a file (or a special file), what a read of
// [S] k gives, and why the file is refused ("" when it is read).
TEST_F(Profile, DamagedProfileFiles)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* value;
        const char* problem;
    };
    // Explicit lengths keep the embedded NULs: a two-byte mark and eight two-byte characters make
    // 18. The literal is split before the 1 because "\01" would be read as one octal escape.
    const std::string utf16le("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0" "1\0", 18);
    // Has no byte order mark, so it must be recognised as UTF-16 from its contents alone.
    const std::string utf16bare("[\0S\0]\0\n\0k\0=\0" "1\0", 14);
    const Case cases[] = {
        {"bom", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "1", ""},
        {"bom-only", "\xEF\xBB\xBF", "d", ""},
        {"utf16le", utf16le, "d", "it is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)"},
        {"utf16be", std::string("\xFE\xFF\0[\0S\0]", 8), "d", "it is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)"},
        {"utf16bare", utf16bare, "d", "it is UTF-16 text, which is not read (save it as UTF-8 or ANSI text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = winDir.file(c.name);
        winDir.write(c.name, c.bytes);
        EXPECT_EQ(get("S", "k", "d", file), c.value);
        EXPECT_EQ(profileReadProblem(file.c_str()), c.problem);
        if (*c.problem) { // refused files are never overwritten
            EXPECT_EQ(WritePrivateProfileStringA("S", "k", "2", file.c_str()), 0);
            EXPECT_EQ(winDir.read(c.name), c.bytes);
        }
    }
    // A BOM is no part of the first section's name; a rewrite keeps it where it was.
    const std::string bom = winDir.file("bom");
    // Finding [S] right behind the mark also proves that no second section is added.
    ASSERT_NE(WritePrivateProfileStringA("s", "k", "3", bom.c_str()), 0);
    EXPECT_EQ(winDir.read("bom"), "\xEF\xBB\xBF[S]\r\nk=3\r\n");
}

// A NUL byte would cut a key or a value read as a C string: its line reads as absent and the
// first one is named; the other lines stay usable, and a rewrite keeps every byte.
TEST_F(Profile, LinesWithANulByteReadAsAbsent)
{
    const std::string nul(1, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"value", "[S]\r\nk=0.00" + nul + "03\r\nj=2\r\n", "line 2, column 7 holds a NUL byte"},
        {"key", "[S]\r\nj=2\r\nk" + nul + "x=1\r\n", "line 3, column 2 holds a NUL byte"},
        {"bom-and-lf", "\xEF\xBB\xBF" + nul + "\n[S]\nj=2\n", "line 1, column 1 holds a NUL byte"},
        {"two", "[S]\rj=2\r" + nul + "\rk=" + nul + "\r", "line 3, column 1 holds a NUL byte"},
        {"none", "[S]\r\nj=2\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        winDir.write(c.name, c.bytes);
        const std::string file = winDir.file(c.name);
        EXPECT_EQ(get("S", "k", "d", file), "d");
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, file.c_str()), 7);
        EXPECT_EQ(get("S", "j", "d", file), "2");
        EXPECT_EQ(profileReadProblem(file.c_str()), "");
        EXPECT_EQ(profileNulProblem(file.c_str()), c.problem);
    }
    // Written anew, the key follows the damaged line, which stays byte for byte.
    const std::string file = winDir.file("value");
    ASSERT_NE(WritePrivateProfileStringA("S", "k", "5", file.c_str()), 0);
    EXPECT_EQ(winDir.read("value"), "[S]\r\nk=0.00" + nul + "03\r\nj=2\r\nk=5\r\n");
    EXPECT_EQ(get("S", "k", "d", file), "5");

    // A section header with a NUL byte names no section: its keys are not read, nor listed.
    winDir.write("header.inp", "[Beams]\r\nAll=1\r\n[Beam" + nul + "0]\r\nSpan=1\r\n[Beam0]\r\nSpan=2\r\n");
    const std::string header = winDir.file("header.inp");
    EXPECT_EQ(get("Beam0", "Span", "d", header), "2");
    EXPECT_EQ(profileNulProblem(header.c_str()), "line 3, column 6 holds a NUL byte");
    std::vector<char> names(100, 'x');
    // With both names null the call lists the sections. The 12 bytes are two five-letter names
    // with their terminators, without the final NUL.
    const uint32_t n = GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), 100, header.c_str());
    EXPECT_EQ(std::string(names.data(), n), std::string("Beams\0Beam0\0", 12));
}

// A file over 256 MB is refused before it is read (a sparse file: nothing is written to disk).
TEST_F(Profile, FilesOver256MegabytesAreNotRead)
{
    const std::string file = winDir.file("huge.inp");
    winDir.write("huge.inp", "[S]\r\nk=1\r\n");
    EXPECT_EQ(get("S", "k", "d", file), "1");
    // One byte more than 256 * 1024 * 1024. Growing the file must also invalidate the value that
    // was just read from it.
    ASSERT_EQ(::truncate(file.c_str(), 268435457), 0);
    EXPECT_EQ(get("S", "k", "d", file), "d");
    EXPECT_EQ(profileReadProblem(file.c_str()),
              "it is 268435457 bytes long; files over 256 MB (268435456 bytes) are not read");
    EXPECT_EQ(WritePrivateProfileStringA("S", "k", "2", file.c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(file), 268435457u);
}

// A FIFO or a device as a profile file: refused before it is opened, so nothing blocks and
// nothing is read without end; writes do not replace it.
TEST_F(Profile, SpecialFilesAreNotOpened)
{
    const std::string fifo = winDir.file("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& file : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(get("S", "k", "d", file), "d");
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, file.c_str()), 7);
        EXPECT_EQ(profileReadProblem(file.c_str()), "it is not a regular file");
    }
    // Only the FIFO in the temporary folder is written to, not the system's device.
    EXPECT_EQ(WritePrivateProfileStringA("S", "k", "1", fifo.c_str()), 0);
    struct stat st{};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // A missing file is no problem to report; it just has no keys.
    EXPECT_EQ(profileReadProblem(winDir.file("none.ini").c_str()), "");
}

// A save through a symbolic link replaces the link's target in the target's folder; the link
// stays a link. A relative link and a chain of two links both resolve.
TEST_F(Profile, SaveThroughASymbolicLinkKeepsTheLink)
{
    std::filesystem::create_directory(winDir.file("real"));
    winDir.write("real/p.inp", "[S]\r\nk=old\r\n");
    // A relative target counts from the folder of the link, not from the working directory. The
    // second link is absolute and leads to the first.
    std::filesystem::create_symlink("real/p.inp", winDir.file("link.inp"));
    std::filesystem::create_symlink(winDir.file("link.inp"), winDir.file("link2.inp"));
    for (const char* name : {"link.inp", "link2.inp"}) {
        SCOPED_TRACE(name);
        const std::string link = winDir.file(name);
        ASSERT_NE(WritePrivateProfileStringA("S", "k", name, link.c_str()), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(winDir.read("real/p.inp"), std::string("[S]\r\nk=") + name + "\r\n");
        EXPECT_EQ(get("S", "k", "", link), name);
    }
    {
        ProfileBatch batch;
        // A batch writes at its flush rather than in this call, so link handling is checked on
        // that path too.
        WritePrivateProfileStringA("S", "b", "1", winDir.file("link.inp").c_str());
        EXPECT_TRUE(batch.flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(winDir.file("link.inp")));
    EXPECT_NE(winDir.read("real/p.inp").find("b=1"), std::string::npos);
    // No temporary file is left in either folder.
    int entries = 0;
    // A name starting with a dot adds 100 and any other adds 1, so a hidden leftover beside p.inp
    // would give 101 and be easy to tell from a visible one.
    for (const auto& e : std::filesystem::directory_iterator(winDir.file("real")))
        entries += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(entries, 1);
}

TEST_F(Profile, SectionPresenceWithoutKeys)
{
    winDir.write("s.inp", "[Bars]\r\nAll=2\r\n[bar0]\r\n[Bar1]\r\nArea=1\r\n");
    const std::string file = winDir.file("s.inp");
    // Reading a key could not answer this, as an empty section and a missing one both give the
    // default. The name is matched without regard to case or surrounding blanks.
    EXPECT_TRUE(profileHasSection("Bar0", file.c_str()));
    EXPECT_TRUE(profileHasSection(" BAR1 ", file.c_str()));
    EXPECT_FALSE(profileHasSection("Bar2", file.c_str()));
    EXPECT_FALSE(profileHasSection("Bar0", winDir.file("none.inp").c_str()));
}

} // namespace
} // namespace tavo
