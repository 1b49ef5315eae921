/*
 * Splits a lesson text into the records the page lays out and joins it back together. walkRecords
 * cuts the text at each "*" into head, records and tail; readRecordLabel and notePlace read the
 * "#" fields of a record label; the rebuild functions join label captions and their "☆" marks into
 * one record or the whole text again. rt helpers give 1-based positions with 0 for not found,
 * while the string_view searches are 0-based with npos. The side-file helpers take a lesson's
 * "[name]" section and step through its "*"-separated speaker names and its picture flag
 * characters.
 */
#include "pagelayout/page_text.h"

#include "common/lesson_text.h"
#include "runtime/convert.h"

namespace pagelayout {

namespace {

constexpr char16_t kStar = u'*';
constexpr char16_t kHash = u'#';
constexpr std::u16string_view kNewWordMark = u"☆";

} // namespace

// ---- The record walk

LessonPieces walkRecords(rt::TextView lesson) {
    LessonPieces pieces;
    // For "H*ab#c*de*T" the head is "H", the records are "ab" with caption "#c*" and "de" with
    // caption "*", and the tail is "T"; a text without "*" is all head and has no records.
    const size_t first = lesson.find(kStar);
    if (first == rt::TextView::npos) {
        pieces.head = rt::Text(lesson);
        return pieces;
    }
    pieces.head = rt::Text(lesson.substr(0, first));
    size_t open = first;
    while (true) {
        // Each closing "*" is also the opening "*" of the next record, so consecutive records
        // share one star.
        const size_t close = lesson.find(kStar, open + 1);
        if (close == rt::TextView::npos) break;
        const rt::TextView record = lesson.substr(open + 1, close - open); // closing "*" included
        const size_t hash = record.find(kHash);
        PageRecord r;
        if (hash == rt::TextView::npos) {
            // A record without "#" still gets the caption "*", so its record label ends the
            // sentence like any other.
            r.english = rt::Text(record.substr(0, record.size() - 1));
            r.caption = u"*";
        } else {
            r.english = rt::Text(record.substr(0, hash));
            r.caption = rt::Text(record.substr(hash));
        }
        pieces.records.push_back(std::move(r));
        open = close;
    }
    pieces.tail = rt::Text(lesson.substr(open + 1));
    return pieces;
}

// ---- Record labels

bool endsSentence(rt::TextView caption) {
    return !caption.empty() && caption.back() == kStar;
}

RecordFields readRecordLabel(rt::TextView caption) {
    // p[0] .. p[6] are the 1-based positions of the seven "#"; 0 where the caption has fewer.
    int p[7] = {};
    int from = 1;
    for (int& position : p) {
        position = rt::InStr(from, caption, u"#");
        // The first missing "#" stops the search, and every later position keeps its initial 0.
        if (position == 0) break;
        from = position + 1;
    }
    auto between = [&](int a, int b) -> rt::Text {
        if (a == 0) return {};
        // The last field present runs to the caption's end, with the sentence's closing "*"
        // dropped.
        if (b == 0) {
            rt::Text rest = rt::Mid(caption, a + 1);
            if (endsSentence(rest)) rest.pop_back();
            return rest;
        }
        return rt::Mid(caption, a + 1, b - a - 1);
    };
    auto number = [&](int a, int b) { return a == 0 ? 0.0 : rt::Val(between(a, b)); };
    RecordFields f;
    // Field 1 is the Chinese and field 3 the note; fields 4 to 7 are read as numbers with rt::Val,
    // and a missing one is 0.
    if (p[0] != 0) f.chinese = between(p[0], p[1]);
    if (p[2] != 0) f.note = between(p[2], p[3]);
    f.ukStart = number(p[3], p[4]);
    f.ukEnd = number(p[4], p[5]);
    f.usStart = number(p[5], p[6]);
    f.usEnd = number(p[6], 0);
    return f;
}

rt::Text maskOf(rt::TextView chinese) {
    rt::Text mask;
    mask.reserve(chinese.size());
    // The mask has the same length as the Chinese, with only these four punctuation marks shown
    // through.
    for (char16_t c : chinese) {
        if (c == u'。' || c == u'，' || c == u'！' || c == u'？')
            mask.push_back(c);
        else
            mask.push_back(u'■');
    }
    return mask;
}

std::optional<NotePlace> notePlace(rt::TextView caption) {
    // The search starts at position 2, so the caption is taken to begin with its first "#".
    const int second = rt::InStr(2, caption, u"#");
    if (second == 0) return std::nullopt;
    const int third = rt::InStr(second + 1, caption, u"#");
    if (third == 0) return std::nullopt;
    const int fourth = rt::InStr(third + 1, caption, u"#");
    if (fourth == 0) return std::nullopt;
    return NotePlace{third, fourth};
}

rt::Text withNote(rt::TextView caption, NotePlace place, rt::TextView note) {
    rt::Text line;
    line.reserve(note.size());
    for (size_t i = 0; i < note.size(); ++i) {
        const char16_t c = note[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < note.size() && note[i + 1] == u'\n') ++i;
            line += u' ';
        } else {
            line += c;
        }
    }
    // For "#中#x#old#1*", third is 5 and fourth is 9: Left keeps "#中#x#", Mid keeps "#1*", and the
    // note replaces "old" with its line breaks turned into spaces.
    return rt::Left(caption, place.third) + common::noteStored(common::safeField(line)) +
           rt::Mid(caption, place.fourth);
}

// ---- The rebuild

rt::Text rebuildLessonText(rt::TextView head, bool leadingMark, const std::vector<RebuildLabel>& labels,
                           rt::TextView tail) {
    // The 2 covers the opening "*" and a possible leading "☆", which is a single UTF-16 unit.
    size_t size = head.size() + tail.size() + 2;
    for (const RebuildLabel& label : labels)
        size += label.caption.size() + (label.marked ? 1 : 0);
    rt::Text text;
    text.reserve(size);
    text += head;
    // Only the first record's opening star is written here; each record label's caption ends with
    // the star that closes it.
    text += kStar;
    if (leadingMark) text += kNewWordMark;
    for (const RebuildLabel& label : labels) {
        text += label.caption;
        if (label.marked) text += kNewWordMark;
    }
    text += tail;
    return text;
}

rt::Text rebuildRecord(bool leadingMark, const std::vector<RebuildLabel>& labels) {
    rt::Text record;
    if (leadingMark) record += kNewWordMark;
    for (size_t i = 0; i < labels.size(); ++i) {
        const rt::TextView caption = labels[i].caption;
        // The last label is the record label: it goes in without its closing "*", and no mark is
        // added after it.
        if (i + 1 == labels.size()) {
            record += endsSentence(caption) ? caption.substr(0, caption.size() - 1) : caption;
            break;
        }
        record += caption;
        if (labels[i].marked) record += kNewWordMark;
    }
    return record;
}

std::vector<rt::Text> walkedRecords(rt::TextView lesson) {
    std::vector<rt::Text> records;
    for (PageRecord& r : walkRecords(lesson).records) {
        rt::Text record = std::move(r.english) + r.caption;
        // Every caption from walkRecords ends in "*", so this leaves the text strictly between two
        // stars.
        record.pop_back(); // the closing "*"
        records.push_back(std::move(record));
    }
    return records;
}

bool replaceWalkedRecord(rt::Text& lesson, int n, rt::TextView expected, rt::TextView replacement) {
    if (n < 0) return false;
    size_t open = lesson.find(kStar);
    for (int k = 0; open != rt::Text::npos; ++k) {
        const size_t close = lesson.find(kStar, open + 1);
        if (close == rt::Text::npos) return false;
        if (k == n) {
            // The record is replaced only while it still reads as expected; a changed text, an
            // out-of-range n or a missing closing star returns false and leaves the lesson as it
            // was.
            if (rt::TextView(lesson).substr(open + 1, close - open - 1) != expected) return false;
            lesson.replace(open + 1, close - open - 1, replacement);
            return true;
        }
        open = close;
    }
    return false;
}

// ---- Side files

std::optional<rt::Text> sectionBody(rt::TextView file, rt::TextView lesson) {
    const int header = rt::InStr(file, u"[" + rt::Text(lesson) + u"]");
    if (header == 0) return std::nullopt;
    const int close = rt::InStr(header, file, u"]");
    const int next = rt::InStr(close, file, u"[");
    // A section that is the file's last, with no "[" after it, gives nullopt.
    if (close == 0 || next == 0) return std::nullopt;
    return rt::Mid(file, close + 1, next - close - 1);
}

std::optional<std::vector<rt::Text>> SpeakerList::entries() const {
    std::vector<rt::Text> all;
    const int length = rt::Len(body_);
    // The body is read as starting with "*": for "*Tom*Ann*" the entries are "Tom" and "Ann", and
    // the list ends when a closing "*" is the body's last character.
    int end = 1;
    while (true) {
        const int start = end;
        end = rt::InStr(start + 1, body_, u"*");
        if (end == 0) return std::nullopt;
        all.push_back(rt::Mid(body_, start + 1, end - start - 1));
        if (end == length) return all;
    }
}

std::optional<rt::Text> SpeakerList::next() {
    const int start = nameEnd_;
    const int end = rt::InStr(start + 1, body_, u"*");
    // When no further "*" is found, nameEnd_ stays where it was.
    if (end == 0) return std::nullopt;
    nameEnd_ = end;
    return rt::Mid(body_, start + 1, end - start - 1);
}

bool PictureFlags::next() {
    // position_ is 1-based and moves one character per call, so each call reads the next flag.
    ++position_;
    return rt::Mid(body_, position_, 1) == u"1";
}

} // namespace pagelayout
