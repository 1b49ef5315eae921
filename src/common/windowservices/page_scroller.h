// PageScroller: the scroll bar of a study window's page (full text, translation). The page is a picture
// box inside a viewport, scrolled by moving its Top; beside the viewport stand the up and down buttons
// and the thumb, which moves in whole percent of its track.
//
// The page's Top always stays between min(0, viewport height - page height) and 0: a page no taller than
// its viewport never moves, and equal heights never divide by zero.
#pragma once

#include "forms/forms.h"

#include <functional>

namespace common {

struct PageScroller {
    forms::PictureBox& viewport;
    forms::PictureBox& page;
    forms::CommandButton& up;
    forms::CommandButton& down;
    forms::Image& thumb;
    float s = 1.0f; // the window's screen scale

    // One step (500 twips) towards the page's top or its bottom, then the thumb follows.
    void stepUp();
    void stepDown();
    // The key sink's Up and Down keys: one step each, and nothing, for any key, while the thumb is hidden
    // (the page fits its viewport).
    void keyDown(int keyCode);
    // The mouse wheel over the page: a step up for each notch turned away from the learner, a step down
    // for each one turned towards the learner, until the page's end; nothing while the thumb is hidden.
    void wheel(int notches);
    // Moves the page up so that a line whose top is at `top` (page coordinates) comes into view when it
    // lies within 315 twips of the viewport's bottom: by half a viewport, or to the page's end.
    void scrollIntoView(float top);
    // The thumb follows the page.
    void placeThumb();
    // Drags the thumb to `y` (its own coordinates) from the point `pressY` where it was pressed; the page
    // follows in whole percent of its scrollable height.
    void dragThumb(float pressY, float y);

    // The lowest Top the page may take.
    float lowestTop() const;
    // Sets the page's Top within its range.
    void setTop(float top);
};

// Wires a page's scroll bar and key sink: each button steps the page, then `afterStep` runs (the key
// sink takes the focus again); a drag of the thumb with the left button moves the page; the key sink's
// keys go to keyDown. `scroller` gives the page's scroller with the window's scale as it stands then.
void wirePageScroller(const std::function<PageScroller()>& scroller, forms::ComboBox& keySink,
                      const std::function<void()>& afterStep);

} // namespace common
