/*
 * Maps the stepping keys to the window's actions and reports whether the key was one of them, so
 * the caller can pass any other key on.
 */
#include "common/windowservices/stepping_keys.h"

#include "common/windowservices/study_chrome.h"

namespace common {

bool handleSteppingKey(forms::Form& window, int keyCode, const forms::CommandButton& back,
                       const std::function<void()>& next, const std::function<void()>& previous) {
    switch (keyCode) {
    case forms::vbKeyEscape:
        minimiseOnEscape(window);
        return true;
    case forms::vbKeyReturn:
    case forms::vbKeyPageDown:
        next();
        return true;
    case forms::vbKeyPageUp:
        // PageUp is reported as handled even while back is disabled, so the key is consumed
        // without stepping.
        if (back.Enabled()) previous();
        return true;
    default:
        return false;
    }
}

} // namespace common
