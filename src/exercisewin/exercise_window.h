// What the twin exercise windows, the fill-in window Form8 and the dictation window Form13, have alike:
// the controls both name and use alike, the exercise engine over them, and the handlers that do the
// same in both (stepping through every sentence, the keys, the fill button, the hint labels, the
// spinners, the title buttons, closing). Each twin adds the controls it names apart (the hint row, the
// box of the sentence hint, the completion message ...) and what it does differently.
#pragma once

#include "exercise/exercise_engine.h"
#include "exercisewin/sentence_steps.h"
#include "forms/forms.h"

#include <memory>
#include <optional>

namespace tavrimo {
class Program;
}

namespace tavrimo::exercisewin {

// A stored check state ("0", "1" or "2", as a number); nullopt for anything else (the box keeps its
// design state).
std::optional<int> storedCheckState(rt::TextView slot);

// The controls a twin names apart, by their role in the exercise.
struct TwinRoles {
    exercise::ControlRef<forms::Label> chineseMask;   // over the Chinese line
    exercise::ControlRef<forms::Label> paragraphMark; // measures "|" in the word font
    forms::Control& completionMessage;
    forms::PictureBox& hintRow;
    forms::PictureBox& sentenceHintBox;
    forms::ControlArray<forms::OptionButton>* stickyFlags; // none in the dictation window
    forms::Timer* firstPlayTimer;                          // none in the dictation window
    forms::Timer* stickyPronunciationTimer;                // none in the dictation window
    forms::CheckBox* curveAfterScore;                      // none in the fill-in window
};

class ExerciseWindow : public forms::Form {
public:
    ~ExerciseWindow() override;

    // ---- Title: close, minimise, and in the dictation window the curve panel's two buttons; the
    // window's settings button; the usage tips. Label11: 4 the heading, 7 the white ground of the
    // Chinese line, 10 the hint row's prompt; the twin names the others.
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"};
    forms::CommandButton Command14{this, u"Command14"};
    forms::CommandButton Command13{this, u"Command13"};
    forms::ControlArray<forms::Label> Label11{this, u"Label11"};
    forms::Label Label9{this, u"Label9"}; // the sentence score

    // ---- The sentence
    forms::PictureBox Picture4{this, u"Picture4"}; // the left margin of the words
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::ControlArray<forms::Line> Line1{this, u"Line1"};
    forms::PictureBox Picture5{this, u"Picture5"};               // the marker over the current blank
    forms::ControlArray<forms::Label> Label3{this, u"Label3"};   // the hints, 3 to 12
    forms::ControlArray<forms::Label> Label14{this, u"Label14"}; // "词长(F3)" ... "整句(F9)"
    forms::Label Label4{this, u"Label4"};                        // the Chinese line
    forms::Frame Frame4{this, u"Frame4"};                        // the prompt over the hint row's first line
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

    // ---- The curve of the sentence's scores (visible only in the dictation window)
    forms::PictureBox Picture3{this, u"Picture3"};
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::ControlArray<forms::Shape> Shape1{this, u"Shape1"};
    forms::ControlArray<forms::Line> Line2{this, u"Line2"};
    forms::ControlArray<forms::Label> Label8{this, u"Label8"};

    // ---- State holders outside the window
    forms::CheckBox Check3{this, u"Check3"}; // 显示中文句子 (the fill-in window shows it on its panel)
    forms::OptionButton Option3{this, u"Option3"}; // 练习模式
    forms::OptionButton Option4{this, u"Option4"}; // 测试模式
    forms::Frame Frame1{this, u"Frame1"};          // the score box
    forms::Frame Frame2{this, u"Frame2"};          // the sticky hints (practice mode)
    forms::Label Label18{this, u"Label18"};        // the lesson score
    forms::Frame Frame3{this, u"Frame3"};
    forms::RichTextBox RichTextBox4{this, u"RichTextBox4"}; // the sentence's note

    // ---- Timers
    forms::Timer Timer1{this, u"Timer1"}; // repeat (one shot)
    forms::Timer Timer2{this, u"Timer2"}; // the fill button held
    forms::Timer Timer3{this, u"Timer3"}; // the fill repeated

    // "上一句": the sentence before; never wraps, and on the first sentence it only disables itself.
    virtual void Command2_Click();

    exercise::ExerciseEngine& engine() { return *engine_; }

protected:
    ExerciseWindow(Program& program, rt::TextView name);

    // Makes the engine over this window's controls and wires and names what both twins have alike. The
    // twin's constructor runs it once its own controls exist.
    void startEngine(const exercise::TwinRules& rules, const TwinRoles& roles);

    // ---- Load and unload
    // The words take the sentence window's English font (the measures of "|" and of a Chinese line
    // follow), the window is scaled to the screen and the typed text is measured in the input box's font.
    void loadFontsAndScale(forms::Label& paragraphMark);
    // Plays, pause and the Chinese switch from slots 0, 1 and 2 of the window's settings block.
    void loadPlaysPauseAndChinese(forms::ControlArray<forms::Label>& block, forms::Label& mask);
    // The stepping stands before the sentence the slot names; the number of sentences; the line of
    // words starts at the margin's right edge.
    void loadPosition(rt::TextView resumeSlot);
    // The first step lands on the sentence to resume at ("上一句" is disabled on the first sentence).
    void landOnResume();
    // Slots 0, 1 and 2 of the window's settings block from the window.
    void writePlaysPauseAndChinese(forms::ControlArray<forms::Label>& block);

    // ---- Stepping
    // "下一句": the next sentence; after the last, the next lesson or the first sentence again.
    virtual void Command1_Click();
    // The step on to `next`; when there is none (the lesson's end), to the next lesson when the main
    // window says so, else back to `wrap` with "上一句" disabled.
    void stepOn(std::optional<RecordSpan> next, RecordSpan wrap);
    // Cuts the record between RecordStart and RecordEnd, numbers it, builds it and sets the next
    // button's caption.
    void showRecord();
    // Back to the record `first` ("这里" of the last-sentence tip): "上一句" disabled, the tip hidden.
    void goToFirst(RecordSpan first);
    // The main window's next-lesson routine for this window; a step of the load runs it after the load.
    void nextLesson();
    virtual void runNextLessonRoutine() = 0;

    // ---- Keys and closing
    // F11, the one key the twins give different work.
    virtual void F11_Key() = 0;
    // The main window comes back, the lesson audio stops.
    void returnToMain();

    Program& program_;

private:
    void wire();
    void registerNames();
    void Form_KeyDown(int keyCode);
    void Command7_Click(int index);
    void toggleSpeed();

    std::unique_ptr<exercise::ExerciseEngine> engine_;
    // The load runs the first step; a step to the next lesson that it would start runs after the load.
    bool loading_ = false;
};

} // namespace tavrimo::exercisewin
