// Form1, the sentence window, as far as the main window and the segment-end watchers reach it: its
// repeat timer and its flag CurrentReadSen. The sentence subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form1 : public forms::Form {
public:
    explicit Form1(Program& program);

    forms::Timer Timer1{this, u"Timer1"}; // one-shot repeat timer
    bool CurrentReadSen = false;

private:
    void design() override;
};

} // namespace tavrimo
