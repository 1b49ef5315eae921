// The word and sentence play loop. For every word shown the word is read the set number of times with
// the word pause after each reading; then, unless the sentence plays are 0, the meaning is revealed and
// the sentence read the set number of times with the sentence pause; with automatic stepping the drill
// then goes on to the next word. Three one-shot timers and the engines' segment-end watchers drive it:
// Timer4 ends a reading of the word, Timer1 decides after the word pause, the watcher starts Timer2 at
// the end of a sentence play and Timer2 decides after the sentence pause.
#include "common/stored_values.h"
#include "drill/drill_settings.h"
#include "drill/drill_window.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr rt::Color kMeaningColour = rt::RGB(255, 255, 255);

} // namespace

bool Form12::automatic() const {
    return Command11.Caption() == u"手动";
}

void Form12::StopLessonAudio() {
    program_.form6().StopLessonAudio();
}

void Form12::RevealMeaning() {
    (void)Label5.setCaption(nys);
    (void)Label5.setForeColor(kMeaningColour);
}

// Read word: the lesson audio stops, the reading's length starts anew, the word's audio plays on the
// engine's short-sound player. A reading counts when Timer4 has run, whether or not a file played.
void Form12::Command5_Click() {
    StopLessonAudio();
    (void)Timer4.setEnabled(false);
    (void)Timer4.setEnabled(true);
    if (auto audio = dictionary::wordAudioPath(Label1.Caption())) program_.form6().PlayShortSound(*audio);
    (void)Text3.SetFocus();
}

// Read sentence: the current segment from its start; its end is counted by the engine's watcher.
void Form12::Command4_Click() {
    program_.form6().PlaySegment();
    (void)Text3.SetFocus();
}

// The stepping mode. To manual: the loop stops where it is (the pause timers get no interval, the
// counters start again); to automatic: the pauses are set again and the word is read at once.
void Form12::Command11_Click() {
    Form6& main = program_.form6();
    if (automatic()) {
        (void)Command11.setCaption(u"自动");
        StopLessonAudio();
        (void)Timer1.setInterval(0);
        (void)Timer2.setInterval(0);
        main.ResetPlayCounts();
        wPlayNum = 0;
    } else {
        (void)Command11.setCaption(u"手动");
        (void)Timer1.setInterval(common::repeatInterval(Label7.Caption()));
        (void)Timer2.setInterval(common::repeatInterval(Label9.Caption()));
        Command5_Click();
    }
    (void)Text3.SetFocus();
}

// The word decision, after the word pause.
void Form12::Timer1_Timer() {
    (void)Timer1.setEnabled(false);
    if (wPlayNum < rt::Val(Label6.Caption())) {
        Command5_Click();
        return;
    }
    if (rt::Val(Label8.Caption()) != 0) {
        RevealMeaning();
        Command4_Click();
    } else if (automatic()) {
        Command1_Click();
    }
}

// The sentence decision, after the sentence pause.
void Form12::Timer2_Timer() {
    (void)Timer2.setEnabled(false);
    Form6& main = program_.form6();
    if (main.PlaysDone() < rt::Val(Label8.Caption()))
        main.PlaySegment();
    else if (automatic())
        Command1_Click();
}

} // namespace tavrimo
