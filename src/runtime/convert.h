// Every conversion between text and numbers that the windows rely on, defined once.
//
// Results never depend on the locale: numbers are read and written with "." as the decimal point.
#pragma once

#include "runtime/text.h"

#include <cstdint>
#include <optional>

namespace rt {

// The leading number of a text: blanks, tabs and line breaks are skipped, inside the number too ("1 2"
// gives 12); the number ends at the first character that cannot continue it; "" and a text without a
// number give 0. Accepts a sign, digits, one decimal point, an exponent (E or D, counted only when digits
// follow it) and the &H / &O radix prefixes, whose values up to 16 bits read as a signed 16-bit integer
// and up to 32 bits as a signed 32-bit one ("&HFFFF" gives -1). "12,5" gives 12; " 12.5" gives 12.5.
// A number beyond the range of a double gives 0.
double Val(TextView s);

// True when the whole text (blanks around it allowed) is a number: optional sign, digits with at most one
// point, optional exponent; "&H1F" and "&O17" too. "" and "." are not numbers.
bool IsNumeric(TextView s);

// Rounds half to even (2.5 -> 2, 3.5 -> 4), as integer conversion of the windows does.
double RoundHalfEven(double value);

// Conversion to a 16-bit / 32-bit integer with round-half-to-even. Out-of-range values give nullopt
// (the windows' conversion would fail there); the caller decides what to do.
std::optional<int16_t> CInt(double value);
std::optional<int32_t> CLng(double value);
// CInt/CLng of a text: Val of a numeric text; nullopt for a text that is not numeric.
std::optional<int32_t> CLng(TextView text);

// Integer division a \ b: both operands rounded half to even first, the quotient truncated toward zero.
// nullopt for a divisor that rounds to 0.
std::optional<int32_t> IntDiv(double a, double b);

// Fix truncates toward zero; Int rounds toward minus infinity.
double Fix(double value);
double Int(double value);

// Single precision, as a single-precision variable holds the value.
float CSng(double value);

// The shortest plain decimal text that reads back as value, with at most 15 significant digits, no
// exponent, no trailing zeros, no point for a whole number, "0" before the point below 1, "-" for
// negatives ("12.5", "7", "0.5", "-3.25"; 1e20 gives "100000000000000000000"). A value that needs more
// than 15 digits is rounded to 15 (0.1 + 0.2 gives "0.3"). -0, NaN and infinities give "0".
Text CStr(double value);
// The same for a single-precision value: at most 7 significant digits ("0.6666667", "1.333333").
Text CStrSingle(float value);
Text CStr(int64_t value);
inline Text CStr(int value) {
    return CStr(static_cast<int64_t>(value));
}

// "True" / "False".
Text BoolText(bool value);
// A switch as text reads it: "True"/"False" (any letter case, blanks around) or a number (non-zero is
// true); anything else gives nullopt.
std::optional<bool> CBool(TextView text);

// Colours are packed integers: red + 256 * green + 65536 * blue. System colours (the high bit set,
// 0x80000000 | index) stay symbolic: only the window backend resolves them.
using Color = uint32_t;
constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr bool isSystemColor(Color c) {
    return (c & 0x80000000u) != 0;
}
constexpr Color systemColor(int index) {
    return 0x80000000u | static_cast<Color>(index);
}
constexpr int redOf(Color c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Color c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
// A colour setting as stored in text (decimal, possibly negative for system colours as a signed 32-bit
// value); nullopt when the text is not numeric.
std::optional<Color> colorFromText(TextView text);
Text colorToText(Color c);

} // namespace rt
