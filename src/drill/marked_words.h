// The words a learner marked in a lesson text: a "☆" written directly after a word marks it. The drill
// walks the marks in text order; these are the searches and cuts it makes on the lesson text.
//
// Positions are 1-based characters of the lesson text; 0 means none.
#pragma once

#include "common/lesson_text.h"
#include "runtime/text.h"

namespace tavrimo::drill {

inline constexpr char16_t kNewWordMark = u'☆';

// The first mark at or after position after + 1; 0 when there is none. From 0 (or below) the search
// starts at the first character.
int nextMark(rt::TextView lesson, int after);

// The last mark at or before position before - 1; 0 when there is none.
int markBefore(rt::TextView lesson, int before);

// The number of marks in the lesson text.
int countMarks(rt::TextView lesson);

// The position of mark number n (from 1), counted from the start of the text; 0 when the text holds
// fewer than n marks (the walk goes past the end, it never starts again at the first mark).
int markNumber(rt::TextView lesson, int n);

// The marked word: the run of letters A-Z, a-z that ends directly before the mark; "" when the mark
// follows no letter.
rt::Text wordBeforeMark(rt::TextView lesson, int markPos);

// The tail that a marked word adds to the word before it in a phrase key: the one character before
// the next marked word, followed by that word ("look☆ after☆" gives " after").
rt::Text phraseTail(rt::TextView lesson, int nextMarkPos);

// The sentence record that holds the mark: the text between the "*" before it and the "*" after it
// (the start or the end of the text where there is none), split into its fields.
common::SentenceRecord recordAroundMark(rt::TextView lesson, int markPos);

// The sentence as the token row shows it: the English text without its marks "☆" and paragraph
// starts "|".
rt::Text sentenceForRow(rt::TextView english);

} // namespace tavrimo::drill
