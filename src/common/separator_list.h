// SeparatorList: a text that begins with its separator ("$", "^" or "*") and has the separator after
// every item, as in "$a@1$b@2$". The lesson text, the dictionary, the user table, the title lists, the
// review schedule and the usage tips all have this shape; positions count characters from 1.
//
// Items: an item is the run of characters between two consecutive separators, so "" and "$" hold none
// and "$$" holds one empty item. A damaged or hand-edited text may lack the separator at either end; the
// walk then still ends at the end of the text, and what stands before the first or after the last
// separator, when it is not empty, is an item too (so "$a$b" holds a and b, and nothing is hidden).
// Every walk moves forward by at least one character per step: it ends on any text.
#pragma once

#include "runtime/text.h"

#include <cstddef>
#include <iterator>
#include <optional>

namespace common {

// One item of a list, a view into the list's text.
struct ListItem {
    rt::TextView text;
    int position = 0; // 1-based position of the item's first character

    // 1-based position of the character behind the item: its closing separator, or Len + 1.
    int end() const { return position + static_cast<int>(text.size()); }
};

// The items of a list in order, as a forward range: for (ListItem item : listItems(text, u'$')) ...
// The text must outlive the range.
class ListItems {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ListItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const ListItem*;
        using reference = const ListItem&;

        iterator() = default; // the end
        const ListItem& operator*() const { return item_; }
        const ListItem* operator->() const { return &item_; }
        iterator& operator++() {
            advance();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            advance();
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) {
            return a.done_ == b.done_ && (a.done_ || a.next_ == b.next_);
        }

    private:
        friend class ListItems;
        iterator(rt::TextView text, char16_t separator);
        void advance();

        rt::TextView text_;
        char16_t separator_ = 0;
        size_t next_ = 0; // index where the next item starts
        ListItem item_;
        bool done_ = true;
    };

    ListItems(rt::TextView text, char16_t separator) : text_(text), separator_(separator) {}
    iterator begin() const { return iterator(text_, separator_); }
    iterator end() const { return iterator(); }

private:
    rt::TextView text_;
    char16_t separator_;
};

// The walk: visits the items in order.
inline ListItems listItems(rt::TextView text, char16_t separator) {
    return ListItems(text, separator);
}

// Number of items.
int listItemCount(rt::TextView text, char16_t separator);

// Item n (from 1); nullopt when the list has fewer items.
std::optional<ListItem> listItem(rt::TextView text, char16_t separator, int n);

// Record lookup: the position of the first occurrence of separator + key + delimiter in the text (exact,
// case-sensitive), 0 when there is none. The match covers the whole first field of an item, so a key
// never matches a longer name that begins with it. A key that holds the separator or the delimiter can
// be no first field and gives 0. The item found is the one that begins at the returned position + 1.
int listLookup(rt::TextView text, char16_t separator, rt::TextView key, rt::TextView delimiter);

// Append: text + item + separator. The result is always a well-formed list: an empty text first gets
// its opening separator, and a text that lacks its closing one gets it before the new item (so the part
// it ended with stays an item of its own). The item must not hold the separator.
rt::Text listAppend(rt::TextView text, rt::TextView item, char16_t separator);

} // namespace common
