/*
 * Reads and edits a lesson's records by position: records are located through the separator-list
 * helpers, and a replacement changes only the characters between the record's enclosing "*", so
 * the rest of the text stays as it was. SentenceRecord splits a record into its eight fields and
 * joins them back; rebuilt also tidies the note and the times. Written text passes through
 * safeRecord or safeField first, so it cannot add a record.
 */
#include "common/lesson_text.h"

#include "runtime/convert.h"

#include <algorithm>
#include <array>

namespace common {
namespace {

// A record as it may stand in the lesson: a "*" inside it would add a record and is written "＊".
rt::Text safeRecord(rt::TextView record) {
    // Only "*" is replaced, because a record is itself several fields joined by "#", which must
    // stay.
    rt::Text out(record);
    for (char16_t& c : out)
        if (c == kRecordSeparator) c = u'\uFF0A';
    return out;
}

} // namespace

rt::Text safeField(rt::TextView field) {
    rt::Text out(field);
    for (char16_t& c : out) {
        if (c == kFieldDelimiter)
            c = u'\uFF03';
        else if (c == kRecordSeparator)
            c = u'\uFF0A';
    }
    return out;
}

int recordCount(rt::TextView lesson) {
    return listItemCount(lesson, kRecordSeparator);
}

int sentenceCount(rt::TextView lesson) {
    const auto stars = static_cast<int>(std::count(lesson.begin(), lesson.end(), kRecordSeparator));
    // Each sentence stands between two "*": "*a*b*" has three and so two sentences; max keeps ""
    // at 0.
    return std::max(0, stars - 1);
}

std::optional<ListItem> findRecord(rt::TextView lesson, int n) {
    return listItem(lesson, kRecordSeparator, n);
}

rt::Text recordText(rt::TextView lesson, int n) {
    const auto record = findRecord(lesson, n);
    return record ? rt::Text(record->text) : rt::Text();
}

bool replaceRecord(rt::Text& lesson, int n, rt::TextView record) {
    const auto old = findRecord(lesson, n);
    if (!old) return false;
    const rt::Text safe = safeRecord(record);
    // Positions are 1-based, hence the -1; only the old record's characters change, so its
    // enclosing "*" remain.
    lesson.replace(static_cast<size_t>(old->position - 1), old->text.size(), safe);
    return true;
}

std::optional<int> replaceRecordAt(rt::Text& lesson, int start, int end, rt::TextView expected,
                                   rt::TextView record) {
    const rt::TextView text(lesson);
    // The range must lie inside the lesson, both ends must still be "*", and the characters
    // between them must equal expected exactly.
    const bool inPlace =
        start >= 1 && end > start && end <= static_cast<int>(text.size()) &&
        text[static_cast<size_t>(start - 1)] == kRecordSeparator &&
        text[static_cast<size_t>(end - 1)] == kRecordSeparator &&
        text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start - 1)) == expected;
    if (!inPlace) return std::nullopt;
    const rt::Text safe = safeRecord(record);
    // Index start is the 0-based place just after the "*" at 1-based start; for "*abc*" with start
    // 1 and a five-character record, the result is 7, the new closing "*".
    lesson.replace(static_cast<size_t>(start), expected.size(), safe);
    return start + static_cast<int>(safe.size()) + 1;
}

void resetScores(rt::Text& lesson) {
    rt::Text out;
    out.reserve(lesson.size());
    size_t copied = 0; // index in lesson up to which out holds it
    for (const ListItem& record : listItems(lesson, kRecordSeparator)) {
        const size_t second = [&] {
            const size_t first = record.text.find(kFieldDelimiter);
            return first == rt::TextView::npos ? first : record.text.find(kFieldDelimiter, first + 1);
        }();
        if (second == rt::TextView::npos) continue;
        const size_t third = record.text.find(kFieldDelimiter, second + 1);
        if (third == rt::TextView::npos) continue;
        const size_t base = static_cast<size_t>(record.position - 1);
        // Copies up to and including the second "#", then writes "000" instead of the old scores;
        // copied jumps to the third "#", which goes out with the next piece.
        out.append(lesson, copied, base + second + 1 - copied);
        out += u"000";
        copied = base + third;
    }
    // What follows the last changed record, skipped damaged records included, comes over
    // unchanged.
    out.append(lesson, copied);
    lesson = std::move(out);
}

double readTime(rt::TextView field) {
    return rt::Val(field);
}

rt::Text timeText(double seconds) {
    return rt::CStr(seconds);
}

rt::Text noteShown(rt::TextView stored) {
    return rt::Trim(stored);
}

rt::Text noteStored(rt::TextView note) {
    return u" " + rt::Text(note);
}

rt::Text chineseMask(rt::TextView chinese) {
    rt::Text mask;
    mask.reserve(chinese.size());
    for (char16_t c : chinese)
        mask += (c == u'。' || c == u'，' || c == u'！' || c == u'？') ? c : u'■';
    return mask;
}

rt::Text withoutMarks(rt::TextView english) {
    rt::Text out;
    out.reserve(english.size());
    for (char16_t c : english)
        if (c != u'☆' && c != u'|') out += c;
    return out;
}

int heldScore(double read) {
    if (!(read > 0)) return 0; // NaN too
    // Rounding is half-even, so 85.5 gives 86 and 84.5 gives 84.
    return read >= 100 ? 100 : static_cast<int>(rt::RoundHalfEven(read));
}

std::vector<int> scorePoints(rt::TextView scoreHistory) {
    std::vector<int> points;
    // The last group is shorter than three characters when the field's length is no multiple of
    // three.
    for (size_t i = 0; i < scoreHistory.size(); i += 3)
        if (const int score = heldScore(rt::Val(scoreHistory.substr(i, 3))); score > 0)
            points.push_back(score);
    return points;
}

SentenceRecord SentenceRecord::parse(rt::TextView record) {
    SentenceRecord r;
    std::array<rt::Text*, 8> target = {&r.EnglishText, &r.ChineseText, &r.ScoreHistory, &r.NoteText,
                                       &r.UkStart,     &r.UkEnd,       &r.UsStart,      &r.UsEnd};
    size_t start = 0;
    for (size_t k = 0; k < target.size(); ++k) {
        // The eighth field looks for no "#", so it takes the rest of the record, any "#" included.
        const size_t hash = k + 1 < target.size() ? record.find(kFieldDelimiter, start) : rt::TextView::npos;
        if (hash == rt::TextView::npos) {
            *target[k] = rt::Text(record.substr(start));
            break;
        }
        *target[k] = rt::Text(record.substr(start, hash - start));
        start = hash + 1;
    }
    return r;
}

rt::Text SentenceRecord::joined() const {
    rt::Text out;
    out.reserve(EnglishText.size() + ChineseText.size() + ScoreHistory.size() + NoteText.size() +
                UkStart.size() + UkEnd.size() + UsStart.size() + UsEnd.size() + 7);
    for (const rt::Text* field :
         {&EnglishText, &ChineseText, &ScoreHistory, &NoteText, &UkStart, &UkEnd, &UsStart, &UsEnd}) {
        // A "#" goes before every field but the first, seven in all, which the +7 reserved above
        // allows for.
        if (field != &EnglishText) out += kFieldDelimiter;
        out += *field;
    }
    return out;
}

rt::Text SentenceRecord::rebuilt() const {
    SentenceRecord r;
    r.EnglishText = safeField(EnglishText);
    r.ChineseText = safeField(ChineseText);
    r.ScoreHistory = safeField(ScoreHistory);
    // The note is trimmed and gets its one leading blank back, so "  hi " is stored as " hi".
    r.NoteText = safeField(noteStored(noteShown(NoteText)));
    // Times are read as numbers and written in shortest form, so " 12.50" becomes "12.5".
    r.UkStart = timeText(readTime(UkStart));
    r.UkEnd = timeText(readTime(UkEnd));
    r.UsStart = timeText(readTime(UsStart));
    r.UsEnd = timeText(readTime(UsEnd));
    return r.joined();
}

rt::Text lessonFilePath(rt::TextView user, int book, int lesson) {
    return u"\\user\\" + rt::Text(user) + u"\\book\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".knt";
}

rt::Text pristineLessonPath(int book, int lesson) {
    return u"\\book\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".knt";
}

} // namespace common
