// The mini player strip's layout arithmetic and its readings of the settings slots.
#include "common/stored_values.h"
#include "mini/strip_layout.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tavrimo::mini::Box;
using tavrimo::mini::StripScreen;
using tavrimo::mini::TokenLabel;

// A font in which every character is 100 twips wide and a line 200 twips high.
forms::TextExtent measure(rt::TextView caption) {
    return {100.0f * static_cast<float>(caption.size()), 200.0f};
}
// The same font at twice the size.
forms::TextExtent measureLarger(rt::TextView caption) {
    return {200.0f * static_cast<float>(caption.size()), 400.0f};
}

// The empty template label the row starts from.
constexpr Box kTemplate{85, 60, 0, 200};
// The width of "|" in the English font.
constexpr float kPipe = 100;

// "[caption]left,top,width" for each label, blank-separated.
std::string shown(const std::vector<TokenLabel>& labels) {
    std::string out;
    for (const TokenLabel& l : labels) {
        if (!out.empty()) out += ' ';
        out += "[" + rt::toUtf8(l.caption) + "]" + std::to_string(static_cast<int>(l.box.left)) + "," +
               std::to_string(static_cast<int>(l.box.top)) + "," +
               std::to_string(static_cast<int>(l.box.width));
    }
    return out;
}

TEST(StripLayout, TokensAbutAndTheMarkersLeaveOnlyTheLabels) {
    const StripScreen screen{10000, 1};
    struct Case {
        std::u16string_view english;
        const char* labels;
    } cases[] = {
        // A marked word and its full stop: no marker, no gap.
        {u"Good☆. Yes", "[Good]85,60,400 [. ]485,60,200 [Yes]685,60,300"},
        // A paragraph mark: its label is emptied and moves left by the width of "|"; the word follows it.
        {u"|Hello world", "[]-15,60,0 [Hello]-15,60,500 [ ]485,60,100 [world]585,60,500"},
        {u"end.|Next", "[end]85,60,300 [.]285,60,100 [Next]385,60,400"},
        // "^" alone is 1 twip wide and joins its neighbours; inside a longer token it is text.
        {u"a^b", "[a]85,60,100 [^]185,60,1 [b]186,60,100"},
        {u"x^^y", "[x]85,60,100 [^^]185,60,200 [y]385,60,100"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(tavrimo::mini::layOutSentence(c.english, kTemplate, kPipe, measure, screen)),
                  c.labels)
            << rt::toUtf8(c.english);
}

TEST(StripLayout, AWordPastTheLimitStartsALineButASeparatorNever) {
    // Limit 0.96 × 1000 = 960 twips.
    struct Case {
        float scale;
        std::u16string_view english;
        const char* labels;
    } cases[] = {
        // Each word that would pass 960 starts a line at the first label's left, 30 twips below the label
        // before it.
        {1, u"aaaa bbbb, cccc",
         "[aaaa]85,60,400 [ ]485,60,100 [bbbb]85,290,400 [, ]485,290,200 [cccc]85,520,400"},
        // Blanks and punctuation stay at the end of their line, however far they reach.
        {1, u"aaaaaaaa,    b", "[aaaaaaaa]85,60,800 [,    ]885,60,500 [b]85,290,100"},
        // The gap is scaled.
        {2, u"aaaa bbbb", "[aaaa]85,60,400 [ ]485,60,100 [bbbb]85,320,400"},
    };
    for (const auto& c : cases) {
        const StripScreen screen{1000, c.scale};
        EXPECT_EQ(shown(tavrimo::mini::layOutSentence(c.english, kTemplate, kPipe, measure, screen)),
                  c.labels)
            << rt::toUtf8(c.english);
    }
}

TEST(StripLayout, LayingOutAgainMeasuresAnewWithoutTheParagraphShift) {
    const StripScreen wide{10000, 1};
    auto labels = tavrimo::mini::layOutSentence(u"|Hello a^b", kTemplate, kPipe, measure, wide);
    tavrimo::mini::layOutAgain(labels, kTemplate, measureLarger, wide);
    EXPECT_EQ(shown(labels),
              "[]85,60,0 [Hello]85,60,1000 [ ]1085,60,200 [a]1285,60,200 [^]1485,60,1 [b]1486,60,200");

    // A larger font carries a word past the limit: it starts a line below the (taller) label before it.
    const StripScreen narrow{1000, 1};
    labels = tavrimo::mini::layOutSentence(u"aaa bbb", kTemplate, kPipe, measure, narrow);
    EXPECT_EQ(shown(labels), "[aaa]85,60,300 [ ]385,60,100 [bbb]485,60,300");
    tavrimo::mini::layOutAgain(labels, kTemplate, measureLarger, narrow);
    EXPECT_EQ(shown(labels), "[aaa]85,60,600 [ ]685,60,200 [bbb]85,490,600");
}

TEST(StripLayout, TheStripIsSizedAroundTheRowAndTheChineseLine) {
    struct Case {
        const char* name;
        float scale;
        Box last;
        float chineseWidth;
        bool showChinese;
        float width, chineseTop, height;
    } cases[] = {
        // Never narrower than 1700; the strip ends 101 twips below the Chinese line.
        {"short", 1, {685, 60, 300, 200}, 500, true, 1700, 325, 636},
        {"one line", 1, {5000, 60, 3000, 200}, 500, true, 8180, 325, 636},
        // A wrapped row: 0.97 of the screen, or the Chinese line + 250 when that is wider.
        {"wrapped", 1, {85, 290, 300, 200}, 500, true, 9700, 555, 866},
        {"wide Chinese", 1, {85, 290, 300, 200}, 9800, true, 10050, 555, 866},
        // Hidden, the strip's edge is 15 twips below the Chinese line's top.
        {"hidden", 1, {685, 60, 300, 200}, 500, false, 1700, 325, 340},
        {"scaled", 2, {685, 60, 300, 200}, 500, false, 3400, 390, 420},
    };
    const Box first{85, 60, 400, 200};
    for (const auto& c : cases) {
        const auto size = tavrimo::mini::sizeStrip(first, c.last, c.chineseWidth, 210, c.showChinese,
                                                   StripScreen{10000, c.scale});
        EXPECT_FLOAT_EQ(size.width, c.width) << c.name;
        EXPECT_FLOAT_EQ(size.chineseTop, c.chineseTop) << c.name;
        EXPECT_FLOAT_EQ(size.height, c.height) << c.name;
    }
}

TEST(StripLayout, ALongChineseLineWrapsInWholeLines) {
    // Limit 0.96 × 10000 = 9600 twips.
    const StripScreen screen{10000, 1};
    struct Case {
        float width;
        std::optional<int> lines;
    } cases[] = {
        {1000, std::nullopt}, {9600, std::nullopt}, {9601, 2}, {24000, 3}, {19200, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tavrimo::mini::chineseLineCount(c.width, screen), c.lines) << c.width;
}

TEST(StripSlots, ThePauseIsHeldTo0To60SecondsPlus10Milliseconds) {
    struct Case {
        std::u16string_view pause;
        int interval;
    } cases[] = {
        {u"2", 2010}, {u"0", 10},     {u"", 10},       {u"abc", 10},
        {u"-5", 10},  {u"60", 60010}, {u"100", 60010}, {u"1.5", 1510},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::repeatInterval(c.pause), c.interval) << rt::toUtf8(c.pause);
}

TEST(StripSlots, OnlyAOneMakesTheStripTranslucent) {
    for (std::u16string_view yes : {u"1", u" 1 ", u"1.0"})
        EXPECT_TRUE(tavrimo::mini::storedTranslucent(yes)) << rt::toUtf8(yes);
    for (std::u16string_view no : {u"0", u"", u"abc", u"2", u"True"})
        EXPECT_FALSE(tavrimo::mini::storedTranslucent(no)) << rt::toUtf8(no);
}

} // namespace
