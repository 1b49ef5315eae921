// The row in which the drill shows a word's example sentence: one label per token, laid out left to
// right after a hidden template label, wrapping before a word that would pass the line's end.
#pragma once

#include <span>
#include <vector>

namespace tavrimo::drill {

// A laid-out label: its size as it measures, and whether its token is a word (only a word may start
// a new line).
struct TokenBox {
    float width = 0;
    float height = 0;
    bool isWord = false;
    bool openingBlanks = false; // the first token, blanks only: it hangs left of the margin
};

struct Placement {
    float left = 0;
    float top = 0;
};

// The places of the tokens. The first token stands right of the template (at the template's left plus
// its width, which is the left margin of every line), on the template's top; each further token
// stands right of the one before, on its top. A word whose right edge would lie beyond lineEnd starts
// a new line instead: at the margin, one height (of the token before) lower. A separator never starts
// a line, even when it passes lineEnd, so punctuation stays with the word before it. Blanks that open
// the sentence end at the margin, so that its first word starts there as the words that open its other
// lines do.
std::vector<Placement> layoutTokenRow(const TokenBox& templateBox, Placement templatePlace,
                                      std::span<const TokenBox> tokens, float lineEnd);

} // namespace tavrimo::drill
