// Form11: the review window. Its load takes the lesson being left into the user's review schedule
// review.sim (once per title line) and lists the lessons due today; the learner opens one of them. The
// main window's "复习" button shows it; the lesson-selection window and the main window's close button
// load it only for the schedule and unload it at once.
#pragma once

#include "forms/forms.h"
#include "system/system.h"

namespace tavrimo {

class Program;

class Form11 : public forms::Form {
public:
    explicit Form11(Program& program);

    forms::ControlArray<forms::Label> Label1{this, u"Label1"};             // 0 list heading, 1 window heading
    forms::Label Label2{this, u"Label2"};                                  // version
    forms::ListBox List1{this, u"List1"};                                  // the lessons due today
    forms::CommandButton Command2{this, u"Command2"};                      // 确定
    forms::CommandButton Command1{this, u"Command1"};                      // 取消
    forms::CommandButton Command12{this, u"Command12"};                    // usage tips
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"}; // 0 close, 1 minimise
    forms::RichTextBox RichTextBox6{this, u"RichTextBox6"};                // review.sim

    // The window's screen scale, from its load on.
    float s = 1.0f;

    // The outcome of the last load's update of review.sim: a failure when the schedule could not be read
    // or written (the lesson being left is then not on it).
    sys::Result scheduleSaved = sys::Result::success();

private:
    void design() override;
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void TakeInCurrentLesson();
    void Command2_Click();
    void List1_DblClick();
    void Cancel();

    Program& program_;
};

} // namespace tavrimo
