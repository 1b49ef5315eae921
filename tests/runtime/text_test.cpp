/*
 * Checks the UTF-16 text helpers. Conversion to and from UTF-8 puts replacement characters in
 * place of bad input. The one-based substring and search functions clamp out-of-range arguments
 * instead of failing. Compare::Text matching folds case across Latin, Greek, Cyrillic and
 * full-width letters. Replace, Trim, the case mappers, StrComp and Split/Join are pinned down on
 * empty texts, empty needles and empty delimiters.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// Failure messages show UTF-8.
std::string u8(TextView t) {
    return toUtf8(t);
}

// Text holds UTF-16 code units, so an emoji becomes a surrogate pair and Len counts units. "中文☆"
// has length 3 because all three characters lie in the basic plane.
TEST(Utf8, RoundTripsEveryPlaneAndTheCourseMarkers) {
    const std::string samples[] = {
        "", "plain ASCII", "第一课 ☆★■。", "Ωmega Жук é", "emoji 😀 at the end", "\t\r\n"};
    for (const std::string& s : samples)
        EXPECT_EQ(toUtf8(fromUtf8(s)), s);
    EXPECT_EQ(fromUtf8("😀"), Text(u"\xD83D\xDE00"));
    EXPECT_EQ(Len(fromUtf8("中文☆")), 3);
}

// A truncated sequence whose bytes so far are valid gives a single U+FFFD. Bytes that cannot start
// any valid sequence (an overlong lead, an encoded surrogate, a code point above U+10FFFF) give
// one U+FFFD each.
TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        Text expected;
    };
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},                           // lone continuation byte
        {"a\xC3", u"a\uFFFD"},                             // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong form of "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE4\xB8x", u"\uFFFDx"},                         // truncated three-byte sequence: one U+FFFD
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(fromUtf8(c.bytes)), u8(c.expected)) << "input bytes of length " << c.bytes.size();
}

// The writer never emits an unpaired surrogate. A lone high or low surrogate, including a high one
// at the very end, becomes the three-byte U+FFFD.
TEST(Utf8, LoneSurrogatesAreWrittenAsReplacementCharacters) {
    EXPECT_EQ(toUtf8(Text(u"a\xD800z")), "a\xEF\xBF\xBDz");
    EXPECT_EQ(toUtf8(Text(u"\xDC00")), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(Text(u"x\xD83D")), "x\xEF\xBF\xBD");
}

// Positions start at 1 and a start below 1 is moved to 1. A start past the end, or a length of
// zero or less, gives an empty text, and a length running past the end stops at the end. Counting
// is in UTF-16 units, so Mid on "第一课☆" from 3 takes the third and fourth characters.
TEST(Substrings, MidLeftRightCountFromOneAndNeverThrow) {
    const Text s = u"*abc*";
    EXPECT_EQ(u8(Mid(s, 2, 3)), "abc");
    EXPECT_EQ(u8(Mid(s, 2)), "abc*");
    EXPECT_EQ(u8(Mid(s, 5, 10)), "*");
    EXPECT_EQ(u8(Mid(s, 6)), "");
    EXPECT_EQ(u8(Mid(s, 99, 1)), "");
    EXPECT_EQ(u8(Mid(s, 0, 2)), "*a"); // start below 1 is clamped
    EXPECT_EQ(u8(Mid(s, 2, 0)), "");
    EXPECT_EQ(u8(Mid(s, 2, -1)), "");
    EXPECT_EQ(u8(Left(s, 2)), "*a");
    EXPECT_EQ(u8(Left(s, 99)), "*abc*");
    EXPECT_EQ(u8(Left(s, -1)), "");
    EXPECT_EQ(u8(Right(s, 2)), "c*");
    EXPECT_EQ(u8(Right(s, 99)), "*abc*");
    EXPECT_EQ(u8(Right(s, 0)), "");
    EXPECT_EQ(u8(Mid(T("第一课☆"), 3, 2)), "课☆");
}

// The result is a one-based position, or 0 when there is no match. An empty needle is found at the
// start as long as the start is at most one past the end (4 for "abc"), but never in an empty
// text. "aaab" with "aab" checks that a failed partial match at 1 does not skip the real match at
// 2.
TEST(Search, InStrFindsOneBasedPositions) {
    struct Case {
        int start;
        Text hay, needle;
        Compare cmp;
        int expected;
    };
    const Case cases[] = {
        {1, u"*a#b*c#d*", u"*", Compare::Binary, 1},
        {2, u"*a#b*c#d*", u"*", Compare::Binary, 5},
        {6, u"*a#b*c#d*", u"*", Compare::Binary, 9},
        {10, u"*a#b*c#d*", u"*", Compare::Binary, 0},
        {0, u"abc", u"c", Compare::Binary, 3}, // start below 1 is clamped
        {1, u"abc", u"", Compare::Binary, 1},  // empty needle found at start
        {3, u"abc", u"", Compare::Binary, 3},
        {4, u"abc", u"", Compare::Binary, 4},
        {5, u"abc", u"", Compare::Binary, 0},
        {1, u"", u"", Compare::Binary, 0}, // nothing is found in ""
        {1, u"", u"a", Compare::Binary, 0},
        {1, u"ab", u"abc", Compare::Binary, 0},
        {1, u"Hello World", u"WORLD", Compare::Binary, 0},
        {1, u"Hello World", u"WORLD", Compare::Text, 7},
        {1, u"\xFF21\xFF22\xFF23", u"\xFF42\xFF43", Compare::Text, 2}, // full-width Latin
        {1, u"\xFF21\xFF22\xFF23", u"\xFF42\xFF43", Compare::Binary, 0},
        {1, u"ПРИВЕТ", u"вет", Compare::Text, 4},
        {1, u"aaab", u"aab", Compare::Binary, 2},
        {1, u"aaab", u"AAB", Compare::Text, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InStr(c.start, c.hay, c.needle, c.cmp), c.expected)
            << u8(c.hay) << " / " << u8(c.needle) << " from " << c.start;
    EXPECT_EQ(InStr(u"ab*cd*", u"*"), 3);
}

// A start of -1 searches the whole text; otherwise the match must end within the first start
// units. So with start 5 the "bc" at 5, which ends at 6, is missed and the earlier one at 2 is
// returned. A start of 0 finds nothing, and an empty needle returns the start.
TEST(Search, InStrRevFindsTheLastMatchWithinTheFirstStartUnits) {
    struct Case {
        Text hay, needle;
        int start;
        int expected;
    };
    const Case cases[] = {
        {u"*a*bc*", u"*", -1, 6}, {u"*a*bc*", u"*", 5, 3},   {u"*a*bc*", u"*", 3, 3},
        {u"*a*bc*", u"*", 1, 1},  {u"abcabc", u"bc", -1, 5}, {u"abcabc", u"bc", 5, 2}, // "bc" at 5 ends at 6
        {u"abcabc", u"bc", 6, 5}, {u"abc", u"x", -1, 0},     {u"abc", u"", 2, 2},
        {u"abc", u"a", 4, 0},     {u"abc", u"a", 0, 0},      {u"", u"", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InStrRev(c.hay, c.needle, c.start), c.expected) << u8(c.hay) << " / " << u8(c.needle);
    EXPECT_EQ(InStrRev(u"Abc aBC", u"bc", -1, Compare::Text), 6);
}

// The text is 3 MiB of 'a' followed by "*end*". "*end*" starts at zero-based index size-5, which
// is one-based size-4, and the last 'a' sits just before it at one-based size-5.
TEST(Search, InStrOnALargeTextFindsTheFarEnd) {
    Text big(3 * 1024 * 1024, u'a');
    big += u"*end*";
    EXPECT_EQ(InStr(big, u"*end*"), static_cast<int>(big.size()) - 4);
    EXPECT_EQ(InStr(big, u"*END*", Compare::Text), static_cast<int>(big.size()) - 4);
    EXPECT_EQ(InStrRev(big, u"a"), static_cast<int>(big.size()) - 5);
}

// Matches are taken left to right without overlap, and the scan resumes after each match in the
// source. So "aaaa" with "aa" replaced by "a" gives "aa", not "a".
TEST(Replace, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        Text s, find, with;
        Compare cmp;
        Text expected;
    };
    const Case cases[] = {
        {u"*r1*r2*r1*", u"r1", u"R", Compare::Binary, u"*R*r2*R*"}, // every occurrence
        {u"aaa", u"a", u"aa", Compare::Binary, u"aaaaaa"},          // replaced text is not searched again
        {u"aaaa", u"aa", u"a", Compare::Binary, u"aa"},
        {u"abc", u"", u"x", Compare::Binary, u"abc"}, // empty find changes nothing
        {u"", u"a", u"x", Compare::Binary, u""},
        {u"a#085#b", u"#085#", u"#000#", Compare::Binary, u"a#000#b"},
        {u"Cat cat CAT", u"cat", u"dog", Compare::Text, u"dog dog dog"},
        {u"Cat cat CAT", u"cat", u"dog", Compare::Binary, u"Cat dog CAT"},
        {u"x☆y☆", u"☆", u"", Compare::Binary, u"xy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(Replace(c.s, c.find, c.with, c.cmp)), u8(c.expected)) << u8(c.s);
}

// Only U+0020 is removed; tabs and the ideographic space U+3000 stay.
TEST(Trim, RemovesOnlyPlainBlanks) {
    EXPECT_EQ(u8(Trim(u"  a b  ")), "a b");
    EXPECT_EQ(u8(LTrim(u"  a b  ")), "a b  ");
    EXPECT_EQ(u8(RTrim(u"  a b  ")), "  a b");
    EXPECT_EQ(u8(Trim(u"   ")), "");
    EXPECT_EQ(u8(Trim(u"")), "");
    EXPECT_EQ(u8(Trim(u"\ta\t")), "\ta\t"); // tabs stay
    EXPECT_EQ(u8(Trim(u"\x3000"
                      u"a")),
              u8(u"\x3000"
                 u"a"));           // so does the full-width blank
    EXPECT_EQ(u8(Trim(u" ")), ""); // a note " " is no note
}

// Latin-1, Greek, Cyrillic and full-width Latin letters change case. ß has no one-unit capital and
// stays, and final sigma becomes Σ. × (U+00D7) sits among the Latin-1 letters but is no letter, so
// it stays.
TEST(Case, MapsLettersOfTheSupportedScriptsOnly) {
    EXPECT_EQ(u8(UCase(u"abc xyz 123 é ß")), u8(u"ABC XYZ 123 É ß"));
    EXPECT_EQ(u8(LCase(u"ABC \xC0\xDE \xD7")), u8(u"abc \xE0\xFE \xD7")); // × is no letter
    EXPECT_EQ(u8(LCase(u"ΑΒΓ ΆΈΏ ЖЁ \xFF21\xFF3A")), u8(u"αβγ άέώ жё \xFF41\xFF5A"));
    EXPECT_EQ(u8(UCase(u"αβγ ς жё \xFF41")), u8(u"ΑΒΓ Σ ЖЁ \xFF21"));
    EXPECT_EQ(u8(UCase(u"中文☆")), u8(u"中文☆"));
}

// The result is only -1, 0 or 1. Binary compares code units, so "ABC" sorts before "abc". Text
// ignores case, so "apple" sorts before "BANANA".
TEST(Compare, StrCompBinaryAndText) {
    EXPECT_EQ(StrComp(u"abc", u"abc"), 0);
    EXPECT_EQ(StrComp(u"abc", u"abd"), -1);
    EXPECT_EQ(StrComp(u"abd", u"abc"), 1);
    EXPECT_EQ(StrComp(u"ab", u"abc"), -1);
    EXPECT_EQ(StrComp(u"abc", u"ab"), 1);
    EXPECT_EQ(StrComp(u"", u""), 0);
    EXPECT_EQ(StrComp(u"ABC", u"abc"), -1);
    EXPECT_EQ(StrComp(u"ABC", u"abc", Compare::Text), 0);
    EXPECT_EQ(StrComp(u"\xFF21", u"\xFF41", Compare::Text), 0);
    EXPECT_EQ(StrComp(u"ΣΟΦΟΣ", u"σοφος", Compare::Text), 0);
    EXPECT_EQ(StrComp(u"apple", u"BANANA", Compare::Text), -1);
}

// AscW returns the first code unit, and gives 0 for an empty text rather than failing.
TEST(Builders, SpaceStringChrWAscW) {
    EXPECT_EQ(u8(Space(3)), "   ");
    EXPECT_EQ(u8(Space(-1)), "");
    EXPECT_EQ(u8(String(2, u'☆')), "☆☆");
    EXPECT_EQ(u8(ChrW(0x2606)), "☆");
    EXPECT_EQ(ChrW(-1), Text(u"\xFFFF")); // the signed reading of a 16-bit unit
    EXPECT_EQ(ChrW(13), Text(u"\r"));
    EXPECT_EQ(AscW(u"☆x"), 0x2606);
    EXPECT_EQ(AscW(u""), 0);
}

// Split keeps empty parts, turns an empty text into one empty part, and leaves the text whole for
// an empty delimiter, so Join inverts every case. "," is used for the empty-delimiter case because
// a single part has nothing to join. Join of no parts is "".
TEST(Split, KeepsEmptyPartsAndJoinInvertsIt) {
    struct Case {
        Text s, delimiter;
        std::vector<Text> parts;
    };
    const Case cases[] = {
        {u"a,,b", u",", {u"a", u"", u"b"}},
        {u"", u",", {u""}},
        {u",", u",", {u"", u""}},
        {u"abc", u",", {u"abc"}},
        {u"a##b##", u"##", {u"a", u"b", u""}},
        {u"abc", u"", {u"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.s, c.delimiter), c.parts) << u8(c.s);
        EXPECT_EQ(u8(Join(c.parts, c.delimiter.empty() ? u"," : c.delimiter)), u8(c.s)) << u8(c.s);
    }
    EXPECT_EQ(u8(Join({}, u",")), "");
}

} // namespace
} // namespace rt
