// Form9: the mini player's play settings, a small dialog opened from the strip's menu: how many times the
// strip plays each sentence ("朗读" … "次") and how many seconds it waits between two plays ("间隔" … "秒").
// It edits the strip's mcr and mco and writes nothing else; the strip keeps playing while it is open, and
// it closes together with the strip.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form9 : public forms::Form {
public:
    explicit Form9(Program& program);

    forms::Label Label5{this, u"Label5"}; // 播放设置
    forms::Label Label1{this, u"Label1"}; // 朗读
    forms::HScrollBar HScroll1{this, u"HScroll1"};
    forms::Label Label3{this, u"Label3"}; // the plays being edited
    forms::Label Label6{this, u"Label6"}; // 次
    forms::Label Label2{this, u"Label2"}; // 间隔
    forms::HScrollBar HScroll2{this, u"HScroll2"};
    forms::Label Label4{this, u"Label4"};                                  // the pause being edited
    forms::Label Label7{this, u"Label7"};                                  // 秒
    forms::CommandButton Command2{this, u"Command2"};                      // 确定
    forms::ControlArray<forms::CommandButton> Command1{this, u"Command1"}; // 0 取消, 1 close

    // The window's screen scale, from its load on.
    float ScreenScale = 1.0f;

private:
    void design() override;
    void Form_Load();
    void HScroll1_Change();
    void HScroll2_Change();
    void Command2_Click();
    void Command1_Click(int index);

    Program& program_;
};

} // namespace tavrimo
