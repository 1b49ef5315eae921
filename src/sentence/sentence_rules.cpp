/*
 * Implements the sentence rules that need no window: finding the lesson's "*" separators and the
 * text between them, placing token labels line by line, counting Chinese lines, checking typed
 * spelling and reading stored settings. flowTokens derives each place from the previous token's
 * place and size, then makes one lift pass over all places. checkSpelling compares only the a–z
 * letters of the two texts.
 */
#include "sentence/sentence_rules.h"

#include <algorithm>
#include <cmath>

namespace tavrimo::sentence {

namespace {

constexpr char16_t kSeparator = u'*';

// Folds only ASCII capitals. Accented and other letters pass through unchanged, so isLowerLetter
// then rejects them.
char16_t lowerLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    return c;
}

bool isLowerLetter(char16_t c) {
    return c >= u'a' && c <= u'z';
}

// Keeps only a–z after folding. For example, "It's 2 Go!" gives "itsgo".
rt::Text letters(rt::TextView text) {
    rt::Text out;
    for (char16_t c : text)
        if (const char16_t l = lowerLetter(c); isLowerLetter(l)) out += l;
    return out;
}

} // namespace

// Counts separators from the left and turns the 0-based index into a 1-based position. For
// example, "*a*b*" with n = 2 gives 3.
int separatorPosition(rt::TextView lesson, int n) {
    if (n < 1) return 0;
    int seen = 0;
    for (size_t i = 0; i < lesson.size(); ++i)
        if (lesson[i] == kSeparator && ++seen == n) return static_cast<int>(i) + 1;
    return 0;
}

rt::Text textBetween(rt::TextView lesson, int startPos, int endPos) {
    // startPos is the 1-based position of one "*", which is also the 0-based index of the unit
    // after it. Example: "*ab*" with 1 and 4 gives substr(1, 2) = "ab". Adjacent separators
    // (endPos = startPos + 1) give "".
    if (startPos < 0 || endPos <= startPos + 1 || endPos > static_cast<int>(lesson.size()) + 1) return {};
    return rt::Text(lesson.substr(static_cast<size_t>(startPos), static_cast<size_t>(endPos - startPos - 1)));
}

std::vector<FlowPlace> flowTokens(const std::vector<FlowToken>& tokens, const FlowRules& rules) {
    std::vector<FlowPlace> places;
    places.reserve(tokens.size());
    const float margin = rules.templateLeft + rules.templateWidth;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const FlowToken& token = tokens[i];
        // The first token follows the template label as if the template were the previous token.
        const FlowPlace previous = i == 0 ? FlowPlace{rules.templateLeft, rules.templateTop} : places[i - 1];
        const float previousWidth = i == 0 ? rules.templateWidth : tokens[i - 1].width;
        const float previousHeight = i == 0 ? rules.templateHeight : tokens[i - 1].height;
        FlowPlace place{previous.left + previousWidth, previous.top};
        // Only words wrap; a separator goes on past the right limit.
        if (token.isWord && place.left + token.width > rules.rightLimit) {
            place.left = margin;
            place.top = previous.top + previousHeight + rules.lineGap;
        }
        if (token.hasParagraphMark) {
            // Later tokens align with the first label's final left, which already holds its own
            // adjustments.
            const float firstLeft = i == 0 ? place.left : places[0].left;
            place.left = firstLeft - rules.paragraphMarkWidth;
        }
        // Runs after the paragraph-mark step, so for the first token it overrides it: the token's
        // right edge lands on the margin.
        if (i == 0 && token.openingBlanks) place.left = margin - token.width;
        places.push_back(place);
    }
    // Only the last label's top is tested, and every label moves by the same amount.
    if (!places.empty() && places.back().top >= rules.liftFrom)
        for (FlowPlace& place : places)
            place.top -= rules.lift;
    return places;
}

int chineseLineCount(float width, float wrapWidth) {
    // When IntDiv gives no value, the count is 1. For example, 3000 wide wrapped at 1400 gives 2 +
    // 1 = 3.
    return rt::IntDiv(width, wrapWidth).value_or(0) + 1;
}

SpellingCheck checkSpelling(rt::TextView target, rt::TextView typed) {
    const rt::Text want = letters(target);
    rt::Text got;
    int stoppedAt = 0; // 1-based index of the typed character at the first difference
    for (size_t i = 0; i < typed.size(); ++i) {
        // got grows only on letters. Each new letter is compared with want at the same index, and
        // a letter past the end of want also stops the scan. For example, target "Go on" and typed
        // "Gp" stop at i = 1, so selStart is 1 and selLength is 1.
        if (const char16_t l = lowerLetter(typed[i]); isLowerLetter(l)) got += l;
        if (got.empty()) continue;
        const size_t n = got.size() - 1;
        if (n >= want.size() || want[n] != got[n]) {
            stoppedAt = static_cast<int>(i) + 1;
            break;
        }
    }
    SpellingCheck check;
    if (stoppedAt > 0) {
        check.selStart = stoppedAt - 1;
        check.selLength = 1;
    } else {
        check.selStart = static_cast<int>(typed.size());
        check.selLength = 0;
    }
    // A correct but shorter prefix is not right; both letter strings must match in full.
    check.right = stoppedAt == 0 && letters(typed) == want;
    return check;
}

bool storedSwitch(rt::TextView stored) {
    return rt::CBool(stored).value_or(false);
}

std::optional<rt::Color> storedColor(rt::TextView stored) {
    // "" goes through Val as 0, so it yields black.
    const double value = rt::RoundHalfEven(rt::Val(stored));
    if (value >= 0 && value <= 0xFFFFFF) return static_cast<rt::Color>(value);
    // A system colour as a signed number (&H80000000 and the index).
    if (value >= -2147483648.0 && value <= -2147483648.0 + 0x18)
        return static_cast<rt::Color>(static_cast<int32_t>(value));
    return std::nullopt;
}

} // namespace tavrimo::sentence
