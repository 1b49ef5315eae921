// Form2: the Chinese line and its switch, the reveal clicks of modes 3 and 4, the sentence note box, the
// free-spelling box, the scroll bar's wiring, the page's speed menu and the panel drags.
#include "common/windowservices/drag_window.h"
#include "common/windowservices/study_chrome.h"
#include "fulltext/fulltext_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_layout.h"
#include "pagelayout/page_text.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

void Form2::wireTools() {
    tla.onClick([this] { tla_Click(); });
    Label12.onClick([this](int index) { Label12_Click(index); });
    Label2.onClick([this](int index) { Label2_Click(index); });
    Label7.onMouseDown([this](int index, int, int, float, float) { Label7_MouseDown(index); });
    Label7.onDblClick([this](int) { ShowSentenceNote(); });
    Image3.onClick([this](int index) { Image3_Click(index); });
    Command5.onClick([this] { Command5_Click(); });
    common::wirePageScroller([this] { return scroller(); }, Combo1, [this] { FocusKeySink(); });
    Picture6.onMouseDown([this](int button, int, float, float) {
        if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
    });
    for (forms::PictureBox* panel : {&Picture3, &Picture5})
        panel->onMouseDown([panel](int, int, float, float) { common::DragWindow(*panel); });
    auto dragSpellingBox = [this](int, int, float, float) {
        common::DragWindow(Picture7);
        (void)Text4.SetFocus();
    };
    Picture7.onMouseDown(dragSpellingBox);
    Text4.onMouseDown(dragSpellingBox);
}

// ---- The Chinese line

// "中文：" switches between the current sentence's Chinese and its mask.
void Form2::tla_Click() {
    const bool show = Check2.Value() != forms::vbChecked;
    (void)Check2.setValue(show ? forms::vbChecked : forms::vbUnchecked);
    if (auto picture = LoadPicture(show ? u"\\bitmap\\check_1.bmp" : u"\\bitmap\\check_0.bmp"))
        (void)Image4.setPicture(picture.value);
    (void)Label17.setVisible(show);
    (void)Label12(9).setVisible(!show);
}

// A click on the mask shows this sentence's Chinese; the switch stays as it is.
void Form2::Label12_Click(int index) {
    if (index != 9) return;
    (void)Label12(9).setVisible(false);
    (void)Label17.setVisible(true);
}

void Form2::Label2_Click(int index) {
    if (StudyMode == pagelayout::kModeRevealChinese) {
        forms::Label& line = Label2(index);
        const forms::Label& shape = Label2(0);
        (void)line.setForeColor(line.ForeColor() == shape.BackColor() ? shape.ForeColor()
                                                                      : shape.BackColor());
    }
    WordCard.hide();
}

// A strip of mode 4: its sentence's words and underlines show; the sentence becomes the current one.
void Form2::Label7_MouseDown(int index) {
    HideUnderlines();
    CurrentSen = WalkSentence(index, [&](int k) {
        (void)Line5(k).setVisible(true);
        (void)Label1(k).setVisible(true);
    });
}

// ---- The note box

void Form2::Image3_Click(int index) {
    StopLessonAudio();
    (void)program_.form6().Timer1.setEnabled(false);
    (void)Command6.setEnabled(false);
    CurrentSen = index;
    ShowSentenceNote();
}

void Form2::Label1_DblClick(int) {
    StopLessonAudio();
    (void)program_.form6().Timer1.setEnabled(false);
    (void)Command6.setEnabled(false);
    ShowSentenceNote();
}

// Opens the note box for the current sentence, near its record label. A note still being typed for
// another sentence is written into that sentence first.
void Form2::ShowSentenceNote() {
    if (CurrentSen == 0) return;
    forms::Label* record = Label1.at(CurrentSen);
    if (!record || !pagelayout::endsSentence(record->Caption())) return;
    const std::optional<pagelayout::NotePlace> place = pagelayout::notePlace(record->Caption());
    if (!place) return;
    if (Picture3.Visible()) SaveOpenNote();

    noteSentence_ = CurrentSen;
    const rt::Text& caption = record->Caption();
    (void)Text1.setText(rt::Trim(rt::Mid(caption, place->third + 1, place->fourth - place->third - 1)));

    const float s = ScreenScale;
    const float pageTop = Picture1.Top() + Picture6.Top();
    float top = 0;
    if (StudyMode == pagelayout::kModeContrast)
        top = pageTop + record->Top() - 30 * s;
    else if (program_.form6().currentBookNumber() == 1)
        top = pageTop + record->Top() + 60 * s;
    else
        top = pageTop + record->Top() + record->Height() - 30 * s;
    float left = record->Left() + 450 * s;
    if (left + Picture3.Width() > Width()) left = Width() - Picture3.Width() - 90 * s;
    if (top + Picture3.Height() > Height())
        top = pageTop + record->Top() - Picture3.Height() - 271 * s - 128 * s;
    (void)Picture3.Move(left, top);
    (void)Picture3.setVisible(true);
}

// Writes the note box's text into its sentence's record label, between the third and the fourth "#".
void Form2::SaveOpenNote() {
    forms::Label* record = Label1.at(noteSentence_);
    if (noteSentence_ == 0 || !record) return;
    const std::optional<pagelayout::NotePlace> place = pagelayout::notePlace(record->Caption());
    if (!place) return;
    (void)record->setCaption(pagelayout::withNote(record->Caption(), *place, Text1.Text()));
}

// Closing the note box always writes the note; in mode 2 the icon follows at once.
void Form2::Command5_Click() {
    SaveOpenNote();
    if (StudyMode == pagelayout::kModeContrast)
        if (forms::Image* icon = Image3.at(noteSentence_)) (void)icon->setVisible(!Text1.Text().empty());
    (void)Picture3.setVisible(false);
    FocusKeySink();
}

// ---- The spelling box

void Form2::OpenWrite_Click() {
    common::toggleTypingBox(program_.form18().OpenWrite, Picture7, Text4);
}

} // namespace tavrimo
