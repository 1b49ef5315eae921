// Form7: the lesson-selection window. The learner picks a book by its tab and a lesson from that book's
// title list; SelectLesson makes the chosen row the current lesson of the whole program. The main
// window's "选课" button shows it; the next-lesson steps of the study windows load it unseen, move the
// list's selection one row on and call SelectLesson. Its load lets the review schedule take in the lesson
// being left. While it is open the main window is hidden.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form7 : public forms::Form {
public:
    explicit Form7(Program& program);

    forms::Label Label2{this, u"Label2"};                      // heading
    forms::Label Label3{this, u"Label3"};                      // version
    forms::Label Label5{this, u"Label5"};                      // note on book 1's even lessons
    forms::ControlArray<forms::Image> Image1{this, u"Image1"}; // book tabs 1 to 4
    forms::ControlArray<forms::Label> Label1{this, u"Label1"}; // their captions
    forms::Line Line1{this, u"Line1"};
    forms::ListBox List1{this, u"List1"};                                  // the title lines of CurrentBook
    forms::CommandButton Command1{this, u"Command1"};                      // 确定
    forms::CommandButton Command2{this, u"Command2"};                      // 取消
    forms::CommandButton Command3{this, u"Command3"};                      // cancel
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"}; // 0 close, 1 minimise
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"};                // the title list
    forms::RichTextBox RichTextBox2{this, u"RichTextBox2"};                // the chosen lesson file

    // The window's screen scale, from its load on.
    float s = 1.0f;

    // Makes the row selected in List1 the current lesson (book CurrentBook): title line, committed book,
    // resume positions, lesson text and lesson audio; then shows the main window and unloads this one.
    // Nothing happens without a selected row. A lesson whose file cannot be read is not selected: the
    // learner is told, and the program stays on the current lesson as a cancel leaves it. True when the
    // row's lesson has become the current one.
    bool SelectLesson();
    // Leaves without a selection: the tab browsing is undone, the main window shown, this one unloaded.
    void Cancel();

private:
    void design() override;
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void LoadTitleList();
    void ShowTab(int index);
    void Tab_Click(int index);
    void ReturnToMainWindow();

    Program& program_;
};

} // namespace tavrimo
