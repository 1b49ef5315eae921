/*
 * Lays out the mini strip's sentence as a row of token labels and sizes the strip around it and
 * its Chinese line. layOutSentence and layOutAgain share measureInto and place: each label is
 * measured, then placed after the one before it, and a word that crosses the screen's wrap limit
 * drops to a new line. sizeStrip then takes the row's first and last boxes and the Chinese line's
 * size, built from the smaller helpers. The last two functions read stored setting texts.
 */
#include "mini/strip_layout.h"

#include "common/tokens.h"
#include "runtime/convert.h"

#include <algorithm>
#include <cmath>

namespace tavrimo::mini {

namespace {

constexpr std::u16string_view kCaret = u"^";
constexpr char16_t kParagraphMark = u'|';
constexpr char16_t kNewWordMark = u'☆';

constexpr float kLineGap = 30;
constexpr float kRowEndMargin = 180;
constexpr float kChineseWideMargin = 250;
constexpr float kChineseGap = 65;
constexpr float kShownChineseMargin = 101;
constexpr float kHiddenChineseMargin = 15;
constexpr float kNarrowest = 1700;

// Copies every character except `mark`; an input holding none comes back unchanged.
rt::Text without(rt::TextView text, char16_t mark) {
    rt::Text out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c != mark) out.push_back(c);
    return out;
}

void measureInto(Box& box, rt::TextView caption, const MeasureCaption& measure) {
    const forms::TextExtent e = measure(caption);
    box.width = e.width;
    box.height = e.height;
}

// Places `box` after `previous` and wraps a word that reaches past the limit (`lineStart`: the left of
// the first label, nullopt while `box` is the first one).
void place(Box& box, bool isWord, const Box& previous, std::optional<float> lineStart,
           const StripScreen& screen) {
    box.left = previous.left + previous.width;
    box.top = previous.top;
    // A separator never wraps, even past the limit. For the first label lineStart is empty, so a
    // wrapping word keeps its left and only drops a line. E.g. previous top 100, height 240, scale
    // 1: the wrapped top is 100 + 240 + 30 = 370.
    if (isWord && box.left + box.width > screen.wrapLimit()) {
        box.left = lineStart.value_or(box.left);
        box.top = previous.top + previous.height + kLineGap * screen.scale;
    }
}

} // namespace

std::vector<TokenLabel> layOutSentence(rt::TextView english, const Box& templ, float pipeWidth,
                                       const MeasureCaption& measure, const StripScreen& screen) {
    std::vector<TokenLabel> labels;
    const auto tokens = common::splitTokens(english);
    labels.reserve(tokens.size());
    for (const common::Token& token : tokens) {
        TokenLabel label;
        label.caption = rt::Text(token.text);
        label.isWord = token.isWord;
        measureInto(label.box, label.caption, measure);
        // Set before placing, so a caret takes only 1 twip in the row.
        if (label.caption == kCaret) label.box.width = 1;
        const Box& previous = labels.empty() ? templ : labels.back().box;
        std::optional<float> lineStart;
        if (!labels.empty()) lineStart = labels.front().box.left;
        // The wrap test uses the width measured with any marks still in the caption; the
        // re-measures below change the size but not the place.
        place(label.box, label.isWord, previous, lineStart, screen);
        if (label.caption.find(kParagraphMark) != rt::Text::npos) {
            label.caption = without(label.caption, kParagraphMark);
            measureInto(label.box, label.caption, measure);
            label.box.left -= pipeWidth;
        }
        // Tested after the "|" is gone, so a token that opens with "|☆" also loses its star.
        if (!label.caption.empty() && label.caption.front() == kNewWordMark) {
            label.caption = without(label.caption, kNewWordMark);
            measureInto(label.box, label.caption, measure);
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

void layOutAgain(std::vector<TokenLabel>& labels, const Box& templ, const MeasureCaption& measure,
                 const StripScreen& screen) {
    for (size_t i = 0; i < labels.size(); ++i) {
        TokenLabel& label = labels[i];
        measureInto(label.box, label.caption, measure);
        if (label.caption == kCaret) label.box.width = 1;
        // Reads the previous label's box as already redone in this pass, so labels must be redone
        // in index order.
        const Box& previous = i == 0 ? templ : labels[i - 1].box;
        std::optional<float> lineStart;
        if (i > 0) lineStart = labels.front().box.left;
        place(label.box, label.isWord, previous, lineStart, screen);
    }
}

float rowEndWidth(const Box& last, float scale) {
    return last.left + last.width + kRowEndMargin * scale;
}

float narrowestStrip(float scale) {
    return kNarrowest * scale;
}

float stripHeight(float chineseTop, float chineseHeight, bool showChinese, float scale) {
    if (showChinese) return chineseTop + chineseHeight + kShownChineseMargin * scale;
    return chineseTop + kHiddenChineseMargin * scale;
}

StripSize sizeStrip(const Box& first, const Box& last, float chineseWidth, float chineseHeight,
                    bool showChinese, const StripScreen& screen) {
    StripSize size;
    size.width = rowEndWidth(last, screen.scale);
    if (last.top > first.top) size.width = static_cast<float>(0.97 * screen.width);
    if (chineseWidth > size.width) size.width = chineseWidth + kChineseWideMargin * screen.scale;
    size.chineseTop = last.top + last.height + kChineseGap * screen.scale;
    size.height = stripHeight(size.chineseTop, chineseHeight, showChinese, screen.scale);
    size.width = std::max(size.width, narrowestStrip(screen.scale));
    return size;
}

std::optional<int> chineseLineCount(float oneLineWidth, const StripScreen& screen) {
    const double limit = screen.wrapLimit();
    // Written as a negated test, so a NaN width also counts as fitting.
    if (!(oneLineWidth > limit)) return std::nullopt;
    const auto whole = rt::IntDiv(oneLineWidth, limit);
    // When rt::IntDiv gives no quotient, the line counts as one line.
    if (!whole) return 1;
    return *whole + 1;
}

double playsPerSentence(rt::TextView plays) {
    return rt::Val(plays);
}

bool storedTranslucent(rt::TextView stored) {
    // Only a text that rt::IsNumeric accepts is read as a number, and then only the value 1
    // counts.
    return rt::IsNumeric(stored) && rt::Val(stored) == 1;
}

} // namespace tavrimo::mini
