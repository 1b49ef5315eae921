// Form13, the dictation window, as far as the main window and the segment-end watchers reach it: its kept
// place, its repeat timer and ExitWrite. Its own subsystem builds the window itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form13 : public forms::Form {
public:
    explicit Form13(Program& program);

    forms::Timer Timer1{this, u"Timer1"}; // one-shot repeat timer
    forms::Value WriteLastLeft;
    forms::Value WriteLastTop;

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it.
    void ExitWrite();

    // Sets the score history of every sentence record of the lesson text to "000", record by record.
    void ClearAll();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
