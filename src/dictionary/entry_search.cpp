// The search of keys in a dictionary text, through an index of its keys.
#include "dictionary/entry_search.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tavrimo::dictionary {

// The keys of a dictionary text, so that a search need not scan the whole text. A key "$" + h + "["
// whose h holds neither "$" nor "[" occurs at a "$" exactly when the text from that "$" up to the next
// "$" or "[" is h and ends at a "[": so the first position of every such stretch, and of its case-folded
// form, answers FindEntry as the scan from the first character would. The index is made again whenever
// the text is not the one it was made for (the dictionary changes only at a meaning edit).
class KeyIndex {
public:
    // The index of text, made when it is not the current one.
    static const KeyIndex& of(rt::TextView text) {
        static KeyIndex index;
        if (index.text_.size() != text.size() ||
            std::memcmp(index.text_.data(), text.data(), text.size() * sizeof(char16_t)) != 0)
            index.build(text);
        return index;
    }

    // The position of the first key "$" + inner + "[", or 0.
    int find(rt::TextView inner, rt::Compare comparison) const {
        if (comparison == rt::Compare::Binary) {
            const auto it = exact_.find(rt::Text(inner));
            return it == exact_.end() ? 0 : it->second;
        }
        const auto it = folded_.find(fold(inner));
        return it == folded_.end() ? 0 : it->second;
    }

private:
    // The form under which the case-insensitive comparison sees a text: lower case, with the final
    // sigma as the plain one.
    static rt::Text fold(rt::TextView text) {
        rt::Text folded = rt::LCase(text);
        std::replace(folded.begin(), folded.end(), u'\u03C2', u'\u03C3');
        return folded;
    }

    void build(rt::TextView text) {
        text_.assign(text);
        exact_.clear();
        folded_.clear();
        size_t from = 0;
        for (size_t at = text.find(u'$'); at != rt::TextView::npos; at = text.find(u'$', from)) {
            const size_t end = text.find_first_of(u"$[", at + 1);
            if (end == rt::TextView::npos) break;
            if (text[end] == u'[') {
                const rt::TextView inner = text.substr(at + 1, end - at - 1);
                const int position = static_cast<int>(at) + 1;
                exact_.try_emplace(rt::Text(inner), position);
                folded_.try_emplace(fold(inner), position);
            }
            from = text[end] == u'$' ? end : end + 1;
        }
    }

    rt::Text text_;
    std::unordered_map<rt::Text, int> exact_;
    std::unordered_map<rt::Text, int> folded_;
};

// Texts this short are scanned: an index would not pay.
constexpr size_t kIndexFrom = 4096;

EntrySearch::EntrySearch(rt::TextView ciku) : ciku_(ciku) {
    if (ciku.size() >= kIndexFrom) index_ = &KeyIndex::of(ciku);
}

int EntrySearch::find(rt::TextView key, rt::Compare comparison) const {
    if (key.empty()) return 0;
    const bool plainKey = key.size() >= 2 && key.front() == u'$' && key.back() == u'[' &&
                          key.substr(1, key.size() - 2).find_first_of(u"$[") == rt::TextView::npos;
    if (!index_ || !plainKey) return rt::InStr(ciku_, key, comparison);
    return index_->find(key.substr(1, key.size() - 2), comparison);
}

} // namespace tavrimo::dictionary
