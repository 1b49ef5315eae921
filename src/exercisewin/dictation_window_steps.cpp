// The dictation window's own handlers: the next lesson, the link of the last-sentence tip, the labels
// that show the curve and the Chinese line, the curve's key, the dictation menu, the score box and the
// clearing of the lesson's scores.
#include "common/lesson_text.h"
#include "exercisewin/dictation_window.h"
#include "exercisewin/sentence_steps.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"

namespace tavrimo {

void Form13::runNextLessonRoutine() {
    program_.form6().WriteNextLesson();
}

// "这里": back to the first sentence.
void Form13::ThisLabel_Click() {
    goToFirst(exercisewin::firstRecord(program_.form6().kewen));
    (void)Command1.setCaption(u"下一句");
}

// "本句得分" opens the curve; the mask shows the Chinese of this sentence.
void Form13::Label11_Click(int index) {
    if (index == 0) (void)Picture3.setVisible(true);
    if (index == 12) engine().ShowChineseOfSentence();
}

// F11 shows the curve panel or hides it.
void Form13::F11_Key() {
    (void)Picture3.setVisible(!Picture3.Visible());
}

// ---- The dictation menu and the score box

void Form13::Command14_Click() {
    (void)PopupMenu(program_.form18().WriteSetMenu);
    (void)Text1.SetFocus();
}

// The switch of the Chinese line, for this sentence and every later one.
// The menu item names what it would do to the Chinese line: hide it while it is shown.
void Form13::nameChineseMenuItem(bool chineseShown) {
    (void)program_.form18().WriteShowChinexe.setCaption(chineseShown ? u"隐藏中文" : u"显示中文");
}

void Form13::WriteShowChinexe_Click() {
    const bool show = program_.form18().WriteShowChinexe.Caption() != u"隐藏中文";
    nameChineseMenuItem(show);
    (void)Check3.setValue(show ? forms::vbChecked : forms::vbUnchecked);
    (void)Label4.setVisible(show);
    (void)Label11(12).setVisible(!show);
    (void)Text1.SetFocus();
}

void Form13::ShowScoreBox() {
    program_.form6().StopLessonAudio();
    MsgBox(u"本课成绩为：" + Label18.Caption() + u"分", forms::vbInformation, u"本课成绩");
    (void)Text1.SetFocus();
}

// Every record's score history becomes "000", record by record; nothing else in the lesson text changes
// (the next lesson save writes it).
void Form13::ClearAll() {
    common::resetScores(program_.form6().kewen);
}

} // namespace tavrimo
