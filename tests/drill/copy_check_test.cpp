// The copy box's check: when a typed text is checked, where it first differs from the word, and when it
// is the word.
#include "drill/copy_check.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::drill;

TEST(CopyCheck, ATextIsCheckedWhenATerminatorEndsItAfterAtLeastTheWordsLength) {
    struct Case {
        std::u16string_view typed;
        bool checked;
    } cases[] = {
        {u"tine ", true}, {u"timex,", true}, {u"time.", true},
        {u"time?", true}, {u"time!", true},  {u"ti,", false}, // too short: the comma stays in the box
        {u"time", false},                                     // no terminator
        {u"tim ", false}, {u"time;", false}, {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endsAttempt(c.typed, u"time"), c.checked) << rt::toUtf8(c.typed);
    // A phrase: the blank inside it is typed like a letter while the text is shorter than the phrase.
    EXPECT_FALSE(endsAttempt(u"a ", u"a lot"));
}

TEST(CopyCheck, TheFirstDifferenceIgnoresLetterCaseAndCountsLettersPastTheWord) {
    EXPECT_EQ(firstDifference(u"tine", u"time"), 3);
    EXPECT_EQ(firstDifference(u"timex", u"time"), 5);
    EXPECT_EQ(firstDifference(u"TIME", u"time"), 5);
    EXPECT_EQ(firstDifference(u"x", u"time"), 1);
    EXPECT_EQ(firstDifference(u"", u"time"), 1);
}

TEST(CopyCheck, SpelledRightIgnoresLetterCaseButNeverHoldsForAnEmptyText) {
    EXPECT_TRUE(spelledRight(u"Time", u"time"));
    EXPECT_TRUE(spelledRight(u"A LOT", u"a lot"));
    EXPECT_FALSE(spelledRight(u"tim", u"time"));
    EXPECT_FALSE(spelledRight(u"", u""));
}

} // namespace
