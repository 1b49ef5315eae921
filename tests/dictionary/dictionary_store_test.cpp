// The dictionary text: keys, reading and cutting records, and the replacement of a record.
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::dictionary;
using rt::Compare;

const std::u16string kDictionary = u"$and[&nd]conj.和$an apple[]n.一个苹果$pineapple[]n.菠萝$the[D@]art.这"
                                   u"$name[neim]n.名字$name[x]second$";

// The key carries the headword between a record's "$" and its "[", so "an" matches neither "$and["
// nor "$an apple[". The result is the 1-based position of the key's "$", or 0 when absent:
// "$pineapple" starts at index 32, so it gives 33.
TEST(DictionaryStore, AKeyMatchesOnlyAWholeHeadwordAtTheStartOfARecord) {
    struct Case {
        // A view is enough here, since every case uses a literal that outlives the loop.
        std::u16string_view headword;
        // Binary compares exactly, so "THE" misses "$the[". Text ignores case and finds it at 49.
        Compare comparison;
        int expected;
    } cases[] = {
        {u"an", Compare::Binary, 0},    // neither "and" nor the phrase "an apple"
        {u"apple", Compare::Binary, 0}, // not the end of "pineapple"
        {u"and", Compare::Binary, 1},
        {u"pineapple", Compare::Binary, 33},
        {u"THE", Compare::Binary, 0},
        {u"THE", Compare::Text, 49},
        {u"name", Compare::Binary, 62}, // the first of two records with one
                                        // headword
        {u"", Compare::Binary, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindEntry(kDictionary, entryKey(c.headword), c.comparison), c.expected)
            << rt::toUtf8(c.headword);
    // An empty text holds no key, so the answer is 0.
    EXPECT_EQ(FindEntry(u"", entryKey(u"and"), Compare::Text), 0);
}

// The position given is the one FindEntry returns, which is the headword's first character.
// Reading runs up to the next "$", so the record comes back without its dollars.
TEST(DictionaryStore, ReadEntryRunsToTheNextDollarOrTheEndOfTheText) {
    EXPECT_EQ(ReadEntry(kDictionary, 1), u"and[&nd]conj.和");
    EXPECT_EQ(ReadEntry(kDictionary, 62), u"name[neim]n.名字");
    // Index 6 is the "b" after the second "$". No "$" follows, so the record runs to the end of
    // the text.
    EXPECT_EQ(ReadEntry(u"$a[]x$b[]unclosed", 6), u"b[]unclosed");
    // Position 0 is FindEntry's "not found" answer, so it reads nothing. A position past the end
    // also gives an empty record.
    EXPECT_EQ(ReadEntry(kDictionary, 0), u"");
    EXPECT_EQ(ReadEntry(kDictionary, 10000), u"");
}

// Both bracket positions are 1-based, and 0 when absent. For "name[neim]n.名字", "[" sits at index 4
// and "]" at index 9, giving 5 and 10.
TEST(DictionaryStore, SplitUsesTheFirstBracketOfEachKind) {
    struct Case {
        std::u16string_view record;
        int open, close;
        // Without a "]", the phonetic stays empty and the whole record is the meaning. This holds
        // even when a "[" gave a headword, as in "odd".
        std::u16string_view headword, phonetic, meaning;
    } cases[] = {
        {u"name[neim]n.名字", 5, 10, u"name", u"neim", u"n.名字"},
        {u"x[]n.叉", 2, 3, u"x", u"", u"n.叉"},
        {u"x[ks]", 2, 5, u"x", u"ks", u""},
        {u"set[set]n.一套[数学]集合]", 4, 8, u"set", u"set", u"n.一套[数学]集合]"},
        {u"odd[no close", 4, 0, u"odd", u"", u"odd[no close"}, // no "]": the whole record is the meaning
        {u"plain", 0, 0, u"", u"", u"plain"},
    };
    for (const auto& c : cases) {
        const EntryParts p = SplitEntry(c.record);
        SCOPED_TRACE(rt::toUtf8(c.record));
        EXPECT_EQ(p.OpenBracketPos, c.open);
        EXPECT_EQ(p.CloseBracketPos, c.close);
        EXPECT_EQ(p.Headword, c.headword);
        EXPECT_EQ(p.Phonetic, c.phonetic);
        EXPECT_EQ(p.Meaning, c.meaning);
    }
}

// The old record is matched as "$a[]1$". Side by side, the first match uses up the "$" that would
// start the second, so only one is replaced. Apart, at 0 and 10, both are replaced.
TEST(DictionaryStore, ReplacementGoesLeftToRightWithoutOverlap) {
    struct Case {
        std::u16string_view text;
        std::u16string_view expected;
        int count;
    } cases[] = {
        {u"$a[]1$b[]2$", u"$a[]new$b[]2$", 1},
        {u"$a[]1$a[]1$b[]2$", u"$a[]new$a[]1$b[]2$", 1},   // side by side: the first only
        {u"$a[]1$b[]2$a[]1$", u"$a[]new$b[]2$a[]new$", 2}, // apart: both
        {u"$b[]2$xa[]1$", u"$b[]2$xa[]1$", 0},             // not a whole record
        {u"", u"", 0},
    };
    for (const auto& c : cases) {
        const Replacement r = ReplaceEntry(c.text, u"a[]1", u"a[]new");
        EXPECT_EQ(r.text, c.expected) << rt::toUtf8(c.text);
        EXPECT_EQ(r.count, c.count) << rt::toUtf8(c.text);
    }
}

// A typed "$", "[" or "]" becomes its full-width form, so it cannot end a record or open a
// phonetic. Line breaks stay as typed.
TEST(DictionaryStore, ATypedMeaningCannotSplitARecord) {
    EXPECT_EQ(storableMeaning(u"n.美元$; [俚] a]b"), u"n.美元＄; ［俚］ a］b");
    EXPECT_EQ(storableMeaning(u"名字\r\n姓名"), u"名字\r\n姓名");
    const std::u16string dictionary = u"$dollar[]n.元$cent[]n.分$";
    const Replacement r = ReplaceEntry(dictionary, u"dollar[]n.元", u"dollar[]" + storableMeaning(u"$[x]"));
    // The cent record must still be found and read whole after the dollar record takes "＄［x］".
    EXPECT_EQ(ReadEntry(r.text, FindEntry(r.text, entryKey(u"cent"), Compare::Binary)), u"cent[]n.分");
    EXPECT_EQ(ReadEntry(r.text, 1), u"dollar[]＄［x］");
}

// Long dictionaries are searched through an index of their keys; every answer must be the scan's.
TEST(DictionaryStore, TheStoresIndexAnswersAsTheScanDoesAlsoAfterEdits) {
    // The 400 generated records make the text long enough to be searched through the index. Among
    // them are "wa26" (k = 26 wraps back to "a") and "wb1".
    std::u16string text = u"$dup[d]same$";
    for (int k = 0; k < 400; ++k)
        text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) + rt::T(std::to_string(k)) +
                u"[x]n.词$";
    // This adds traps for the index: an empty record from "$$", a record with no headword, a
    // second "dup", a record whose "[" is never closed, a Greek headword and a record with no
    // trailing "$".
    text += u"$Walk[wO:k]second$walk[wO:k]v.走$walk[x]third$odd]head[x]y$$empty$[]no headword$"
            u"dup[d]same$open[no close$ΣΟΦΟΣ[]greek$café[]n.咖啡馆$last[]unclosed";
    // Some keys are not record keys at all, such as "walk[" without the "$", "$$" or "[". They
    // still have to give the same answer as the plain InStr scan.
    const std::u16string_view keys[] = {
        u"$walk[",       u"$Walk[",   u"$WALK[", u"$odd]head[", u"$[",       u"$open[",
        u"$σοφος[",      u"$ΣΟΦΟΣ[",  u"$CAFÉ[", u"$last[",     u"$wa0[",    u"$wa26[",
        u"$missing[",    u"$walk",    u"walk[",  u"$$",         u"$w[x",     u"[",
        u"$walk[wO:k]v", u"$empty$[", u"$",      u"$dup[",      u"$stroll[", u"$wb1[",
    };
    DictionaryStore store;
    store.load(text);
    // For every key, under both comparisons, the indexed FindEntry is checked against the plain
    // InStr scan over the store's current text.
    auto expectAsTheScan = [&](const char* after) {
        for (const std::u16string_view key : keys)
            for (const Compare comparison : {Compare::Binary, Compare::Text})
                EXPECT_EQ(FindEntry(store, key, comparison), rt::InStr(store.text(), key, comparison))
                    << after << ": " << rt::toUtf8(key)
                    << (comparison == Compare::Text ? " ignoring case" : "");
    };
    expectAsTheScan("the load");

    // Meaning edits keep every key and move the positions after the records they change.
    ASSERT_TRUE(store.changeEntry(u"wa0[x]n.词", u"wa0[x]n.一个长得多的意思"));
    expectAsTheScan("a longer meaning");
    ASSERT_TRUE(store.changeEntry(u"wa0[x]n.一个长得多的意思", u"wa0[x]"));
    expectAsTheScan("a shorter meaning");
    ASSERT_TRUE(store.changeEntry(u"dup[d]same", u"dup[d]the same, twice over"));
    expectAsTheScan("one edit of two records");
    EXPECT_TRUE(store.unsaved());

    // An edit of a headword gives the text other keys.
    ASSERT_TRUE(store.changeEntry(u"walk[wO:k]v.走", u"stroll[wO:k]v.走"));
    expectAsTheScan("a new headword");
    // Once the bracket is gone, "$wb1[" should no longer be found.
    ASSERT_TRUE(store.changeEntry(u"wb1[x]n.词", u"wb1 n.词"));
    expectAsTheScan("a record that lost its bracket");

    // A text set whole is searched as it now stands.
    store.assign(u"$walk[new]v.走$" + store.text());
    // The prepended record sits at 1, ahead of the later "walk" records, so the first match wins.
    EXPECT_EQ(FindEntry(store, u"$walk[", Compare::Binary), 1);
    expectAsTheScan("a text set whole");
}

} // namespace
