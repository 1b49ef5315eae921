// The fill-in window's own stepping (every sentence, or only those with a marked new word), the link
// of the last-sentence tip, the Chinese line's switch, the switch between blanking every word and only
// the marked ones, and the sticky-hint boxes.
#include "exercisewin/fillin_window.h"
#include "exercisewin/sentence_steps.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace ex = exercisewin;

void Form8::hbs() {
    showRecord();
}

// "下一句": in the new-words mode the next sentence with a marked word; after the last, the next lesson
// or the first marked sentence again (a lesson without any mark starts again at its first sentence).
void Form8::Command1_Click() {
    exercise::ExerciseEngine& e = engine();
    if (e.BlankMode != 1) {
        ExerciseWindow::Command1_Click();
        return;
    }
    const rt::Text& kewen = program_.form6().kewen;
    const auto marked = ex::markedRecordAfter(kewen, e.RecordEnd);
    StarPos = marked ? rt::InStr(e.RecordEnd + 1, kewen, u"☆") : rt::InStr(2, kewen, u"☆");
    stepOn(marked, ex::markedRecordAfter(kewen, 1).value_or(ex::firstRecord(kewen)));
}

void Form8::runNextLessonRoutine() {
    program_.form6().WordNextLesson();
}

// "上一句" in the new-words mode: the sentence of the mark before; the build disables the button when
// no mark lies before that one.
void Form8::Command2_Click() {
    exercise::ExerciseEngine& e = engine();
    if (e.BlankMode != 1) {
        ExerciseWindow::Command2_Click();
        return;
    }
    const rt::Text& kewen = program_.form6().kewen;
    (void)Command1.setCaption(u"下一句");
    (void)SenTipPicture.setVisible(false);
    const auto previous = ex::markedRecordBefore(kewen, e.RecordStart);
    if (!previous) {
        (void)Command2.setEnabled(false);
        return;
    }
    StarPos = rt::InStrRev(kewen, u"☆", e.RecordStart - 1);
    e.RecordStart = previous->start;
    e.RecordEnd = previous->end;
    e.CurrentRecord = ex::recordBetween(kewen, *previous);
    (void)Label7.setCaption(rt::CStr(ex::sentenceNumberAt(kewen, e.RecordStart)));
    e.BuildCloze();
}

// "这里": back to the first sentence (the first marked one in the new-words mode; without any marked
// sentence the link does nothing).
void Form8::ThisLabel_Click() {
    const rt::Text& kewen = program_.form6().kewen;
    ex::RecordSpan first = ex::firstRecord(kewen);
    if (engine().BlankMode == 1) {
        const auto marked = ex::markedRecordAfter(kewen, 1);
        if (!marked) return;
        first = *marked;
    }
    goToFirst(first);
}

void Form8::Check3_Click() {
    const bool show = Check3.Value() == forms::vbChecked;
    (void)Label4.setVisible(show);
    (void)Label11(2).setVisible(!show);
    (void)Text1.SetFocus();
}

void Form8::F11_Key() {
    SwitchBlankMode(engine().BlankMode == 1 ? 0 : 1);
}

// Every word a blank (0) or only the marked ones (1): stored at once, the sentence built again, and
// the next sentence taken when this one has no blank in the new mode.
void Form8::SwitchBlankMode(int16_t mode) {
    exercise::ExerciseEngine& e = engine();
    e.BlankMode = mode;
    if (mode == 0) {
        (void)Option2.setValue(true);
        if (rt::Val(Label7.Caption()) > 1) (void)Command2.setEnabled(true);
    } else {
        (void)Option1.setValue(true);
    }
    (void)program_.form6().Label9(10).setCaption(rt::CStr(static_cast<int>(mode)));
    e.BuildCloze();
    if (e.CurrentBlank == Label1.Count()) Command1_Click();
}

// A sticky box flips its hint (practice mode only; in the test mode it stays clear): ticked, the hint
// shows at once; cleared, it goes from the row.
void Form8::Image2_MouseUp(int index) {
    exercise::ExerciseEngine& e = engine();
    forms::OptionButton& flag = Option5(index);
    const bool practice = !Option4.Value();
    const bool ticked = practice && !flag.Value();
    (void)flag.setValue(ticked);
    if (auto picture = LoadPicture(ticked ? u"\\Bitmap\\checked.bmp" : u"\\Bitmap\\unchecked.bmp"))
        (void)Image2(index).setPicture(picture.value);
    if (practice) (void)program_.form6().Label9(index).setCaption(rt::BoolText(ticked));

    e.HintNumber = static_cast<int16_t>(index);
    if (ticked) {
        e.LettersShown = 0;
        e.ShowHint();
    } else {
        e.ClearStickyHint(index);
    }
    (void)Text1.SetFocus();
}

} // namespace tavrimo
