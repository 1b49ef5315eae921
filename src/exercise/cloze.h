// The cloze of one sentence, as plain data: the word labels its English text is cut into, which of them
// are blanks, and the phrases of the phrase list that are merged into one label. The exercise engine lays
// these labels out in its window; the rules of what is a blank live here.
#pragma once

#include "runtime/text.h"

#include <vector>

namespace tavrimo::exercise {

// How a merged phrase counts in the sentence's word count: the fill-in window keeps counting its two
// words, the dictation window counts it as one word.
enum class PhraseWords { Two, One };

// A label of the sentence (Label1(1) onward) as the build leaves it.
struct ClozeLabel {
    rt::Text caption;        // the token; a separator that began with "☆" has every "☆" taken out
    bool word = false;       // a word label: the caption ends in a letter A-Z or a-z
    bool blank = false;      // a blank when the sentence is laid out (before any phrase merge)
    bool finalBlank = false; // a blank once the phrases are merged
    bool collapsed = false;  // one of the two labels behind a merged phrase: 1 twip wide
};

// One phrase merge: the label `first` (1-based, as Label1 counts) takes its own caption and those of
// the next two labels.
struct PhraseMerge {
    int first = 0;
    rt::Text caption;
};

struct ClozePlan {
    std::vector<ClozeLabel> labels;  // labels[0] is Label1(1)
    std::vector<PhraseMerge> merges; // in the order they are made
    int wordCount = 0;               // word labels, less one per merge when a phrase counts as one word
};

// Plans the cloze of `english` (a record's EnglishText with its markers). Every word is a blank unless
// `onlyMarkedWords`; a word directly followed by "☆" is a blank in both modes (the mark itself is not
// shown). Three labels whose captions, joined, stand in the phrase list as "$" + phrase + "$" (letter
// case ignored) are merged into the first: the phrase is one blank when its first word is one, and its
// second word is never a blank of its own.
ClozePlan planCloze(rt::TextView english, bool onlyMarkedWords, rt::TextView phraseList,
                    PhraseWords counting);

} // namespace tavrimo::exercise
