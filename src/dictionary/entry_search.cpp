// The index of a dictionary text's keys.
#include "dictionary/entry_search.h"

#include <algorithm>

namespace tavrimo::dictionary {

// Lower case, with the final sigma as the plain one.
rt::Text foldForSearch(rt::TextView text) {
    rt::Text folded = rt::LCase(text);
    // Replacing the final sigma makes both lower-case sigma forms compare equal in a case-ignoring
    // search.
    std::replace(folded.begin(), folded.end(), u'\u03C2', u'\u03C3');
    return folded;
}

KeyIndex::KeyIndex(rt::TextView text) {
    // Every record opens with a "$", so the count of "$" bounds the number of keys and the maps
    // need no rehash while filling.
    size_t records = static_cast<size_t>(std::count(text.begin(), text.end(), u'$'));
    exact_.reserve(records);
    folded_.reserve(records);
    size_t from = 0;
    for (size_t at = text.find(u'$'); at != rt::TextView::npos; at = text.find(u'$', from)) {
        const size_t end = text.find_first_of(u"$[", at + 1);
        // A "$" followed by neither "$" nor "[" ends the scan, because the rest of the text holds
        // no key.
        if (end == rt::TextView::npos) break;
        if (text[end] == u'[') {
            const rt::TextView inner = text.substr(at + 1, end - at - 1);
            const int position = static_cast<int>(at) + 1;
            // try_emplace keeps the first position of a headword, so a later duplicate never
            // displaces it and the index answers as a left-to-right scan would.
            exact_.try_emplace(rt::Text(inner), position);
            folded_.try_emplace(foldForSearch(inner), position);
        }
        // A stretch ended by "$" resumes at that "$", which opens the next record. Example:
        // "$cat[k]猫$dog[" gives "cat" at 1 and "dog" at 9.
        from = text[end] == u'$' ? end : end + 1;
    }
}

bool KeyIndex::answers(rt::TextView key) {
    return key.size() >= 2 && key.front() == u'$' && key.back() == u'[' &&
           key.substr(1, key.size() - 2).find_first_of(u"$[") == rt::TextView::npos;
}

int KeyIndex::find(rt::TextView inner, rt::Compare comparison) const {
    if (comparison == rt::Compare::Binary) {
        const auto it = exact_.find(rt::Text(inner));
        return it == exact_.end() ? 0 : it->second;
    }
    const auto it = folded_.find(foldForSearch(inner));
    return it == folded_.end() ? 0 : it->second;
}

void KeyIndex::shift(std::span<const size_t> at, long long delta) {
    // With no replaced records, or an unchanged length, no position moves.
    if (at.empty() || delta == 0) return;
    auto moved = [&](int position) {
        // Records replaced before this "$" (0-based position - 1): a replaced record keeps its own "$".
        const size_t dollar = static_cast<size_t>(position) - 1;
        // lower_bound counts only replaced "$"s strictly before this one, so a replaced record
        // keeps its own position. Example: with at = {0, 20} and delta 3, the "$" at 20 moves by 3
        // and one at 40 moves by 6.
        const auto before = std::lower_bound(at.begin(), at.end(), dollar) - at.begin();
        return static_cast<int>(position + delta * before);
    };
    for (auto& [key, position] : exact_)
        position = moved(position);
    for (auto& [key, position] : folded_)
        position = moved(position);
}

} // namespace tavrimo::dictionary
