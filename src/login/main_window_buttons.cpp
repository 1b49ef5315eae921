// The mode buttons "选课" and "复习", and the tip test that the mode buttons share.
#include "login/main_window.h"
#include "login/review_window.h"
#include "login/selection_window.h"
#include "login/startup_choices.h"
#include "login/tips_window.h"
#include "program/program.h"

namespace tavrimo {

void Form6::wireModeButtons() {
    Command3.onClick([this] { Command3_Click(); });
    Command6.onClick([this] { Command6_Click(); });
}

void Form6::ShowTipsWhenFlagged(int helpIndex) {
    if (helpIndex < 1 || helpIndex > 7) return;
    if (login::storedIsOne(Label12(helpIndex - 1).Caption())) program_.form10().Show();
}

// "选课": the lesson text is saved, then the lesson-selection window opens. When the save fails the
// learner is told and the selection does not open, since selecting another lesson would drop the
// unsaved changes with the text.
void Form6::Command3_Click() {
    if (auto saved = saveLessonFile(); !saved) {
        program_.app().log("lesson file not written: " + saved.error());
        MsgBox(u"课文文件保存失败，本课的修改仍保留在程序中。请检查磁盘空间和文件权限。",
               forms::vbExclamation, u"提示");
        return;
    }
    program_.form7().Show();
}

// "复习": the review window (whose load takes in the current lesson), then its tips.
void Form6::Command6_Click() {
    program_.form11().Show();
    HelpIndex = 4;
    ShowTipsWhenFlagged(4);
}

} // namespace tavrimo
