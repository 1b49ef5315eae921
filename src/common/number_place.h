// Where a number label stands on a line of captions: a sentence's number and the lesson's count
// ("第 k 句，共 N 句"), the drill's word count and word number ("本课共有生词 N 个，当前是第 M 个"), a
// sentence number before the sentence's first word. A number has a place for its digits (a little
// further left from two digits on); one of three digits or more is wider than that place allows.
#pragma once

#include <algorithm>

namespace common {

// The left of a number placed at `left` for its width: moved left, when it would reach into the caption
// after it (whose left is `nextLeft`), to end there.
constexpr float numberLeft(float left, float width, float nextLeft) {
    return std::min(left, nextLeft - width);
}

struct NumberPlace {
    float left = 0;     // the number's
    float nextLeft = 0; // the caption's after it
};

// A number between two captions with little room between them: it ends where the caption after it
// begins (numberLeft), but never starts inside the caption before it (which ends at `previousRight`);
// when the room between them is too narrow for it, it starts where that caption ends and the caption
// after it moves right, to begin where the number ends.
constexpr NumberPlace placeNumber(float left, float width, float previousRight, float nextLeft) {
    const float start = std::max(numberLeft(left, width, nextLeft), previousRight);
    return {start, std::max(nextLeft, start + width)};
}

} // namespace common
