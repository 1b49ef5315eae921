#include "runtime/gbk.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Gbk, RoundTripsChineseAndTheCourseMarkers) {
    struct Case {
        const char* utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"☆", "\xA1\xEE"},
        {"★", "\xA1\xEF"},
        {"■", "\xA1\xF6"},
        {"。", "\xA1\xA3"},
        {"新宋体", "\xD0\xC2\xCB\xCE\xCC\xE5"},
        {"*Lesson 1☆#第一课#000# #0#1.5#0#1.5*", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Text text = fromUtf8(c.utf8);
        const std::string bytes = gbkEncode(text);
        if (!c.gbk.empty()) {
            EXPECT_EQ(bytes, c.gbk) << c.utf8;
        }
        EXPECT_EQ(toUtf8(gbkDecode(bytes)), c.utf8);
        EXPECT_TRUE(gbkCanEncode(text)) << c.utf8;
    }
}

TEST(Gbk, SecondByteInTheAsciiRangeIsPartOfTheCharacter) {
    // "丂" is 0x81 0x40: its second byte is "@".
    EXPECT_EQ(toUtf8(gbkDecode("\x81\x40"
                               "@")),
              "丂@");
}

TEST(Gbk, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"a\x81", "a\xEF\xBF\xBD"}, // truncated pair at the end
        {"\xFF"
         "b",
         "\xEF\xBF\xBD"
         "b"}, // not a lead byte
        {"\x81\x7F"
         "z",
         "\xEF\xBF\xBD\x7F"
         "z"}, // 0x7F is no second byte
        {"x\xD6\xD0\xFFy", "x中\xEF\xBF\xBDy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toUtf8(gbkDecode(c.bytes)), c.expected);
    // Arbitrary bytes never fail and never lose the ASCII around them.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const Text decoded = gbkDecode(all + "end");
    EXPECT_EQ(toUtf8(decoded.substr(decoded.size() - 3)), "end");
}

TEST(Gbk, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"a😀b", "a?b"},        // one "?" for the whole surrogate pair
        {"\xE0\xB8\x81", "?"}, // Thai ko kai
        {"中\xE0\xB8\x81文", "\xD6\xD0?\xCE\xC4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbkEncode(fromUtf8(c.utf8)), c.expected) << c.utf8;
        EXPECT_FALSE(gbkCanEncode(fromUtf8(c.utf8))) << c.utf8;
    }
    EXPECT_EQ(gbkEncode(Text(u"a\xD800"
                             u"b")),
              "a?b"); // a lone surrogate
}

} // namespace
} // namespace rt
