// The A-B repeat, the voice recorder of the compare panel and the spelling box.
#include "common/windowservices/drag_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "playback/media_player_host.h"
#include "playback/real_player_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

#include <algorithm>

namespace tavrimo {

namespace {

constexpr int kKeyEnter = 13;
constexpr std::u16string_view kSpelledRight = u"句子拼写正确，请继续按回车键进入下一句，或按F1键重做当前句子";

} // namespace

// ---- A-B repeat

void Form1::setAbTip(rt::TextView text) {
    forms::Label& tip = Label10(29);
    (void)tip.setCaption(rt::Text(text));
    (void)Picture9.setWidth(150 * s + tip.Width());
}

void Form1::Command17_MouseMove() {
    if (AbPressCount == 0) setAbTip(u"请点击选择开始点");
    (void)Picture9.setVisible(true);
}

// The lesson player's position on the chosen engine, in seconds.
// First press: A; second: B (the play halts there); every further press plays A to B. Points are taken
// only during a play that the read started.
void Form1::Command17_MouseDown() {
    AbPressCount = std::min(AbPressCount + 1, 32767);
    Form6& main = program_.form6();
    const bool reading = CurrentReadSen.toBool().value_or(false);
    const bool realPlayer = !main.Option1.Value() && !main.Option5.Value();
    if (AbPressCount == 1) {
        if (!reading) {
            MsgBox(u"请在朗读状态下选择开始点", forms::vbInformation, u"提示");
            return;
        }
        (realPlayer ? main.rv1 : main.kv1) = forms::Value(main.LessonPlayerSeconds().value_or(0));
        setAbTip(u"请点击选择结束点");
    } else if (AbPressCount == 2) {
        if (!reading) {
            MsgBox(u"请在朗读状态下选择结束点", forms::vbInformation, u"提示");
            return;
        }
        const double b = main.LessonPlayerSeconds().value_or(0);
        (realPlayer ? main.rv2 : main.kv2) = forms::Value(b);
        main.StopLessonAudio();
        // A play of A..B falls silent at B in the mixer, as a sentence at its end; the watcher still
        // halts the player and counts the play when it sees the position pass B.
        main.MarkSegmentEnd(b);
        setAbTip(u"请点击进行A-B复读");
    } else {
        main.PlaySegment();
        (void)Text1.SetFocus();
    }
}

// ---- The voice-compare panel

void Form1::RecordPlay_Click() {
    (void)Picture5.setVisible(true);
}

// 录音 (a fresh take: the device closed and opened again, so the last take is gone), 结束, 播放 (the take
// from its start), 原音 (the lesson's reading). Nothing is ever written to a file.
void Form1::Command18_Click(int index) {
    switch (index) {
    case 0:
        (void)Command18(0).setEnabled(false);
        (void)Command18(1).setEnabled(true);
        openRecorder();
        if (MMControl1) MMControl1->setCommand(u"record");
        return;
    case 1:
        (void)Command18(0).setEnabled(true);
        (void)Command18(1).setEnabled(false);
        (void)Command18(2).setEnabled(true);
        if (MMControl1) MMControl1->setCommand(u"stop");
        return;
    case 2:
        if (!MMControl1) return;
        MMControl1->setFrom(0);
        MMControl1->setCommand(u"play");
        return;
    case 3:
        Command4_Click();
        return;
    default:
        return;
    }
}

// ---- The spelling box

void Form1::OpenSenWrite_Click() {
    Form6& main = program_.form6();
    forms::Menu& item = program_.form18().OpenSenWrite;
    if (item.Caption() != u"打开拼写框") {
        (void)item.setCaption(u"打开拼写框");
        main.thl = 0;
        (void)Picture2.setVisible(false);
    } else {
        (void)item.setCaption(u"关闭拼写框");
        main.thl = 1;
        (void)Picture2.setVisible(true);
        (void)Text1.SetFocus();
    }
    (void)slot(8).setCaption(rt::CStr(static_cast<int>(main.thl)));
}

void Form1::Timer2_Timer() {
    (void)Timer2.setEnabled(false);
    (void)Text1.SetFocus();
}

// Typing, and Enter: the check, or after a right check the next sentence.
void Form1::Text1_KeyPress(int& keyAscii) {
    media::Media& sound = program_.media();
    (void)Picture11.setVisible(false);
    if (keyAscii != kKeyEnter) sound.playEffect(u"\\soundeffect\\Type.wav");
    if (Picture10.Visible()) {
        if (keyAscii != kKeyEnter) return;
        keyAscii = 0;
        (void)Picture10.setVisible(false);
        Command1_Click();
        return;
    }
    if (keyAscii != kKeyEnter) return;
    keyAscii = 0;
    const sentence::SpellingCheck check =
        sentence::checkSpelling(SenEnglishTextLabel.Caption(), Text1.Text());
    (void)Text1.setSelStart(check.selStart);
    (void)Text1.setSelLength(check.selLength);
    if (!check.right) {
        sound.playEffect(u"\\soundeffect\\wrong.wav");
        return;
    }
    showSpellingResult();
    sound.playEffect(u"\\soundeffect\\SenDone.wav");
}

void Form1::showSpellingResult() {
    forms::Label& result = Label10(31);
    (void)result.setCaption(rt::Text(kSpelledRight));
    (void)Picture10.setWidth(180 * s + result.Width());
    (void)Picture10.setVisible(true);
}

// The box is dragged inside the window, then takes the focus.
void Form1::Picture2_MouseDown() {
    common::DragWindow(Picture2);
    (void)Text1.SetFocus();
}

} // namespace tavrimo
