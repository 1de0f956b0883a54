#include "platform/core/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tavo {

namespace {

// Significant digits and decimal exponent of x rounded to `precision` digits, trailing zeros
// dropped: 0.0035 -> ("35", -3).
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits decompose(double x, int precision)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(x), std::chars_format::scientific,
                           precision - 1);
    *r.ptr = '\0';
    Digits d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    }
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string exponentText(int e)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return buf;
}

std::string nonFinite(double x)
{
    if (std::isnan(x))
        return "NaN";
    return x < 0 ? "-Inf" : "Inf";
}

// The runtime's general form, as far as its known outputs pin it: plain digits while the decimal
// exponent lies in -4..precision-1 and the plain form needs at most `precision` digits after the
// point; otherwise mantissa "d.ddd" and a signed exponent of at least two digits.
// 0.0001 -> "0.0001", 0.00001 -> "1E-05", 1/30 -> "3.33333333333333E-02", 1E+15 -> "1E+15".
// Works in a stack buffer: the solver file writes thousands of these per second.
size_t generalTo(char* out, double x, int precision)
{
    char* o = out;
    if (!std::isfinite(x)) {
        const std::string t = nonFinite(x);
        std::memcpy(o, t.data(), t.size());
        return t.size();
    }
    if (x == 0) {
        *o = '0';
        return 1;
    }
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                           precision - 1);
    char digits[24];
    int n = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    }
    int e = 0;
    if (p < r.ptr && *p == 'e')
        std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, e);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const int decimals = std::max(0, n - 1 - e);
    if (x < 0)
        *o++ = '-';
    if (e < -4 || e >= precision || decimals > precision) {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, static_cast<size_t>(n - 1));
            o += n - 1;
        }
        *o++ = 'E';
        *o++ = e < 0 ? '-' : '+';
        const int a = e < 0 ? -e : e;
        if (a < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 4, a).ptr;
        return static_cast<size_t>(o - out);
    }
    if (e < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -e - 1; ++i)
            *o++ = '0';
        std::memcpy(o, digits, static_cast<size_t>(n));
        o += n;
    } else if (n <= e + 1) {
        std::memcpy(o, digits, static_cast<size_t>(n));
        o += n;
        for (int i = 0; i < e + 1 - n; ++i)
            *o++ = '0';
    } else {
        std::memcpy(o, digits, static_cast<size_t>(e + 1));
        o += e + 1;
        *o++ = '.';
        std::memcpy(o, digits + e + 1, static_cast<size_t>(n - e - 1));
        o += n - e - 1;
    }
    return static_cast<size_t>(o - out);
}

std::string general(double x, int precision)
{
    char buf[kGeneralTextMax];
    return std::string(buf, generalTo(buf, x, precision));
}

// Adds one unit in the last place of a digit string; true when it carried out of the front
// ("999" -> "000").
bool incrementDigits(std::string& digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// The runtime's Format rounds the 15-digit decimal form half away from zero, so 0.125 gives
// "0.13" and 1.03125 "1.0313E+00" where printf would round the binary value to even.
std::string scientific(double x, int decimals)
{
    if (!std::isfinite(x))
        return nonFinite(x);
    const size_t keep = static_cast<size_t>(decimals) + 1;
    std::string digits(keep, '0');
    int e = 0;
    if (x != 0) {
        Digits d = decompose(x, 15);
        e = d.exponent;
        digits = d.digits;
        const bool up = digits.size() > keep && digits[keep] >= '5';
        digits.resize(keep, '0');
        if (up && incrementDigits(digits)) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++e;
        }
    }
    std::string out = x < 0 ? "-" : ""; // -0 counts as 0
    out += digits[0];
    if (decimals > 0) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    return out + exponentText(e);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number syntax at the start of s: [sign] digits [. digits] [E|D [sign] digits],
// at least one mantissa digit. The exponent counts only when it has digits.
size_t numberPrefix(std::string_view s, bool& hasDigits)
{
    size_t i = 0;
    hasDigits = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        hasDigits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            hasDigits = true;
        }
    }
    if (!hasDigits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Converts text already known to be number syntax; overflow gives +-HUGE_VAL.
double convert(std::string_view s)
{
    std::string t(s);
    for (char& c : t) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    const char* first = t.data();
    const char* last = t.data() + t.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity; too small gives zero.
        bool big = false;
        size_t epos = t.find('e');
        if (epos == std::string::npos || t[epos + 1] != '-')
            big = true;
        v = big ? HUGE_VAL : 0.0;
    }
    (void)ptr;
    return negative ? -v : v;
}

} // namespace

std::string formatGeneral(double x) { return general(x, 15); }

void appendGeneral(std::string& out, double x)
{
    char buf[kGeneralTextMax];
    out.append(buf, generalTo(buf, x, 15));
}

std::string formatGeneralSingle(float x) { return general(static_cast<double>(x), 7); }

std::string formatE4(double x) { return scientific(x, 4); }

std::string formatE8(double x) { return scientific(x, 8); }

std::string formatFixed(double x)
{
    if (!std::isfinite(x))
        return nonFinite(x);
    std::string whole = "0", fraction;
    if (x != 0) {
        const Digits d = decompose(x, 15);
        const int e = d.exponent;
        if (e >= 0) {
            whole = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(e) + 1));
            whole.resize(static_cast<size_t>(e) + 1, '0');
            if (d.digits.size() > static_cast<size_t>(e) + 1)
                fraction = d.digits.substr(static_cast<size_t>(e) + 1);
        } else {
            fraction = std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
        }
    }
    const bool up = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(2, '0');
    std::string digits = whole + fraction; // rounded as one number (9.995 -> 10.00)
    if (up && incrementDigits(digits))
        digits.insert(digits.begin(), '1');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (x < 0 && !zero) ? "-" : "";
    out.append(digits, 0, digits.size() - 2);
    out += '.';
    out.append(digits, digits.size() - 2, 2);
    return out;
}

std::optional<double> parseNumber(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    std::string_view s = text.substr(b, e - b);
    bool hasDigits = false;
    const size_t n = numberPrefix(s, hasDigits);
    if (!hasDigits || n != s.size())
        return std::nullopt;
    const double v = convert(s);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isNumeric(std::string_view text) { return parseNumber(text).has_value(); }

double val(std::string_view text)
{
    // Val skips blanks, tabs and line feeds anywhere in the number.
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    }
    bool hasDigits = false;
    const size_t n = numberPrefix(s, hasDigits);
    if (!hasDigits)
        return 0;
    const double v = convert(std::string_view(s).substr(0, n));
    return std::isfinite(v) ? v : 0;
}

} // namespace tavo
