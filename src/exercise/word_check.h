// The typed-word check as plain rules: which keys end a word, what of the typed text is judged, how it
// is judged against the blank's word, and which blank a dictation's typed text belongs to.
#pragma once

#include "runtime/text.h"

#include <span>

namespace tavrimo::exercise {

// The keys that end a typed word: Space ! " , - . : ; ?
bool isWordEndKey(int keyAscii);

// The typed text as it is judged: every "," "." "!" "?" ";" ":" taken out (a hyphen stays).
rt::Text withoutCheckPunctuation(rt::TextView typed);

// A typed word judged against the blank's word, letter case ignored, nothing trimmed.
struct WordVerdict {
    bool right = false;
    // The first position (from 1) where the typed text leaves the word (a position past the word's
    // end counts as leaving it); the typed text's length + 1 when it is a beginning of the word.
    int firstWrong = 1;
};
WordVerdict judgeWord(rt::TextView typed, rt::TextView word);

// A blank that holds a phrase (words with a blank between them) takes the Space inside it: true when the
// typed text followed by a blank is a beginning of the blank's caption, letter case ignored.
bool spaceContinuesPhrase(rt::TextView typed, rt::TextView caption);

// A word label of a dictation sentence as the choice of the blank sees it.
struct OpenLabel {
    rt::TextView caption;
    bool open = false; // its underline shows: a blank still to be typed
};

// The blank that a dictation's typed text belongs to, among labels[0] = Label1(1) onward: the first
// open label whose caption begins with the text, unless an open label's caption equals it (the first
// such one then wins); letter case ignored. An empty text picks the first open label. `current` when no
// open label matches. Indexes count as Label1 does (from 1).
int chooseBlank(std::span<const OpenLabel> labels, rt::TextView typed, int current);

} // namespace tavrimo::exercise
