// Form10: the usage tips of one study window (the one HelpIndex names), one tip at a time, with a
// counter, "上一条" / "下一条" and the box "启动时显示", which its close button writes back as that
// window's tip flag. The mode buttons show it when the flag asks for it; the study windows' and the
// review window's help buttons show it at any time. Closing unloads it, so every opening starts anew at
// the first tip.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form10 : public forms::Form {
public:
    explicit Form10(Program& program);

    forms::Label Label1{this, u"Label1"};                      // heading
    forms::CommandButton Command5{this, u"Command5"};          // close
    forms::ControlArray<forms::Label> Label3{this, u"Label3"}; // the counter's words
    forms::Label Label5{this, u"Label5"};                      // number of tips
    forms::Label Label6{this, u"Label6"};                      // number of the tip on show
    forms::Label Label2{this, u"Label2"};                      // the frame behind the tip
    forms::Label Label4{this, u"Label4"};                      // the tip on show
    forms::CheckBox Check1{this, u"Check1"};                   // 启动时显示
    forms::CommandButton Command2{this, u"Command2"};          // 上一条
    forms::CommandButton Command1{this, u"Command1"};          // 下一条
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"};    // the tips file

    // Positions (from 1) of the "$" in front of and behind the tip on show.
    int TipStart = 0;
    int TipEnd = 0;
    // The name of the window that owns this one, set as the window loads: the window whose tips are on
    // show, above which this one stays; "" for none (the mini player's tips, a HelpIndex that names no
    // window, or a window that is not open).
    rt::Text OwnerName;
    // The window's screen scale, from its load on.
    float s = 1.0f;

private:
    void design() override;
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    rt::Text TipBetweenSeparators() const;

    Program& program_;
};

} // namespace tavrimo
