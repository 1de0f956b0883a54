/*
 * Pins down the exact text that numbers turn into and the numbers that text turns into. Tables of
 * inputs and expected results are run through the general, scientific and fixed formatters, then
 * through the strict parser and the lenient val(). The last test repeats a few conversions under a
 * comma locale, which is process-wide state and has to be put back.
 */
#include "platform/core/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace tavo {
namespace {

struct DoubleCase {
    double x;
    const char* text;
};

TEST(NumText, GeneralFormOfDouble)
{
    // At most 15 significant digits are kept, and the plain form gives way to an exponent when it
    // would need too many places. 1/3 fits in 15 decimals and stays plain, while 1/30 would need
    // 16 and becomes 3.33333333333333E-02. Negative zero loses its sign.
    const DoubleCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.0035, "0.0035"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {1.0 / 30.0, "3.33333333333333E-02"},
        {0.1 + 0.2, "0.3"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {-1e-300, "-1E-300"},
        {200000.0, "200000"},
        {0.000123456789012345, "1.23456789012345E-04"},
        {0.00012345, "0.00012345"},
        {2.0 / 3.0 * 1e10, "6666666666.66667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGeneral(c.x), c.text) << c.x;
        // Appending must leave existing text alone and give the same digits as formatGeneral().
        std::string appended = "a\t";
        appendGeneral(appended, c.x);
        EXPECT_EQ(appended, std::string("a\t") + c.text) << c.x;
    }
    std::string longest;
    // A sign, 15 digits, the point and a three-digit exponent make 22 characters, which must stay
    // below the limit.
    appendGeneral(longest, -1.23456789012345e-308);
    EXPECT_LT(longest.size(), kGeneralTextMax);
}

TEST(NumText, GeneralFormOfSingle)
{
    // Singles keep 7 digits: 1234567 stays plain, 1e7 has eight and gets an exponent. Formatting
    // 0.1f as a double would show the float's error, 0.100000001490116, instead of 0.1.
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {1.0f / 3.0f, "0.3333333"},
        {0.1f, "0.1"},
        {3.14159265f, "3.141593"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {1.0f / 30.0f, "3.333334E-02"}, // the float is 0.03333333507...
        {0.00001f, "1E-05"},
        {0.0035f, "0.0035"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneralSingle(c.x), c.text) << c.x;
}

TEST(NumText, ScientificPatterns)
{
    // Exact ties round away from zero: 1.03125 gives 1.0313, where rounding to even would give
    // 1.0312. A carry may lengthen the number, so 99999.5 moves from 9.99995E+04 to 1.0000E+05.
    // The exponent has two digits, or three when needed.
    const DoubleCase e4[] = {
        {1234.5678, "1.2346E+03"}, {0.0, "0.0000E+00"},    {-0.0, "0.0000E+00"},
        {-0.000123456, "-1.2346E-04"}, {1.0, "1.0000E+00"}, {1e100, "1.0000E+100"},
        {99999.5, "1.0000E+05"}, {1.03125, "1.0313E+00"}, {-1.03125, "-1.0313E+00"},
        {9.99995, "1.0000E+01"}, {1e-300, "1.0000E-300"}, {0.1 + 0.2, "3.0000E-01"},
    };
    for (const auto& c : e4)
        EXPECT_EQ(formatE4(c.x), c.text) << c.x;
    const DoubleCase e8[] = {
        {0.0035, "3.50000000E-03"}, {-0.0, "0.00000000E+00"}, {-123.456, "-1.23456000E+02"},
        {1.0 / 3.0, "3.33333333E-01"}, {2.0 / 3.0, "6.66666667E-01"}, {0.000123456789, "1.23456789E-04"},
    };
    for (const auto& c : e8)
        EXPECT_EQ(formatE8(c.x), c.text) << c.x;
}

TEST(NumText, FixedHasTwoDecimals)
{
    // Rounding follows the decimal value a reader sees, not the stored binary one: 2.675 is held
    // slightly below 2.675, yet must give 2.68. A negative value that rounds to zero loses its
    // sign, as -0.001 does.
    const DoubleCase cases[] = {
        {6.01, "6.01"}, {4.1, "4.10"}, {4.0, "4.00"}, {0.0, "0.00"},
        {1234.567, "1234.57"}, {-0.001, "0.00"}, {-3.5, "-3.50"}, {0.5, "0.50"},
        {0.125, "0.13"}, {2.675, "2.68"}, {-0.125, "-0.13"}, {9.995, "10.00"}, {0.005, "0.01"},
        {0.0049, "0.00"}, {1e20, "100000000000000000000.00"}, {6.18, "6.18"}, {123.0, "123.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.x), c.text) << c.x;
}

TEST(NumText, StrictParse)
{
    // The whole text must be one finite number. Blanks around it are allowed but not within it, D
    // works as an exponent letter, and overflow such as 1e999 is a failure rather than infinity.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},     {" -2e3 ", true, -2000}, {"1D2", true, 100},  {".5", true, 0.5},
        {"5.", true, 5},        {"+3", true, 3},         {"\t7\t", true, 7},   {"1E-05", true, 1e-5},
        {"", false, 0},         {"   ", false, 0},       {"abc", false, 0},   {"1.2.3", false, 0},
        {"nan", false, 0},      {"inf", false, 0},       {"1e", false, 0},    {"0x10", false, 0},
        {"1e999", false, 0},    {"1,5", false, 0},       {"-", false, 0},     {".", false, 0},
        {"1 2", false, 0},      {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        auto v = parseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        EXPECT_EQ(isNumeric(c.text), c.ok) << c.text;
        // Dereferencing an empty optional is undefined, so the value is compared only where one
        // exists and was expected.
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumText, ValReadsLeadingNumber)
{
    // Blanks and line feeds are skipped even between digits, so " 1 2 3" reads as 123, but a
    // carriage return ends the number. An unfinished exponent is dropped, and overflow gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {" 1 2 3", 123}, {"-1.5e2x", -150}, {"1e", 1},
        {"", 0},       {".5.", 0.5}, {"  -7", -7},  {"3D1", 30},       {"1e999", 0},
        {"1\n2", 12},  {"1\r2", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val(c.text), c.value) << c.text;
}

TEST(NumText, LocaleDoesNotChangeSeparator)
{
    // A comma locale must not turn "0.5" into 0 nor 0.5 into "0,5".
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the string behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(formatGeneral(0.5), "0.5");
    EXPECT_EQ(formatE4(0.5), "5.0000E-01");
    EXPECT_EQ(formatFixed(0.5), "0.50");
    EXPECT_EQ(parseNumber("0.5").value_or(-1), 0.5);
    // The checks above are EXPECTs, which do not leave the function, so this line is reached even
    // when one fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
} // namespace tavo
