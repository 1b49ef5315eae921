/*
 * Measures text for the headless backend. The text is split into paragraphs at CR LF, CR or LF;
 * each paragraph is measured as one line, or through breakLines with widthOf as its measure when a
 * wrap width is given. The result is the widest line and the height of all lines together.
 */
#include "forms/headless/text_metrics.h"

#include "forms/line_breaking.h"

#include <algorithm>

namespace forms::headless {

namespace {

// The width of a piece of one line: half-width characters `half`, full-width ones twice that.
double widthOf(TextView piece, double half) {
    double w = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
        char32_t c = piece[i];
        // A valid surrogate pair is folded into one character outside the basic plane, counted
        // once, and the index steps past the low half; a lone surrogate is measured as itself.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < piece.size() && piece[i + 1] >= 0xDC00 &&
            piece[i + 1] <= 0xDFFF) {
            c = 0x10000;
            ++i;
        }
        w += isFullWidth(c) ? 2 * half : half;
    }
    return w;
}

} // namespace

TextExtent measureText(const Font& font, TextView text, float wrapWidth) {
    const double size = font.size;
    // For example, a 12-point font gives 120 twips per half-width character and 240 twips per
    // line.
    const double half = size * 10.0;
    const double lineHeight = size * 20.0;
    const MeasurePiece measure = [half](TextView piece) { return widthOf(piece, half); };
    int lines = 0;
    double widest = 0;
    size_t start = 0;
    while (true) {
        size_t stop = start;
        while (stop < text.size() && text[stop] != u'\r' && text[stop] != u'\n')
            ++stop;
        const TextView paragraph = text.substr(start, stop - start);
        if (wrapWidth > 0) {
            for (const TextLine& line : breakLines(paragraph, wrapWidth, measure)) {
                widest = std::max(widest, line.width);
                ++lines;
            }
        } else {
            widest = std::max(widest, widthOf(paragraph, half));
            ++lines;
        }
        if (stop >= text.size()) break;
        // CR LF is skipped as one break of two characters; a lone CR or LF is skipped as one.
        start = stop + ((text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n') ? 2 : 1);
        if (start >= text.size()) {
            ++lines; // a text that ends with a line break has an empty last line
            break;
        }
    }
    // For example, "ab" followed by CR LF at 10 points with no wrap width: "ab" is 200 wide, then
    // start reaches the end, so there are 2 lines and the extent is 200 × 400.
    return {static_cast<float>(widest), static_cast<float>(lines * lineHeight)};
}

} // namespace forms::headless
