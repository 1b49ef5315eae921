// Feeds arbitrary texts to the separator-list walks and the lesson-text operations and checks that they
// end, agree with each other and keep the shape of the text. Bytes are taken as characters so that the
// separators and delimiters ("$", "^", "*", "#", "@") turn up often.
#include "common/lesson_text.h"
#include "common/separator_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Aborts on a failed condition, so the fuzzer records the input as a crash.
void check(bool condition) {
    if (!condition) std::abort();
}

// Walks the items between separators and checks them against the text, then checks that counting,
// indexing, lookup and append agree with that walk.
void checkWalk(rt::TextView text, char16_t sep) {
    std::vector<common::ListItem> items;
    int lastEnd = 0;
    for (const common::ListItem& item : common::listItems(text, sep)) {
        // Positions are 1-based, and end() is held to the place just past the item: its closing
        // separator, or one past the text. For "a$b" with '$', "a" starts at 1 and ends at 2 (the
        // '$'), and "b" starts at 3 and ends at 4.
        check(item.position > lastEnd);
        check(item.position >= 1 && item.end() <= static_cast<int>(text.size()) + 1);
        check(item.text == text.substr(static_cast<size_t>(item.position - 1), item.text.size()));
        check(item.text.find(sep) == rt::TextView::npos);
        check(item.end() == static_cast<int>(text.size()) + 1 ||
              text[static_cast<size_t>(item.end() - 1)] == sep);
        lastEnd = item.end();
        items.push_back(item);
    }
    // The count and the 1-based indexed fetch must give the same items as the walk, in order.
    check(common::listItemCount(text, sep) == static_cast<int>(items.size()));
    for (size_t k = 0; k < items.size(); ++k) {
        const auto item = common::listItem(text, sep, static_cast<int>(k) + 1);
        check(item && item->position == items[k].position && item->text == items[k].text);
    }

    if (!items.empty()) {
        const rt::TextView first = items.front().text;
        // The key is the first item up to its first '@', or the whole item when it has none.
        const rt::TextView key = first.substr(0, first.find(u'@'));
        const int at = common::listLookup(text, sep, key, u"@");
        // A positive result is the 1-based place of the separator that opens the match, so
        // separator, key and "@" must stand there.
        if (at > 0) {
            const rt::Text needle = rt::Text(1, sep) + rt::Text(key) + u"@";
            check(text.substr(static_cast<size_t>(at - 1), needle.size()) == needle);
        }
    }

    // Whatever the text, the appended item must come out as the last one.
    const rt::Text appended = common::listAppend(text, u"new@1", sep);
    const int count = common::listItemCount(appended, sep);
    check(count >= static_cast<int>(items.size()) + 1);
    check(common::listItem(appended, sep, count)->text == u"new@1");
}

// Parsing must be stable on joined and rebuilt records, and rebuilt records must hold no '*'. A
// record replaced by itself must change nothing, and replacing it with its rebuilt form must keep
// the count and both neighbours.
void checkLesson(const rt::Text& lesson) {
    const int count = common::recordCount(lesson);
    for (int n = 1; n <= count; ++n) {
        const rt::Text record = common::recordText(lesson, n);
        const common::SentenceRecord fields = common::SentenceRecord::parse(record);
        check(common::SentenceRecord::parse(fields.joined()).joined() == fields.joined());
        const rt::Text rebuilt = fields.rebuilt();
        check(rebuilt.find(u'*') == rt::Text::npos);
        check(common::SentenceRecord::parse(rebuilt).rebuilt() == rebuilt);
        for (int points : common::scorePoints(fields.ScoreHistory))
            check(points > 0);

        rt::Text same = lesson;
        check(common::replaceRecord(same, n, record) && same == lesson);

        rt::Text changed = lesson;
        check(common::replaceRecord(changed, n, rebuilt));
        check(common::recordCount(changed) == count);
        check(common::recordText(changed, n) == rebuilt);
        if (n > 1) check(common::recordText(changed, n - 1) == common::recordText(lesson, n - 1));
        if (n < count) check(common::recordText(changed, n + 1) == common::recordText(lesson, n + 1));
    }
    // One past the last record must never be found.
    check(!common::findRecord(lesson, count + 1));

    rt::Text reset = lesson;
    common::resetScores(reset);
    check(common::recordCount(reset) == count);
    for (int n = 1; n <= count; ++n) {
        const rt::Text before = common::recordText(lesson, n);
        const rt::Text after = common::recordText(reset, n);
        const common::SentenceRecord a = common::SentenceRecord::parse(after);
        const common::SentenceRecord b = common::SentenceRecord::parse(before);
        check(a.EnglishText == b.EnglishText && a.ChineseText == b.ChineseText);
        const size_t hashes = static_cast<size_t>(std::count(before.begin(), before.end(), u'#'));
        // Records with fewer than three '#' must come through the reset unchanged; the others must
        // get the score history "000".
        check(hashes < 3 ? after == before : a.ScoreHistory == u"000");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Text text;
    text.reserve(size);
    // Each byte becomes one character of the same value, so the delimiters appear often.
    for (std::size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char16_t>(data[i]));
    for (char16_t sep : {u'$', u'^', u'*'})
        checkWalk(text, sep);
    checkLesson(text);
    return 0;
}
