/*
 * Runs the numbered sequential files against real files in a temporary directory and checks both
 * the returned flag and the exact error text. Open files are process-wide state keyed by number: a
 * test opens a number, reads or prints through it, then closes it or leaves that to the fixture.
 * Input is checked for its tolerance of separators and line ends, output for the exact bytes on
 * disk.
 */
#include "platform/core/seqfile.h"

#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace tavo {
namespace {

class SeqFile : public test::WinDirTest {
protected:
    // Some tests end with a number still open. Closing them here keeps the next test's seqOpen
    // from failing with "File already open", and it runs before the base class is destroyed.
    ~SeqFile() override { seqCloseAll(); }

    // Every number of the file, stopping at the first failure; `error` holds its reason.
    std::vector<double> numbers(const std::string& content, std::string& error)
    {
        winDir.write("n.ss", content);
        std::vector<double> out;
        // EXPECT, not ASSERT: the fatal form needs a function that returns void.
        EXPECT_TRUE(seqOpen(3, winDir.file("n.ss"), SeqMode::Input));
        // The end must be reported once only blanks and line ends remain; otherwise the "5 ,  6"
        // case would try a third read and set an error.
        while (!seqEof(3)) {
            double v = 0;
            // Numbers read before the failure stay in the result, so "3,word" still yields the 3.
            if (!seqInputNumber(3, v, &error))
                break;
            out.push_back(v);
        }
        seqClose(3);
        return out;
    }
};

TEST_F(SeqFile, FreeFormatNumbers)
{
    // An empty field reads as 0, so "1,,2" gives 1, 0, 2. A D exponent works like E (2D2 is 200),
    // and a lone carriage return separates numbers too.
    const struct {
        const char* content;
        std::vector<double> values;
        const char* error;
    } cases[] = {
        {"0,0\r\n200,0.001\r\n300,0.01\r\n", {0, 0, 200, 0.001, 300, 0.01}, ""},
        {"1 2\n3\t4", {1, 2, 3, 4}, ""},
        {"  5 ,  6  \r\n\r\n\r\n", {5, 6}, ""},
        {"1,,2\n", {1, 0, 2}, ""},
        {"-1.5E-03,2D2\r7", {-0.0015, 200, 7}, ""},
        {"", {}, ""},
        {"1,2\n3,word\n", {1, 2, 3}, "Type mismatch"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(numbers(c.content, error), c.values) << c.content;
        EXPECT_EQ(error, c.error) << c.content;
    }
}

TEST_F(SeqFile, ReadPastEndFails)
{
    winDir.write("n.ss", "1\n");
    ASSERT_TRUE(seqOpen(1, winDir.file("n.ss"), SeqMode::Input));
    double v = 0;
    EXPECT_TRUE(seqInputNumber(1, v));
    // The line end left after the 1 does not count as more data.
    EXPECT_TRUE(seqEof(1));
    std::string error;
    EXPECT_FALSE(seqInputNumber(1, v, &error));
    EXPECT_EQ(error, "Input past end of file");
}

TEST_F(SeqFile, OpenErrors)
{
    std::string error;
    EXPECT_FALSE(seqOpen(1, winDir.file("missing.ss"), SeqMode::Input, &error));
    EXPECT_EQ(error, "File not found");
    // Here the folder is missing, not just the file, and the message differs.
    EXPECT_FALSE(seqOpen(1, winDir.file("no/such/dir.ss"), SeqMode::Input, &error));
    EXPECT_EQ(error, "Path not found");
    EXPECT_FALSE(seqOpen(0, winDir.file("x"), SeqMode::Output, &error));
    EXPECT_EQ(error, "Bad file name or number");
    ASSERT_TRUE(seqOpen(1, winDir.file("a.txt"), SeqMode::Output));
    // The clash is over the number: b.txt is another file, but 1 still holds a.txt.
    EXPECT_FALSE(seqOpen(1, winDir.file("b.txt"), SeqMode::Output, &error));
    EXPECT_EQ(error, "File already open");
    double v = 0;
    EXPECT_FALSE(seqInputNumber(1, v, &error)); // opened for output
    EXPECT_EQ(error, "Bad file name or number");
    EXPECT_FALSE(seqClose(2, &error));
    EXPECT_EQ(error, "Bad file name or number");
}

// Special files: a FIFO is refused before it is opened (the open would block), a device before
// it is read without end; a full disk is named in the system's words at the flush and the close.
TEST_F(SeqFile, SpecialFilesAndFullDisk)
{
    std::string error;
    const std::string fifo = winDir.file("pipe.ss");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        EXPECT_FALSE(seqOpen(1, path, SeqMode::Input, &error)) << path;
        EXPECT_EQ(error, "Not a regular file");
    }
    // A directory gets its own message, apart from the FIFO and the device.
    EXPECT_FALSE(seqOpen(1, winDir.path(), SeqMode::Input, &error));
    EXPECT_EQ(error, "Path/File access error");
    // Nobody reads the FIFO: writing to it fails at once instead of blocking.
    EXPECT_FALSE(seqOpen(1, fifo, SeqMode::Output, &error));
    EXPECT_EQ(error, "No such device or address");

    ASSERT_TRUE(seqOpen(1, "/dev/full", SeqMode::Output));
    // Printing succeeds because the row is only buffered; /dev/full refuses it when the flush
    // writes it out.
    EXPECT_TRUE(seqPrint(1, "row"));
    EXPECT_FALSE(seqFlush(1, &error));
    EXPECT_EQ(error, "No space left on device");
    // Cleared so that the close has to report the failure itself.
    error.clear();
    EXPECT_FALSE(seqClose(1, &error));
    EXPECT_EQ(error, "No space left on device");
    // A failed close still frees the number.
    EXPECT_FALSE(seqIsOpen(1));

    ASSERT_TRUE(seqOpen(2, winDir.file("ok.txt"), SeqMode::Output));
    seqPrint(2, "a");
    EXPECT_TRUE(seqFlush(2, &error));
    EXPECT_EQ(winDir.read("ok.txt"), "a\r\n"); // on disk before the close
    EXPECT_FALSE(seqFlush(3, &error));
    EXPECT_EQ(error, "Bad file name or number");
}

TEST_F(SeqFile, OutputAndAppendWriteCrLf)
{
    const std::string path = winDir.file("out.txt");
    ASSERT_TRUE(seqOpen(1, path, SeqMode::Output));
    EXPECT_TRUE(seqPrint(1, "a\tb"));
    // With false no line end is written, so the appended "d" continues this line and the file ends
    // in "cd" and CR LF.
    EXPECT_TRUE(seqPrint(1, "c", false));
    EXPECT_TRUE(seqClose(1));
    ASSERT_TRUE(seqOpen(2, path, SeqMode::Append));
    EXPECT_TRUE(seqPrint(2, "d"));
    EXPECT_TRUE(seqClose(2));
    EXPECT_EQ(winDir.read("out.txt"), "a\tb\r\ncd\r\n");
    // Opening for output empties an existing file even when nothing is printed.
    ASSERT_TRUE(seqOpen(1, path, SeqMode::Output));
    EXPECT_TRUE(seqClose(1));
    EXPECT_EQ(winDir.read("out.txt"), "");
    EXPECT_FALSE(seqPrint(1, "closed"));
}

TEST_F(SeqFile, LineInput)
{
    // Each line end form appears once, and the last line has none. CR LF must count as one end, or
    // an empty line would follow "one".
    winDir.write("l.txt", "one\r\ntwo\nthree\rfour");
    ASSERT_TRUE(seqOpen(1, winDir.file("l.txt"), SeqMode::Input));
    std::vector<std::string> lines;
    std::string line;
    // The loop needs no seqEof: the read returns false when no line is left.
    while (seqLineInput(1, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
}

} // namespace
} // namespace tavo
