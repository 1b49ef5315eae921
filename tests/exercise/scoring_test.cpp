// Scores: hint penalties, the sentence score, the score history, the curve's values and the lesson score.
#include "exercise/scoring.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace tavrimo::exercise;

TEST(Scoring, EachHintCostsItsShareOfTheWordValue) {
    const double w = 20;
    EXPECT_DOUBLE_EQ(hintPenalty(LengthHint, w, 4), 2);
    EXPECT_DOUBLE_EQ(hintPenalty(MeaningHint, w, 4), 4);
    EXPECT_DOUBLE_EQ(hintPenalty(PhoneticHint, w, 4), 4);
    EXPECT_DOUBLE_EQ(hintPenalty(SoundHint, w, 4), 4);
    EXPECT_DOUBLE_EQ(hintPenalty(LetterHint, w, 4), 5);
    EXPECT_DOUBLE_EQ(hintPenalty(WordHint, w, 4), 10);
    EXPECT_DOUBLE_EQ(hintPenalty(SentenceHint, w, 4), 60);
    EXPECT_DOUBLE_EQ(hintPenalty(10, w, 4), 0); // F10 gives no hint
    EXPECT_DOUBLE_EQ(hintPenalty(LetterHint, w, 0), 0);
}

TEST(Scoring, TheLetterHintShowsTheLeadingLettersAndTwoBlanks) {
    EXPECT_EQ(lettersHint(u"here", 1), u"h  ");
    EXPECT_EQ(lettersHint(u"here", 4), u"here  ");
    EXPECT_EQ(lettersHint(u"here", 9), u"here  ");
    EXPECT_EQ(lettersHint(u"look at", 5), u"look   ");
}

TEST(Scoring, TheSentenceScoreIsTheWholePartAtFifteenDigitsAndNeverBelowTen) {
    struct Case {
        std::vector<double> penalties;
        int score;
    } cases[] = {
        {{}, 100},
        {{5}, 95},             // a ten-word sentence with one wrong check
        {{100.0 / 7 / 2}, 92}, // seven words, one wrong check: 92.857...
        {std::vector<double>(6, 100.0 / 6 / 2),
         50}, // six wrong checks of a six-word sentence: 49.99999999999999
        {{90}, 10},
        {{150}, 10},
        {{89.5}, 10},
        {{89}, 11},
    };
    for (const auto& c : cases) {
        double raw = 100;
        for (double p : c.penalties)
            raw -= p;
        EXPECT_EQ(sentenceScore(raw), c.score) << raw;
    }
    EXPECT_EQ(rawScore({1, 2, 3}), 94);
    EXPECT_EQ(rawScoreText(100.0 - 100.0 / 7 / 2), u"92.8571428571429");
}

TEST(Scoring, AScoreIsAppendedAsThreeDigits) {
    EXPECT_EQ(appendScore(u"", 100), u"100");
    EXPECT_EQ(appendScore(u"000", 85), u"000085");
    EXPECT_EQ(appendScore(u"085090", 10), u"085090010");
}

TEST(Scoring, TheCurveDrawsEveryScoreButTheEmptySlots) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(curveValues(u"000"), V{});
    EXPECT_EQ(curveValues(u""), V{});
    EXPECT_EQ(curveValues(u"000085"), V{u"85"});
    EXPECT_EQ(curveValues(u"085090100"), (V{u"85", u"90", u"100"}));
    EXPECT_EQ(curveValues(u"010000100"), (V{u"10", u"100"}));
}

TEST(Scoring, TheLessonScoreIsTheMeanOfTheNewestScoresWithTheFractionDropped) {
    const std::u16string lesson =
        u"*A.#甲#085100#n#0#1#0#1*B.#乙#085# #1#2#1#2*C.#丙#000# #2#3#2#3*D.#丁#090# #3#4#3#4*";
    EXPECT_EQ(lessonAverage(lesson, 4), 68); // (100 + 85 + 0 + 90) / 4
    EXPECT_EQ(lessonAverage(u"*A.#甲#100#*B.#乙#085#*C.#丙##*", 3), 61);
    EXPECT_EQ(lessonAverage(u"*", 0), std::nullopt); // no sentence: nothing to divide by
    // A record without a history field counts 0; a text without its closing "*" still ends.
    EXPECT_EQ(lessonAverage(u"*A.#甲*B.#乙#100", 2), 50);
    // A damaged history counts each newest score held to 0..100: never a lesson score above 100.
    EXPECT_EQ(lessonAverage(u"*A.#甲#7E9*", 1), 100);
    EXPECT_EQ(lessonAverage(u"*A.#甲#999*B.#乙#-50*C.#丙#250*D.#丁#090*", 4), 72); // (100+0+100+90)/4
}

TEST(Scoring, ADamagedHistoryDrawsScoresHeldToZeroToOneHundred) {
    using V = std::vector<std::u16string>;
    EXPECT_EQ(curveValues(u"999085-50250"), (V{u"100", u"85", u"100"}));
    EXPECT_EQ(curveValues(u"7E9"), V{u"100"});
}

} // namespace
