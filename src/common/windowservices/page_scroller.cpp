/*
 * Scrolls a page picture box by moving its Top, every move going through setTop's clamp to
 * lowestTop..0, and keeps the thumb's Top at the same whole percent of its track. wirePageScroller
 * attaches the events; each handler calls `scroller` anew, so it works with the window's scale as
 * it stands when the event comes.
 */
#include "common/windowservices/page_scroller.h"

#include "runtime/convert.h"

#include <algorithm>
#include <memory>

namespace common {

namespace {

// Twips per step, multiplied by the scale s wherever it is used.
constexpr float kStep = 500;
// The thumb's highest Top before scaling: dragThumb holds it there and placeThumb puts 0 percent
// there.
constexpr float kTrackTop = 255;

} // namespace

float PageScroller::lowestTop() const {
    // With a viewport of 3000 and a page of 8000 this is -5000; a page of 2000 gives min(0, 1000)
    // = 0, so it cannot move.
    return std::min(0.0f, viewport.Height() - page.Height());
}

void PageScroller::setTop(float top) {
    (void)page.setTop(std::clamp(top, lowestTop(), 0.0f));
}

void PageScroller::stepUp() {
    const float top = page.Top();
    // A whole step is taken only when the page is at least a step above its top; otherwise it
    // lands on 0: at s = 1, Top -700 gives -200 and Top -300 gives 0.
    setTop(top <= -kStep * s ? top + kStep * s : 0.0f);
    placeThumb();
}

void PageScroller::stepDown() {
    const float rest = page.Height() + page.Top() - viewport.Height();
    // rest is how far the page's bottom hangs below the viewport's; under a step it lands exactly
    // at the end: page 8000, viewport 3000, Top -4800 gives rest 200 and Top -5000.
    setTop(kStep * s > rest ? viewport.Height() - page.Height() : page.Top() - kStep * s);
    placeThumb();
}

void PageScroller::keyDown(int keyCode) {
    if (!thumb.Visible()) return;
    if (keyCode == forms::vbKeyUp)
        stepUp();
    else if (keyCode == forms::vbKeyDown)
        stepDown();
}

void PageScroller::wheel(int notches) {
    if (!thumb.Visible()) return;
    // The loops stop at the page's end, so the notches that remain do nothing.
    for (; notches > 0 && page.Top() < 0; --notches)
        stepUp();
    for (; notches < 0 && page.Top() > lowestTop(); ++notches)
        stepDown();
}

void PageScroller::scrollIntoView(float top) {
    const float viewportHeight = viewport.Height();
    // The line's top in viewport coordinates is top + page.Top(); anything higher than 315 twips
    // (scaled) above the bottom leaves the page as it is.
    if (!(top + page.Top() + 315 * s > viewportHeight)) return;
    const float half = static_cast<float>(rt::IntDiv(viewportHeight, 2).value_or(0));
    // A page with at least half a viewport left below moves by that half; otherwise it goes to its
    // end.
    if (page.Height() - viewportHeight + page.Top() >= half)
        setTop(page.Top() - half);
    else
        setTop(viewportHeight - page.Height());
    placeThumb();
}

void PageScroller::placeThumb() {
    const float scrollable = page.Height() - viewport.Height();
    // A page no taller than its viewport leaves the thumb where it is, and the division below
    // never meets zero.
    if (scrollable <= 0) return;
    // -Top is between 0 and scrollable, so this is 0..100: Top -2500 with 5000 scrollable gives
    // 50.
    const double percent = rt::Int(-page.Top() / scrollable * 100);
    const double track = down.Top() - up.Top() - thumb.Height() - kTrackTop * s;
    (void)thumb.setTop(static_cast<float>(percent * track / 100 + kTrackTop * s));
}

void PageScroller::dragThumb(float pressY, float y) {
    float top = thumb.Top() - pressY + y;
    if (top < kTrackTop * s) top = kTrackTop * s;
    // Holds the thumb between the track's top and the down button.
    if (top + thumb.Height() > down.Top()) top = down.Top() - thumb.Height();
    (void)thumb.setTop(top);
    const double track = down.Top() - up.Top() - thumb.Height() - kTrackTop * s;
    // With no room to travel the page keeps its place, and the division is avoided.
    if (track <= 0) return;
    const double percent = rt::Int((thumb.Top() - kTrackTop * s) / track * 100);
    // The percent is taken of the negative span, so 100 reaches lowestTop: 40 percent with
    // viewport 3000 and page 8000 gives Top -2000.
    setTop(static_cast<float>(percent * (viewport.Height() - page.Height()) / 100));
}

void wirePageScroller(const std::function<PageScroller()>& scroller, forms::ComboBox& keySink,
                      const std::function<void()>& afterStep) {
    // This copy is used only to reach the controls; each handler calls scroller() again when its
    // event comes.
    PageScroller bar = scroller();
    bar.up.onClick([scroller, afterStep] {
        scroller().stepUp();
        afterStep();
    });
    bar.down.onClick([scroller, afterStep] {
        scroller().stepDown();
        afterStep();
    });
    // Where the thumb was pressed, in its own coordinates.
    auto press = std::make_shared<float>(0.0f);
    // The press point is shared through a shared_ptr, so the copied mouse-down and mouse-move
    // lambdas read and write the same value.
    bar.thumb.onMouseDown([press](int, int, float, float y) { *press = y; });
    bar.thumb.onMouseMove([scroller, press](int button, int, float, float y) {
        // Only a move with the left button held drags; any other move is ignored.
        if (button == forms::vbLeftButton) scroller().dragThumb(*press, y);
    });
    keySink.onKeyDown([scroller](int& keyCode, int) { scroller().keyDown(keyCode); });
    // The wheel over the viewport (the page, its words, the scroll bar) steps the page as the keys do.
    bar.viewport.onMouseWheel([scroller](int notches, int) { scroller().wheel(notches); });
}

} // namespace common
