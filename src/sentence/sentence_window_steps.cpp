// Stepping through the lesson, reading the sentence aloud, the repeats and the plays and pause spinners.
#include "common/stored_values.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

#include <algorithm>

namespace tavrimo {

namespace {

double captionNumber(const forms::Label& label) {
    return rt::Val(label.Caption());
}

} // namespace

// The plays per sentence above 0: the sentence just laid out is read.
void Form1::readWhenPlays() {
    if (captionNumber(Label12) > 0) Command4_Click();
}

// ---- Next, previous, first

void Form1::Command1_Click() {
    commitTypedNote();
    Form6& main = program_.form6();
    const rt::Text& lesson = main.kewen;

    // 1, 2.
    (void)Command2.setEnabled(true);
    SenStartPos = SenEndPos;
    SenEndPos = SenStartPos < 0 ? 0 : rt::InStr(SenStartPos + 1, lesson, u"*");

    // 3, 4. The caption is decided from the new number, before any wrap.
    const int k = static_cast<int>(captionNumber(Label7)) + 1;
    const int count = static_cast<int>(captionNumber(Label6));
    (void)Label7.setCaption(rt::CStr(k));
    if (k != count) {
        (void)Command1.setCaption(u"下一句");
    } else if (main.Check2.Value() == forms::vbChecked) {
        (void)Command1.setCaption(u"下一课");
    } else {
        (void)SenTipPicture.setVisible(false);
        (void)Command1.setCaption(u"首句");
    }

    // 5.
    if (k <= count) {
        SenRecord = sentence::textBetween(lesson, SenStartPos, SenEndPos);
        mkd();
        readWhenPlays();
        return;
    }

    // 6. Past the last sentence: on into the next lesson, or back to sentence 1. A lesson without any
    // sentence never goes on by itself (an empty lesson would otherwise step through the book unasked).
    (void)SenTipPicture.setVisible(false);
    if (main.Check2.Value() == forms::vbChecked && count > 0) {
        goOnToNextLesson();
        return;
    }
    ThisLabel_Click();
}

// The next lesson through the main window, which closes this window and opens it again on that lesson.
// A step made while the window is still loading runs once the load is over: a window is never unloaded
// from inside its own load.
void Form1::goOnToNextLesson() {
    Form6& main = program_.form6();
    if (loading_)
        app().post([&main] { main.SenNextLesson(); });
    else
        main.SenNextLesson();
}

void Form1::Command2_Click() {
    commitTypedNote();
    const rt::Text& lesson = program_.form6().kewen;
    (void)Command1.setCaption(u"下一句");
    SenEndPos = SenStartPos;
    SenStartPos = SenEndPos > 1 ? rt::InStrRev(lesson, u"*", SenEndPos - 1) : 0;
    SenRecord = sentence::textBetween(lesson, SenStartPos, SenEndPos);
    const int k = static_cast<int>(captionNumber(Label7)) - 1;
    (void)Label7.setCaption(rt::CStr(k));
    if (k <= 1) (void)Command2.setEnabled(false);
    mkd();
    readWhenPlays();
    (void)SenTipPicture.setVisible(false);
}

// "这里" in the last-sentence tip, and the wrap after the last sentence: back to sentence 1.
void Form1::ThisLabel_Click() {
    commitTypedNote();
    const rt::Text& lesson = program_.form6().kewen;
    SenStartPos = 1;
    SenEndPos = rt::InStr(2, lesson, u"*");
    (void)Label7.setCaption(u"1");
    (void)Command2.setEnabled(false);
    SenRecord = sentence::textBetween(lesson, SenStartPos, SenEndPos);
    mkd();
    readWhenPlays();
    (void)SenTipPicture.setVisible(false);
    (void)Command1.setCaption(u"下一句");
}

// ---- Reading and repeating

void Form1::Command4_Click() {
    Form6& main = program_.form6();
    CurrentReadSen = forms::Value(true);
    setAbTip(u"请点击选择开始点");
    main.SetSegment(SenSpanStart, SenSpanEnd);
    main.PlaySegment();
    AbPressCount = 0;
    (void)Text1.SetFocus();
}

// The segment ended (the watcher enabled this timer): again while the plays are not done, then on to
// the next sentence with auto play.
void Form1::Timer1_Timer() {
    (void)Timer1.setEnabled(false);
    Form6& main = program_.form6();
    const double plays = captionNumber(Label12);
    if (main.PlaysDone() < plays) main.PlaySegment();
    if (AutoPlay && main.PlaysDone() >= plays) Command1_Click();
}

// ---- Spinners: plays have no upper limit and stop at 0; the pause stays within 0..60 seconds.

void Form1::Command5_Click() {
    (void)Label12.setCaption(rt::CStr(captionNumber(Label12) + 1));
}

void Form1::Command8_Click() {
    const double plays = captionNumber(Label12) - 1;
    (void)Label12.setCaption(plays < 1 ? rt::Text(u"0") : rt::CStr(plays));
}

void Form1::Command10_Click() {
    (void)Label13.setCaption(rt::CStr(std::clamp(common::pauseSeconds(Label13.Caption()) + 1, 0.0, 60.0)));
    (void)Timer1.setInterval(common::repeatInterval(Label13.Caption()));
}

void Form1::Command9_Click() {
    (void)Label13.setCaption(rt::CStr(std::clamp(common::pauseSeconds(Label13.Caption()) - 1, 0.0, 60.0)));
    (void)Timer1.setInterval(common::repeatInterval(Label13.Caption()));
}

// ---- The last-sentence tip

void Form1::Command1_MouseMove() {
    if (Command1.Caption() == u"下一课") (void)SenTipPicture.setVisible(true);
}

} // namespace tavrimo
