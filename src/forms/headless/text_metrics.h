// The headless text metrics: the one deterministic model of text size that layout tests rely on.
//
// For a font of size p points (bold, italic and the font name make no difference):
// - a half-width character is p × 10 twips wide, a full-width character p × 20 twips;
// - a line is p × 20 twips high;
// - full-width characters are those forms::isFullWidth names (the East Asian scripts and symbols, and
//   every character outside the basic plane, a surrogate pair counting once); every other character is
//   half-width;
// - CR LF, CR or LF end a line; the empty text is one line of width 0;
// - with a wrap width, each line breaks where forms::breakLines breaks it (the one rule of every
//   backend). The width is that of the widest line.
#pragma once

#include "forms/control.h"

namespace forms::headless {

TextExtent measureText(const Font& font, TextView text, float wrapWidth);

} // namespace forms::headless
