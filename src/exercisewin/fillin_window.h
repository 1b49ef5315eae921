// Form8, the fill-in window "句子填空": one sentence of the lesson at a time as a cloze of its new words
// (or of all its words), typed word by word while the sentence plays, with hints that cost points;
// stepping through every sentence or only those with a marked new word, and on to the next lesson.
// The window works in the practice or test mode its settings give; it shows no score.
//
// Sources: fillin_window.cpp (design, load, unload, exit), fillin_window_steps.cpp (the new-words
// stepping, the Chinese line, the settings panel, the sticky hints, the blank mode and the word clicks).
// What it has alike with the dictation window is exercise_window.h; the exercise itself is the engine's
// (exercise/exercise_engine.h).
#pragma once

#include "exercisewin/exercise_window.h"

namespace tavrimo {

class Program;

class Form8 : public exercisewin::ExerciseWindow {
public:
    explicit Form8(Program& program);
    ~Form8() override;

    // Label11 besides those of ExerciseWindow: 2 the Chinese line's mask, 12 the lesson title, 14 the
    // measure of "|", 15 the settings panel's title, 16 "中文：", 17 the shield behind the next button
    // and its tip.

    // ---- The hints
    forms::PictureBox Picture2{this, u"Picture2"};             // the box of the sentence hint
    forms::ControlArray<forms::Image> Image2{this, u"Image2"}; // the sticky-hint boxes, 3 to 9
    forms::PictureBox Picture6{this, u"Picture6"};             // the hint row
    forms::Frame Frame5{this, u"Frame5"};                      // the sentence is complete

    // ---- The settings panel "填空设置" (Check3 "显示中文句子" lies on it too)
    forms::PictureBox Picture7{this, u"Picture7"};
    forms::CommandButton Command3{this, u"Command3"};
    forms::Frame Frame6{this, u"Frame6"};          // 填空模式
    forms::OptionButton Option1{this, u"Option1"}; // 写生词
    forms::OptionButton Option2{this, u"Option2"}; // 写整句

    // ---- State holders outside the window: the sticky-hint flags, 3 to 9, each in its own frame
    forms::ControlArray<forms::Frame> Frame7{this, u"Frame7"};
    forms::ControlArray<forms::OptionButton> Option5{this, u"Option5"};

    // ---- Timers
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
    // "上一句"; in the new-words mode the sentence of the mark before.
    void Command2_Click() override;

private:
    void design() override;
    void designPanel();
    void designOutside();
    void wire();

    // fillin_window.cpp
    void Form_Load();
    void Form_Unload(int& cancel);

    // fillin_window_steps.cpp
    void Command1_Click() override;
    void runNextLessonRoutine() override;
    void ThisLabel_Click();
    void Check3_Click();
    void F11_Key() override;
    void SwitchBlankMode(int16_t mode);
    void Image2_MouseUp(int index);
};

} // namespace tavrimo
