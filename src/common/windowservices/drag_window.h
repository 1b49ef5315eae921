// DragWindow: drags a borderless window, or a panel inside a window, by a mouse press on its background.
#pragma once

#include "forms/forms.h"

namespace common {

// Called from a mouse-down handler (with any button; the handler does not look at it): releases the mouse
// capture and moves `target` — a window, or a picture box inside its window — with the mouse as if its
// caption bar were dragged, until the button is released. The move starts only once the pointer has
// travelled the platform's drag distance with the button held: a click moves nothing. Returns after the
// move; the press that started it raises no MouseUp or Click.
void DragWindow(forms::Control& target);

} // namespace common
