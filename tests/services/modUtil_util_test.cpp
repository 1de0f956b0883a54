/*
 * Checks the helpers of modUtil that deal with the system, command line, text, paths, numbers and
 * paper sizes, mostly through tables of input and expected result. The functions that fill a list
 * share a convention: the count leaves out one empty entry added at the end, and with nothing to
 * store the list stays as it was. Some helpers also write back into their arguments, which the
 * tests check next to the return value. The paper table is global, so each paper test fills it
 * first.
 */
#include "services/modUtil/modUtil.h"

#include "platform/core/error51.h"
#include "platform/core/system.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>

namespace tavo {
namespace {

using Strings = std::vector<std::string>;

TEST(ModUtilSystem, RegistryValues)
{
    test::TempWinDir dir;
    uint32_t root = HKEY_LOCAL_MACHINE;
    EXPECT_EQ(fncUtilGetRegString(root, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "MediaPath"),
              programDirectory() + "/media/");
    // A key or value that is not found gives empty text and raises no error.
    EXPECT_EQ(fncUtilGetRegString(root, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path"), "");
    EXPECT_EQ(fncUtilGetRegString(root, "SOFTWARE\\Nobody", "Nothing"), "");
}

TEST(ModUtilSystem, WindowsVersionFromKernel)
{
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    int major = 0, minor = 0;
    // Both numbers have to be read from the release text, or the expected value below would be
    // built from zeros.
    ASSERT_GE(std::sscanf(u.release, "%d.%d", &major, &minor), 2);
    char expected[32];
    // Two digits keep versions in order when read as numbers: 6.8 becomes "6.08", which is below
    // "6.10".
    std::snprintf(expected, sizeof expected, "%d.%02d", major, minor); // exact while minor < 100
    const std::string v = fncUtilGetWindowsVersion();
    if (major >= 4 && minor < 100) {
        EXPECT_EQ(v, expected);
    }
    EXPECT_GE(std::atof(v.c_str()), 4.0);
}

TEST(ModUtilSystem, WindowsDirectoryHasNoTrailingSlash)
{
    test::TempWinDir dir;
    EXPECT_EQ(fncUtilGetWindowsDirectory(), dir.path());
    EXPECT_EQ(fncUtilAddPath(fncUtilGetWindowsDirectory(), "Tavo.ini"), dir.file("Tavo.ini"));
}

TEST(ModUtilSystem, CommandArgs)
{
    char a0[] = "/usr/bin/tavo", a1[] = "/x", a2[] = "/home/me/My Beams/a.inp", a3[] = "b.inp";
    char* argv[] = {a0, a1, a2, a3};
    // The program name in argv[0] is not counted, so four entries give three arguments. The one
    // with blanks comes back in quotes, and the earlier count of 9 and the "stale" entry are
    // replaced.
    setCommandArgs(4, argv);
    int16_t count = 9;
    Strings args{"stale"};
    EXPECT_EQ(fncUtilGetCommandArgs(count, args), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(args, (Strings{"/x", "\"/home/me/My Beams/a.inp\"", "b.inp", ""}));
    // With only the program name there are no arguments, and the list is not touched.
    setCommandArgs(1, argv);
    Strings untouched{"u"};
    EXPECT_EQ(fncUtilGetCommandArgs(count, untouched), 0);
    EXPECT_EQ(untouched, Strings{"u"});
}

TEST(ModUtilText, SplitArgs)
{
    // Each character of delimiters separates on its own, and neighbouring ones give no empty
    // pieces: ",a,,b," yields a and b. Quotes protect the blanks inside them and stay in the
    // piece. The NUL case needs its length of 20, as a bare literal would end after "/home/me".
    const struct {
        std::string text;
        std::string delimiters;
        Strings pieces;
    } cases[] = {
        {"/x  \"C:/My Files/a.inp\"   b.inp", " ", {"/x", "\"C:/My Files/a.inp\"", "b.inp"}},
        {"", " ", {}},
        {"    ", " ", {}},
        {std::string("/home/me\0a.inp\0b.inp", 20), std::string(1, '\0'), {"/home/me", "a.inp", "b.inp"}},
        {",a,,b,", ",", {"a", "b"}},
        {"a, b", ",", {"a", " b"}},   // only a space split drops leading spaces
        {"a \"b c", " ", {"a", "\"b c"}}, // unmatched quote: the rest is one piece
        {"x\"y z\"w v", " ", {"x\"y z\"w", "v"}},
        {"a;b c", "; ", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        int16_t count = 0;
        Strings list{"keep"};
        fncUtilSplitArgs(c.text, c.delimiters, count, list);
        EXPECT_EQ(count, static_cast<int16_t>(c.pieces.size())) << c.text;
        // With at least one piece the list is the pieces and one empty entry, and "keep" is
        // overwritten because count started at 0. With no pieces "keep" survives.
        Strings expected = c.pieces;
        if (expected.empty())
            expected = {"keep"};
        else
            expected.emplace_back();
        EXPECT_EQ(list, expected) << c.text;
    }
}

TEST(ModUtilText, SplitArgsAppends)
{
    int16_t count = 0;
    Strings list;
    fncUtilSplitArgs("a b", " ", count, list);
    // count is input as well as output: it is 2 after the first call, so "c" goes to index 2, over
    // the empty end entry, and a new empty entry follows.
    fncUtilSplitArgs("c", " ", count, list);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list, (Strings{"a", "b", "c", ""}));
}

TEST(ModUtilText, AddPath)
{
    // Exactly one slash joins the two parts. An empty folder therefore gives a path at the root
    // and not a relative one.
    const struct {
        const char* folder;
        const char* file;
        const char* path;
    } cases[] = {
        {"/home/me/.config/tavo/", "x.ini", "/home/me/.config/tavo/x.ini"},
        {"/home/me/.config/tavo", "x.ini", "/home/me/.config/tavo/x.ini"},
        {"", "x.ini", "/x.ini"},
        {"/", "x.ini", "/x.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fncUtilAddPath(c.folder, c.file), c.path) << c.folder;
}

TEST(ModUtilText, TrimLeadingSpaces)
{
    // Only blanks are removed, so a leading tab also protects the blank after it.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"   a b ", "a b "}, {"", ""}, {"    ", ""}, {"\t x", "\t x"}, {"x", "x"}};
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(fncUtilTrimLeadingSpaces(s), c.out);
        EXPECT_EQ(s, c.out); // the caller's text changes too
    }
}

TEST(ModUtilText, CompactPath)
{
    const std::string name43(43, 'n');
    // A width of 0 stands for 40. Whole folders are dropped from the left, so the first path keeps
    // its 30 character tail behind "C:/...", 36 in all. The last name is never cut, so a result
    // can exceed the width: "/a/b" with 3 becomes "/.../b", six characters.
    const struct {
        std::string path;
        int16_t width;
        std::string result;
    } cases[] = {
        // 46 characters: the tail from the first "/" is 44 long, from the second 30.
        {"C:/Program Files/Tools/Data/Beams/project1.inp", 0, "C:/.../Tools/Data/Beams/project1.inp"},
        {"C:/" + name43, 0, "C:/.../" + name43},
        {std::string(40, 'p'), 0, std::string(40, 'p')},
        {std::string(41, 'p'), 0, std::string(41, 'p').insert(0, "...")},
        // Linux form: the head is the root "/".
        {"/home/someone/projects/2024/bridges/b1.inp", 20, "/.../bridges/b1.inp"},
        {"/a/b", 3, "/.../b"},
    };
    for (const auto& c : cases) {
        // The width is written back, 0 becoming 40, so a copy is passed and checked afterwards.
        int16_t w = c.width;
        EXPECT_EQ(fncUtilCompactPath(c.path, w), c.result) << c.path;
        EXPECT_EQ(w, c.width == 0 ? 40 : c.width);
    }
    EXPECT_EQ(fncUtilCompactPath("C:/Program Files/Tools/Data/Beams/project1.inp").size(), 36u);
}

TEST(ModUtilNumber, RoundHalfUp)
{
    // Halves go towards plus infinity, so -2.5 gives -2 while -2.6 gives -3. The last case lies
    // far beyond 32 bits, so the rounding must not pass through a 32-bit integer.
    const struct {
        double x, r;
    } cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {2.4999, 2}, {0, 0}, {-0.5, 0}, {1e15 + 0.5, 1e15 + 1}};
    for (const auto& c : cases)
        EXPECT_EQ(fncUtilRound(c.x), c.r) << c.x;
}

TEST(ModUtilNumber, MaxMinKeepTheChosenType)
{
    using K = Variant::Kind;
    // The winner keeps its own type, and on a tie both functions return the first argument.
    // Currency holds ten-thousandths: 12345 is 1.2345 and so less than 1.5, and -10000 equals
    // -1.0.
    const struct {
        Variant a, b;
        Variant max, min;
    } cases[] = {
        {Variant(int16_t{2}), Variant(2.0), Variant(int16_t{2}), Variant(int16_t{2})},
        {Variant(2.0), Variant(int16_t{2}), Variant(2.0), Variant(2.0)},
        {Variant::Long(70000), Variant(1.5), Variant::Long(70000), Variant(1.5)},
        {Variant::Currency(12345), Variant(1.5f), Variant(1.5f), Variant::Currency(12345)},
        {Variant(-1.0), Variant::Currency(-10000), Variant(-1.0), Variant(-1.0)},
        {Variant(3), Variant(-3), Variant(3), Variant(-3)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(fncUtilMax(c.a, c.b) == c.max);
        EXPECT_TRUE(fncUtilMin(c.a, c.b) == c.min);
    }
    EXPECT_EQ(Variant(3).kind, K::Integer);
    EXPECT_EQ(Variant(40000).kind, K::Long);
}

TEST(ModUtilNumber, MaxMinRaiseError51OutsideNumbers)
{
    // Text is refused even when it spells a number, and so is a Boolean. Each value is tried once
    // as the second and once as the first argument.
    const Variant others[] = {Variant("2"), Variant(), Variant::Null(), Variant(true)};
    for (const auto& o : others) {
        EXPECT_THROW(fncUtilMax(Variant(1.0), o), Error51);
        EXPECT_THROW(fncUtilMin(o, Variant(1.0)), Error51);
    }
}

TEST(ModUtilPaper, TableOf41Papers)
{
    fncUtilInitPaperSizes();
    ASSERT_EQ(gPaperSizes.lower(), 1);
    ASSERT_EQ(gPaperSizes.upper(), 41);
    // The bounds run from 1 to 41, so 0 and 42 are the nearest indexes outside them.
    EXPECT_THROW(gPaperSizes[0], std::out_of_range);
    EXPECT_THROW(gPaperSizes[42], std::out_of_range);
    // Sizes are in millimetres, with inches converted: 3 5/8 inches is 3.625 * 25.4 = 92.075.
    // Entry 24 has the size 0 x 0, so a user of the table has to expect zeros.
    const struct {
        int index;
        const char* name;
        float width, height;
    } cases[] = {
        {1, "レター、8 1/2 x 11 インチ", 215.9f, 279.4f},
        {9, "A4、210 x 297 mm", 210, 297},
        {24, "C サイズ シート", 0, 0},
        {36, "封筒、110 x 230 mm", 110, 230},
        {38, "封筒、3 5/8 x 6 1/2 インチ", 3.625f * 25.4f, 6.5f * 25.4f},
        {19, "封筒 #9、3 7/8 x 8 7/8 インチ", 3.875f * 25.4f, 8.875f * 25.4f},
        {41, "ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ", 8.5f * 25.4f, 13 * 25.4f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gPaperSizes[c.index].Name, c.name) << c.index;
        // Compared with a small tolerance, because the conversion from inches is rounded in float
        // arithmetic.
        EXPECT_FLOAT_EQ(gPaperSizes[c.index].Width, c.width) << c.index;
        EXPECT_FLOAT_EQ(gPaperSizes[c.index].Height, c.height) << c.index;
    }
}

TEST(ModUtilPaper, RefillStartsFromTheFullTable)
{
    fncUtilInitPaperSizes();
    gPaperSizes[9].Name = "changed";
    // Shrinking to 3 removes entry 9 altogether, so the refill has to restore the bounds as well
    // as the contents.
    gPaperSizes.redim(3);
    fncUtilInitPaperSizes();
    EXPECT_EQ(gPaperSizes.upper(), 41);
    EXPECT_EQ(gPaperSizes[9].Name, "A4、210 x 297 mm");
}

} // namespace
} // namespace tavo
