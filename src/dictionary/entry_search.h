// The index of a dictionary text's keys (internal to src/dictionary/): what lets a search answer without
// scanning the whole text.
#pragma once

#include "runtime/text.h"

#include <span>
#include <unordered_map>

namespace tavrimo::dictionary {

// A key "$" + h + "[" whose h holds neither "$" nor "[" occurs at a "$" exactly when the text from that
// "$" up to the next "$" or "[" is h and ends at a "[": so the first position of every such stretch, and
// of its case-folded form, answers a search as the scan from the first character would.
class KeyIndex {
public:
    explicit KeyIndex(rt::TextView text);

    // Whether key is "$" + inner + "[" with an inner the index can answer for.
    static bool answers(rt::TextView key);
    // The position of the first key "$" + inner + "[" (1-based, of its "$"), or 0.
    int find(rt::TextView inner, rt::Compare comparison) const;

    // The text changed by replacing whole records that open at the 0-based positions `at` (rising), each
    // made `delta` characters longer, without changing any record's key: every position after a
    // replaced record's "$" moves on by delta for each such record before it.
    void shift(std::span<const size_t> at, long long delta);

private:
    std::unordered_map<rt::Text, int> exact_;
    std::unordered_map<rt::Text, int> folded_;
};

// The form under which the case-insensitive comparison sees a text.
rt::Text foldForSearch(rt::TextView text);

} // namespace tavrimo::dictionary
