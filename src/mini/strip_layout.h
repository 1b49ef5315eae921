// The mini player strip's layout arithmetic and the readings of its settings slots, without a window.
//
// The strip shows one sentence as a row of labels, one per token (common::splitTokens), each placed right
// after the one before it and starting a new line when a word would reach past 0.96 of the screen's
// width; the Chinese line stands under the row, and the strip is sized around both. Lengths are twips;
// every constant is multiplied by the strip's screen scale. Arithmetic is in single precision where the
// labels and the window hold single-precision values, so that these results are exactly what the
// window's labels hold.
#pragma once

#include "forms/control.h"
#include "runtime/convert.h"
#include "runtime/text.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrimo::mini {

// The default look: white text on a blue-grey strip (red 128, green 128, blue 192).
inline constexpr rt::Color kDefaultTextColor = 16777215;
inline constexpr rt::Color kDefaultBackColor = 12615808;

// The screen as the strip's layout sees it.
struct StripScreen {
    float width = 0; // the screen's width, twips
    float scale = 1; // the strip's screen scale (96 / dots per inch)

    // A word whose right edge passes this starts a new line; a Chinese line wider than this wraps.
    double wrapLimit() const { return 0.96 * width; }
};

struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// One token label: the caption it shows (markers taken out), whether its token is a word, its box.
struct TokenLabel {
    rt::Text caption;
    bool isWord = false;
    Box box;
};

// The size an auto-sized label in the English font takes for a caption.
using MeasureCaption = std::function<forms::TextExtent(rt::TextView caption)>;

// The labels of a sentence shown anew: the tokens of `english` in order, each placed from the one before
// it (the first from `templ`, the empty template label). A label whose caption is "^" alone is 1 twip
// wide. A word reaching past the wrap limit starts a new line at the first label's left, 30 twips
// below the label before it; a separator never does. A token holding "|" loses every "|" and moves left
// by `pipeWidth`; one that then begins with "☆" loses every "☆". The next label follows from the final
// place and size.
std::vector<TokenLabel> layOutSentence(rt::TextView english, const Box& templ, float pipeWidth,
                                       const MeasureCaption& measure, const StripScreen& screen);

// The labels laid out again as they stand, after a font change: each measured anew ("^" stays 1 twip),
// placed and wrapped as layOutSentence does, without the shift of a paragraph mark (the marks are gone
// from the captions).
void layOutAgain(std::vector<TokenLabel>& labels, const Box& templ, const MeasureCaption& measure,
                 const StripScreen& screen);

// The strip's size around a row whose first and last labels are `first` and `last` and the Chinese line
// of `chineseWidth` × `chineseHeight` under it.
struct StripSize {
    float width = 0;
    float chineseTop = 0; // the Chinese line's top: 65 twips below the last label
    float height = 0;
};
StripSize sizeStrip(const Box& first, const Box& last, float chineseWidth, float chineseHeight,
                    bool showChinese, const StripScreen& screen);

// The width of a strip whose row ends with `last`: its right edge + 180 twips.
float rowEndWidth(const Box& last, float scale);
// A strip is never narrower than this.
float narrowestStrip(float scale);
// The strip's height: with the Chinese line shown, 101 twips below the line's bottom; hidden, 15 twips
// below the line's top, so that the strip's edge cuts it off.
float stripHeight(float chineseTop, float chineseHeight, bool showChinese, float scale);

// Lines of a Chinese line `oneLineWidth` wide when it wraps at the wrap limit: the whole twips of the
// width divided by the whole twips of the limit, plus one (a line exactly twice the limit takes 3).
// nullopt when it fits on one line.
std::optional<int> chineseLineCount(float oneLineWidth, const StripScreen& screen);

// ---- Settings slots

// The plays per sentence as a number (a text that is no number is 0).
double playsPerSentence(rt::TextView plays);

// Whether the translucency slot asks for a translucent strip: only a value of 1 does.
bool storedTranslucent(rt::TextView stored);

} // namespace tavrimo::mini
