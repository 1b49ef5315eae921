// Form15, the translation window, as far as the main window reaches it: showing it hides the main window
// and its close shows it again. The translation subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form15 : public forms::Form {
public:
    explicit Form15(Program& program);

private:
    void design() override;
    void Close();
    Program& program_;
};

} // namespace tavrimo
