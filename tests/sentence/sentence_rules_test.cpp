/*
 * Checks the sentence rules as plain functions with no window: counting "*"-marked sentences,
 * finding the text between separators, flowing token widths into label positions, masking Chinese,
 * counting Chinese lines, checking typed spelling, and reading stored switches, colours, font
 * sizes and pauses. FlowTest gives each flow test the same FlowRules, so every position can be
 * traced by hand from its constructor.
 */
#include "common/lesson_text.h"
#include "common/stored_values.h"
#include "common/windowservices/study_chrome.h"
#include "sentence/sentence_rules.h"

#include <gtest/gtest.h>

namespace tavrimo::sentence {
namespace {

using rt::T;

// Three stars in "*a#1*b#2*" make two sentences, and the damaged "*a#1*b" still gives one. In
// "*ab*c*" the stars stand at 1, 4 and 6, counting from 1. separatorPosition gives 4 for 2 and 0
// for 4, and textBetween(1, 4) is the "ab" between the first two stars.
TEST(SentenceRules, TheSentencesAreTheStarsLessOneAndTheWalkEndsOnAnyText) {
    EXPECT_EQ(common::sentenceCount(u"*a#1*b#2*"), 2);
    EXPECT_EQ(common::sentenceCount(u"*"), 0);
    EXPECT_EQ(common::sentenceCount(u""), 0);
    EXPECT_EQ(common::sentenceCount(u"*a#1*b"), 1); // a damaged text without its closing "*"
    EXPECT_EQ(separatorPosition(u"*ab*c*", 2), 4);
    EXPECT_EQ(separatorPosition(u"*ab*c*", 4), 0);
    EXPECT_EQ(textBetween(u"*ab*c*", 1, 4), u"ab");
    EXPECT_EQ(textBetween(u"*ab*c*", 4, 0), u""); // no closing "*" found
    EXPECT_EQ(textBetween(u"*ab*c*", 6, 6), u"");
}

// A new line drops by the label height plus lineGap, 360 + 60 = 420, which takes a top of 2430 to
// 2850.
class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        rules.templateLeft = 1440;
        rules.templateTop = 2430;
        rules.templateWidth = 225; // the margin is at 1665
        rules.templateHeight = 360;
        rules.rightLimit = 9980;
        rules.lineGap = 60;
        rules.paragraphMarkWidth = 180;
        rules.liftFrom = 4329;
        rules.lift = 170;
    }
    FlowRules rules;
};

// Trace: the first word ends at 8665. The separator placed there would end at 10165, past 9980,
// yet it stays on the line. The next word starts a line at 2850, and the last token follows it at
// 1665 + 900 = 2565.
TEST_F(FlowTest, AWordThatWouldPassTheLimitStartsALineWhileASeparatorStaysOnItsLine) {
    const std::vector<FlowToken> tokens = {
        {7000, 360, true, false},  // 1665 .. 8665
        {1500, 360, false, false}, // passes 9980 and stays
        {900, 360, true, false},   // a new line at the margin
        {180, 360, false, false},
    };
    const auto places = flowTokens(tokens, rules);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_FLOAT_EQ(places[0].left, 1665);
    EXPECT_FLOAT_EQ(places[1].left, 8665);
    EXPECT_FLOAT_EQ(places[1].top, 2430);
    EXPECT_FLOAT_EQ(places[2].left, 1665);
    EXPECT_FLOAT_EQ(places[2].top, 2850);
    EXPECT_FLOAT_EQ(places[3].left, 2565);
    EXPECT_FLOAT_EQ(places[3].top, 2850);
}

// 1665 + 8315 = 9980 lands exactly on the limit, which does not count as passing it.
TEST_F(FlowTest, AWordEndingExactlyOnTheLimitStaysOnItsLine) {
    const auto places = flowTokens({{8315, 360, true, false}}, rules);
    EXPECT_FLOAT_EQ(places[0].top, 2430);
}

// The mark sits at 1665 − 180 = 1485 and takes no room, so the word after it starts at 1665.
TEST_F(FlowTest, AParagraphMarkHangsLeftOfTheMarginAndTheTextAfterItStartsAtTheMargin) {
    const auto places = flowTokens({{180, 360, false, true}, {900, 360, true, false}}, rules);
    EXPECT_FLOAT_EQ(places[0].left, 1485);
    EXPECT_FLOAT_EQ(places[1].left, 1665);
}

// The tops run 2430, 2850, 3270, 3690, 4110 and 4530. The last reaches liftFrom 4329, so every
// label drops by 170 once, and 4360 is not lifted again. Five lines end at 4110 and stay.
TEST_F(FlowTest, ALastLabelReachingTheLiftLineLiftsEveryLabelOnce) {
    std::vector<FlowToken> tokens(6, {8000, 360, true, false}); // one word per line: 2430 ... 4530
    const auto lifted = flowTokens(tokens, rules);
    EXPECT_FLOAT_EQ(lifted[0].top, 2260);
    EXPECT_FLOAT_EQ(lifted[5].top, 4360);
    tokens.pop_back(); // the last line at 4110 stays
    const auto kept = flowTokens(tokens, rules);
    EXPECT_FLOAT_EQ(kept[0].top, 2430);
    EXPECT_FLOAT_EQ(kept[4].top, 4110);
    EXPECT_TRUE(flowTokens({}, rules).empty());
}

// Only "，", "！", "。" and "？" survive. "、", "：", Latin letters, the comma and the blank are all
// masked, so "好、行：OK, 吗？" gives nine squares before "？".
TEST(SentenceRules, TheMaskKeepsTheSentencePunctuationOnly) {
    EXPECT_EQ(common::chineseMask(T("你好，世界！")), T("■■，■■！"));
    EXPECT_EQ(common::chineseMask(T("是的。")), T("■■。"));
    EXPECT_EQ(common::chineseMask(T("好、行：OK, 吗？")), T("■■■■■■■■■？"));
    EXPECT_EQ(common::chineseMask(u""), u"");
}

// The line count is the width divided by the line width, truncated, plus one. So 11999 gives 1 +
// 1, while 12000 gives 2 + 1 even though it fills two lines exactly.
TEST(SentenceRules, AChineseLineTakesTheWholeQuotientPlusOneLines) {
    EXPECT_EQ(chineseLineCount(6001, 6000), 2);
    EXPECT_EQ(chineseLineCount(11999, 6000), 2);
    EXPECT_EQ(chineseLineCount(12000, 6000), 3);
    EXPECT_EQ(chineseLineCount(4799.6f, 4800), 2); // both rounded first
}

// Only letters count, and case is ignored; selStart is an offset in the typed text. "mr smyth
// dont" differs at "y", offset 5, and "mr smith nineteen" differs at its "n", offset 9, where the
// target has "d". A right answer puts the caret at the end.
TEST(SentenceRules, TheSpellingCheckComparesLettersOnlyAndSelectsTheFirstDifference) {
    const auto target = T("Mr. Smith, 1990, don't!");
    const struct {
        const char* typed;
        bool right;
        int selStart;
        int selLength;
    } cases[] = {
        {"mr smith dont", true, 13, 0}, // other capitals and blanks, no punctuation, no digits
        {"MR.SMITH DON'T", true, 14, 0},
        {"mr smith dontx", false, 13, 1},   // one letter more: that letter
        {"mr smith do", false, 11, 0},      // short: the caret at the end
        {"mr smyth dont", false, 5, 1},     // the first wrong letter
        {"", false, 0, 0},                  // nothing typed
        {"mr smith nineteen", false, 9, 1}, // a number written out in words is wrong
    };
    for (const auto& c : cases) {
        const SpellingCheck check = checkSpelling(target, rt::T(c.typed));
        EXPECT_EQ(check.right, c.right) << c.typed;
        EXPECT_EQ(check.selStart, c.selStart) << c.typed;
        EXPECT_EQ(check.selLength, c.selLength) << c.typed;
    }
    EXPECT_TRUE(checkSpelling(u"1990.", u"").right); // no letters at all: an empty box is right
    EXPECT_EQ(common::withoutMarks(T("|Hello☆, world.")), u"Hello, world.");
}

// "-1" and "True" read as on. "12.6abc" rounds its leading number to 13, 16777216 is refused, and
// "-2147483640" is taken as its 32-bit pattern, 0x80000008.
TEST(SentenceRules, StoredSettingsReadAsTheWindowTakesThem) {
    EXPECT_TRUE(storedSwitch(u"True"));
    EXPECT_TRUE(storedSwitch(u"-1"));
    EXPECT_FALSE(storedSwitch(u"0"));
    EXPECT_FALSE(storedSwitch(u""));
    EXPECT_FALSE(storedSwitch(u"yes"));

    EXPECT_EQ(storedColor(u"255"), 255u);
    EXPECT_EQ(storedColor(u""), 0u);
    EXPECT_EQ(storedColor(u"12.6abc"), 13u);
    EXPECT_EQ(storedColor(u"16777216"), std::nullopt);
    EXPECT_EQ(storedColor(u"-5"), std::nullopt);
    EXPECT_EQ(storedColor(u"-2147483640"), 0x80000008u); // a system colour

    // The font sizes are read as every window reads them.
    EXPECT_EQ(common::storedFontSize(u"14.25"), 14.25f);
    EXPECT_EQ(common::storedFontSize(u""), std::nullopt);
    EXPECT_EQ(common::storedFontSize(u"0"), std::nullopt);
    EXPECT_EQ(common::storedFontSize(u"big"), std::nullopt);
}

// The interval is the pause in seconds, held to 0..60, times 1000 plus 10: "1.5" gives 1510, "100"
// gives 60010, and "-3" or text gives 10. storedPause holds numbers to 0..60 but returns
// non-numeric text as it came.
TEST(SentenceRules, ThePauseIsHeldToSixtySecondsAndTheIntervalNeverPassesSixtyThousandAndTen) {
    EXPECT_EQ(common::repeatInterval(u"2"), 2010);
    EXPECT_EQ(common::repeatInterval(u"1.5"), 1510);
    EXPECT_EQ(common::repeatInterval(u"100"), 60010);
    EXPECT_EQ(common::repeatInterval(u"-3"), 10);
    EXPECT_EQ(common::repeatInterval(u"abc"), 10);
    EXPECT_EQ(common::storedPause(u"100"), u"60");
    EXPECT_EQ(common::storedPause(u"-1"), u"0");
    EXPECT_EQ(common::storedPause(u"2"), u"2");
    EXPECT_EQ(common::storedPause(u"abc"), u"abc");
}

} // namespace
} // namespace tavrimo::sentence
