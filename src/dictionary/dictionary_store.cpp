// The dictionary text: keys, records and the one change the program makes to it.
#include "dictionary/dictionary.h"
#include "dictionary/entry_search.h"

namespace tavrimo::dictionary {

// For the headword "cat" the key is "$cat[". A headword holds no "$" or "[", so this key can only
// match a whole headword at the start of a record.
rt::Text entryKey(rt::TextView headword) {
    rt::Text key;
    key.reserve(headword.size() + 2);
    key += u'$';
    key += headword;
    key += u'[';
    return key;
}

DictionaryView::DictionaryView(const DictionaryStore& store) : text_(store.text()), store_(&store) {}

int DictionaryView::find(rt::TextView key, rt::Compare comparison) const {
    // An empty key is answered with 0 before either path. A view of a store asks the store's
    // index; a plain text is scanned with InStr.
    if (key.empty()) return 0;
    if (store_) return store_->find(key, comparison);
    return rt::InStr(text_, key, comparison);
}

int FindEntry(DictionaryView ciku, rt::TextView key, rt::Compare comparison) {
    return ciku.find(key, comparison);
}

rt::Text ReadEntry(rt::TextView ciku, int position) {
    if (position < 1 || position > rt::Len(ciku)) return {};
    // Example: in "$cat[k]猫$", position 1 gives start 1, the next "$" is found at 8, and the
    // record read is "cat[k]猫".
    const size_t start = static_cast<size_t>(position); // 0-based index just after the "$"
    const size_t end = ciku.find(u'$', start);
    return rt::Text(ciku.substr(start, end == rt::TextView::npos ? rt::TextView::npos : end - start));
}

EntryParts SplitEntry(rt::TextView entry) {
    EntryParts parts;
    parts.OpenBracketPos = rt::InStr(entry, u"[");
    parts.CloseBracketPos = rt::InStr(entry, u"]");
    if (parts.OpenBracketPos > 0) parts.Headword = rt::Left(entry, parts.OpenBracketPos - 1);
    if (parts.OpenBracketPos > 0 && parts.CloseBracketPos > parts.OpenBracketPos)
        parts.Phonetic =
            rt::Mid(entry, parts.OpenBracketPos + 1, parts.CloseBracketPos - parts.OpenBracketPos - 1);
    // Without a "]", CloseBracketPos is 0 and Mid from 1 returns the whole record. For "cat[k]猫"
    // the brackets are at 4 and 6, giving "cat", "k" and "猫".
    parts.Meaning = rt::Mid(entry, parts.CloseBracketPos + 1);
    return parts;
}

Replacement ReplaceEntry(rt::TextView ciku, rt::TextView oldRecord, rt::TextView newRecord) {
    const rt::Text find = u"$" + rt::Text(oldRecord) + u"$";
    const rt::Text with = u"$" + rt::Text(newRecord) + u"$";
    Replacement result;
    result.text.reserve(ciku.size() + with.size());
    size_t from = 0;
    // Each search resumes past the whole matched "$old$", so a match's closing "$" never opens the
    // next one. In "$a$a$" only the first "$a$" is replaced, and `at` rises because the search
    // only moves right.
    for (size_t at = ciku.find(find); at != rt::TextView::npos; at = ciku.find(find, from)) {
        result.text.append(ciku.substr(from, at - from));
        result.text.append(with);
        from = at + find.size();
        ++result.count;
        result.at.push_back(at);
    }
    result.text.append(ciku.substr(from));
    return result;
}

DictionaryStore::DictionaryStore() = default;
DictionaryStore::~DictionaryStore() = default;

void DictionaryStore::load(rt::Text text) {
    // assign drops the index, so the first find after a load builds it from the new text.
    assign(std::move(text));
    loaded_ = true;
    unsaved_ = false;
}

void DictionaryStore::clear() {
    assign({});
    loaded_ = false;
    unsaved_ = false;
}

void DictionaryStore::assign(rt::Text text) {
    text_ = std::move(text);
    // The index describes the old text, so it is discarded here and rebuilt lazily by the next
    // find.
    index_.reset();
}

namespace {

// The part of a record that decides its key: up to its first "[" (a record without one has no key).
// Two records with the same part and no "$" inside give the text the same keys.
bool sameKey(rt::TextView oldRecord, rt::TextView newRecord) {
    // A "$" inside either record moves the record boundaries and can create or remove keys, so
    // such a change never counts as keeping the keys.
    if (oldRecord.find(u'$') != rt::TextView::npos || newRecord.find(u'$') != rt::TextView::npos)
        return false;
    const size_t oldOpen = oldRecord.find(u'[');
    const size_t newOpen = newRecord.find(u'[');
    // A record with no "[" gives no key. Two keyless records therefore count as the same, while a
    // keyless record and a keyed one do not.
    if (oldOpen == rt::TextView::npos || newOpen == rt::TextView::npos) return oldOpen == newOpen;
    return oldRecord.substr(0, oldOpen) == newRecord.substr(0, newOpen);
}

} // namespace

bool DictionaryStore::changeEntry(rt::TextView oldRecord, rt::TextView newRecord) {
    Replacement replaced = ReplaceEntry(text_, oldRecord, newRecord);
    // A new record equal to the old one leaves the text as it was, so nothing is marked unsaved.
    if (replaced.count == 0 || replaced.text == text_) return false;
    text_ = std::move(replaced.text);
    unsaved_ = true;
    // A meaning edit keeps every key: the index only moves the positions after the edited records.
    if (index_ && sameKey(oldRecord, newRecord))
        index_->shift(replaced.at,
                      static_cast<long long>(newRecord.size()) - static_cast<long long>(oldRecord.size()));
    else
        index_.reset();
    return true;
}

int DictionaryStore::find(rt::TextView key, rt::Compare comparison) const {
    if (key.empty()) return 0;
    // A key not of the form "$" + inner + "[", or one whose inner holds "$" or "[", cannot be
    // looked up in the index and is scanned.
    if (!KeyIndex::answers(key)) return rt::InStr(text_, key, comparison);
    if (!index_) index_ = std::make_unique<KeyIndex>(text_);
    // The index is keyed by the headword alone, so the leading "$" and trailing "[" are stripped
    // here.
    return index_->find(key.substr(1, key.size() - 2), comparison);
}

rt::Text storableMeaning(rt::TextView typed) {
    rt::Text out(typed);
    // Each character is replaced one for one, so the stored meaning has the typed text's length.
    for (char16_t& c : out) {
        if (c == u'$')
            c = u'＄';
        else if (c == u'[')
            c = u'［';
        else if (c == u']')
            c = u'］';
    }
    return out;
}

} // namespace tavrimo::dictionary
