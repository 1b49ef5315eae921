// The rules of the sentence window that need no window: where the lesson's sentences are, how a sentence
// flows into lines of word labels, the mask of the Chinese line, the spelling check and the readings of
// the window's stored settings. The window (sentence_window*.cpp) applies them to its controls.
#pragma once

#include "runtime/convert.h"
#include "runtime/text.h"

#include <optional>
#include <vector>

namespace tavrimo::sentence {

// ---- Colours of the word labels

inline constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
inline constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
// A word hidden in recall mode: text and back in this grey, a blank box of the word's size.
inline constexpr rt::Color kHiddenWord = rt::RGB(240, 240, 240);
// The new-word colour while new words are not shown: looks black, yet differs from the black of the
// other words.
inline constexpr rt::Color kNearBlack = rt::RGB(0, 0, 1);
inline constexpr char16_t kNewWordMark = u'☆';

// ---- Sentences of the lesson text ("*" R1 "*" R2 ... "*")

// Position (1-based) of the n-th "*" of the lesson text; 0 when it has fewer.
int separatorPosition(rt::TextView lesson, int n);

// The text strictly between two positions of the lesson text; "" when they enclose nothing.
rt::Text textBetween(rt::TextView lesson, int startPos, int endPos);

// ---- The flow of the word labels

// One token label as the flow sees it: its auto-sized size and what it holds.
struct FlowToken {
    float width = 0;
    float height = 0;
    bool isWord = false;           // a word starts a new line rather than pass the right limit
    bool hasParagraphMark = false; // the caption holds "|"
    bool openingBlanks = false;    // the first token, blanks (and marks) only: it hangs left of the margin
};

struct FlowPlace {
    float left = 0;
    float top = 0;
};

// The constants of the flow, already multiplied by the screen scale.
struct FlowRules {
    float templateLeft = 0; // the template label: the first token follows it
    float templateTop = 0;
    float templateWidth = 0;
    float templateHeight = 0;
    float rightLimit = 0;         // a word whose right edge passes it starts a new line
    float lineGap = 0;            // between a line's bottom and the next line's top
    float paragraphMarkWidth = 0; // the width of "|" in the English font
    float liftFrom = 0;           // a last label whose top reaches this lifts the whole sentence ...
    float lift = 0;               // ... by this much
};

// Places the tokens one after the other: each right of the previous one on its line; a word that would
// pass the right limit starts a new line at the margin (the template's right edge), below the previous
// label; a separator never starts a line. A token holding "|" stands the mark's width left of the first
// label. Blanks that open the sentence end at the margin, so that its first word starts there as the
// words that open its other lines do. When the last label's top reaches liftFrom, every label rises by
// lift, once.
std::vector<FlowPlace> flowTokens(const std::vector<FlowToken>& tokens, const FlowRules& rules);

// ---- The Chinese line

// The number of lines of a Chinese line `width` wide wrapped at `wrapWidth` (both rounded to whole
// twips): the whole quotient plus one.
int chineseLineCount(float width, float wrapWidth);

// ---- The spelling box

// The outcome of checking the typed text against the target: only the letters a-z count (case, blanks,
// digits and punctuation do not). selStart/selLength select the first typed character whose letter
// differs (0-based), or place the caret at the end of the typed text when none differs.
struct SpellingCheck {
    bool right = false;
    int selStart = 0;
    int selLength = 0;
};
SpellingCheck checkSpelling(rt::TextView target, rt::TextView typed);

// ---- Stored settings

// A switch slot: "True", "False" or a number (0 off); anything else, "" included, is off.
bool storedSwitch(rt::TextView stored);

// The new-word colour of a stored slot: its leading number rounded to a whole number ("" is 0, black);
// nullopt when that is no colour (then the design colour stays).
std::optional<rt::Color> storedColor(rt::TextView stored);

} // namespace tavrimo::sentence
