#include "platform/core/textcode.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(TextCode, Utf8KeptOtherBytesReadAsWindows1252)
{
    const struct {
        std::string bytes;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"plain", true, "plain"},
        {"", true, ""},
        {"A4\xE3\x80\x81" "210", true, "A4\xE3\x80\x81" "210"}, // ideographic comma
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"caf\xE9", false, "caf\xC3\xA9"},                      // é
        {"\x80 5", false, "\xE2\x82\xAC 5"},                    // euro sign
        {"\x81", false, "\xEF\xBF\xBD"},                         // unassigned
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},                 // overlong
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // surrogate
        {"\xE3\x80", false, "\xC3\xA3\xE2\x82\xAC"},             // cut sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(displayText(c.bytes), c.shown) << c.bytes;
    }
}

// Control bytes in a message show as \xNN; everything else, UTF-8 and backslashes included,
// stays as it is.
TEST(TextCode, VisibleTextAndByteOrderMarks)
{
    EXPECT_EQ(visibleText("JSCE (Design)\x1d"), "JSCE (Design)\\x1d");
    EXPECT_EQ(visibleText(std::string("a\0b\tc\x7f", 6)), "a\\x00b\\x09c\\x7f");
    EXPECT_EQ(visibleText("C:\\ss\\\xc3\xa9.ss"), "C:\\ss\\\xc3\xa9.ss");
    EXPECT_TRUE(hasUtf8Bom("\xEF\xBB\xBF[S]"));
    EXPECT_FALSE(hasUtf8Bom("\xEF\xBB"));
    const struct {
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"\xFF\xFE[", true}, {"\xFE\xFF", true}, {std::string("[\0", 2), true}, {std::string("\0[", 2), true},
        {"[S", false}, {"\xEF\xBB\xBF", false}, {"1", false}, {"", false}, {std::string("\0\0", 2), false},
        {std::string("[\0S\0]\0", 6), true}, {std::string("\0[\0S\0]", 6), true},
        // A NUL byte that starts a byte file, or sits at random, is no UTF-16.
        {std::string("\0Span=6000", 10), false}, {std::string("\0[Beams]", 8), false},
        {std::string("[\0S]", 4), false}, {std::string("1\0,\0" "2\0" "03", 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksUtf16(c.bytes), c.utf16) << visibleText(c.bytes);
}

} // namespace
} // namespace tavo
