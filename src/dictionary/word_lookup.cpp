// The word lookup: a word, then the base forms its ending gives, then the phrases that begin at it.
#include "common/tokens.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_search.h"

#include <array>

namespace tavrimo::dictionary {

namespace {

// One candidate of an ending rule: `drop` characters taken from the end of the word (or of the
// candidate before it), then `append` added. With `onlyAfter` set the candidate is formed only when the
// candidate before it ends with that letter.
struct CandidateStep {
    // Word counts the drop from the looked-up word itself; Previous counts it from the candidate
    // pushed just before, so steps can refine one another.
    enum class From { Word, Previous } from = From::Word;
    int drop = 0;
    std::u16string_view append;
    char16_t onlyAfter = 0;
};

struct EndingRule {
    std::u16string_view ending;
    int count = 0;
    std::array<CandidateStep, 4> steps{};
};

using From = CandidateStep::From;

// The ending rules, shared by every lookup of the program. The endings end in six different letters,
// so at most one fits a word.
constexpr std::array<EndingRule, 6> kEndingRules{{
    {u"s", 3, {{{From::Word, 1, u""}, {From::Previous, 1, u"", u'e'}, {From::Previous, 1, u"y", u'i'}}}},
    {u"ed", 4, {{{From::Word, 1, u""}, {From::Word, 2, u""}, {From::Word, 3, u"y"}, {From::Word, 3, u""}}}},
    {u"er", 3, {{{From::Word, 2, u""}, {From::Previous, 0, u"e"}, {From::Word, 3, u"y"}}}},
    {u"est", 3, {{{From::Word, 3, u""}, {From::Previous, 0, u"e"}, {From::Word, 4, u"y"}}}},
    {u"ly", 1, {{{From::Word, 2, u""}}}},
    {u"ing", 3, {{{From::Word, 3, u""}, {From::Previous, 0, u"e"}, {From::Word, 4, u""}}}},
}};

} // namespace

// A first letter in a–z asks for an exact-case search and one in A–Z for a case-ignoring one, the
// same mapping FindPhrase uses for ignoreCase; an empty word or any other first character gives
// none, and findWordPosition then returns 0.
std::optional<rt::Compare> lookupComparison(rt::TextView word) {
    if (word.empty()) return std::nullopt;
    const char16_t first = word.front();
    if (first >= u'a' && first <= u'z') return rt::Compare::Binary;
    if (first >= u'A' && first <= u'Z') return rt::Compare::Text;
    return std::nullopt;
}

// Only the first rule whose ending fits is applied (the break below), its steps in order: "cities"
// gives "citie", then "citi" as that ends in 'e', then "city" as that ends in 'i'; "cats" stops
// after "cat".
std::vector<rt::Text> baseFormCandidates(rt::TextView word) {
    std::vector<rt::Text> candidates;
    for (const EndingRule& rule : kEndingRules) {
        if (!word.ends_with(rule.ending)) continue;
        for (int k = 0; k < rule.count; ++k) {
            const CandidateStep& step = rule.steps[static_cast<size_t>(k)];
            rt::TextView base = word;
            if (step.from == From::Previous) {
                if (candidates.empty()) break;
                base = candidates.back();
                // A failed onlyAfter test ends the whole chain rather than skipping one step,
                // since any later Previous step would build on this candidate.
                if (step.onlyAfter && (base.empty() || base.back() != step.onlyAfter)) break;
            }
            // For the word "ed" the ed rule forms "e" and "", then stops at its third step, which
            // would drop 3 of 2 characters.
            if (static_cast<size_t>(step.drop) > base.size()) break; // never formed: the chain ends
            rt::Text candidate(base.substr(0, base.size() - static_cast<size_t>(step.drop)));
            candidate += step.append;
            candidates.push_back(std::move(candidate));
        }
        break;
    }
    return candidates;
}

// The word's own entry wins; otherwise the first candidate with an entry, in the order
// baseFormCandidates made them; 0 means nothing was found.
int findWordPosition(DictionaryView ciku, rt::TextView word) {
    const std::optional<rt::Compare> comparison = lookupComparison(word);
    if (!comparison) return 0;
    if (const int own = ciku.find(entryKey(word), *comparison); own > 0) return own;
    // A candidate with no letter left (the word was nothing but its ending) is never searched.
    for (const rt::Text& candidate : baseFormCandidates(word)) {
        if (candidate.empty()) continue;
        if (const int found = ciku.find(entryKey(candidate), *comparison); found > 0) return found;
    }
    return 0;
}

// Positions are 1-based as InStr gives them: for EntryText "ab[cd]ef" the brackets sit at 3 and 6,
// so headword is "ab", phonetic "cd" (Mid from 4, length 2) and meaning "ef".
rt::Text LookupState::headword() const {
    return OpenBracketPos > 0 ? rt::Left(EntryText, OpenBracketPos - 1) : rt::Text();
}

rt::Text LookupState::phonetic() const {
    if (OpenBracketPos <= 0 || CloseBracketPos <= OpenBracketPos) return {};
    return rt::Mid(EntryText, OpenBracketPos + 1, CloseBracketPos - OpenBracketPos - 1);
}

// Without a ']' CloseBracketPos is 0, so the meaning is the whole entry text.
rt::Text LookupState::meaning() const {
    return rt::Mid(EntryText, CloseBracketPos + 1);
}

// On a miss only EntryPos is written, as 0; EntryText and the bracket positions keep the last
// hit's values, so readers test EntryPos first.
void FindWord(DictionaryView ciku, rt::TextView word, LookupState& state) {
    state.EntryPos = findWordPosition(ciku, word);
    if (state.EntryPos == 0) return;
    state.EntryText = ReadEntry(ciku.text(), state.EntryPos);
    state.OpenBracketPos = rt::InStr(state.EntryText, u"[");
    state.CloseBracketPos = rt::InStr(state.EntryText, u"]");
}

bool isCapitalised(rt::TextView text) {
    return rt::StrComp(text, u"A") >= 0 && rt::StrComp(text, u"Z") <= 0;
}

PhraseMatch FindPhrase(DictionaryView ciku, rt::TextView twoWordStart, rt::TextView threeWordStart,
                       std::span<const rt::Text> following) {
    PhraseMatch match;
    // take overwrites the match only on a hit, so the three-word phrase, tried second, replaces a
    // two-word one, and a miss keeps what was found.
    auto take = [&](const rt::Text& key, bool ignoreCase) {
        const int at = ciku.find(key, ignoreCase ? rt::Compare::Text : rt::Compare::Binary);
        if (at == 0) return;
        match.EntryPos = at;
        match.entry = ReadEntry(ciku.text(), at);
        EntryParts parts = SplitEntry(match.entry);
        match.headword = std::move(parts.Headword);
        match.meaning = std::move(parts.Meaning);
    };
    // Case is ignored once the start or following[1] (and, for three words, following[3]) passes
    // isCapitalised; fewer than two following captions leave the match empty.
    if (following.size() >= 2) {
        const rt::Text key = entryKey(rt::Text(twoWordStart) + following[0] + following[1]);
        take(key, isCapitalised(twoWordStart) || isCapitalised(following[1]));
    }
    if (following.size() >= 4) {
        const rt::Text key =
            entryKey(rt::Text(threeWordStart) + following[0] + following[1] + following[2] + following[3]);
        take(key,
             isCapitalised(threeWordStart) || isCapitalised(following[1]) || isCapitalised(following[3]));
    }
    return match;
}

// Only headwords that start with a letter and hold just letters, blanks, apostrophes and hyphens
// get a path, filed by their first character: "ice-cream" gives "\words\i\ice-cream.wav".
std::optional<rt::Text> wordAudioPath(rt::TextView headword) {
    if (headword.empty() || !common::isLetter(headword.front())) return std::nullopt;
    for (char16_t c : headword)
        if (!common::isLetter(c) && c != u' ' && c != u'\'' && c != u'-') return std::nullopt;
    rt::Text path = u"\\words\\";
    path += headword.front();
    path += u'\\';
    path += headword;
    path += u".wav";
    return path;
}

// Each UTF-8 byte outside A–Z, a–z, 0–9, '-', '_' and '~' becomes %XX in upper-case hex: a blank
// is "%20", '.' is "%2E", é (bytes C3 A9) is "%C3%A9"; an empty word yields an empty string, not
// the bare address.
std::string dictionaryPageUrl(rt::TextView word) {
    if (word.empty()) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = rt::toUtf8(DictionaryPageAddress);
    for (const char byte : rt::toUtf8(word)) {
        const auto c = static_cast<unsigned char>(byte);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '~';
        if (unreserved) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

} // namespace tavrimo::dictionary
