// The copy-typing box's check of what the learner typed against the word shown.
#pragma once

#include "runtime/text.h"

namespace tavrimo::drill {

// The characters with which the learner ends a word: blank, comma, full stop, question and
// exclamation mark.
bool isTerminator(char16_t c);

// Whether the typed text asks for a check: it ends with a terminator and is at least as long as the
// word without it.
bool endsAttempt(rt::TextView typed, rt::TextView word);

// The first position (1-based) at which the typed text differs from the word, letter case ignored; a
// position past the end of the word is a difference. Len(typed) + 1 when there is none.
int firstDifference(rt::TextView typed, rt::TextView word);

// The typed text is the word, letter case ignored; an empty text is never right.
bool spelledRight(rt::TextView typed, rt::TextView word);

} // namespace tavrimo::drill
