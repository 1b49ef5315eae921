// The next-lesson routing: a study window that steps past the last item of its lesson, with "自动跳转下一
// 课" ticked, hands over to one of these routines. Each closes its window, saves the lesson text, moves
// the lesson list one row on (after the last row back to the book's first lesson), selects that lesson
// and reopens the window at the place where the learner left it.
#include "drill/drill_window.h"
#include "exercisewin/dictation_window.h"
#include "exercisewin/fillin_window.h"
#include "fulltext/fulltext_window.h"
#include "lessonchoice/selection_window.h"
#include "mainwindow/main_window.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

namespace {

// A kept place (a variant holding twips) applied to a reopened window; an empty one leaves the window
// where its load put it.
void placeAt(forms::Form& window, const forms::Value& left, const forms::Value& top) {
    if (auto x = left.toNumber()) (void)window.setLeft(static_cast<float>(*x));
    if (auto y = top.toNumber()) (void)window.setTop(static_cast<float>(*y));
}

} // namespace

void Form6::wireNextLessonRoutines() {
    procedure(u"MiniNextLesson", [this] { MiniNextLesson(); });
    procedure(u"SenNextLesson", [this] { SenNextLesson(); });
    procedure(u"WordNextLesson", [this] { WordNextLesson(); });
    procedure(u"WriteNextLesson", [this] { WriteNextLesson(); });
    procedure(u"KeyNextLesson", [this] { KeyNextLesson(); });
    procedure(u"AllNextLesson", [this] { AllNextLesson(); });
}

// Steps 2 to 4 of every routine, after the window's exit routine. The lesson being left is saved first:
// when that fails the learner is told and the routine stops on the old lesson with the main window
// shown, so nothing of it is lost. A lesson that cannot be selected (an empty list, a lesson file that
// cannot be read) leaves the learner on the old lesson with the main window shown. True when the next
// lesson is the current one.
bool Form6::MoveToNextLesson() {
    if (auto saved = saveLessonFile(); !saved) {
        (void)Show();
        tellLessonNotSaved(saved.error());
        return false;
    }

    // Touching the list loads the selection window unseen: it lists the current book and selects the
    // current lesson's row (and lets the review schedule take in the lesson being left).
    Form7& selection = program_.form7();
    forms::ListBox& list = selection.List1;
    if (list.ListIndex() < list.ListCount() - 1)
        (void)list.setListIndex(list.ListIndex() + 1);
    else
        (void)list.setListIndex(0);

    if (selection.SelectLesson()) return true;
    // Not selected: an empty list selects nothing and leaves the selection window loaded; a lesson that
    // could not be read has been told and cancelled already.
    if (selection.isLoaded()) selection.Cancel();
    (void)Show();
    return false;
}

void Form6::MiniNextLesson() {
    Form3& strip = program_.form3();
    strip.Command3_Click();
    if (!MoveToNextLesson()) return;
    (void)strip.Show();
    placeAt(strip, strip.LastLeft, strip.LastTop);
    (void)strip.Label1(0).setFontSize(strip.LastFontSize);
    (void)strip.Label1(0).setFontName(strip.LastFontName);
    (void)strip.Label4.setFontSize(strip.LastChineseSize);
    (void)strip.Label4.setFontName(strip.LastChineseName);
    (void)Hide();
    HelpIndex = 6;
    SoundIndex = forms::Value(7);
}

// The sentence window's exit does nothing while Ctrl is held there; the routine then lets go of Ctrl and
// closes it, so that an open window never works on the next lesson with the old lesson's places.
void Form6::SenNextLesson() {
    Form1& window = program_.form1();
    window.ExitSen();
    if (window.isLoaded()) {
        window.CtrlDown = false;
        window.ExitSen();
    }
    if (window.isLoaded() || !MoveToNextLesson()) return;
    (void)window.Show();
    placeAt(window, window.SenLastLeft, window.SenLastTop);
    HelpIndex = 2;
    SoundIndex = forms::Value(1);
}

void Form6::WordNextLesson() {
    Form8& window = program_.form8();
    window.ExitWord();
    if (!MoveToNextLesson()) return;
    if (!hasNewWords()) {
        showNoNewWords(NoNewWordsFor::FillIn);
        return;
    }
    (void)window.Show();
    placeAt(window, window.WordLastLeft, window.WordLastTop);
    HelpIndex = 3;
    SoundIndex = forms::Value(5);
}

void Form6::WriteNextLesson() {
    Form13& window = program_.form13();
    window.ExitWrite();
    if (!MoveToNextLesson()) return;
    (void)window.Show();
    placeAt(window, window.WriteLastLeft, window.WriteLastTop);
    HelpIndex = 5;
    SoundIndex = forms::Value(6);
}

// The drill reopens through the "生词" button's Click: SoundIndex 2, then the drill or the message.
void Form6::KeyNextLesson() {
    Form12& window = program_.form12();
    window.ExitKey();
    if (!MoveToNextLesson()) return;
    Command12_Click();
    if (window.isLoaded() && window.Visible()) placeAt(window, window.KeyLastLeft, window.KeyLastTop);
}

void Form6::AllNextLesson() {
    Form2& window = program_.form2();
    window.ExitAll();
    if (!MoveToNextLesson()) return;
    (void)window.Show();
    placeAt(window, window.AllLastLeft, window.AllLastTop);
    HelpIndex = 1;
    SoundIndex = forms::Value(3);
}

} // namespace tavrimo
