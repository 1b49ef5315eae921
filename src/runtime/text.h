// Program text: 16-bit strings with the positions and comparisons the windows count in.
//
// Program text is std::u16string (UTF-16 code units). Positions are 1-based, as the windows'
// code counts them: InStr returns 0 for "not found", Mid(s, 1, n) is the first n units.
// UTF-8 appears only at the edges (file names, the window system, logs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

using Text = std::u16string;
using TextView = std::u16string_view;

// Compare::Text is the windows' name for case-insensitive comparison; it shadows rt::Text only inside
// the enumeration, which is harmless.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class Compare { Binary, Text };
#pragma GCC diagnostic pop

// UTF-8 <-> UTF-16. Invalid UTF-8 sequences become U+FFFD; lone surrogates are written as U+FFFD.
Text fromUtf8(std::string_view utf8);
std::string toUtf8(TextView text);

// Shorthand for literals in code and tests: u"..." works too; this takes UTF-8 source text.
inline Text T(std::string_view utf8) {
    return fromUtf8(utf8);
}

int Len(TextView s);
// Mid(s, start) / Mid(s, start, length): start is 1-based; past the end gives "". start < 1 is clamped to 1.
Text Mid(TextView s, int start);
Text Mid(TextView s, int start, int length);
Text Left(TextView s, int length);
Text Right(TextView s, int length);

// Position (1-based) of needle in hay at or after start; 0 when absent, when hay is "" and when start is
// past Len(hay) + 1. An empty needle is found at start. start < 1 is clamped to 1. Compare::Text folds
// letters case-insensitively (ASCII, Latin-1, Greek, Cyrillic and full-width Latin, as LCase maps them).
int InStr(TextView hay, TextView needle, Compare cmp = Compare::Binary);
int InStr(int start, TextView hay, TextView needle, Compare cmp = Compare::Binary);
// Last position of needle lying wholly within the first start units (-1: the whole text), as the windows'
// InStrRev searches; 0 when absent, when hay is "" and when start is outside 1..Len(hay). An empty
// needle gives start.
int InStrRev(TextView hay, TextView needle, int start = -1, Compare cmp = Compare::Binary);

// Replaces every occurrence, scanning left to right without re-scanning replaced text.
Text Replace(TextView s, TextView find, TextView with, Compare cmp = Compare::Binary);

// Trim removes blanks (U+0020 only, as the windows' Trim does).
Text Trim(TextView s);
Text LTrim(TextView s);
Text RTrim(TextView s);

// Case mapping of letters (ASCII, Latin-1, Greek, Cyrillic and full-width Latin); other text unchanged.
Text LCase(TextView s);
Text UCase(TextView s);

// -1, 0 or 1. Binary compares code units; Text compares case-insensitively.
int StrComp(TextView a, TextView b, Compare cmp = Compare::Binary);

Text Space(int count);
Text String(int count, char16_t ch);
Text ChrW(int code);
int AscW(TextView s); // code of the first unit; 0 for ""

// Split on a non-empty delimiter: "a,,b" gives {"a","","b"}; "" gives {""}.
std::vector<Text> Split(TextView s, TextView delimiter);
Text Join(const std::vector<Text>& parts, TextView delimiter);

} // namespace rt
