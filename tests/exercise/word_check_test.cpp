// The typed-word check: word-end keys, what is judged, the verdict, the phrase's Space, and the blank a
// dictation's typed text belongs to.
#include "exercise/word_check.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace tavrimo::exercise;

TEST(WordCheck, TheWordEndKeysAreSpaceAndEightMarks) {
    const std::string ends = " !\",-.:;?";
    for (int c = 1; c < 128; ++c)
        EXPECT_EQ(isWordEndKey(c), ends.find(static_cast<char>(c)) != std::string::npos) << c;
}

TEST(WordCheck, AVerdictIgnoresCaseAndPointsAtTheFirstWrongLetter) {
    struct Case {
        std::u16string_view typed, word;
        bool right;
        int firstWrong;
    } cases[] = {
        {u"the", u"The", true, 4},         {u"THE", u"the", true, 4},
        {u"cats", u"cat", false, 4}, // the letter past the word's end is the wrong one
        {u"ca", u"cat", false, 3},   // a right beginning: nothing is wrong yet
        {u"", u"cat", false, 1},           {u"cot", u"cat", false, 2},
        {u"cat ", u"cat", false, 4}, // nothing is trimmed
        {u"look at", u"Look at", true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        const WordVerdict v = judgeWord(c.typed, c.word);
        EXPECT_EQ(v.right, c.right);
        EXPECT_EQ(v.firstWrong, c.firstWrong);
    }
}

TEST(WordCheck, PunctuationIsTakenOutBeforeTheJudgementButAHyphenStays) {
    EXPECT_EQ(withoutCheckPunctuation(u"wait, what?!.;:"), u"wait what");
    EXPECT_EQ(withoutCheckPunctuation(u"well-known"), u"well-known");
}

TEST(WordCheck, APhraseBlankTakesTheSpaceBetweenItsWords) {
    struct Case {
        std::u16string_view typed, caption;
        bool takes;
    } cases[] = {
        {u"look", u"look at", true},     {u"LOOK", u"Look at", true},
        {u"look at", u"look at", false}, // the whole phrase: Space ends it
        {u"lo", u"look at", false},      // the Space would not follow "lo" in the phrase
        {u"look", u"look", false},       // no phrase
        {u"a", u"a lot of", true},       {u"a lot", u"a lot of", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spaceContinuesPhrase(c.typed, c.caption), c.takes)
            << std::string(c.typed.begin(), c.typed.end());
}

TEST(WordCheck, ADictationsTypedTextPicksItsBlank) {
    // "I am a boy": every word a blank; the separators are never open.
    const std::vector<OpenLabel> sentence = {
        {u"I", true}, {u" ", false}, {u"am", true},  {u" ", false},
        {u"a", true}, {u" ", false}, {u"boy", true},
    };
    struct Case {
        std::u16string_view typed;
        int current, chosen;
    } cases[] = {
        {u"b", 1, 7},                // the first blank it begins
        {u"a", 1, 5},                // an exact word wins over "am" before it
        {u"am", 1, 3}, {u"x", 3, 3}, // nothing matches: the current blank stays
        {u"", 5, 1},                 // an empty box: the first blank left
        {u"BO", 1, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseBlank(sentence, c.typed, c.current), c.chosen)
            << std::string(c.typed.begin(), c.typed.end());

    // A word shown already is no choice; of two equal blanks the first left is taken.
    const std::vector<OpenLabel> twice = {
        {u"the", false}, {u" ", false}, {u"the", true}, {u" ", false}, {u"the", true}};
    EXPECT_EQ(chooseBlank(twice, u"the", 1), 3);
    EXPECT_EQ(chooseBlank(std::vector<OpenLabel>{}, u"a", 4), 4);
}

} // namespace
