/*
 * Finds records in a lesson text by 1-based character positions: "*" closes each record, and "☆"
 * marks the records the new-words stepping visits. A span holds the positions of the "*" on either
 * side of a record. When no closing "*" follows, the text's length + 1 stands in its place, so
 * recordBetween still returns the record up to its last character.
 */
#include "exercisewin/sentence_steps.h"

#include "runtime/convert.h"

#include <algorithm>

namespace tavrimo::exercisewin {
namespace {

constexpr char16_t kStar[] = u"*";
constexpr char16_t kMark[] = u"☆";

// The first "*" after position p, or the end of the text + 1 when none follows.
int closingStar(rt::TextView lesson, int p) {
    const int found = rt::InStr(p + 1, lesson, kStar);
    return found > 0 ? found : rt::Len(lesson) + 1;
}

// The record around a mark at `mark`.
RecordSpan recordAround(rt::TextView lesson, int mark) {
    // InStrRev searches back from the mark itself, so the start is the last "*" at or before it,
    // or 0 if there is none.
    return {rt::InStrRev(lesson, kStar, mark), closingStar(lesson, mark)};
}

} // namespace

std::optional<RecordSpan> recordAfter(rt::TextView lesson, int end) {
    const int start = std::max(end, 0);
    if (start >= rt::Len(lesson)) return std::nullopt;
    // Example: in "*ab*cd*", an end of 4 gives {4, 7}, and an end of 7 gives nullopt.
    return RecordSpan{start, closingStar(lesson, start)};
}

RecordSpan firstRecord(rt::TextView lesson) {
    return {1, closingStar(lesson, 1)};
}

std::optional<RecordSpan> recordBefore(rt::TextView lesson, int start) {
    if (start <= 1) return std::nullopt;
    const int before = rt::InStrRev(lesson, kStar, start - 1);
    if (before == 0) return std::nullopt;
    return RecordSpan{before, start};
}

std::optional<RecordSpan> markedRecordAfter(rt::TextView lesson, int after) {
    const int mark = rt::InStr(std::max(after, 0) + 1, lesson, kMark);
    if (mark == 0) return std::nullopt;
    return recordAround(lesson, mark);
}

std::optional<RecordSpan> markedRecordBefore(rt::TextView lesson, int before) {
    if (before <= 1) return std::nullopt;
    const int mark = rt::InStrRev(lesson, kMark, before - 1);
    if (mark == 0) return std::nullopt;
    return recordAround(lesson, mark);
}

rt::Text recordBetween(rt::TextView lesson, RecordSpan span) {
    // Example: span {4, 7} of "*ab*cd*" gives "cd", the 2 characters from position 5.
    if (span.end - span.start - 1 <= 0) return {};
    return rt::Mid(lesson, span.start + 1, span.end - span.start - 1);
}

int sentenceNumberAt(rt::TextView lesson, int start) {
    const int upTo = std::clamp(start, 0, rt::Len(lesson));
    // Counts the "*" at positions 1 to start. For "*ab*cd*" with a start of 4, the count is 2.
    return static_cast<int>(std::count(lesson.begin(), lesson.begin() + upTo, u'*'));
}

int positionBeforeSentence(rt::TextView lesson, int n) {
    int seen = 0;
    for (size_t i = 0; i < lesson.size(); ++i)
        if (lesson[i] == u'*' && ++seen == n) return static_cast<int>(i) + 1;
    return rt::Len(lesson);
}

} // namespace tavrimo::exercisewin
