// Form13, the dictation window "听写测试": the fill-in window's twin in test mode. Every word of the
// sentence is a blank, typed in any order while the sentence plays; every completed sentence is scored,
// the score goes into the sentence's history in the lesson text, its progress curve is drawn on a panel
// inside the window and the lesson score is kept for the score box.
//
// Sources: dictation_window.cpp (design, load, unload, exit, title buttons), dictation_window_steps.cpp
// (stepping, read-aloud, keys, the dictation menu, the score box, ClearAll). The exercise itself is the
// engine's (exercise/exercise_engine.h).
#pragma once

#include "exercise/exercise_engine.h"
#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form13 : public forms::Form {
public:
    explicit Form13(Program& program);
    ~Form13() override;

    // ---- Title: close and minimise (0, 1), the curve panel's close box and "关闭" (2, 3); the menu
    // button "分数统计"; the usage tips
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"};
    forms::CommandButton Command14{this, u"Command14"};
    forms::CommandButton Command13{this, u"Command13"};
    // 0 "本句得分", 2 the lesson title, 3 the curve panel's title, 4 the heading, 7 the white ground of
    // the Chinese line, 10 the hint row's prompt, 12 the Chinese line's mask, 16 the measure of "|",
    // 17 "中文：", 18 the shield behind the next button and its tip
    forms::ControlArray<forms::Label> Label11{this, u"Label11"};
    forms::Label Label9{this, u"Label9"}; // the sentence score

    // ---- The sentence
    forms::PictureBox Picture4{this, u"Picture4"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::ControlArray<forms::Line> Line1{this, u"Line1"};
    forms::PictureBox Picture5{this, u"Picture5"};               // the marker over the current blank
    forms::PictureBox Picture8{this, u"Picture8"};               // the box of the sentence hint
    forms::ControlArray<forms::Label> Label3{this, u"Label3"};   // the hints, 3 to 12
    forms::ControlArray<forms::Image> Image2{this, u"Image2"};   // the hint icons, 0 to 6
    forms::ControlArray<forms::Label> Label14{this, u"Label14"}; // "词长(F3)" ... "整句(F9)"
    forms::Label Label4{this, u"Label4"};                        // the Chinese line
    forms::PictureBox Picture7{this, u"Picture7"};               // the hint row
    forms::Frame Frame4{this, u"Frame4"};
    // 1 "第", 2 the rule of the hint row, 3 the one-line height of the Chinese font, 18 "句，", 19 "共",
    // 20 "句"
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};
    forms::Label Label7{this, u"Label7"};
    forms::Label Label6{this, u"Label6"};

    // ---- Typing
    forms::TextBox Text1{this, u"Text1"};
    forms::Label Label19{this, u"Label19"};
    forms::PictureBox Picture10{this, u"Picture10"}; // "按空格继续"
    forms::PictureBox Picture11{this, u"Picture11"}; // the error mark
    forms::PictureBox Picture2{this, u"Picture2"};   // the sentence is complete
    // 0 "按空格继续", 1 the completion message, 2 to 5 the words of the spinners
    forms::ControlArray<forms::Label> Label2{this, u"Label2"};

    // ---- Plays, pause and the buttons
    forms::Label Label12{this, u"Label12"};
    forms::Label Label13{this, u"Label13"};
    forms::CommandButton Command6{this, u"Command6"};
    forms::CommandButton Command8{this, u"Command8"};
    forms::CommandButton Command10{this, u"Command10"};
    forms::CommandButton Command9{this, u"Command9"};
    forms::CommandButton Command5{this, u"Command5"};   // 重做
    forms::CommandButton Command15{this, u"Command15"}; // 填写
    forms::CommandButton Command4{this, u"Command4"};   // 朗读
    forms::CommandButton Command2{this, u"Command2"};   // 上一句
    forms::CommandButton Command1{this, u"Command1"};   // 下一句
    forms::PictureBox SenTipPicture{this, u"SenTipPicture"};
    forms::Label SenTipLabel{this, u"SenTipLabel"};
    forms::Label ThisLabel{this, u"ThisLabel"};

    // ---- The progress-curve panel "本句成绩进步曲线"
    forms::PictureBox Picture3{this, u"Picture3"};
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::ControlArray<forms::Shape> Shape1{this, u"Shape1"};
    forms::ControlArray<forms::Line> Line2{this, u"Line2"};
    forms::ControlArray<forms::Label> Label8{this, u"Label8"};
    forms::CheckBox Check1{this, u"Check1"};            // 拼写完成后自动显示
    forms::CommandButton Command11{this, u"Command11"}; // 本课成绩

    // ---- State holders outside the window
    forms::PictureBox Picture9{this, u"Picture9"}; // the settings panel
    forms::CheckBox Check3{this, u"Check3"};       // 显示中文句子
    forms::Label Label18{this, u"Label18"};        // the lesson score
    forms::OptionButton Option3{this, u"Option3"}; // 练习模式
    forms::OptionButton Option4{this, u"Option4"}; // 测试模式
    forms::Frame Frame1{this, u"Frame1"};
    forms::Frame Frame2{this, u"Frame2"};
    forms::Frame Frame3{this, u"Frame3"};
    forms::RichTextBox RichTextBox4{this, u"RichTextBox4"}; // the sentence's note

    // ---- Timers
    forms::Timer Timer1{this, u"Timer1"}; // repeat (one shot)
    forms::Timer Timer2{this, u"Timer2"}; // the fill button held
    forms::Timer Timer3{this, u"Timer3"}; // the fill repeated
    forms::Timer Timer6{this, u"Timer6"}; // the focus after the load (one shot)

    // ---- Public variables and procedures
    forms::Value WriteLastLeft;
    forms::Value WriteLastTop;

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it.
    void ExitWrite();
    // Sets the score history of every sentence record of the lesson text to "000", record by record.
    void ClearAll();
    void Command2_Click();

    exercise::ExerciseEngine& engine() { return engine_; }

private:
    void design() override;
    void designCurvePanel();
    void designOutside();
    void wire();
    void wireMenu();
    void wireVariables();

    // dictation_window.cpp
    void Form_Load();
    void Form_Unload(int& cancel);
    void Command7_Click(int index);

    // dictation_window_steps.cpp
    void Command1_Click();
    void buildRecord();
    void nextLesson();
    void Command1_MouseMove();
    void Command4_MouseDown(int button);
    void ThisLabel_Click();
    void Label11_Click(int index);
    void Form_KeyDown(int& keyCode, int shift);
    void Command14_Click();
    void WriteShowChinexe_Click();
    void ShowScoreBox();

    Program& program_;
    exercise::ExerciseEngine engine_;
    bool loading_ = false;
};

} // namespace tavrimo
