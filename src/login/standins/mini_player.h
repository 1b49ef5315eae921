// Form3, the mini player, as far as the main window reaches it: its kept place and fonts (the main window
// sets the fonts at start-up), its lines, its repeat timer and its close button's handler. The mini
// player's subsystem builds the strip itself.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form3 : public forms::Form {
public:
    explicit Form3(Program& program);

    forms::ControlArray<forms::Label> Label1{this, u"Label1"}; // the English line's template label (0)
    forms::Label Label4{this, u"Label4"};                      // the Chinese line
    forms::Timer Timer1{this, u"Timer1"};                      // one-shot repeat timer

    forms::Value LastLeft;
    forms::Value LastTop;
    float LastFontSize = 0;
    float LastChineseSize = 0;
    rt::Text LastFontName;
    rt::Text LastChineseName;

    // The hidden close button: keeps the strip's place and unloads it.
    void Command3_Click();

private:
    void design() override;
    Program& program_;
};

} // namespace tavrimo
