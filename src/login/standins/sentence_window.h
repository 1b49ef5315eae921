// Form1, the sentence window, as far as the main window and the segment-end watchers reach it: its kept
// place, its repeat timer, its flag CurrentReadSen and ExitSen. The sentence subsystem builds the window.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form1 : public forms::Form {
public:
    explicit Form1(Program& program);

    forms::Timer Timer1{this, u"Timer1"}; // one-shot repeat timer
    forms::Value CurrentReadSen;
    forms::Value SenLastLeft;
    forms::Value SenLastTop;
    bool CtrlDown = false; // while set, ExitSen does nothing

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it; nothing while
    // CtrlDown is set.
    void ExitSen();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
