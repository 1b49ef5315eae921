/*
 * Checks the runtime's numeric conversions on the edge cases that matter. Val reads a leading
 * number and stops at the first character it cannot use. IsNumeric and the text form of CLng
 * accept only text that is a whole number. CInt, CLng and IntDiv round half to even and report
 * overflow as an empty optional. CStr writes plain decimals with no exponent, and the Boolean and
 * colour tests fix how switches and colours go to and from text.
 */
#include "runtime/convert.h"

#include <cmath>
#include <gtest/gtest.h>

namespace rt {
namespace {

// Turns a UTF-16 text into UTF-8 so that gtest failure messages show the input readably.
std::string u8(TextView t) {
    return toUtf8(t);
}

// Val skips blanks, tabs and line breaks even inside the number, so "1 2" is 12 and "- 3" is -3.
// Only "." is a decimal point, so "12,5" is 12. D works as an exponent letter like E, and a
// dangling exponent ("1e", "1e+") is ignored. When nothing numeric leads, or the result overflows
// or underflows ("1e400", "1e-400"), the result is 0.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        Text text;
        double expected;
    };
    // Hex texts of up to four digits read as signed 16-bit ("&HFFFF" is -1, "&H8000" is -32768),
    // longer ones as signed 32-bit ("&H10000" is 65536, "&HFFFFFFFF" is -1). A digit outside the
    // base ends the read, so "&o8" is 0 and "&H1G" is 1.
    const Case cases[] = {
        {u" 12.5", 12.5},
        {u"12,5", 12},
        {u"", 0},
        {u".5", 0.5},
        {u"1e3", 1000},
        {u"&H1F", 31},
        {u"-3", -3},
        {u"1 2", 12},
        {u"12.50", 12.5},
        {u"7.0", 7},
        {u"abc", 0},
        {u".", 0},
        {u"-", 0},
        {u"+4", 4},
        {u"-.25", -0.25},
        {u"\t\n 3", 3},
        {u"\r\n3.5\r\n", 3.5},
        {u"1.2.3", 1.2},
        {u"1e", 1},
        {u"1e+", 1},
        {u"2E-2", 0.02},
        {u"1.5D2", 150},
        {u"1d3x", 1000},
        {u"1 e 2", 100},
        {u"- 3", -3},
        {u"&h1f", 31},
        {u"&O17", 15},
        {u"&o8", 0},
        {u"&HFFFF", -1},
        {u"&H8000", -32768},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&H1G", 1},
        {u"&X1", 0},
        {u"&", 0},
        {u"12abc", 12},
        {u"3☆", 3},
        {u"0.75#", 0.75},
        {u"1e400", 0},
        {u"1e-400", 0},
        {u"\xFF11", 0}, // a full-width digit is not a digit
        {u"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << '"' << u8(c.text) << '"';
}

// EXPECT_EQ, not the four-ULP tolerance of EXPECT_DOUBLE_EQ, so Val must land on exactly the
// double the compiler gives the same literal.
TEST(Val, IsExactForPlainDecimals) {
    EXPECT_EQ(Val(u"0.1"), 0.1);
    EXPECT_EQ(Val(u"12.34"), 12.34);
    EXPECT_EQ(Val(u"3.14159265358979"), 3.14159265358979);
}

// Unlike Val, the whole text must be a number once the blanks around it are dropped. A trailing
// letter, a second point, a comma, an inner blank or a lone sign or point all fail.
TEST(IsNumeric, AcceptsOnlyAWholeNumber) {
    struct Case {
        Text text;
        bool expected;
    };
    const Case cases[] = {
        {u"12", true},     {u" 12.5 ", true},  {u"-3", true},    {u"+3", true},    {u".5", true},
        {u"5.", true},     {u"1e3", true},     {u"1E-3", true},  {u"1D3", true},   {u"&H1F", true},
        {u"&O17", true},   {u"\t7\r\n", true}, {u"", false},     {u" ", false},    {u".", false},
        {u"-", false},     {u"12,5", false},   {u"1 2", false},  {u"1e", false},   {u"1e+", false},
        {u"abc", false},   {u"12a", false},    {u"&H", false},   {u"&H1G", false}, {u"&O8", false},
        {u"1.2.3", false}, {u"\xFF11", false}, {u"True", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumeric(c.text), c.expected) << '"' << u8(c.text) << '"';
}

// Exact halves go to the even neighbour for both signs. The last case is the largest double below
// 0.5; adding 0.5 to it gives exactly 1.0 in double arithmetic, so an add-half-and-floor shortcut
// would return 1.
TEST(Rounding, HalfGoesToEven) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {{0.5, 0},
                          {1.5, 2},
                          {2.5, 2},
                          {3.5, 4},
                          {-0.5, 0},
                          {-1.5, -2},
                          {-2.5, -2},
                          {2.4999, 2},
                          {2.5001, 3},
                          {-2.6, -3},
                          {7, 7},
                          {1e300, 1e300},
                          {0.49999999999999994, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(Rounding, CIntAndCLngReportOverflow) {
    EXPECT_EQ(CInt(2.5), int16_t{2});
    EXPECT_EQ(CInt(-3.5), int16_t{-4});
    EXPECT_EQ(CInt(32767.4), int16_t{32767});
    EXPECT_EQ(CInt(32767.5), std::nullopt); // rounds to 32768
    EXPECT_EQ(CInt(-32768.5), int16_t{-32768});
    EXPECT_EQ(CInt(-32768.6), std::nullopt);
    EXPECT_EQ(CInt(std::nan("")), std::nullopt);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(2147483647.5), std::nullopt);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(CLng(-2147483649.0), std::nullopt);
    EXPECT_EQ(CLng(INFINITY), std::nullopt);
}

// The text must pass IsNumeric and is then rounded half to even, so "13.5" gives 14. "12abc",
// which Val reads as 12, gives no result, and neither does a value beyond 32 bits.
TEST(Rounding, CLngOfTextNeedsANumericText) {
    EXPECT_EQ(CLng(Text(u" 12.5 ")), 12);
    EXPECT_EQ(CLng(Text(u"13.5")), 14);
    EXPECT_EQ(CLng(Text(u"&H1F")), 31);
    EXPECT_EQ(CLng(Text(u"")), std::nullopt);
    EXPECT_EQ(CLng(Text(u"12abc")), std::nullopt);
    EXPECT_EQ(CLng(Text(u"99999999999")), std::nullopt);
}

// Fix truncates toward zero and Int floors toward minus infinity; they differ only for negative
// fractions.
TEST(Rounding, FixAndInt) {
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Int(-2.7), -3);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(Int(2.7), 2);
}

TEST(IntDiv, RoundsOperandsFirstThenTruncates) {
    struct Case {
        double a, b;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {7, 2, 3},
        {-7, 2, -3},
        {7, -2, -3},
        {2.5, 1, 2},
        {3.5, 1, 4},
        {10, 2.5, 5},
        {10, 3.5, 2},
        {9.6, 2.4, 5},
        {1, 0, std::nullopt},
        {1, 0.4, std::nullopt},
        {1, 0.5, std::nullopt},
        {1, 0.6, 1},
        {-2147483648.0, -1, std::nullopt},
        {3e9, 1, std::nullopt},
        {0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntDiv(c.a, c.b), c.expected) << c.a << " \\ " << c.b;
}

TEST(CStr, WritesTheShortestPlainDecimal) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {12.50, "12.5"},
        {7.0, "7"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {-3.25, "-3.25"},
        {-0.75, "-0.75"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {-1e15, "-1000000000000000"},
        {123456789012345678.0, "123456789012346000"}, // 15 significant digits
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.001, "0.001"},
        {1e-7, "0.0000001"},
        {-1.5e-10, "-0.00000000015"},
        {12.345, "12.345"},
        {9.9999999999999999, "10"},
        {999999999999999.9, "1000000000000000"},
        {3.14159265358979, "3.14159265358979"},
        {NAN, "0"},
        {INFINITY, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(CStr(c.value)), c.expected) << c.value;
}

// A value of 15 or fewer significant digits survives CStr and then Val exactly. 1e-300 prints as
// "0." followed by 299 zeros and then the 1, which makes the 302 characters checked.
TEST(CStr, ReadsBackThroughVal) {
    const double values[] = {12.5, 0.75, 3, 1234.5678, 0.000123, 98765.4321, 1e-12};
    for (double v : values)
        EXPECT_EQ(Val(CStr(v)), v) << v;
    // A tiny value is still plain, with every leading zero.
    const std::string tiny = u8(CStr(1e-300));
    EXPECT_EQ(tiny.size(), 302u);
    EXPECT_EQ(tiny.substr(0, 4), "0.00");
    EXPECT_EQ(tiny.back(), '1');
}

// The single-precision writer keeps 7 significant digits. 16777217 has no float and becomes
// 16777216, which is written rounded to 7 digits as 16777220.
TEST(CStr, SinglePrecisionHasSevenDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {CSng(1440.0 / 120 / 15), "0.8"},
        {CSng(1440.0 / 144 / 15), "0.6666667"},
        {CSng(1440.0 / 72 / 15), "1.333333"},
        {CSng(0.1), "0.1"},
        {CSng(12.5), "12.5"},
        {CSng(-2.25), "-2.25"},
        {CSng(16777217.0), "16777220"},
        {0.0f, "0"},
        {CSng(1e-8), "0.00000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(CStrSingle(c.value)), c.expected) << c.value;
}

TEST(CStr, Integers) {
    EXPECT_EQ(u8(CStr(0)), "0");
    EXPECT_EQ(u8(CStr(35)), "35");
    EXPECT_EQ(u8(CStr(-12)), "-12");
    // Written as a subtraction because the positive literal for the int64_t minimum does not fit
    // in int64_t.
    EXPECT_EQ(u8(CStr(int64_t{-9223372036854775807} - 1)), "-9223372036854775808");
}

// CBool reads True or False in any case, with blanks around them, or numeric text where any
// nonzero value is true. Anything else gives no result.
TEST(Switches, TrueFalseText) {
    EXPECT_EQ(u8(BoolText(true)), "True");
    EXPECT_EQ(u8(BoolText(false)), "False");
    struct Case {
        Text text;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {u"True", true},
        {u"False", false},
        {u" true ", true},
        {u"FALSE", false},
        {u"1", true},
        {u"0", false},
        {u"-1", true},
        {u"0.0", false},
        {u"", std::nullopt},
        {u"yes", std::nullopt},
        {u"Truex", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBool(c.text), c.expected) << '"' << u8(c.text) << '"';
}

TEST(Colours, PackAndTextForms) {
    // RGB puts red in the low byte: RGB(0, 64, 128) is 128 * 65536 + 64 * 256 = 8404992.
    EXPECT_EQ(RGB(0, 64, 128), 8404992u);
    EXPECT_EQ(redOf(RGB(1, 2, 3)), 1);
    EXPECT_EQ(greenOf(RGB(1, 2, 3)), 2);
    EXPECT_EQ(blueOf(RGB(1, 2, 3)), 3);
    EXPECT_FALSE(isSystemColor(RGB(255, 255, 255)));
    EXPECT_TRUE(isSystemColor(systemColor(15)));

    EXPECT_EQ(u8(colorToText(8404992)), "8404992");
    EXPECT_EQ(colorFromText(u"8404992"), Color{8404992});
    EXPECT_EQ(colorFromText(u" 255 "), Color{255});
    // A system colour is stored as its signed 32-bit value and stays symbolic.
    const Color buttonFace = systemColor(15);
    EXPECT_EQ(u8(colorToText(buttonFace)), "-2147483633");
    EXPECT_EQ(colorFromText(u"-2147483633"), buttonFace);
    // The unsigned reading of the same 32 bits is also accepted: 2147483663 - 4294967296 =
    // -2147483633, so both texts give the same system colour. Numbers outside 32 bits and
    // non-numeric text give no result.
    EXPECT_EQ(colorFromText(u"2147483663"), buttonFace);
    EXPECT_EQ(colorFromText(u""), std::nullopt);
    EXPECT_EQ(colorFromText(u"red"), std::nullopt);
    EXPECT_EQ(colorFromText(u"99999999999"), std::nullopt);
}

} // namespace
} // namespace rt
