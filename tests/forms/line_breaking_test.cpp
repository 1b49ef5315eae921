// Where a word-wrapped text breaks: the rule every backend lays its labels out by.

#include "forms/line_breaking.h"
#include "runtime/text.h"
#include "support/chinese_lines.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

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

TEST(LineBreaking, NoLineStartsWithAClosingMarkNorEndsWithAnOpeningMark) {
    // Every mark, where a plain break would put it at the edge of a line: the character before a closing
    // mark moves down with it, the one after an opening mark keeps it company.
    for (char16_t c : testsupport::kLineNeverStartsWith) {
        const std::string mark = rt::toUtf8(rt::Text(1, c));
        const std::string text = "你好" + mark;
        EXPECT_EQ(broken(text.c_str(), 4), std::string("[你] / [好") + mark + "]") << text;
    }
    for (char16_t c : testsupport::kLineNeverEndsWith) {
        const std::string mark = rt::toUtf8(rt::Text(1, c));
        const std::string text = "你" + mark + "好";
        const double width = cells(rt::T(("你" + mark).c_str()));
        EXPECT_EQ(broken(text.c_str(), width), std::string("[你] / [") + mark + "好]") << text;
    }

    const struct {
        const char* text;
        double width;
        const char* lines;
    } cases[] = {
        // A lone mark never makes the last line.
        {"名字；姓名", 4, "[名] / [字；] / [姓名]"},
        {"我们是学生。", 10, "[我们是学] / [生。]"},
        // Marks in a row stay together with their character: a closing pair, a doubled ellipsis, an
        // opening and a closing quote.
        {"说完了。”他", 6, "[说完] / [了。”] / [他]"},
        {"等等……", 5, "[等] / [等……]"},
        {"他说：“你好。”", 8, "[他说：] / [“你好。”]"},
        // An opening mark after a closing one starts the next line.
        {"好；（你", 6, "[好；] / [（你]"},
        // English in brackets after Chinese: the bracket keeps to its word.
        {"最好的（good 的最高级）", 10, "[最好的] / [（good 的] / [最高级）]"},
        // ASCII marks after Chinese text hold on as the full-width ones do.
        {"是的)", 4, "[是] / [的)]"},
        {"好了,走", 4, "[好] / [了,] / [走]"},
        {"你(好", 3, "[你] / [(好]"},
        // Blanks between a mark and its character do not part them.
        {"好好 你 ）好", 7, "[好好] / [你 ）好]"},
        {"你好（ 好", 7, "[你好] / [（ 好]"},
        // English stays as it was: a word and its marks are one word anyway.
        {"Hello, world.", 7, "[Hello,] / [world.]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(broken(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

// The text of every line in order is the paragraph less the blanks dropped at the breaks, and no line is
// empty: nothing is lost or doubled, however the marks and the width fall.
void expectWhole(const rt::Text& text, double width) {
    const std::vector<TextLine> lines = breakLines(text, width, cells);
    size_t at = 0;
    for (const TextLine& line : lines) {
        while (at < line.begin && text[at] == u' ')
            ++at;
        ASSERT_EQ(line.begin, at) << rt::toUtf8(text) << " at " << width;
        ASSERT_LT(line.begin, line.end) << rt::toUtf8(text) << " at " << width;
        at = line.end;
    }
    while (at < text.size() && text[at] == u' ')
        ++at;
    EXPECT_EQ(at, text.size()) << rt::toUtf8(text) << " at " << width;
}

TEST(LineBreaking, MarksThatCannotBeKeptApartFromTheEdgeStillBreakAndLoseNothing) {
    const struct {
        const char* text;
        double width;
        const char* lines;
    } cases[] = {
        // A mark wider than the line is a line of its own, as any character is.
        {"（", 1, "[（]"},
        {"好。", 1, "[好] / [。]"},
        // Marks and their character wider than the line together: broken where the marks allow it if
        // anywhere, else between any two characters.
        {"looked）", 7, "[looke] / [d）]"},
        {"（（好））", 4, "[（（] / [好）] / [）]"},
        // A line made only of marks.
        {"。。。。。", 4, "[。。] / [。。] / [。]"},
        {"（（（（", 4, "[（（] / [（（]"},
        {"”“”“", 2, "[”] / [“”] / [“]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(broken(c.text, c.width), c.lines) << c.text << " at " << c.width;

    // Long runs of marks, blanks and both, at widths down to nothing and widths no measure can reach.
    rt::Text closings, openings, mixed;
    for (int i = 0; i < 2000; ++i) {
        closings += u"，。";
        openings += u"（“";
        mixed += i % 7 == 0 ? u"  （" : i % 5 == 0 ? u"好 " : u"。”";
    }
    for (const rt::Text* text : {&closings, &openings, &mixed})
        for (double width : {0.0, -1.0, 1.0, 3.0, 50.0, 1e9, std::numeric_limits<double>::quiet_NaN()})
            expectWhole(*text, width);
}

} // namespace
