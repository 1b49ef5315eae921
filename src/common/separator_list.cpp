#include "common/separator_list.h"

namespace common {

ListItems::iterator::iterator(rt::TextView text, char16_t separator)
    : text_(text), separator_(separator), done_(false) {
    // The opening separator is no part of the first item; a text without one starts with an item.
    next_ = (!text.empty() && text[0] == separator) ? 1 : 0;
    advance();
}

void ListItems::iterator::advance() {
    if (done_) return;
    // A separator at the last position closes the last item: nothing stands behind it.
    if (next_ >= text_.size()) {
        done_ = true;
        return;
    }
    const size_t start = next_;
    const size_t sep = text_.find(separator_, start);
    const size_t stop = sep == rt::TextView::npos ? text_.size() : sep;
    item_ = ListItem{text_.substr(start, stop - start), static_cast<int>(start) + 1};
    next_ = stop + 1; // always past start: the walk cannot stand still
}

int listItemCount(rt::TextView text, char16_t separator) {
    int count = 0;
    for ([[maybe_unused]] const ListItem& item : listItems(text, separator))
        ++count;
    return count;
}

std::optional<ListItem> listItem(rt::TextView text, char16_t separator, int n) {
    if (n < 1) return std::nullopt;
    int k = 0;
    for (const ListItem& item : listItems(text, separator))
        if (++k == n) return item;
    return std::nullopt;
}

int listLookup(rt::TextView text, char16_t separator, rt::TextView key, rt::TextView delimiter) {
    if (key.find(separator) != rt::TextView::npos) return 0;
    if (!delimiter.empty() && key.find(delimiter) != rt::TextView::npos) return 0;
    rt::Text needle;
    needle.reserve(key.size() + delimiter.size() + 1);
    needle += separator;
    needle += key;
    needle += delimiter;
    const size_t at = text.find(needle);
    return at == rt::TextView::npos ? 0 : static_cast<int>(at) + 1;
}

rt::Text listAppend(rt::TextView text, rt::TextView item, char16_t separator) {
    rt::Text out;
    out.reserve(text.size() + item.size() + 2);
    out += text;
    if (out.empty() || out.back() != separator) out += separator;
    out += item;
    out += separator;
    return out;
}

} // namespace common
