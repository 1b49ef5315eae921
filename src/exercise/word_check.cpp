/*
 * Decides when a typed word ends and strips its punctuation, then judges it against a blank's word
 * without regard to case. For dictation, it also decides which blank the typed text belongs to.
 * isWordEndKey, withoutCheckPunctuation and judgeWord form the check of a single word.
 * spaceContinuesPhrase and chooseBlank compare lower-cased text against label captions.
 */
#include "exercise/word_check.h"

#include <algorithm>

namespace tavrimo::exercise {
namespace {

bool startsWith(rt::TextView text, rt::TextView head) {
    // The size test comes first, so substr never reaches past the end of a shorter text.
    return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

} // namespace

bool isWordEndKey(int keyAscii) {
    switch (keyAscii) {
    case ' ':
    case '!':
    case '"':
    case ',':
    case '-':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

rt::Text withoutCheckPunctuation(rt::TextView typed) {
    rt::Text out;
    out.reserve(typed.size());
    for (char16_t c : typed)
        if (c != u',' && c != u'.' && c != u'!' && c != u'?' && c != u';' && c != u':') out += c;
    return out;
}

WordVerdict judgeWord(rt::TextView typed, rt::TextView word) {
    const rt::Text t = rt::LCase(typed);
    const rt::Text w = rt::LCase(word);
    WordVerdict verdict;
    verdict.right = t == w;
    size_t k = 0;
    // This counts the shared lower-cased prefix: "Cat" against "cart" stops at k=2, so firstWrong
    // is 3.
    while (k < t.size() && k < w.size() && t[k] == w[k])
        ++k;
    verdict.firstWrong = static_cast<int>(k) + 1;
    return verdict;
}

bool spaceContinuesPhrase(rt::TextView typed, rt::TextView caption) {
    // A caption with no blank is a single word, so a Space always ends it there.
    if (caption.find(u' ') == rt::TextView::npos) return false;
    return startsWith(rt::LCase(caption), rt::LCase(typed) + u" ");
}

int chooseBlank(std::span<const OpenLabel> labels, rt::TextView typed, int current) {
    const rt::Text t = rt::LCase(typed);
    int chosen = current;
    bool prefixFound = false;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].open) continue;
        const rt::Text caption = rt::LCase(labels[i].caption);
        // An exact match wins at once, even over an earlier prefix match, as with "in" over
        // "into".
        if (caption == t) return static_cast<int>(i) + 1;
        // Only the first prefix match is kept; an empty text is a prefix of every caption.
        if (!prefixFound && startsWith(caption, t)) {
            chosen = static_cast<int>(i) + 1;
            prefixFound = true;
        }
    }
    return chosen;
}

} // namespace tavrimo::exercise
