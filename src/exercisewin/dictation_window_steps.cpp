// The dictation window's stepping through the lesson, the next lesson, its keys, the dictation menu, the
// score box and the clearing of the lesson's scores.
#include "common/lesson_text.h"
#include "exercisewin/dictation_window.h"
#include "exercisewin/exercise_window.h"
#include "exercisewin/sentence_steps.h"
#include "login/main_window.h"
#include "login/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace ex = exercisewin;

namespace {

// A key's hint number: F3 (114) gives 3, F10 (121) gives 10.
constexpr int kHintKeyOffset = 111;

} // namespace

// Cut, count and build the record between RecordStart and RecordEnd.
void Form13::buildRecord() {
    exercise::ExerciseEngine& e = engine_;
    const rt::Text& kewen = program_.form6().kewen;
    e.CurrentRecord = ex::recordBetween(kewen, {e.RecordStart, e.RecordEnd});
    (void)Label7.setCaption(rt::CStr(ex::sentenceNumberAt(kewen, e.RecordStart)));
    e.BuildCloze();
}

// "下一句": the next sentence; after the last, the next lesson or the first sentence again.
void Form13::Command1_Click() {
    exercise::ExerciseEngine& e = engine_;
    Form6& main = program_.form6();
    const bool autoNext = main.Check2.Value() == forms::vbChecked;
    (void)Command2.setEnabled(true);
    if (auto next = ex::recordAfter(main.kewen, e.RecordEnd)) {
        e.RecordStart = next->start;
        e.RecordEnd = next->end;
    } else if (autoNext && e.SenCount > 0) {
        nextLesson();
        return;
    } else {
        const ex::RecordSpan first = ex::firstRecord(main.kewen);
        e.RecordStart = first.start;
        e.RecordEnd = first.end;
        (void)Command2.setEnabled(false);
    }
    buildRecord();
    const char16_t* caption = ex::nextButtonCaption(Label7.Caption(), Label6.Caption(), autoNext);
    (void)Command1.setCaption(caption);
    if (rt::Text(caption) == u"首句") (void)SenTipPicture.setVisible(false);
}

// The main window's next-lesson routine closes this window and opens it again on the next lesson. A step
// that the load itself makes runs once the load has finished, so a loading window is never unloaded.
void Form13::nextLesson() {
    if (loading_) {
        app().post([this] { program_.form6().WriteNextLesson(); });
        return;
    }
    program_.form6().WriteNextLesson();
}

// "上一句": never wraps; on the first sentence it only disables itself.
void Form13::Command2_Click() {
    exercise::ExerciseEngine& e = engine_;
    const rt::Text& kewen = program_.form6().kewen;
    (void)Command1.setCaption(u"下一句");
    (void)SenTipPicture.setVisible(false);
    const auto previous = ex::recordBefore(kewen, e.RecordStart);
    if (!previous) {
        (void)Command2.setEnabled(false);
        return;
    }
    e.RecordStart = previous->start;
    e.RecordEnd = previous->end;
    e.CurrentRecord = ex::recordBetween(kewen, *previous);
    if (e.RecordStart == rt::InStr(kewen, u"*")) (void)Command2.setEnabled(false);
    (void)Label7.setCaption(rt::CStr(rt::Val(Label7.Caption()) - 1));
    e.BuildCloze();
}

void Form13::Command1_MouseMove() {
    if (Command1.Caption() == u"下一课") (void)SenTipPicture.setVisible(true);
}

void Form13::Command4_MouseDown(int button) {
    if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
}

// "这里": back to the first sentence.
void Form13::ThisLabel_Click() {
    exercise::ExerciseEngine& e = engine_;
    const ex::RecordSpan first = ex::firstRecord(program_.form6().kewen);
    e.RecordStart = first.start;
    e.RecordEnd = first.end;
    (void)Command2.setEnabled(false);
    buildRecord();
    (void)Command1.setCaption(u"下一句");
    (void)SenTipPicture.setVisible(false);
}

// "本句得分" opens the curve; the mask shows the Chinese of this sentence.
void Form13::Label11_Click(int index) {
    if (index == 0) (void)Picture3.setVisible(true);
    if (index == 12) engine_.ShowChineseOfSentence();
}

// The window sees every key before the input box: Esc, then the key's own action, then the hint of F3
// to F10.
void Form13::Form_KeyDown(int& keyCode, int) {
    exercise::ExerciseEngine& e = engine_;
    switch (keyCode) {
    case forms::vbKeyEscape:
        (void)setCaption(u"");
        (void)setWindowState(forms::vbMinimized);
        break;
    case forms::vbKeyReturn:
    case forms::vbKeyPageDown:
        Command1_Click();
        break;
    case forms::vbKeyPageUp:
        if (Command2.Enabled()) Command2_Click();
        break;
    case forms::vbKeyMenu:
        ex::toggleSpeed(program_, *this);
        break;
    case forms::vbKeyF1:
        e.BuildCloze();
        break;
    case forms::vbKeyF1 + 1:
        e.Fill();
        break;
    case forms::vbKeyF1 + 9:
        e.ShowChineseOfSentence();
        break;
    case forms::vbKeyF1 + 10:
        (void)Picture3.setVisible(!Picture3.Visible());
        break;
    case forms::vbKeyF12:
        e.ReadAloud();
        break;
    default:
        break;
    }
    e.HintNumber = static_cast<int16_t>(keyCode - kHintKeyOffset);
    if (e.HintNumber > 2 && e.HintNumber < 11) e.ShowHint();
}

// ---- The dictation menu and the score box

void Form13::Command14_Click() {
    (void)PopupMenu(program_.form18().WriteSetMenu);
    (void)Text1.SetFocus();
}

// The switch of the Chinese line, for this sentence and every later one.
void Form13::WriteShowChinexe_Click() {
    forms::Menu& item = program_.form18().WriteShowChinexe;
    const bool show = item.Caption() != u"隐藏中文";
    (void)item.setCaption(show ? u"隐藏中文" : u"显示中文");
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
