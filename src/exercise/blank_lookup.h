// The lookup of the current blank's word in the dictionary, and of the phrase that begins at it, as the
// exercise windows keep it between hints. The search itself (the word, then the base forms its ending
// gives; the two- and three-word phrase keys) is the dictionary's word lookup.
#pragma once

#include "dictionary/dictionary.h"
#include "runtime/text.h"

#include <optional>
#include <span>

namespace tavrimo::exercise {

struct BlankLookup {
    // The word looked up: the blank's caption, or after a hit the headword as the dictionary writes it.
    rt::Text BlankWord;
    // Position in the dictionary of the "$" that opens the record found; 0 when none.
    int EntryPos = 0;
    // The record found (Headword "[" Phonetic "]" Meaning) and the positions of its first "[" and "]".
    // A miss leaves what the last hit found: read them only while EntryPos > 0.
    rt::Text BlankEntry;
    int OpenBracketPos = 0;
    int CloseBracketPos = 0;
    // The word whose audio the pronunciation hint plays (BlankWord, hit or miss).
    rt::Text BlankHeadword;
    // The lookup has run for the current blank (the fill-in window reuses it for every hint).
    bool WordLookedUp = false;
    // The phrase that begins at the blank, and its meaning; "" when none.
    rt::Text PhraseHeadword;
    rt::Text PhraseMeaning;

    // FindBlankWord: looks the blank's caption up.
    void findWord(const dictionary::DictionaryView& ciku, rt::TextView caption);
    // FindPhrase, after findWord for the same blank: the phrase that begins at it, given the captions of
    // the labels that follow the blank (at most four are read). True when a phrase was found.
    bool findPhrase(const dictionary::DictionaryView& ciku, rt::TextView caption,
                    std::span<const rt::Text> following);

    bool found() const { return EntryPos > 0; }
    // The meaning (after the first "]") and the phonetic (between the first "[" and "]") of the record.
    rt::Text meaning() const;
    rt::Text phonetic() const;
    // The word audio of the blank, a path in the program folder; nullopt for a word that can have none.
    std::optional<rt::Text> audioPath() const;
};

} // namespace tavrimo::exercise
