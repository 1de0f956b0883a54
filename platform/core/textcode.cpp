/*
 * Judges the encoding of raw bytes and turns them into text that can be shown. displayText asks
 * isValidUtf8 about the whole input, passes valid text through and otherwise converts byte by
 * byte. The byte-order checks and visibleText stand on their own, and nothing here keeps state
 * between calls.
 */
#include "platform/core/textcode.h"

#include <algorithm>
#include <cstdint>

namespace tavo {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes, shown as U+FFFD.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Writes at most three bytes, enough for code points below 0x10000; displayText passes nothing
// higher. 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        // The number of bytes after the lead byte. Leads C0 and C1 are refused below because they
        // could only begin overlong forms, and F5 and up would pass U+10FFFF.
        size_t n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence ends at index i + n, so one cut off by the end of the text is refused.
        if (i + n >= s.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::string displayText(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);
    // One invalid sequence switches the whole text, so valid multi-byte parts are split into
    // single bytes too. Byte E9 becomes U+00E9, byte 80 becomes U+20AC.
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD);
        else
            appendUtf8(out, c);
    }
    return out;
}

bool hasUtf8Bom(std::string_view b)
{
    return b.size() >= 3 && b[0] == '\xEF' && b[1] == '\xBB' && b[2] == '\xBF';
}

bool looksUtf16(std::string_view b)
{
    if (b.size() < 2)
        return false;
    if ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))
        return true;
    // Without a mark: the first characters all ASCII in one byte order, the zero byte on the
    // same side each time. A stray NUL at the start of a byte file has no such pattern.
    const size_t units = std::min<size_t>(b.size() / 2, 4);
    // The parameter is the place of the zero byte in each pair: "A", 0, "B", 0 passes for 1 and 0,
    // "A", 0, "B" for 0. At least one pair is there, so the loop never succeeds on nothing.
    auto allOnOneSide = [&](size_t zero) {
        for (size_t u = 0; u < units; ++u) {
            if (b[2 * u + zero] != '\0' || b[2 * u + 1 - zero] == '\0')
                return false;
        }
        return true;
    };
    return allOnOneSide(0) || allOnOneSide(1);
}

std::string visibleText(std::string_view b)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(b.size());
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // Byte 0x1B is written as \x1b. Bytes from 0x80 up pass unchanged, so UTF-8 letters stay
        // whole.
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tavo
