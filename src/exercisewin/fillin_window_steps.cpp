// The fill-in window's stepping through the lesson (every sentence, or only those with a marked new
// word), the next lesson, reading aloud, the Chinese line and the small handlers around them.
#include "exercisewin/exercise_window.h"
#include "exercisewin/fillin_window.h"
#include "exercisewin/sentence_steps.h"
#include "login/main_window.h"
#include "login/menu_host.h"
#include "login/tips_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace ex = exercisewin;

// Cut, count, build, and the next button's caption.
void Form8::hbs() {
    exercise::ExerciseEngine& e = engine_;
    const rt::Text& kewen = program_.form6().kewen;
    e.CurrentRecord = ex::recordBetween(kewen, {e.RecordStart, e.RecordEnd});
    (void)Label7.setCaption(rt::CStr(ex::sentenceNumberAt(kewen, e.RecordStart)));
    e.BuildCloze();
    const char16_t* caption = ex::nextButtonCaption(Label7.Caption(), Label6.Caption(),
                                                    program_.form6().Check2.Value() == forms::vbChecked);
    (void)Command1.setCaption(caption);
    if (rt::Text(caption) == u"首句") (void)SenTipPicture.setVisible(false);
}

// "下一句": the next sentence (in the new-words mode the next one with a marked word); after the last, the
// next lesson or the first sentence again.
void Form8::Command1_Click() {
    exercise::ExerciseEngine& e = engine_;
    Form6& main = program_.form6();
    const rt::Text& kewen = main.kewen;
    (void)Command2.setEnabled(true);
    const bool autoNext = main.Check2.Value() == forms::vbChecked;

    if (e.BlankMode != 1) {
        if (auto next = ex::recordAfter(kewen, e.RecordEnd)) {
            e.RecordStart = next->start;
            e.RecordEnd = next->end;
            hbs();
            return;
        }
        if (autoNext && e.SenCount > 0) {
            nextLesson();
            return;
        }
        const ex::RecordSpan first = ex::firstRecord(kewen);
        e.RecordStart = first.start;
        e.RecordEnd = first.end;
        (void)Command2.setEnabled(false);
        hbs();
        return;
    }

    if (auto marked = ex::markedRecordAfter(kewen, e.RecordEnd)) {
        StarPos = rt::InStr(e.RecordEnd + 1, kewen, u"☆");
        e.RecordStart = marked->start;
        e.RecordEnd = marked->end;
        hbs();
        return;
    }
    if (autoNext && e.SenCount > 0) {
        nextLesson();
        return;
    }
    // Back to the first marked sentence; a lesson without any mark starts again at its first sentence.
    StarPos = rt::InStr(2, kewen, u"☆");
    const ex::RecordSpan first = ex::markedRecordAfter(kewen, 1).value_or(ex::firstRecord(kewen));
    e.RecordStart = first.start;
    e.RecordEnd = first.end;
    (void)Command2.setEnabled(false);
    hbs();
}

// The main window's next-lesson routine closes this window and opens it again on the next lesson. A step
// that the load itself makes runs once the load has finished, so a loading window is never unloaded.
void Form8::nextLesson() {
    if (loading_) {
        app().post([this] { program_.form6().WordNextLesson(); });
        return;
    }
    program_.form6().WordNextLesson();
}

// "上一句": never wraps; on the first sentence (the first marked one in the new-words mode) it only
// disables itself.
void Form8::Command2_Click() {
    exercise::ExerciseEngine& e = engine_;
    const rt::Text& kewen = program_.form6().kewen;
    (void)Command1.setCaption(u"下一句");
    (void)SenTipPicture.setVisible(false);

    if (e.BlankMode != 1) {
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
        return;
    }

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

void Form8::Command4_Click() {
    engine_.ReadAloud();
}

void Form8::Command4_MouseDown(int button) {
    if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
}

void Form8::Command1_MouseMove() {
    if (Command1.Caption() == u"下一课") (void)SenTipPicture.setVisible(true);
}

// The usage tips stay in front of this window.
void Form8::Command13_Click() {
    (void)program_.form10().Show(forms::vbModeless, this);
}

// "这里": back to the first sentence (the first marked one in the new-words mode; without any marked
// sentence the link does nothing).
void Form8::ThisLabel_Click() {
    exercise::ExerciseEngine& e = engine_;
    const rt::Text& kewen = program_.form6().kewen;
    ex::RecordSpan first = ex::firstRecord(kewen);
    if (e.BlankMode == 1) {
        const auto marked = ex::markedRecordAfter(kewen, 1);
        if (!marked) return;
        first = *marked;
    }
    e.RecordStart = first.start;
    e.RecordEnd = first.end;
    (void)Command2.setEnabled(false);
    hbs();
    (void)SenTipPicture.setVisible(false);
}

// The mask shows the Chinese of this sentence; the next sentence follows the switch again.
void Form8::Label11_Click(int index) {
    if (index == 2) engine_.ShowChineseOfSentence();
}

void Form8::Check3_Click() {
    const bool show = Check3.Value() == forms::vbChecked;
    (void)Label4.setVisible(show);
    (void)Label11(2).setVisible(!show);
    (void)Text1.SetFocus();
}

} // namespace tavrimo
