// The mode buttons of the main window, the tip test they share, and the routines with which the
// full-text, translation and dictation windows close and reopen themselves in place (hh, ww, rl).
#include "drill/drill_window.h"
#include "exercisewin/dictation_window.h"
#include "exercisewin/fillin_window.h"
#include "fulltext/fulltext_window.h"
#include "lessonchoice/review_window.h"
#include "lessonchoice/selection_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/startup_choices.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "sentence/sentence_window.h"
#include "tips/tips_window.h"
#include "translation/translation_window.h"

namespace tavrimo {

namespace {

constexpr std::u16string_view kNewWordMark = u"☆";

} // namespace

void Form6::wireModeButtons() {
    Command3.onClick([this] { Command3_Click(); });
    Command1.onClick([this] { Command1_Click(); });
    Command12.onClick([this] { Command12_Click(); });
    Command5.onClick([this] { Command5_Click(); });
    Command14.onClick([this] { Command14_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command13.onClick([this] { Command13_Click(); });
    Command8.onClick([this] { Command8_Click(); });
    Command6.onClick([this] { Command6_Click(); });

    procedure(u"hh", [this] { hh(); });
    procedure(u"ww", [this] { ww(); });
    procedure(u"rl", [this] { rl(); });
}

// The tips window places itself above the window whose tips it shows.
void Form6::ShowTipsWhenFlagged(int helpIndex) {
    if (helpIndex < 1 || helpIndex > 7) return;
    if (mainwindow::storedIsOne(Label12(helpIndex - 1).Caption())) (void)program_.form10().Show();
}

bool Form6::hasNewWords() const {
    return kewen.find(kNewWordMark) != rt::Text::npos;
}

void Form6::showNoNewWords(NoNewWordsFor window) {
    if (window == NoNewWordsFor::Drill)
        MsgBox(u"本课暂无生词，请在“课文初记”或“全文浏览”界面按Ctrl+鼠标点击添加", forms::vbOKOnly);
    else
        MsgBox(u"本课暂无用于做填空的生词，请在“课文初记”或“全文浏览”界面按Ctrl+鼠标点击添加。",
               forms::vbOKOnly);
}

// "选课": the lesson text is saved, then the lesson-selection window opens. When the save fails the
// learner is told and the selection does not open, since selecting another lesson would drop the
// unsaved changes with the text.
void Form6::Command3_Click() {
    if (auto saved = saveLessonFile(); !saved) {
        tellLessonNotSaved(saved.error());
        return;
    }
    program_.form7().Show();
}

// "句子": the sentence window, then the indexes and its tips. The window's own load hides this one.
void Form6::Command1_Click() {
    (void)program_.form1().Show();
    HelpIndex = 2;
    SoundIndex = forms::Value(1);
    ShowTipsWhenFlagged(2);
}

// "生词": the sound index first, whether or not the drill opens; no tips.
void Form6::Command12_Click() {
    SoundIndex = forms::Value(2);
    if (hasNewWords())
        (void)program_.form12().Show();
    else
        showNoNewWords(NoNewWordsFor::Drill);
}

// "全文"
void Form6::Command5_Click() {
    (void)program_.form2().Show();
    HelpIndex = 1;
    SoundIndex = forms::Value(3);
    ShowTipsWhenFlagged(1);
}

// "互译"
void Form6::Command14_Click() {
    (void)program_.form15().Show();
    HelpIndex = 7;
    SoundIndex = forms::Value(8);
    ShowTipsWhenFlagged(7);
}

// "填空": only with a marked word in the lesson; otherwise the message, and neither index changes.
void Form6::Command4_Click() {
    if (!hasNewWords()) {
        showNoNewWords(NoNewWordsFor::FillIn);
        return;
    }
    (void)program_.form8().Show();
    HelpIndex = 3;
    SoundIndex = forms::Value(5);
    ShowTipsWhenFlagged(3);
}

// "听写"
void Form6::Command13_Click() {
    (void)program_.form13().Show();
    HelpIndex = 5;
    SoundIndex = forms::Value(6);
    ShowTipsWhenFlagged(5);
}

// "迷你": the strip, centred across the screen 210 twips below its top; it does not hide this window
// itself, so the button does.
void Form6::Command8_Click() {
    Form3& strip = program_.form3();
    (void)strip.Show();
    (void)strip.setTop(210 * s);
    (void)strip.setLeft((screen().Width() - strip.Width()) / 2);
    (void)Hide();
    HelpIndex = 6;
    SoundIndex = forms::Value(7);
    ShowTipsWhenFlagged(6);
}

// "复习": the review window (whose load takes in the current lesson), then its tips.
void Form6::Command6_Click() {
    (void)program_.form11().Show();
    HelpIndex = 4;
    ShowTipsWhenFlagged(4);
}

// ---- Reopening in place

// The full-text window again: its unload rebuilds the lesson text from its page, its load lays the page
// out anew with the current settings.
void Form6::hh() {
    Form2& window = program_.form2();
    (void)window.Unload();
    (void)window.Show();
}

void Form6::ww() {
    Form15& window = program_.form15();
    (void)window.Unload();
    (void)window.Show();
}

// The dictation scores of the lesson are reset in the lesson text (the next lesson save writes them),
// and the dictation window is built anew.
void Form6::rl() {
    Form13& window = program_.form13();
    window.ClearAll();
    (void)window.Unload();
    (void)window.Show();
}

} // namespace tavrimo
