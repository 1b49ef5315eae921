// Form2: the sentence cycle (PlayNextSentence and the repeat timer), the number icons, the page clicks,
// the press of a word, and the A-B repeat.
#include "fulltext/fulltext_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_layout.h"
#include "pagelayout/page_text.h"
#include "playback/media_player_host.h"
#include "playback/real_player_host.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

// ---- Engines

void Form2::PlaySegment() {
    program_.form6().PlaySegment();
}

void Form2::StopLessonAudio() {
    program_.form6().StopLessonAudio();
}

// ---- Reading a sentence

void Form2::HideUnderlines() {
    pagelayout::hideUnderlines(Label1, Line5);
}

int Form2::WalkSentence(int index, const std::function<void(int)>& pass) {
    for (int k = index; k >= 1 && !isRecordLabel(k); --k)
        pass(k);
    const int last = lastLabel();
    int k = index;
    for (; k <= last && !isRecordLabel(k); ++k)
        pass(k);
    return k;
}

// The first record label at or after `index`; one past the last label when none follows.
int Form2::RecordAfter(int index) const {
    return pagelayout::recordAfter(Label1, index);
}

// The record label at `recordIndex` read: its span for the chosen voice becomes the sentence's and the
// players' segment. nullopt when there is no such label.
std::optional<pagelayout::RecordFields> Form2::TakeSpan(int recordIndex) {
    forms::Label* record = Label1.at(recordIndex);
    if (!record) return std::nullopt;
    pagelayout::RecordFields fields = pagelayout::readRecordLabel(record->Caption());
    Form6& main = program_.form6();
    const bool british = main.Option3.Value();
    SenStart = fields.start(british);
    SenEnd = fields.end(british);
    main.SetSegment(SenStart, SenEnd);
    return fields;
}

// The record label's Chinese into the Chinese line (or its mask, as the switch says), the repeat timer
// off, and its span for the chosen voice as the segment.
void Form2::ReadSentence(int recordIndex) {
    const std::optional<pagelayout::RecordFields> fields = TakeSpan(recordIndex);
    if (!fields) return;
    ShowChineseLine(fields->chinese);
    (void)Timer6.setEnabled(false);
}

void Form2::ShowChineseLine(const rt::Text& chinese) {
    (void)Label17.setCaption(chinese);
    (void)Label17.setToolTipText(chinese);
    forms::Label& mask = Label12(9);
    (void)mask.setCaption(u"");
    (void)mask.setWidth(Label17.Width());
    (void)mask.setHeight(Label17.Height());
    (void)mask.setCaption(pagelayout::maskOf(chinese));
    const bool shown = Check2.Value() == forms::vbChecked;
    (void)mask.setVisible(!shown);
    (void)Label17.setVisible(shown);
}

// ---- The cycle

void Form2::PlayNextSentence() {
    if (!isLoaded()) return;
    const int last = lastLabel();
    HideUnderlines();
    if (CurrentSen >= last) {
        EndOfLesson();
        return;
    }
    const int j = RecordAfter(CurrentSen + 1);
    if (j > last) {
        EndOfLesson();
        return;
    }
    for (int k = CurrentSen + 1; k < j; ++k)
        (void)Line5(k).setVisible(true);
    ReadSentence(j);
    ScrollIntoView(j);
    if (rt::Val(Label9.Caption()) != 0) {
        (void)Command6.setEnabled(true);
        (void)Label16.setCaption(u"");
        PlaySegment();
    }
    CurrentSen = j;
    program_.form6().ResetPlayCounts();
}

// After the last sentence: the next lesson when "自动跳转下一课" is ticked. A page that has no sentence at
// all, found so as the window opens, plays nothing and so has no last sentence to step on from: it stays
// (stepping on from it could run through a whole book of empty lessons, and never inside the load).
void Form2::EndOfLesson() {
    if (loading_) return;
    Form6& main = program_.form6();
    if (main.Check2.Value() != forms::vbChecked) return;
    main.AllNextLesson();
}

void Form2::ScrollIntoView(int recordIndex) {
    if (forms::Label* record = Label1.at(recordIndex)) scroller().scrollIntoView(record->Top());
}

common::PageScroller Form2::scroller() {
    return common::pageScrollerOf(*this, parts());
}

// The repeat timer: the segment again while it has been played fewer times than the plays setting, then
// the next sentence when automatic advance is on.
void Form2::Timer6_Timer() {
    (void)Timer6.setEnabled(false);
    const double plays = rt::Val(Label9.Caption());
    const double count = program_.form6().PlaysDone();
    if (count < plays)
        PlaySegment();
    else if (count == plays && AutoNext)
        PlayNextSentence();
}

// ---- Number icons

void Form2::Image8_MouseDown(int index, int button) {
    if (button == forms::vbRightButton) {
        (void)PopupMenu(program_.form18().RightMenu);
        return;
    }
    forms::Image& icon = Image8(index);
    (void)icon.Move(icon.Left() + 15 * ScreenScale, icon.Top() + 15 * ScreenScale);
    program_.media().playEffect(u"\\soundeffect\\moudown.wav");
}

// Plays the icon's sentence whatever the plays setting and the mode; the underlines, the Chinese switch,
// the scroll position and the A-B state stay as they are.
void Form2::Image8_MouseUp(int index, int button) {
    if (button == forms::vbRightButton) return;
    forms::Image& icon = Image8(index);
    (void)icon.Move(icon.Left() - 15 * ScreenScale, icon.Top() - 15 * ScreenScale);
    CurrentSen = RecordAfter(index);
    const std::optional<pagelayout::RecordFields> fields = TakeSpan(CurrentSen);
    if (!fields) return;
    (void)Label17.setCaption(fields->chinese);
    (void)Label17.setToolTipText(fields->chinese);
    PlaySegment();
    program_.form6().ResetPlayCounts();
}

// ---- Page clicks and word presses

void Form2::PageClick() {
    WordCard.hide();
    StopLessonAudio();
    HideUnderlines();
    FocusKeySink();
}

void Form2::Label1_MouseDown(int) {
    program_.media().playEffect(u"\\soundeffect\\readmoudown.wav");
    WordCard.hide();
}

// ---- A-B repeat
//
// The marks and the loop act on the chosen engine's lesson player: positions in seconds.

namespace {

void seekLesson(Program& program, double seconds) {
    Form6& main = program.form6();
    const std::int32_t ms = static_cast<std::int32_t>(rt::RoundHalfEven(seconds * 1000));
    if (main.Option1.Value()) {
        if (auto* player = program.form14().WindowsMediaPlayer1.get())
            player->controls.setCurrentPosition(seconds);
    } else if (main.Option5.Value()) {
        if (main.MMControl1) {
            main.MMControl1->setFrom(ms);
            main.MMControl1->setCommand(u"play");
        }
    } else if (main.Option2.Value()) {
        if (auto* player = program.form16().RealAudio1.get()) player->SetPosition(ms);
    }
}

} // namespace

void Form2::Command6_Click() {
    (void)Timer6.setInterval(0);
    AbState += 1;
    switch (AbState) {
    case 1:
        AbPointA = program_.form6().LessonPlayerSeconds().value_or(0);
        (void)Label16.setCaption(u"A-");
        break;
    case 2:
        AbPointB = program_.form6().LessonPlayerSeconds().value_or(0);
        // Each pass falls silent at B in the mixer; the loop timer takes its time to go back to A.
        program_.form6().MarkSegmentEnd(AbPointB);
        (void)Timer1.setEnabled(true);
        seekLesson(program_, AbPointA);
        (void)Label16.setCaption(u"A-B");
        break;
    default:
        (void)Timer1.setEnabled(false);
        program_.form6().RestoreSegmentEnd();
        seekLesson(program_, AbPointB);
        AbState = 0;
        RestoreRepeatInterval();
        (void)Label16.setCaption(u"");
        break;
    }
}

void Form2::Timer1_Timer() {
    if (auto position = program_.form6().LessonPlayerSeconds(); position && *position > AbPointB)
        seekLesson(program_, AbPointA);
}

} // namespace tavrimo
