// The arithmetic of the word card, apart from any window: the inflection note, the meaning laid out one
// character per part, the card's size around it and where a window puts the card.
//
// Every length is in twips inside the card (or the window, for the placement), already multiplied by
// the window's screen scale s where the card's design or a layout constant says "× s".
#pragma once

#include "runtime/text.h"

#include <optional>
#include <span>
#include <vector>

namespace tavrimo::dictionary {

// The note's text for a clicked word w shown under another headword: the last row that applies
// (compared exactly), or nullopt when none does:
//   w ends in "d" or holds "d "                      过去式/过去分词：
//   w ends in "s" or holds "s "                      第三人称单数： when the meaning begins with "v",
//                                                    复数： otherwise; with "/复数" or "复数/" added
//                                                    (第三人称单数/复数：, 复数/第三人称单数：) when the
//                                                    meaning holds both "n" and "v"
//   w ends in "ing" or holds "ing "                  现在分词：
//   w ends in "er"                                   比较级：
//   w ends in "est"                                  最高级：
std::optional<rt::Text> inflectionRow(rt::TextView w, rt::TextView meaning);

// The note the card shows: "（" + row + w + "）".
rt::Text inflectionNote(rt::TextView row, rt::TextView w);

struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

struct Extent {
    float width = 0;
    float height = 0;
};

// bmr: the meaning's parts, one per character, left to right from just right of the template part, in
// lines that pass wrapLimit only where a word-wrapped label's would (forms::breakLines: at blanks, after
// a hyphen, between Chinese characters where no closing mark would start a line and no opening mark end
// one, inside a word only when it alone is wider than the line). A new line starts at the first part's
// Left, one height of the part before lower; the blanks at a break stay at the end of their line. The
// phrase line stands 90 × s under the block (under the template when there are no parts), the phrase
// meaning 30 × s under the phrase line.
struct MeaningLayout {
    std::vector<Box> parts;     // parts[k - 1] is part k
    float blockBottom = 0;      // bottom of the last part (of the template when there is none)
    float phraseTop = 0;        // Top of the phrase label
    float phraseMeaningTop = 0; // Top of the phrase-meaning label
    float firstTop = 0;         // Top of part 1 (of the template when there is none)
};
MeaningLayout layOutMeaning(const Box& templatePart, rt::TextView meaning, std::span<const Extent> parts,
                            float wrapLimit, float phraseHeight, float s);

// What the card's fit needs besides the parts.
struct CardFitInput {
    float s = 1;
    Box templatePart;               // WordChineseLabel(0)
    rt::Text meaning;               // the text the parts show
    std::vector<Extent> parts;      // one per character of the meaning
    float cardWidth = 0;            // as the filling left it (1918 × s)
    bool phraseShown = false;       // the phrase label's caption is not empty
    float phraseHeight = 0;         // Label14
    float phraseMeaningHeight = 0;  // Label15
    float phraseLeft = 0;           // of both
    float phraseWidth = 0;          // the wider of the two
    std::optional<float> noteWidth; // LookLabel's width when a note is shown
    float noteLeft = 0;             // WordClickPicture's Left and Height
    float noteHeight = 0;
    float editorLeft = 0; // the meaning editor's Left
};

// FitCardToMeaning, then FitCardToNote when a note is shown, then the editor sizing. The phrase and its
// meaning stand on one line each: a card too narrow for them widens until they end 118 × s inside its
// right edge, as a full line of the meaning does (1800 × s in a card 1918 × s wide).
struct CardFit {
    float wrapLimit = 0; // MeaningWrapLimit: 1800 × s, or the note's width when that is wider
    MeaningLayout meaning;
    float cardWidth = 0; // widened only by phrase lines or a note that do not fit
    float cardHeight = 0;
    float noteTop = 0; // with a note: 90 × s under the block or the phrase meaning
    float noteWidth = 0;
    float editorWidth = 0;  // card width − editor Left − 30 × s
    float editorHeight = 0; // from the top of part 1 to the bottom of the last part
};
CardFit fitCard(const CardFitInput& in);

// Where the sentence window puts its card: 60 × s below and right of the word; when the card would then
// pass the window's right edge (strictly), on the word's left instead, its right edge 220 × s left of
// the word, at the same height.
struct CardPosition {
    float left = 0;
    float top = 0;
};
CardPosition placeBesideWord(const Box& word, float cardWidth, float windowWidth, float s);

// Where the full-text and translation windows put their card, for a pointer at (x, y) in the window's
// twips: 230 × s below and right of it; past the window's right edge the card ends at the pointer, past
// its bottom edge its bottom stands 210 × s above the pointer. With clampToWindow the card is then kept
// from passing the window's left and top edges.
CardPosition placeAtPointer(float x, float y, float cardWidth, float cardHeight, float windowWidth,
                            float windowHeight, float s, bool clampToWindow);

} // namespace tavrimo::dictionary
