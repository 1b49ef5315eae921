// Form2, the full-text window, as far as the main window reaches it: its kept place, its repeat timer and
// ExitAll. The full-text subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form2 : public forms::Form {
public:
    explicit Form2(Program& program);

    forms::Timer Timer6{this, u"Timer6"}; // one-shot repeat timer
    forms::Value AllLastLeft;
    forms::Value AllLastTop;

    // Shows the main window, keeps the window's place and unloads it.
    void ExitAll();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
