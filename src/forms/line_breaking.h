// Where a word-wrapped text breaks into lines: the one rule that every backend measures and paints by,
// so that a label is as high in tests as on the screen.
//
// A paragraph (a text without line breaks) is filled greedily, line by line:
// - a line may end after a blank (the blanks at the end of a broken line are dropped and take no room),
//   after a hyphen between two non-blanks ("well-" / "known"), and before and after a full-width
//   character (Chinese text breaks between any two characters the marks below leave apart);
// - no line starts with a closing mark (，。、；：？！．）］｝】」』〕〉》〗”’…‥ and ASCII ) ] } , . ; : ? !)
//   and none ends with an opening mark (（［｛【「『〔〈《〖“‘ and ASCII ( [ {): a mark and the character
//   next to it are one word, so the character before a closing mark moves down with it. No mark hangs
//   past the edge: the line's ink stays inside the label that clips it;
// - a word that does not fit on the rest of a line starts the next line;
// - only a word that alone is wider than the line is broken inside, between characters (a surrogate
//   pair stays whole), where the marks allow it if they allow it anywhere, and every line holds at
//   least one character;
// - blanks never start a new line: they hang past the edge. The paragraph's own leading blanks and its
//   last line's trailing blanks stay in their lines.
// The caller breaks its text at CR LF, CR and LF first.
#pragma once

#include "runtime/text.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace forms {

using rt::TextView;

// Full-width characters (the East Asian scripts and symbols): U+1100–U+115F (Hangul jamo), U+2460–
// U+27BF (enclosed numbers, box drawing, geometric shapes such as ■, symbols such as ☆), U+2E80–U+A4CF
// (CJK radicals and symbols, kana, CJK ideographs, Yi), U+AC00–U+D7A3 (Hangul), U+F900–U+FAFF (CJK
// compatibility), U+FE30–U+FE4F (CJK forms), U+FF01–U+FF60 and U+FFE0–U+FFE6 (full-width forms), and
// every character outside the basic plane.
bool isFullWidth(char32_t c);

// One line of a wrapped paragraph: the units [begin, end) of the paragraph, without the blanks dropped
// at its break.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    double width = 0; // the measure of the line's text
};

// The width of a piece of the paragraph in the font being laid out (the pieces measured side by side
// are as wide as the text they make up).
using MeasurePiece = std::function<double(TextView piece)>;

// Breaks `paragraph` into lines no wider than `width` where the rules above allow. An empty paragraph
// is one empty line.
std::vector<TextLine> breakLines(TextView paragraph, double width, const MeasurePiece& measure);

} // namespace forms
