// The keys with which a study window steps through its items (sentences, marked words): Esc hides the
// window to the taskbar, Enter and PageDown step on, PageUp steps back while the back button allows it.
#pragma once

#include "forms/forms.h"

#include <functional>

namespace common {

// Handles keyCode when it is one of the stepping keys and tells whether it was: Esc empties the window's
// caption and minimises it (as minimiseOnEscape does), Enter and PageDown run `next`, PageUp runs
// `previous` only while `back` is enabled.
bool handleSteppingKey(forms::Form& window, int keyCode, const forms::CommandButton& back,
                       const std::function<void()>& next, const std::function<void()>& previous);

} // namespace common
