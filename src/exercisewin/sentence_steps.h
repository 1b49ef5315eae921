// The stepping of the exercise windows through the lesson text, as plain positions: a record is the
// text between the "*" that opens it and the "*" that closes it; the new-words stepping of the fill-in
// window visits only the records that hold a "☆". Positions count characters of the lesson text from 1.
#pragma once

#include "runtime/text.h"

#include <optional>

namespace tavrimo::exercisewin {

// The positions of the "*" before and after a record.
struct RecordSpan {
    int start = 0;
    int end = 0;
};

// The record after the one that closes at `end`; nullopt when `end` is at (or past) the lesson's end. A
// text that lacks its closing "*" ends its last record at its last character.
std::optional<RecordSpan> recordAfter(rt::TextView lesson, int end);
// The lesson's first record.
RecordSpan firstRecord(rt::TextView lesson);
// The record before the one that opens at `start`; nullopt when that is the first.
std::optional<RecordSpan> recordBefore(rt::TextView lesson, int start);

// The record holding the first "☆" after position `after`; nullopt when there is none.
std::optional<RecordSpan> markedRecordAfter(rt::TextView lesson, int after);
// The record holding the last "☆" before position `before`; nullopt when there is none.
std::optional<RecordSpan> markedRecordBefore(rt::TextView lesson, int before);

// The record's text, without its "*" ("" for a span that holds nothing).
rt::Text recordBetween(rt::TextView lesson, RecordSpan span);
// The sentence number of the record that opens at `start`: the "*" up to and including it.
int sentenceNumberAt(rt::TextView lesson, int start);

// Where the stepping stands before it lands on sentence n: the position of the n-th "*"; past the last
// "*" of the text, the end of the text (the next step then meets the end of the lesson).
int positionBeforeSentence(rt::TextView lesson, int n);

} // namespace tavrimo::exercisewin
