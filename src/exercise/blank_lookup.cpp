/*
 * Runs the dictionary's word lookup for a blank and keeps its result in the struct's fields, which
 * meaning, phonetic and audioPath then read from.
 */
#include "exercise/blank_lookup.h"

#include "dictionary/dictionary.h"

namespace tavrimo::exercise {

void BlankLookup::findWord(const dictionary::DictionaryView& ciku, rt::TextView caption) {
    BlankWord = rt::Text(caption);
    // The state starts from the last hit, so a miss leaves BlankEntry and the bracket positions as
    // they were.
    dictionary::LookupState state{EntryPos, BlankEntry, OpenBracketPos, CloseBracketPos};
    dictionary::FindWord(ciku, caption, state);
    EntryPos = state.EntryPos;
    if (state.found()) {
        BlankEntry = std::move(state.EntryText);
        OpenBracketPos = state.OpenBracketPos;
        CloseBracketPos = state.CloseBracketPos;
        // The headword is the record's text before its first "[".
        BlankWord = rt::Left(BlankEntry, OpenBracketPos - 1);
    }
    BlankHeadword = BlankWord;
    WordLookedUp = true;
}

bool BlankLookup::findPhrase(const dictionary::DictionaryView& ciku, rt::TextView caption,
                             std::span<const rt::Text> following) {
    // Cleared first, so a phrase miss leaves both empty.
    PhraseHeadword.clear();
    PhraseMeaning.clear();
    const dictionary::PhraseMatch match = dictionary::FindPhrase(ciku, BlankWord, caption, following);
    if (!match.found()) return false;
    PhraseHeadword = match.headword;
    PhraseMeaning = match.meaning;
    return true;
}

rt::Text BlankLookup::meaning() const {
    return rt::Mid(BlankEntry, CloseBracketPos + 1);
}

rt::Text BlankLookup::phonetic() const {
    // A record without "[" before "]" gives an empty phonetic.
    if (OpenBracketPos <= 0 || CloseBracketPos <= OpenBracketPos) return {};
    return rt::Mid(BlankEntry, OpenBracketPos + 1, CloseBracketPos - OpenBracketPos - 1);
}

std::optional<rt::Text> BlankLookup::audioPath() const {
    return dictionary::wordAudioPath(BlankHeadword);
}

} // namespace tavrimo::exercise
