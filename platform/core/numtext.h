#pragma once
// One place where numbers become text and text becomes numbers. The decimal separator is
// always "." whatever the locale, so files mean the same number on every machine.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// General number form of a Double (15 significant digits) / Single (7): "0.0035", "1E-05",
// "3.33333333333333E-02", "1E+15", integers as plain digits.
std::string formatGeneral(double x);
std::string formatGeneralSingle(float x);
// The same Double form appended to `out` without a temporary string (hot writers).
void appendGeneral(std::string& out, double x);
constexpr std::size_t kGeneralTextMax = 32; // longest general form: "-1.23456789012345E-308"
// "0.0000E+00" and "0.00000000E+00": one digit, 4 or 8 decimals, signed exponent of at least
// two digits; never "-0". These and "Fixed" round the 15-digit decimal form half away from zero
// (0.125 -> "0.13"), as the runtime's Format does.
std::string formatE4(double x);
std::string formatE8(double x);
// "Fixed": at least one digit before the point and exactly two after it.
std::string formatFixed(double x);

// Strict conversion of a whole text (leading/trailing blanks allowed): the IsNumeric/CDbl pair.
// Returns nothing for "", "abc", "1.2.3", "nan", "inf".
std::optional<double> parseNumber(std::string_view text);
bool isNumeric(std::string_view text);
// Val(): the number at the start of the text, 0 when none ("12abc" -> 12, "abc" -> 0).
double val(std::string_view text);

} // namespace tavo
