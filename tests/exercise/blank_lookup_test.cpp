// The blank lookup: the blank's word in the dictionary (through the shared ending rules) and the phrase
// that begins at it, as the exercise windows keep them.
#include "exercise/blank_lookup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tavrimo::exercise::BlankLookup;

constexpr std::u16string_view kDictionary =
    u"$the[D@]art.这$look[lUk]v.看$look at[lUk &t]看$look after[]照顾$"
    u"study['stVdI]v.学习$jam[dZ&m]n.果酱$Park Road[]公园路$"
    u"take care of[]照顾$[]空$";

TEST(BlankLookup, TheBlankFindsItsRecordAndTakesTheHeadwordAsTheDictionaryWritesIt) {
    struct Case {
        std::u16string_view caption;
        std::u16string_view word; // BlankWord and BlankHeadword after the lookup
        std::u16string_view meaning;
        std::u16string_view phonetic;
    } cases[] = {
        {u"The", u"the", u"art.这", u"D@"}, // a capital at the head of the sentence
        {u"looked", u"look", u"v.看", u"lUk"},      {u"Studies", u"study", u"v.学习", u"'stVdI"},
        {u"James", u"jam", u"n.果酱", u"dZ&m"},     // a name is stripped like any word
        {u"look at", u"look at", u"看", u"lUk &t"}, // a merged phrase is looked up whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
        BlankLookup lookup;
        lookup.findWord(kDictionary, c.caption);
        ASSERT_TRUE(lookup.found());
        EXPECT_EQ(lookup.BlankWord, c.word);
        EXPECT_EQ(lookup.BlankHeadword, c.word);
        EXPECT_EQ(lookup.meaning(), c.meaning);
        EXPECT_EQ(lookup.phonetic(), c.phonetic);
        EXPECT_TRUE(lookup.WordLookedUp);
    }
}

// A word that is nothing but its ending leaves no letter to look up: the empty record is never found.
TEST(BlankLookup, AMissKeepsTheCaptionAsTheWordAndTheLastRecordForNobody) {
    BlankLookup lookup;
    lookup.findWord(kDictionary, u"looked");
    const std::u16string entry = lookup.BlankEntry;
    for (std::u16string_view caption : {u"LOOKS", u"bigger", u"ed", u"ing"}) {
        lookup.findWord(kDictionary, caption);
        EXPECT_EQ(lookup.EntryPos, 0) << std::string(caption.begin(), caption.end());
        EXPECT_EQ(lookup.BlankWord, caption);
        EXPECT_EQ(lookup.BlankHeadword, caption);
        EXPECT_EQ(lookup.BlankEntry, entry);
    }
    // The word audio is named after the word itself then; a word that could leave the words folder
    // has none.
    EXPECT_EQ(lookup.audioPath(), std::u16string(u"\\words\\i\\ing.wav"));
    lookup.findWord(kDictionary, u"../x");
    EXPECT_EQ(lookup.audioPath(), std::nullopt);
}

TEST(BlankLookup, ThePhraseStartsFromTheHeadwordForTwoWordsAndFromTheCaptionForThree) {
    struct Case {
        std::u16string_view caption;
        std::vector<std::u16string> following;
        std::u16string_view phrase;
        std::u16string_view meaning;
    } cases[] = {
        {u"looked", {u" ", u"at", u" ", u"me"}, u"look at", u"看"}, // built from the headword "look"
        {u"look", {u" ", u"after"}, u"look after", u"照顾"},
        {u"look", {u", ", u"after"}, u"", u""}, // a comma between: no phrase
        {u"look", {}, u"", u""},                // the sentence's last word
        {u"take", {u" ", u"care", u" ", u"of"}, u"take care of", u"照顾"},
        {u"Park", {u" ", u"road"}, u"Park Road", u"公园路"}, // a capital: case ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
        BlankLookup lookup;
        lookup.findWord(kDictionary, c.caption);
        EXPECT_EQ(lookup.findPhrase(kDictionary, c.caption, c.following), !c.phrase.empty());
        EXPECT_EQ(lookup.PhraseHeadword, c.phrase);
        EXPECT_EQ(lookup.PhraseMeaning, c.meaning);
    }
}

} // namespace
