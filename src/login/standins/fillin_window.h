// Form8, the fill-in window, as far as the main window and the segment-end watchers reach it: its kept place,
// its repeat timer and ExitWord. Its own subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form8 : public forms::Form {
public:
    explicit Form8(Program& program);

    forms::Timer Timer1{this, u"Timer1"}; // one-shot repeat timer
    forms::Value WordLastLeft;
    forms::Value WordLastTop;

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it.
    void ExitWord();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
