// The headless text metrics: the one deterministic model of text size that layout tests rely on.
//
// For a font of size p points (bold, italic and the font name make no difference):
// - a half-width character is p × 10 twips wide, a full-width character p × 20 twips;
// - a line is p × 20 twips high;
// - full-width characters are those of the East Asian scripts and symbols: U+1100–U+115F (Hangul
//   jamo), U+2460–U+27BF (enclosed numbers, box drawing, geometric shapes such as ■, symbols such as ☆),
//   U+2E80–U+A4CF (CJK radicals and symbols, kana, CJK ideographs, Yi), U+AC00–U+D7A3 (Hangul),
//   U+F900–U+FAFF (CJK compatibility), U+FE30–U+FE4F (CJK forms), U+FF01–U+FF60 and U+FFE0–U+FFE6
//   (full-width forms), and every character outside the basic plane (a surrogate pair counts once);
//   every other character is half-width;
// - CR LF, CR or LF end a line; the empty text is one line of width 0;
// - with a wrap width, each line is filled greedily: a line may break after a blank or before and after
//   a full-width character; a word wider than the whole line is broken between characters; the blanks at
//   a break are dropped. The width is that of the widest line.
#pragma once

#include "forms/control.h"

namespace forms::headless {

bool isFullWidth(char32_t c);
TextExtent measureText(const Font& font, TextView text, float wrapWidth);

} // namespace forms::headless
