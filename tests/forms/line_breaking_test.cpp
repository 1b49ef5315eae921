// Where a word-wrapped text breaks: the rule every backend lays its labels out by.

#include "forms/line_breaking.h"
#include "runtime/text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using forms::breakLines;
using forms::TextLine;

// A measure with round numbers: a half-width character 1 wide, a full-width one 2.
double cells(rt::TextView piece) {
    double w = 0;
    for (char16_t c : piece)
        if (c < 0xDC00 || c > 0xDFFF)
            w += forms::isFullWidth(c >= 0xD800 && c <= 0xDBFF ? 0x10000 : c) ? 2 : 1;
    return w;
}

// The lines of a paragraph, joined by " / ", each between brackets so that its blanks show.
std::string broken(const char* utf8, double width) {
    const rt::Text text = rt::T(utf8);
    std::string out;
    for (const TextLine& line : breakLines(text, width, cells)) {
        if (!out.empty()) out += " / ";
        out += "[" + rt::toUtf8(text.substr(line.begin, line.end - line.begin)) + "]";
        EXPECT_DOUBLE_EQ(line.width, cells(rt::TextView(text).substr(line.begin, line.end - line.begin)));
    }
    return out;
}

TEST(LineBreaking, ALineBreaksAtBlanksAndAfterHyphensAndInsideOnlyAWordWiderThanTheLine) {
    const struct {
        const char* text;
        double width;
        const char* lines;
    } cases[] = {
        // English words stay whole; the blanks at a break are dropped.
        {"brown bread", 11, "[brown bread]"},
        {"brown bread", 10, "[brown] / [bread]"},
        {"brown bread", 5, "[brown] / [bread]"},
        {"the meaning of it", 12, "[the meaning] / [of it]"},
        {"the meaning of it", 8, "[the] / [meaning] / [of it]"},
        {"one  two", 4, "[one] / [two]"},
        // A hyphen after a word ends a line (a doubled one after its last hyphen); one standing alone does
        // not.
        {"well-known words", 8, "[well-] / [known] / [words]"},
        {"well-known", 10, "[well-known]"},
        {"a - b", 3, "[a -] / [b]"},
        {"x--y", 3, "[x--] / [y]"},
        // A word that alone is wider than the line is broken between characters, on a line of its own.
        {"meaning", 3, "[mea] / [nin] / [g]"},
        {"a meaning", 4, "[a] / [mean] / [ing]"},
        {"abc", 0.5, "[a] / [b] / [c]"},
        // Chinese text breaks between any two characters.
        {"你好世界", 5, "[你好] / [世界]"},
        {"名字；姓名", 4, "[名字] / [；姓] / [名]"},
        // Mixed: a Latin word stays whole beside Chinese characters.
        {"n.面包brown bread全麦面包", 12, "[n.面包brown] / [bread全麦面] / [包]"},
        {"（过去式：looked）", 14, "[（过去式：] / [looked）]"},
        // Blanks at the ends: the paragraph's leading blanks stay, and never make a line of their own;
        // blanks hang past the edge and never start a line.
        {"  ab cd", 4, "[  ab] / [cd]"},
        {"  abcdef", 4, "[  ab] / [cdef]"},
        {"ab   ", 2, "[ab   ]"},
        {"ab   cd  ", 2, "[ab] / [cd  ]"},
        {"   ", 1, "[   ]"},
        // Empty: one empty line.
        {"", 5, "[]"},
        // A character outside the basic plane is never cut in two.
        {"𝄞𝄞", 1, "[𝄞] / [𝄞]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(broken(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

} // namespace
