// Feeds arbitrary texts to the dictionary store: every search must give what a scan of the text from its
// first character gives (the store's index included, also after meaning edits that move it and edits
// that make it anew), records read and split without fault, the lookup and the phrase search end on any
// text, and a meaning made storable never splits a record. Bytes are taken as characters (with a few
// mapped to capitals and full-width forms) so that "$", "[" and "]" turn up often.
//
// The index answers every text from its first record on, so small texts show all it can get wrong (keys
// at either end, repeated keys, case folds, edits that move or remake it), and each input must stay cheap
// for the fuzzer to grow and vary them (a few thousand inputs a second): only texts up to kScannedLength
// characters are compared with full scans, and the checks take a few words and keys of each text. Longer
// texts, up to kLongestText characters (the rest is cut: nothing in the store depends on the size of a
// text), go through the searches the index answers and through both edits, for faults alone.
#include "common/tokens.h"
#include "dictionary/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kScannedLength = 256;
constexpr std::size_t kLongestText = 4096;
// Words of the text looked up, and keys cut from it, per check of the store.
constexpr std::size_t kWordsChecked = 12;

void check(bool condition) {
    if (!condition) std::abort();
}

// The search as the text is scanned, for comparison.
int scanFor(rt::TextView ciku, rt::TextView key, rt::Compare comparison) {
    return key.empty() ? 0 : rt::InStr(ciku, key, comparison);
}

using namespace tavrimo::dictionary;

// Checks every search of the store against the scan (only when `scanned`); returns a record the lookup
// found ("" when none).
rt::Text checkStore(const DictionaryStore& store, bool scanned) {
    const rt::Text& ciku = store.text();
    // The search through the store gives what the scan gives.
    auto same = [&](rt::TextView key, rt::Compare comparison) {
        const int found = FindEntry(store, key, comparison);
        check(!scanned || found == scanFor(ciku, key, comparison));
    };
    rt::Text foundRecord;
    std::vector<rt::Text> words;
    for (const common::Token& token : common::splitTokens(ciku))
        if (token.isWord && words.size() < kWordsChecked) words.emplace_back(token.text);
    words.push_back(u"");

    // Keys cut from the text itself, in any script and any case, as the index sees them.
    size_t cut = 0;
    for (size_t at = ciku.find(u'$'); at != rt::Text::npos && cut < kWordsChecked;
         at = ciku.find(u'$', at + 1), ++cut) {
        const size_t open = ciku.find(u'[', at);
        if (open == rt::Text::npos) break;
        const rt::Text key = ciku.substr(at, open - at + 1);
        for (const rt::Text& form : {key, rt::UCase(key), rt::LCase(key)})
            for (const rt::Compare comparison : {rt::Compare::Binary, rt::Compare::Text})
                same(form, comparison);
    }

    for (const rt::Text& word : words) {
        for (const rt::Compare comparison : {rt::Compare::Binary, rt::Compare::Text}) {
            same(entryKey(word), comparison);
            if (scanned) same(u"$" + word, comparison); // not a key: the store scans the text
        }

        LookupState state;
        FindWord(store, word, state);
        if (scanned) {
            int expected = 0;
            if (const auto comparison = lookupComparison(word)) {
                expected = scanFor(ciku, entryKey(word), *comparison);
                // A candidate with no letter left is never searched.
                for (const rt::Text& candidate : baseFormCandidates(word)) {
                    if (expected > 0) break;
                    if (!candidate.empty()) expected = scanFor(ciku, entryKey(candidate), *comparison);
                }
            }
            check(state.EntryPos == expected);
        }
        if (state.found()) {
            foundRecord = state.EntryText;
            check(state.EntryText == ReadEntry(ciku, state.EntryPos));
            check(state.EntryText.find(u'$') == rt::Text::npos);
            const EntryParts parts = SplitEntry(state.EntryText);
            check(parts.OpenBracketPos == state.OpenBracketPos &&
                  parts.CloseBracketPos == state.CloseBracketPos);
            check(parts.Headword == state.headword() && parts.Meaning == state.meaning());

            if (scanned) {
                const rt::Text meaning = storableMeaning(ciku.substr(0, std::min<size_t>(ciku.size(), 40)));
                check(meaning.find_first_of(u"$[]") == rt::Text::npos);
                const rt::Text record = parts.Headword + u"[" + parts.Phonetic + u"]";
                const Replacement replaced = ReplaceEntry(ciku, state.EntryText, record + meaning);
                check(replaced.count == 0 || replaced.text != ciku || state.EntryText == record + meaning);
            }
        }

        const std::vector<rt::Text> following(words.begin(),
                                              words.begin() + std::min<size_t>(words.size(), 4));
        const PhraseMatch phrase = FindPhrase(store, word, word, following);
        if (phrase.found()) check(phrase.entry == ReadEntry(ciku, phrase.EntryPos));
        (void)wordAudioPath(word);
        (void)dictionaryPageUrl(word);
    }
    return foundRecord;
}

// The store's searches hold before and after a meaning edit (the index moves its positions) and after an
// edit of a headword (the index is made anew).
void checkText(rt::Text text) {
    const bool scanned = text.size() <= kScannedLength;
    DictionaryStore store;
    store.load(std::move(text));
    const rt::Text record = checkStore(store, scanned);
    if (record.empty()) return;
    const EntryParts parts = SplitEntry(record);
    const rt::Text kept = parts.Headword + u"[" + parts.Phonetic + u"]";
    if (parts.OpenBracketPos > 0 && store.changeEntry(record, kept + storableMeaning(u"新$义[x]")))
        (void)checkStore(store, scanned);
    if (store.changeEntry(kept + storableMeaning(u"新$义[x]"), u"Z" + record))
        (void)checkStore(store, scanned);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, kLongestText);
    rt::Text text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        text.push_back(b == 0x80 ? u'Σ' : b == 0x81 ? u'ς' : b == 0x82 ? u'Ａ' : static_cast<char16_t>(b));
    }
    checkText(std::move(text));
    return 0;
}
