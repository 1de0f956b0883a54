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

} // namespace
} // namespace tavo
