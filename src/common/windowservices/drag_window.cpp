/*
 * Frees the mouse capture, then hands the control to the application's mouse-driven move.
 */
#include "common/windowservices/drag_window.h"

namespace common {

void DragWindow(forms::Control& target) {
    forms::Application& app = target.app();
    app.input().releaseCapture();
    app.moveWithMouse(target);
}

} // namespace common
