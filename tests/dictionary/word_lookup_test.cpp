// The word lookup: own form first, the ending rules, the comparison by the first letter, phrases, and
// the audio path and dictionary page made from a headword.
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::dictionary;

// Base forms and a few traps: glasses has a record of its own, doe stands before do, sky is there for
// the skis trap, and "The" is stored only with its capital.
const std::u16string kDictionary =
    u"$cat[k&t]n.猫$box[bQks]n.盒子$study['stVdI]v.学习$use[ju:z]v.使用$walk[wO:k]v.走"
    u"$stop[stQp]v.停$tall[tO:l]adj.高的$large[la:dZ]adj.大的$happy['h&pI]adj.快乐的$quick[kwIk]adj.快的"
    u"$read[ri:d]v.读$make[meIk]v.做$run[rVn]v.跑$glass[gla:s]n.玻璃$glasses['gla:sIz]n.眼镜"
    u"$doe[d@U]n.母鹿$do[du:]v.做$go[g@U]v.去$sky[skaI]n.天空$fly[flaI]v.飞$big[bIg]adj.大的"
    u"$the[D@]art.这$Zebra['zi:br@]n.斑马$and[&nd]conj.和$an apple[]n.一个苹果$";

TEST(WordLookup, TheWordItselfFirstThenTheBaseFormsOfItsEnding) {
    struct Case {
        std::u16string_view word;
        std::u16string_view headword; // "" = not found
    } cases[] = {
        {u"glasses", u"glasses"}, // its own record, although it looks inflected
        {u"cats", u"cat"},
        {u"boxes", u"box"},
        {u"studies", u"study"},
        {u"flies", u"fly"},
        {u"goes", u"go"},
        {u"does", u"doe"}, // the first candidate wins
        {u"used", u"use"},
        {u"walked", u"walk"},
        {u"studied", u"study"},
        {u"stopped", u"stop"},
        {u"taller", u"tall"},
        {u"larger", u"large"},
        {u"happier", u"happy"},
        {u"tallest", u"tall"},
        {u"largest", u"large"},
        {u"happiest", u"happy"},
        {u"quickly", u"quick"},
        {u"reading", u"read"},
        {u"making", u"make"},
        {u"running", u"run"},
        {u"The", u"the"},
        {u"Walked", u"walk"}, // a capital: case-insensitive all the way
        {u"ZEBRA", u"Zebra"},
        {u"zebra", u""}, // stored only with its capital
        {u"an", u""},    // neither "and" nor "an apple"
        {u"bigger", u""},
        {u"biggest", u""}, // no doubled-consonant step for er and est
        {u"happily", u""}, // no y step for ly
        {u"skis", u""},    // the y step of s follows a dropped e only
        {u"CATS", u""},    // an ending in capitals is no ending
        {u"ed", u""},
        {u"er", u""},
        {u"est", u""},
        {u"ing", u""},
        {u"s", u""},
        {u"", u""},
        {u"'twas", u""},
        {u"1990s", u""},
    };
    for (const auto& c : cases) {
        LookupState state;
        FindWord(kDictionary, c.word, state);
        SCOPED_TRACE(rt::toUtf8(c.word));
        EXPECT_EQ(state.found() ? state.headword() : u"", c.headword);
        EXPECT_EQ(findWordPosition(kDictionary, c.word), state.EntryPos);
    }
}

TEST(WordLookup, CandidatesAreFormedOnlyWhileTheWordHasTheCharacters) {
    struct Case {
        std::u16string_view word;
        std::vector<std::u16string> candidates;
    } cases[] = {
        {u"studies", {u"studie", u"studi", u"study"}},
        {u"skis", {u"ski"}},
        {u"boxes", {u"boxe", u"box"}},
        {u"stopped", {u"stoppe", u"stopp", u"stopy", u"stop"}},
        {u"nicer", {u"nic", u"nice", u"niy"}},
        {u"happiest", {u"happi", u"happie", u"happy"}},
        {u"running", {u"runn", u"runne", u"run"}},
        {u"look after", {u"look aft", u"look afte", u"look afy"}}, // the end of the whole text
        {u"ed", {u"e", u""}},                                      // w-3 + "y" needs three characters
        {u"er", {u"", u"e"}},
        {u"est", {u"", u"e"}},
        {u"ing", {u"", u"e"}},
        {u"s", {u""}},
        {u"ly", {u""}},
        {u"CATS", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(baseFormCandidates(c.word), c.candidates) << rt::toUtf8(c.word);
}

TEST(WordLookup, AMissKeepsTheLastRecordAndAWordThatIsNotSearchedIsNoStaleHit) {
    LookupState state;
    FindWord(kDictionary, u"walked", state);
    ASSERT_TRUE(state.found());
    EXPECT_EQ(state.phonetic(), u"wO:k");
    EXPECT_EQ(state.meaning(), u"v.走");
    const LookupState walk = state;

    FindWord(kDictionary, u"xylophone", state);
    EXPECT_EQ(state.EntryPos, 0);
    EXPECT_EQ(state.EntryText, walk.EntryText);
    EXPECT_EQ(state.OpenBracketPos, walk.OpenBracketPos);
    EXPECT_EQ(state.CloseBracketPos, walk.CloseBracketPos);

    // A word that is not searched is not found either: no stale hit of the lookup before.
    for (const std::u16string_view word : {u"", u"☆"}) {
        state = walk;
        FindWord(kDictionary, word, state);
        EXPECT_EQ(state.EntryPos, 0) << rt::toUtf8(word);
    }

    FindWord(u"", u"cat", state);
    EXPECT_EQ(state.EntryPos, 0);

    // A word that is nothing but its ending leaves no letter to look up: a record without a headword
    // is never its base form.
    for (const std::u16string_view word : {u"s", u"ed", u"ing"}) {
        FindWord(u"$cat[]n.猫$[]no headword$", word, state);
        EXPECT_EQ(state.EntryPos, 0) << rt::toUtf8(word);
    }
}

TEST(WordLookup, ARecordWithoutClosingBracketGivesItsWholeTextAsMeaning) {
    LookupState state;
    FindWord(u"$odd[no close$", u"odd", state);
    ASSERT_TRUE(state.found());
    EXPECT_EQ(state.CloseBracketPos, 0);
    EXPECT_EQ(state.phonetic(), u"");
    EXPECT_EQ(state.meaning(), u"odd[no close");
}

TEST(WordLookup, CapitalisedMeansBetweenAAndZAsWholeTexts) {
    struct Case {
        std::u16string_view text;
        bool capitalised;
    } cases[] = {
        {u"A", true},      {u"Not", true}, {u"Yak", true}, {u"Z", true},  {u"Zebra", false},
        {u"zebra", false}, {u"", false},   {u" ", false},  {u"@", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isCapitalised(c.text), c.capitalised) << rt::toUtf8(c.text);
}

TEST(WordLookup, PhrasesBeginAtTheWordWithTheSeparatorsAsTheyStand) {
    const std::u16string dictionary = u"$look[lUk]v.看$look at[]看$look after[]照顾$not at all[]一点也不"
                                      u"$Zebra crossing[]斑马线$";
    using Following = std::vector<std::u16string>;
    struct Case {
        const char* name;
        std::u16string_view two, three;
        Following following;
        std::u16string_view headword; // "" = none
    } cases[] = {
        {"two words", u"look", u"look", {u" ", u"after", u"."}, u"look after"},
        {"from the headword", u"look", u"looked", {u" ", u"at", u" ", u"it"}, u"look at"},
        {"three words win", u"not", u"not", {u" ", u"at", u" ", u"all"}, u"not at all"},
        {"capital at the start", u"not", u"Not", {u" ", u"at", u" ", u"all"}, u"not at all"},
        {"two blanks", u"look", u"look", {u"  ", u"after"}, u""},
        {"comma", u"look", u"look", {u", ", u"after"}, u""},
        {"last word", u"look", u"look", {u"."}, u""},
        {"no label after", u"look", u"look", {}, u""},
        {"Zebra is exact", u"Zebra", u"Zebra", {u" ", u"crossing"}, u"Zebra crossing"},
        {"zebra is exact too", u"zebra", u"zebra", {u" ", u"crossing"}, u""},
        {"LOOK ignores case", u"LOOK", u"LOOK", {u" ", u"at"}, u"look at"},
    };
    for (const auto& c : cases) {
        const PhraseMatch m = FindPhrase(dictionary, c.two, c.three, c.following);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.found() ? m.headword : u"", c.headword);
    }
    const PhraseMatch m = FindPhrase(dictionary, u"look", u"look", Following{u" ", u"after"});
    EXPECT_EQ(m.meaning, u"照顾");
    EXPECT_EQ(m.entry, u"look after[]照顾");
}

TEST(WordLookup, AudioPathsStayInTheWordsFolder) {
    struct Case {
        std::u16string_view headword;
        std::optional<std::u16string> path;
    } cases[] = {
        {u"look", u"\\words\\l\\look.wav"},
        {u"Anna", u"\\words\\A\\Anna.wav"},
        {u"a few", u"\\words\\a\\a few.wav"},
        {u"o'clock", u"\\words\\o\\o'clock.wav"},
        {u"well-known", u"\\words\\w\\well-known.wav"},
        {u"", std::nullopt},
        {u"..\\..\\set", std::nullopt},
        {u"a/b", std::nullopt},
        {u"-x", std::nullopt},
        {u"名字", std::nullopt},
        {u"a:b", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordAudioPath(c.headword), c.path) << rt::toUtf8(c.headword);
}

TEST(WordLookup, TheDictionaryPageTakesTheWordAsOneEncodedSegment) {
    struct Case {
        std::u16string_view word;
        std::string url;
    } cases[] = {
        {u"look", "https://en.wiktionary.org/wiki/look"},
        {u"thank you", "https://en.wiktionary.org/wiki/thank%20you"},
        {u"Anna", "https://en.wiktionary.org/wiki/Anna"},
        {u"o'clock", "https://en.wiktionary.org/wiki/o%27clock"},
        {u"../a?b#c", "https://en.wiktionary.org/wiki/%2E%2E%2Fa%3Fb%23c"},
        {u"名", "https://en.wiktionary.org/wiki/%E5%90%8D"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dictionaryPageUrl(c.word), c.url) << rt::toUtf8(c.word);
}

} // namespace
