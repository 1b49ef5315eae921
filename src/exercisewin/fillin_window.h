// Form8, the fill-in window "句子填空": one sentence of the lesson at a time as a cloze of its new words
// (or of all its words), typed word by word while the sentence plays, with hints that cost points;
// stepping through every sentence or only those with a marked new word, and on to the next lesson.
// The window works in the practice or test mode its settings give; it shows no score.
//
// Sources: fillin_window.cpp (design, load, unload, exit, title buttons), fillin_window_steps.cpp
// (stepping, read-aloud, the Chinese line, the settings panel), fillin_window_keys.cpp (keys, the fill
// button, hints, sticky hints, the blank mode and the word clicks). The exercise itself is the engine's
// (exercise/exercise_engine.h).
#pragma once

#include "exercise/exercise_engine.h"
#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form8 : public forms::Form {
public:
    explicit Form8(Program& program);
    ~Form8() override;

    // ---- Title: close and minimise; the settings panel's button; the usage tips
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"};
    forms::CommandButton Command14{this, u"Command14"};
    forms::CommandButton Command13{this, u"Command13"};
    // 2 the Chinese line's mask, 4 the heading, 7 the white ground of the Chinese line, 10 the hint row's
    // prompt, 12 the lesson title, 14 the measure of "|", 15 the settings panel's title, 16 "中文：", 17 the
    // shield behind the next button and its tip
    forms::ControlArray<forms::Label> Label11{this, u"Label11"};

    // ---- The sentence
    forms::PictureBox Picture4{this, u"Picture4"}; // the left margin of the words
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::ControlArray<forms::Line> Line1{this, u"Line1"};
    forms::PictureBox Picture5{this, u"Picture5"};               // the marker over the current blank
    forms::PictureBox Picture2{this, u"Picture2"};               // the box of the sentence hint
    forms::ControlArray<forms::Label> Label3{this, u"Label3"};   // the hints, 3 to 12
    forms::ControlArray<forms::Image> Image2{this, u"Image2"};   // the sticky-hint boxes, 3 to 9
    forms::ControlArray<forms::Label> Label14{this, u"Label14"}; // "词长(F3)" ... "整句(F9)"
    forms::Label Label4{this, u"Label4"};                        // the Chinese line
    forms::PictureBox Picture6{this, u"Picture6"};               // the hint row
    forms::Frame Frame4{this, u"Frame4"};                        // the prompt over its first line
    // 1 "第", 2 the rule of the hint row, 3 the one-line height of the Chinese font, 18 "句，", 19 "共",
    // 20 "句"
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};
    forms::Label Label7{this, u"Label7"}; // the sentence number
    forms::Label Label6{this, u"Label6"}; // the number of sentences

    // ---- Typing
    forms::TextBox Text1{this, u"Text1"};
    forms::Label Label19{this, u"Label19"};          // measures the typed text
    forms::PictureBox Picture10{this, u"Picture10"}; // "按空格继续"
    forms::PictureBox Picture11{this, u"Picture11"}; // the error mark
    forms::Frame Frame5{this, u"Frame5"};            // the sentence is complete
    // 0 "按空格继续", 1 the completion message, 2 to 5 the words of the spinners
    forms::ControlArray<forms::Label> Label2{this, u"Label2"};

    // ---- Plays, pause and the buttons
    forms::Label Label12{this, u"Label12"}; // plays per sentence
    forms::Label Label13{this, u"Label13"}; // pause in seconds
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

    // ---- The settings panel "填空设置"
    forms::PictureBox Picture7{this, u"Picture7"};
    forms::CommandButton Command3{this, u"Command3"};
    forms::Frame Frame6{this, u"Frame6"};          // 填空模式
    forms::OptionButton Option1{this, u"Option1"}; // 写生词
    forms::OptionButton Option2{this, u"Option2"}; // 写整句
    forms::CheckBox Check3{this, u"Check3"};       // 显示中文句子

    // ---- State holders outside the window
    forms::OptionButton Option3{this, u"Option3"}; // 练习模式
    forms::OptionButton Option4{this, u"Option4"}; // 测试模式
    forms::Frame Frame2{this, u"Frame2"};          // the sticky hints (practice mode)
    forms::ControlArray<forms::Frame> Frame7{this, u"Frame7"};
    forms::ControlArray<forms::OptionButton> Option5{this, u"Option5"}; // the sticky-hint flags, 3 to 9
    forms::Frame Frame1{this, u"Frame1"};                               // the score box
    forms::Label Label9{this, u"Label9"};                               // the sentence score
    forms::Label Label18{this, u"Label18"};                             // the lesson score
    forms::PictureBox Picture3{this, u"Picture3"};                      // the score curve
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::ControlArray<forms::Shape> Shape1{this, u"Shape1"};
    forms::ControlArray<forms::Line> Line2{this, u"Line2"};
    forms::ControlArray<forms::Label> Label8{this, u"Label8"};
    forms::Frame Frame3{this, u"Frame3"};
    forms::RichTextBox RichTextBox4{this, u"RichTextBox4"}; // the sentence's note

    // ---- Timers
    forms::Timer Timer1{this, u"Timer1"}; // repeat (one shot)
    forms::Timer Timer2{this, u"Timer2"}; // the fill button held
    forms::Timer Timer3{this, u"Timer3"}; // the fill repeated
    forms::Timer Timer6{this, u"Timer6"}; // the sticky pronunciation (one shot)
    forms::Timer Timer7{this, u"Timer7"}; // the first play (one shot)
    forms::Timer Timer9{this, u"Timer9"}; // the focus after the load (one shot)

    // ---- Public variables and procedures
    forms::Value WordLastLeft;
    forms::Value WordLastTop;
    int StarPos = 0;

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it.
    void ExitWord();
    // Cuts the current record, numbers it, builds it and sets the next button's caption.
    void hbs();
    void Command2_Click();

    exercise::ExerciseEngine& engine() { return engine_; }

private:
    void design() override;
    void designPanel();
    void designOutside();
    void wire();
    void wireVariables();

    // fillin_window.cpp
    void Form_Load();
    void Form_Unload(int& cancel);
    void Command7_Click(int index);

    // fillin_window_steps.cpp
    void Command1_Click();
    void nextLesson();
    void Command4_Click();
    void Command4_MouseDown(int button);
    void Command1_MouseMove();
    void Command13_Click();
    void ThisLabel_Click();
    void Label11_Click(int index);
    void Check3_Click();

    // fillin_window_keys.cpp
    void Form_KeyDown(int& keyCode, int shift);
    void SwitchBlankMode(int16_t mode);
    void Image2_MouseUp(int index);
    void Label1_MouseDown(int index, int button);

    Program& program_;
    exercise::ExerciseEngine engine_;
    // The load runs the first step; a step to the next lesson that it would start runs after the load.
    bool loading_ = false;
};

} // namespace tavrimo
