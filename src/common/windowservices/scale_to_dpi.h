// ScaleToDpi: fits a window laid out for a 96-dpi screen to the actual screen.
#pragma once

#include "forms/forms.h"

namespace common {

// Whether the window is made visible at the end of a scaling pass (the lesson-selection window is not).
enum class ShowAfterScaling { Yes, No };

// Returns the window's screen scale s = 1440 / dpi / 15 (single precision; 1 when the display reports 0
// dots per inch), by which the window multiplies every layout constant it applies later.
//
// On a 96-dpi screen (or whenever s is 1) nothing changes and the window's visibility is left to its
// caller. Otherwise the window's Left, Width, Top, Height and font size are multiplied by s, in this
// order, then every control in collection order (array elements that exist now included): Left, Width,
// Top, Height; for a control whose name begins with "Command" or "RichTextBox" the font size, then its
// caption set again and, when disabled, enabled and disabled again (so that an owner-drawn button
// redraws with the new font and its disabled look); for any other control its font size; for a name
// beginning with "Line" the end points X1, X2, Y1, Y2; for a name beginning with "Image" its picture's
// natural size again (Stretch on, then off). Names are tested by prefix, exact case. A property a control
// lacks or refuses is skipped. Products are assigned as computed in single precision. Finally the window
// is made visible unless `show` is No.
float ScaleToDpi(forms::Form& window, ShowAfterScaling show = ShowAfterScaling::Yes);

} // namespace common
