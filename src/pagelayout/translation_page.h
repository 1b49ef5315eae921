// The translation window's page: the lesson laid out for one of its five modes on the token-label core
// of the lesson page (page_layout.h), as plain arithmetic.
//
// Mode 1 (ModeOriginal) flows the sentences into paragraphs; modes 2 to 5 lay each sentence out as a
// block: its English lines, its record label on the line below, its Chinese line and a click overlay
// over that line, a number icon in the column. The differences from the full-text page:
// - paragraphs keep their labels sized to the text; a wrap goes to the margin 2 twips (unscaled) below
//   the line, a "|" opens a line 60 left of the margin and 307 below; the record label follows the
//   sentence's last label; the page ends 493 below the last line's top;
// - in the sentence blocks a word that wraps leaves the token before it 11010 wide (the rest of the
//   line is that token's); each sentence after the first has a number icon centred on its first line
//   (the first sentence's icon is the template, placed from the template's line); every Chinese line
//   but the last is as wide as the page allows, and so is its overlay;
// - mode 3 makes every label 80 shorter once the page is made (positions and underlines stay);
// - mode 4 puts a strip 150 above each word and 220 taller, the sentence's last token and its strip
//   11010 wide; the words stay shown, and the window paints them in the page colour;
// - mode 5 (ModeRevealAll) finishes with the grey pass's geometry: each Chinese line 15 further left and
//   120 wider, its overlay shown over it (30 above, 118 taller), the sentence's last token as wide as the
//   page less 435, every underline 30 lower, the last overlay as wide as the window. The window paints
//   the grey blocks.
// The sentence markers are icons in every mode (the numbers' captions and places are kept on the page);
// a sentence's note icon shows in modes 2 and 3 when it has a note (in modes 4 and 5 it would tell where
// the hidden English ends).
//
// New-word marks are flags of the labels in every mode; only modes 1 and 3 draw them.
//
// A page holds the whole lesson (page.whole) only when every record had its "#" fields: a page holding a
// record it cannot lay out as a sentence (a record without "#") is never handed back.
#pragma once

#include "pagelayout/page_layout.h"

namespace pagelayout {

// Whether the page of a mode draws its marked words in the new-word colour.
constexpr bool translationMarksShown(int mode) {
    return mode == kModeOriginal || mode == kModeRevealChinese;
}

// Lays the lesson out for setup.mode (1 to 5; any other mode lays nothing out). setup.wordTemplate is
// the template as the window placed it (its right edge on the column's), setup.iconTemplate the first
// sentence's icon, setup.chineseTemplate the Chinese line template, setup.windowWidth the window's
// width.
Page layOutTranslationPage(const PageSetup& setup);

} // namespace pagelayout
