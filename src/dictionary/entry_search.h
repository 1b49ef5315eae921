// FindEntry for a series of searches in one dictionary text (internal to src/dictionary/).
#pragma once

#include "runtime/text.h"

namespace tavrimo::dictionary {

class KeyIndex;

// Searches keys in the dictionary text it was made for, with the results of FindEntry. The text must
// not change while the search object lives, and one text is indexed at a time: searches of two texts
// are not interleaved.
class EntrySearch {
public:
    explicit EntrySearch(rt::TextView ciku);
    // The position of the "$" of the first occurrence of key; 0 when none.
    int find(rt::TextView key, rt::Compare comparison) const;

private:
    rt::TextView ciku_;
    const KeyIndex* index_ = nullptr; // for a text long enough to be worth one
};

} // namespace tavrimo::dictionary
