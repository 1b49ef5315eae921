// Form11, the review window, as far as the main window's close button reaches it: loading it takes the
// current lesson into the user's review schedule and saves it. The review subsystem builds the window
// itself and sets scheduleSaved to the outcome of that save.
#pragma once

#include "forms/forms.h"
#include "system/system.h"

namespace tavrimo {

class Program;

class Form11 : public forms::Form {
public:
    explicit Form11(Program& program);

    // The outcome of the last save of review.sim made by the window's load.
    sys::Result scheduleSaved = sys::Result::success();
};

} // namespace tavrimo
