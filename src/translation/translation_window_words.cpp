// Form15: the words of the page (press sounds, the reveal of a sentence in modes 4 and 5, Ctrl marks,
// the word card, the note in mode 3, the hover play of mode 5), the number icons and the page clicks.
#include "common/tokens.h"
#include "dictionary/card_layout.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_layout.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "translation/translation_mode.h"
#include "translation/translation_window.h"

namespace tavrimo {

using translation::kGreyWord;

namespace {

constexpr forms::Color kWhite = rt::RGB(255, 255, 255);

bool revealMode(int mode) {
    return mode == pagelayout::kModeRevealEnglish || mode == pagelayout::kModeRevealAll;
}

} // namespace

// ---- The page's labels

int Form15::lastLabel() const {
    return Label1.UBound();
}

bool Form15::isRecordLabel(int index) const {
    return pagelayout::isRecordLabel(Label1, index);
}

int Form15::RecordAfter(int index) const {
    return pagelayout::recordAfter(Label1, index);
}

void Form15::HideUnderlines() {
    pagelayout::hideUnderlines(Label1, Line5);
}

void Form15::PlayPressSound() {
    program_.media().playEffect(u"\\soundeffect\\moudown.wav");
}

void Form15::PlayReleaseSound() {
    program_.media().playEffect(u"\\soundeffect\\mouup.wav");
}

// ---- Writing a sentence into the lesson text

// The sentence's labels (tokens with their marks, its record label with its note) replace its record in
// the lesson text, once that record is found there as the page last wrote it.
void Form15::SaveSentence(int recordIndex) {
    if (!isRecordLabel(recordIndex)) return;
    size_t ordinal = 0;
    int start = 1;
    for (int i = 1; i < recordIndex; ++i)
        if (isRecordLabel(i)) {
            ++ordinal;
            start = i + 1;
        }
    if (ordinal >= records_.size()) return;
    const rt::Text record = pagelayout::rebuildSentence(Label1, marks_, start, recordIndex);
    rt::Text& stored = records_[ordinal];
    if (record == stored) return;
    if (pagelayout::replaceWalkedRecord(program_.form6().kewen, static_cast<int>(ordinal), stored, record))
        stored = record;
    else
        program_.app().log("translation window: sentence " + std::to_string(ordinal + 1) +
                           " no longer stands in the lesson text as the page has it; not written");
}

// ---- Presses and releases on the words

void Form15::Label1_MouseDown(int) {
    if (!revealMode(CurrentMode)) return;
    PlayPressSound();
    WordCard.hide();
}

// Left (modes 4 and 5): Ctrl marks the word, otherwise the sentence shows or hides. Right on a word: the
// word card. Every release then moves the card to the pointer.
void Form15::Label1_MouseUp(int index, int button) {
    forms::Label* label = Label1.at(index);
    if (!label) return;
    if (button == forms::vbLeftButton && revealMode(CurrentMode)) {
        WordCard.hide();
        PlayReleaseSound();
        if (CtrlDown)
            MarkWord(index);
        else
            RevealSentence(index);
    }
    if (button == forms::vbRightButton && common::isWordCaption(label->Caption())) ShowWordCard(index);
    WordCard.moveToPointer(true);
}

void Form15::Label1_DblClick(int) {
    if (CurrentMode == pagelayout::kModeRevealChinese) ShowSentenceNote();
}

// The clicked label's sentence shows when the label is hidden and hides when it shows; it becomes the
// current sentence, the only one underlined, and its segment is set (nothing plays).
void Form15::RevealSentence(int index) {
    HideUnderlines();
    const forms::Label& clicked = Label1(index);
    const bool hidden = CurrentMode == pagelayout::kModeRevealEnglish
                            ? clicked.ForeColor() == Label1(0).BackColor()
                            : clicked.ForeColor() == clicked.BackColor();
    ShowOrHide(index, hidden);
    forms::Label* record = Label1.at(CurrentSentenceIndex);
    if (!record || !isRecordLabel(CurrentSentenceIndex)) return;
    const pagelayout::RecordFields fields = pagelayout::readRecordLabel(record->Caption());
    (void)Label17.setCaption(fields.chinese);
    (void)Label17.setToolTipText(fields.chinese);
    ReadSegment(CurrentSentenceIndex);
    program_.form6().ResetPlayCounts();
}

// Walks the sentence of label `from` back to the record label before it and on to its own, which
// becomes the current sentence; every label passed is underlined and shown or hidden. A marked word
// shows in the new-word colour.
void Form15::ShowOrHide(int from, bool show) {
    const forms::Color text = Label1(0).ForeColor();
    const forms::Color page = Label1(0).BackColor();
    const forms::Color mark = Picture6.BackColor();
    const bool all = CurrentMode == pagelayout::kModeRevealAll;
    auto pass = [&](int i) {
        if (forms::Line* underline = Line5.at(i)) (void)underline->setVisible(true);
        forms::Label& label = Label1(i);
        if (show) {
            (void)label.setForeColor(marks_.isMarked(i) ? mark : text);
            if (all) (void)label.setBackColor(kWhite);
        } else if (all) {
            (void)label.setForeColor(kGreyWord);
            (void)label.setBackColor(kGreyWord);
        } else {
            (void)label.setForeColor(page);
        }
    };
    for (int i = from; i >= 1 && !isRecordLabel(i); --i)
        pass(i);
    const int last = lastLabel();
    int i = from;
    for (; i <= last && !isRecordLabel(i); ++i)
        pass(i);
    CurrentSentenceIndex = i <= last ? i : 0;
}

// Ctrl+left on a word: a word that shows its mark (flagged and drawn in the new-word colour) loses it and
// takes the text colour; any other word (a hidden one too, even one marked in the lesson) is marked and
// drawn in the new-word colour. The mark is written into the lesson text, and the new-word drill, whose
// stored place counts the marks, starts again at its first word.
void Form15::MarkWord(int index) {
    forms::Label& label = Label1(index);
    if (!common::isWordCaption(label.Caption())) return;
    const bool marked = !(marks_.isMarked(index) && label.ForeColor() == Picture6.BackColor());
    marks_.setMarked(index, marked);
    (void)label.setForeColor(marked ? Picture6.BackColor() : Label1(0).ForeColor());
    SaveSentence(RecordAfter(index));
    (void)program_.form6().Label18(4).setCaption(u"1");
}

void Form15::ShowWordCard(int index) {
    WordCard.FillWordCard(Label1(index).Caption(), index, Label1);
}

// The card 230 twips (scaled) right of and below the pointer, opening to the left or upwards where the
// window's right or bottom edge would cut it, and kept inside the window at its left and top edges.
// ---- The hover of mode 5

// The pointer over a sentence that is still grey and not underlined underlines it to the page's edge,
// makes it current and plays it (unless the plays setting is 0).
void Form15::Label1_MouseMove(int index) {
    if (CurrentMode != pagelayout::kModeRevealAll) return;
    forms::Label* label = Label1.at(index);
    if (!label || label->BackColor() != kGreyWord) return;
    forms::Line* own = Line5.at(index);
    if (!own || own->Visible()) return;
    WordCard.hide();
    HideUnderlines();
    const float end = Width();
    auto pass = [&](int i) {
        if (forms::Line* underline = Line5.at(i)) {
            (void)underline->setVisible(true);
            (void)underline->setX2(end);
            (void)underline->ZOrder(0);
        }
    };
    for (int i = index; i >= 1 && !isRecordLabel(i); --i)
        pass(i);
    const int record = RecordAfter(index);
    for (int i = index; i < record; ++i)
        pass(i);
    if (record > lastLabel()) return;
    CurrentSentenceIndex = record;
    ReadSegment(record);
    const rt::Text& plays = Label9.Caption();
    Form6& main = program_.form6();
    if (!rt::IsNumeric(plays) || rt::Val(plays) != 0) main.PlaySegment();
    main.ResetPlayCounts();
}

// ---- Playing a sentence

// The record label's segment for the chosen voice becomes the window's and the players' segment.
void Form15::ReadSegment(int recordIndex) {
    forms::Label* record = Label1.at(recordIndex);
    if (!record) return;
    const pagelayout::RecordFields fields = pagelayout::readRecordLabel(record->Caption());
    Form6& main = program_.form6();
    const bool british = main.Option3.Value();
    SenStart = fields.start(british);
    SenEnd = fields.end(british);
    main.SetSegment(SenStart, SenEnd);
}

void Form15::PlaySegment() {
    Form6& main = program_.form6();
    main.PlaySegment();
    main.ResetPlayCounts();
}

// ---- Number icons

void Form15::Image8_MouseDown(int index, int button) {
    if (button == forms::vbRightButton) {
        (void)PopupMenu(program_.form18().RightMenu);
        return;
    }
    forms::Image& icon = Image8(index);
    (void)icon.Move(icon.Left() + 15 * ScreenScale, icon.Top() + 15 * ScreenScale);
    PlayPressSound();
}

// Plays the icon's sentence once, whatever the plays setting and the mode.
void Form15::Image8_MouseUp(int index, int button) {
    if (button == forms::vbRightButton) return;
    forms::Image& icon = Image8(index);
    (void)icon.Move(icon.Left() - 15 * ScreenScale, icon.Top() - 15 * ScreenScale);
    const int record = RecordAfter(index);
    if (record > lastLabel()) return;
    CurrentSentenceIndex = record;
    ReadSegment(record);
    PlaySegment();
}

// ---- Page clicks

void Form15::PageClick() {
    WordCard.hide();
    StopLessonAudio();
    HideUnderlines();
    FocusKeySink();
}

void Form15::Picture7_MouseDown(int button) {
    if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
}

} // namespace tavrimo
