// Form12, the new-word drill, as far as the main window reaches it: its kept place, its sentence repeat
// timer and ExitKey. The drill's subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form12 : public forms::Form {
public:
    explicit Form12(Program& program);

    forms::Timer Timer2{this, u"Timer2"}; // one-shot sentence repeat timer
    forms::Value KeyLastLeft;
    forms::Value KeyLastTop;

    // Shows the main window, keeps the window's place and unloads it.
    void ExitKey();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
