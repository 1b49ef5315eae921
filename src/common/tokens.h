// The tokens of an English text as every study window cuts it: a word is a maximal run of the letters
// A-Z and a-z (compared by character code), and every other maximal run of characters (blanks,
// punctuation, digits, apostrophes, hyphens, "☆", "|", Chinese) is one separator. Words and separators
// alternate, every character belongs to exactly one token, and the tokens joined in order give the text
// back: "don't" is the word "don", the separator "'" and the word "t".
#pragma once

#include "runtime/text.h"

#include <vector>

namespace common {

// One of the 52 letters A-Z, a-z.
constexpr bool isLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Whether a caption is a word label's: its last character is a letter.
constexpr bool isWordCaption(rt::TextView caption) {
    return !caption.empty() && isLetter(caption.back());
}

// Whether a separator is a run of blanks before a sentence's first word (paragraph marks may stand in
// it): laid out at a sentence's start, it hangs left of the margin, so that the first line's first word
// starts where the sentence's other lines do.
constexpr bool isOpeningBlanks(rt::TextView caption) {
    bool blank = false;
    for (char16_t c : caption) {
        if (c == u' ')
            blank = true;
        else if (c != u'|')
            return false;
    }
    return blank;
}

struct Token {
    rt::TextView text; // a view into the text that was cut
    bool isWord = false;
    int position = 0; // of its first character, 1-based
};

// The tokens of `text` in order; none for an empty text. The views point into `text`.
std::vector<Token> splitTokens(rt::TextView text);

} // namespace common
