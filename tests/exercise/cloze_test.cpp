// The cloze plan: which labels a sentence gives, which are blanks, how phrases merge and count.
#include "common/lesson_text.h"
#include "exercise/cloze.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tavrimo::exercise::ClozePlan;
using tavrimo::exercise::PhraseWords;
using tavrimo::exercise::planCloze;

constexpr std::u16string_view kPhrases = u"$good morning$brown bread$look at$";

// The labels as captions with the marks the test reads: "_" a blank, "~" collapsed; before or after
// the phrases are merged.
std::vector<std::u16string> shown(const ClozePlan& plan, bool afterMerge) {
    std::vector<std::u16string> captions;
    for (const auto& label : plan.labels)
        captions.push_back(label.caption);
    if (afterMerge)
        for (const auto& merge : plan.merges)
            captions[static_cast<size_t>(merge.first - 1)] = merge.caption;
    std::vector<std::u16string> out;
    for (size_t i = 0; i < plan.labels.size(); ++i) {
        const auto& label = plan.labels[i];
        std::u16string s = captions[i];
        if (afterMerge ? label.finalBlank : label.blank) s += u"_";
        if (afterMerge && label.collapsed) s += u"~";
        out.push_back(s);
    }
    return out;
}

TEST(Cloze, BlanksFollowTheModeAndTheMarks) {
    struct Case {
        std::u16string_view english;
        bool onlyMarked;
        std::vector<std::u16string> labels;
        int words;
    } cases[] = {
        {u"I am a boy.", false, {u"I_", u" ", u"am_", u" ", u"a_", u" ", u"boy_", u"."}, 4},
        // don't is two words around the apostrophe; a number is a separator.
        {u"I don't have 12 cats",
         false,
         {u"I_", u" ", u"don_", u"'", u"t_", u" ", u"have_", u" 12 ", u"cats_"},
         5},
        // Only the word a mark follows is a blank, the mark is not shown; every word still counts.
        {u"Tom is☆ here.", true, {u"Tom", u" ", u"is_", u" ", u"here", u"."}, 3},
        {u"Tom is☆ here.", false, {u"Tom_", u" ", u"is_", u" ", u"here_", u"."}, 3},
        // A mark inside a separator (not at its head) stays and marks nothing.
        {u"Tom, ☆is here", true, {u"Tom", u", ☆", u"is", u" ", u"here"}, 3},
        // Every mark of a separator that begins with one goes; a separator of only marks is empty.
        {u"go☆☆ on☆", true, {u"go_", u" ", u"on_", u""}, 2},
        // A mark at the head of the sentence follows no word.
        {u"☆Tom is", true, {u"", u"Tom", u" ", u"is"}, 2},
        {u"|Tom is here.", false, {u"|", u"Tom_", u" ", u"is_", u" ", u"here_", u"."}, 3},
        {u"", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.english.begin(), c.english.end()));
        const ClozePlan plan = planCloze(c.english, c.onlyMarked, u"", PhraseWords::Two);
        EXPECT_EQ(shown(plan, false), c.labels);
        EXPECT_EQ(plan.wordCount, c.words);
        EXPECT_TRUE(plan.merges.empty());
    }
}

TEST(Cloze, APhraseOfThePhraseListBecomesOneLabel) {
    struct Case {
        std::u16string_view english;
        bool onlyMarked;
        PhraseWords counting;
        std::vector<std::u16string> labels;
        int words;
    } cases[] = {
        // The whole phrase is one blank; its second word is no blank of its own.
        {u"Good morning, Anna!",
         false,
         PhraseWords::Two,
         {u"Good morning_", u" ~", u"morning~", u", ", u"Anna_", u"!"},
         3},
        {u"Good morning, Anna!",
         false,
         PhraseWords::One,
         {u"Good morning_", u" ~", u"morning~", u", ", u"Anna_", u"!"},
         2},
        // The first word shown, the second marked: the phrase is shown whole.
        {u"Look at☆ it", true, PhraseWords::Two, {u"Look at", u" ~", u"at~", u" ", u"it"}, 3},
        // The first word marked: the phrase is one blank.
        {u"Look☆ at it", true, PhraseWords::One, {u"Look at_", u" ~", u"at~", u" ", u"it"}, 2},
        // A comma between the words is no phrase.
        {u"brown, bread", false, PhraseWords::One, {u"brown_", u", ", u"bread_"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.english.begin(), c.english.end()));
        const ClozePlan plan = planCloze(c.english, c.onlyMarked, kPhrases, c.counting);
        EXPECT_EQ(shown(plan, true), c.labels);
        EXPECT_EQ(plan.wordCount, c.words);
    }
}

TEST(Cloze, PhrasesAreMatchedIgnoringCaseAndKeepTheSentencesCaptions) {
    const ClozePlan plan = planCloze(u"BROWN BREAD", false, kPhrases, PhraseWords::Two);
    ASSERT_EQ(plan.merges.size(), 1u);
    EXPECT_EQ(plan.merges[0].first, 1);
    EXPECT_EQ(plan.merges[0].caption, u"BROWN BREAD");
}

TEST(Cloze, TheMaskKeepsTheFourStopsAndHidesEverythingElse) {
    EXPECT_EQ(common::chineseMask(u"早上好，安娜！你好吗？好。"), u"■■■，■■！■■■？■。");
    EXPECT_EQ(common::chineseMask(u"Tom、汤姆:"), u"■■■■■■■");
    EXPECT_EQ(common::withoutMarks(u"|Tom☆ is☆ here."), u"Tom is here.");
}

} // namespace
