// Form13, the dictation window "听写测试": the fill-in window's twin in test mode. Every word of the
// sentence is a blank, typed in any order while the sentence plays; every completed sentence is scored,
// the score goes into the sentence's history in the lesson text, its progress curve is drawn on a panel
// inside the window and the lesson score is kept for the score box.
//
// Sources: dictation_window.cpp (design, load, unload, exit), dictation_window_steps.cpp (the link of
// the last-sentence tip, the curve's key, the dictation menu, the score box, ClearAll). What it has
// alike with the fill-in window is exercise_window.h; the exercise itself is the engine's
// (exercise/exercise_engine.h).
#pragma once

#include "exercisewin/exercise_window.h"

namespace tavrimo {

class Program;

class Form13 : public exercisewin::ExerciseWindow {
public:
    explicit Form13(Program& program);
    ~Form13() override;

    // Label11 besides those of ExerciseWindow: 0 "本句得分", 2 the lesson title, 3 the curve panel's
    // title, 12 the Chinese line's mask, 16 the measure of "|", 17 "中文：", 18 the shield behind the
    // next button and its tip. Command7 2 and 3 close the curve panel.

    // ---- The hints
    forms::PictureBox Picture8{this, u"Picture8"};             // the box of the sentence hint
    forms::ControlArray<forms::Image> Image2{this, u"Image2"}; // the hint icons, 0 to 6
    forms::PictureBox Picture7{this, u"Picture7"};             // the hint row
    forms::PictureBox Picture2{this, u"Picture2"};             // the sentence is complete

    // ---- On the progress-curve panel Picture3
    forms::CheckBox Check1{this, u"Check1"};            // 拼写完成后自动显示
    forms::CommandButton Command11{this, u"Command11"}; // 本课成绩

    // ---- State holders outside the window: the settings panel (Check3 and Label18 lie on it)
    forms::PictureBox Picture9{this, u"Picture9"};

    forms::Timer Timer6{this, u"Timer6"}; // the focus after the load (one shot)

    // ---- Public variables and procedures
    forms::Value WriteLastLeft;
    forms::Value WriteLastTop;

    // Shows the main window, halts the lesson audio, keeps the window's place and unloads it.
    void ExitWrite();
    // Sets the score history of every sentence record of the lesson text to "000", record by record.
    void ClearAll();

private:
    void design() override;
    void designCurvePanel();
    void designOutside();
    void wire();
    void wireMenu();

    // dictation_window.cpp
    void Form_Load();
    void Form_Unload(int& cancel);

    // dictation_window_steps.cpp
    void runNextLessonRoutine() override;
    void ThisLabel_Click();
    void Label11_Click(int index);
    void F11_Key() override;
    void Command14_Click();
    void WriteShowChinexe_Click();
    void nameChineseMenuItem(bool chineseShown);
    void ShowScoreBox();
};

} // namespace tavrimo
