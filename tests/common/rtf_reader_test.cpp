#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace common {
namespace {

using rt::T;

// A document as a word processor writes it: font and colour tables, generator and bookmark
// destinations, formatting words, \'hh pairs for Chinese, \uN with its one fallback character.
TEST(RtfReader, ReadsADocumentWrittenByAWordProcessor) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\nouicompat\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset0 Calibri;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Lesson}{\\author someone}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs22\\lang2052\\'c4\\'e3\\'ba\\'c3\\cf0\\f1\\lang1033  "
        "world "
        "\\u9734?\\par\r\n"
        "{\\*\\bkmkstart x}second {\\b bold}\\tab line\\line next\\par\r\n"
        "{\\pict\\wmetafile8 0a0b0c0d}{\\*\\themedata 504b0304}"
        "a\\~b\\-c\\emdash d\\u-3?\\par\r\n"
        "}\r\n";
    EXPECT_EQ(rtfToText(rtf), T("你好 world ☆\r\nsecond bold\tline\r\nnext\r\na\u00A0bc—d\uFFFD"));
}

TEST(RtfReader, UnicodeFallbackFollowsUc) {
    struct Case {
        std::string body;
        rt::Text text;
    };
    const std::vector<Case> cases = {
        {"\\u9734?x", T("☆x")},
        {"\\uc2\\u9734\\'a1\\'eex", T("☆x")},      // a two-byte GBK fallback
        {"\\uc0\\u9734 x", T("☆x")},               // no fallback
        {"{\\uc2\\u9734}ab\\u9734?c", T("☆ab☆c")}, // a group ends the fallback and restores \uc1
        {"\\u9734\\par x", T("☆x")},               // a control word is a fallback character
        {"\\u-10179?\\u-8704?", T("😀")},           // a surrogate pair
        {"\\u65536?x", T("\uFFFDx")},              // out of range
        {"\\uc999999\\u65 abcdef", u"A"},          // a huge \uc skips the rest, nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(rtfToText("{\\rtf1 " + c.body + "}"), c.text);
    }
}

TEST(RtfReader, OnlyTheDocumentsClosingParIsDropped) {
    EXPECT_EQ(rtfToText("{\\rtf1 a\\par}"), u"a");
    EXPECT_EQ(rtfToText("{\\rtf1 a\\par\\par}"), u"a\r\n");
    EXPECT_EQ(rtfToText("{\\rtf1 a\\par b}"), u"a\r\nb");
    EXPECT_EQ(rtfToText("{\\rtf1 a\\line}"), u"a\r\n");
    EXPECT_EQ(rtfToText("{\\rtf1 a\\par{\\fonttbl x}}"), u"a") << "groups without text do not count";
    EXPECT_EQ(rtfToText("{\\rtf1 a\\\r\n}"), u"a") << "a backslash before a line break is a \\par";
}

// A document of many kilobytes reads as its bytes decode in one piece, wherever a GBK lead byte
// stands: before a trail byte (a Chinese character), before a character that cannot follow it, or at
// the end of a run of text.
TEST(RtfReader, ALongDocumentReadsAsItsBytesDecodeWhole) {
    std::mt19937 random(936);
    const char* const pieces[] = {"$",      "ab",  "\\'d6\\'d0", "\\'b0",     "\\'b0$",
                                  "\\'b0A", "[x]", " ",          "\\'81\\'40"};
    std::string rtf = "{\\rtf1\\ansi ";
    std::string bytes;
    while (bytes.size() < 100000) {
        const std::string piece = pieces[random() % std::size(pieces)];
        rtf += piece;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (piece[i] == '\\') {
                bytes += static_cast<char>(std::stoi(piece.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                bytes += piece[i];
            }
        }
    }
    rtf += "}";
    EXPECT_EQ(rtfToText(rtf), rt::gbkDecode(bytes));
}

// Damaged or hostile documents give text, never a crash or a hang.
TEST(RtfReader, DamagedDocumentsStillGiveText) {
    struct Case {
        const char* name;
        std::string rtf;
        rt::Text text;
    };
    const std::vector<Case> cases = {
        {"missing closing brace", "{\\rtf1 abc", u"abc"},
        {"unclosed inner group", "{\\rtf1 {abc", u"abc"},
        {"extra closing braces end the document", "{\\rtf1 abc}}}def", u"abc"},
        {"truncated hex escape at the end", "{\\rtf1 a\\'", u"a\uFFFD"},
        {"one hex digit", "{\\rtf1 a\\'4}", u"a\uFFFD4"},
        {"no hex digits", "{\\rtf1 \\'zz}", u"\uFFFDzz"},
        {"lone backslash at the end", "{\\rtf1 a\\", u"a"},
        {"\\u without a number", "{\\rtf1 a\\u b}", u"ab"},
        {"\\bin skips its bytes", "{\\rtf1 \\bin5 {}\\}\\fg}", u"fg"},
        {"\\bin longer than the document", "{\\rtf1 a\\bin999999999999999 bc}", u"a"},
        {"negative \\bin", "{\\rtf1 \\bin-5 abc}", u"abc"},
        {"invalid GBK bytes", "{\\rtf1 \\'ff\\'b0}", u"\uFFFD\uFFFD"},
        {"a lead byte before a \\par", "{\\rtf1 \\'b0\\par x}", u"\uFFFD\r\nx"},
        {"euro sign", "{\\rtf1 \\'80}", u"\u20AC"},
        {"huge number", "{\\rtf1 \\fs99999999999999999999999999 a}", u"a"},
        {"very long control word", "{\\rtf1 \\" + std::string(100000, 'x') + " a}", u"a"},
        {"nothing but the header", "{\\rtf", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfToText(c.rtf), c.text);
    }
}

TEST(RtfReader, DeepNestingIsBounded) {
    const std::string opens(100000, '{');
    const std::string closes(100000, '}');
    // Text nested deeper than the reader follows is dropped; the rest of the document is read.
    EXPECT_EQ(rtfToText("{\\rtf1 a" + opens + "x" + closes + "b}"), u"ab");
    EXPECT_EQ(rtfToText("{\\rtf1 a" + opens + "x"), u"a");
    EXPECT_EQ(rtfToText("{\\rtf1 {{{x}}}}"), u"x") << "ordinary nesting is read";
}

TEST(RtfReader, PlainTextAndRtfAreToldByTheFirstBytes) {
    EXPECT_EQ(documentText("{\\rtf1 a}"), u"a");
    EXPECT_EQ(documentText("{\\rt a}"), u"{\\rt a}");
    EXPECT_EQ(documentText(" {\\rtf1 a}"), u" {\\rtf1 a}");
    EXPECT_EQ(documentText(""), u"");
}

} // namespace
} // namespace common
