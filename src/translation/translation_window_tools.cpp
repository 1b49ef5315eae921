// Form15: the Chinese lines, their overlays and the English strips (reveal clicks and sounds), the
// selection of the next sentence, the mode labels, the note and spelling box with the menu item that
// opens it, scrolling, the box's drag, the automatic-advance flag and the focus of the key sink.
#include "common/windowservices/drag_window.h"
#include "common/windowservices/study_chrome.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_layout.h"
#include "pagelayout/page_text.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "translation/translation_mode.h"
#include "translation/translation_window.h"

namespace tavrimo {

using translation::kGreyChinese;

void Form15::wireTools() {
    Label10.onMouseUp([this](int index, int, int, float, float) { Label10_MouseUp(index); });
    Label2.onMouseDown([this](int index, int, int, float, float) { Label2_MouseDown(index); });
    Label2.onClick([this](int index) { Label2_Click(index); });
    wil.onMouseDown([this](int index, int, int, float, float) { wil_MouseDown(index); });
    wil.onClick([this](int index) { wil_Click(index); });
    Label7.onMouseDown([this](int index, int, int, float, float) { Label7_MouseDown(index); });
    Label7.onMouseUp([this](int index, int, int, float, float) { Label7_MouseUp(index); });

    Command5.onClick([this] { CloseBox(); });
    Text1.onChange([this] { Text1_Change(); });
    auto dragBox = [this](int, int, float, float) {
        common::DragWindow(Picture3);
        (void)Text1.SetFocus();
    };
    Picture3.onMouseDown(dragBox);
    Text1.onMouseDown(dragBox);

    common::wirePageScroller([this] { return scroller(); }, Combo1, [this] { FocusKeySink(); });

    Check1.onClick([this] { AutoNext = Check1.Value() == forms::vbChecked; });
    Timer6.onTimer([this] { (void)Timer6.setEnabled(false); });
}

common::PageScroller Form15::scroller() {
    return common::pageScrollerOf(*this, parts());
}

// ---- The selected sentence

// The sentence after the current one becomes current and is underlined; its Chinese goes into the
// status line. After the last sentence none is current. Nothing plays.
void Form15::SelectNextSentence() {
    HideUnderlines();
    const int last = lastLabel();
    if (CurrentSentenceIndex >= last) {
        CurrentSentenceIndex = 0;
        return;
    }
    int i = CurrentSentenceIndex + 1;
    for (; i <= last && !isRecordLabel(i); ++i)
        if (forms::Line* underline = Line5.at(i)) (void)underline->setVisible(true);
    if (i > last) {
        CurrentSentenceIndex = 0;
        return;
    }
    const pagelayout::RecordFields fields = pagelayout::readRecordLabel(Label1(i).Caption());
    (void)Label17.setCaption(fields.chinese);
    (void)Label17.setToolTipText(fields.chinese);
    if (rt::Val(Label9.Caption()) != 0) {
        (void)Command6.setEnabled(true);
        (void)Label16.setCaption(u"");
    }
    CurrentSentenceIndex = i;
}

// ---- The mode labels

// Releasing a mouse button over 点出中文, 点出英文 or 点出全部 chooses mode 3, 4 or 5: the window opens
// again in that mode (its close or maximise keeps it as the learner's preference).
void Form15::Label10_MouseUp(int index) {
    if (index < 2 || index > 4) return;
    const int mode = index + 1;
    if (const auto captions = translation::modeCaptions(mode))
        for (int k = 0; k < 3; ++k)
            (void)Label10(k + 2).setCaption((*captions)[static_cast<size_t>(k)]);
    if (CurrentMode == mode) return;
    Form6& main = program_.form6();
    main.pim = forms::Value(mode);
    StopLessonAudio();
    main.ww();
}

// ---- Chinese lines, overlays and strips

void Form15::Label2_MouseDown(int) {
    if (CurrentMode == pagelayout::kModeRevealChinese) PlayPressSound();
}

namespace {

// A Chinese line of mode 3 between hidden (in the page's colour) and shown.
void toggleChinese(forms::Label& line, const forms::Label& shape) {
    (void)line.setForeColor(line.ForeColor() == shape.BackColor() ? shape.ForeColor() : shape.BackColor());
}

} // namespace

void Form15::Label2_Click(int index) {
    if (CurrentMode == pagelayout::kModeRevealChinese) {
        PlayReleaseSound();
        if (forms::Label* line = Label2.at(index)) toggleChinese(*line, Label2(0));
    }
    WordCard.hide();
}

void Form15::wil_MouseDown(int) {
    if (CurrentMode == pagelayout::kModeRevealChinese || CurrentMode == pagelayout::kModeRevealAll)
        PlayPressSound();
}

// Mode 3: the line under the overlay shows or hides. Mode 5: the grey block opens on the line (the
// overlay turns transparent) or closes over it again.
void Form15::wil_Click(int index) {
    const bool chinese = CurrentMode == pagelayout::kModeRevealChinese;
    const bool all = CurrentMode == pagelayout::kModeRevealAll;
    if (chinese || all) PlayReleaseSound();
    forms::Label* line = Label2.at(index);
    if (chinese && line) toggleChinese(*line, Label2(0));
    WordCard.hide();
    if (!all || !line) return;
    forms::Label& overlay = wil(index);
    if (line->ForeColor() == kGreyChinese) {
        (void)line->setForeColor(Label2(0).ForeColor());
        (void)line->setBackColor(Label2(0).BackColor());
        (void)overlay.setBackStyle(0);
    } else {
        (void)line->setForeColor(kGreyChinese);
        (void)line->setBackColor(kGreyChinese);
        (void)overlay.setBackStyle(1);
    }
}

void Form15::Label7_MouseDown(int) {
    PlayPressSound();
}

// A strip of mode 4 (any button): its sentence shows when the word under it is hidden, hides when it
// shows, and becomes the current sentence, the only one underlined.
void Form15::Label7_MouseUp(int index) {
    PlayReleaseSound();
    HideUnderlines();
    forms::Label* word = Label1.at(index);
    if (!word) return;
    ShowOrHide(index, word->ForeColor() == Label1(0).BackColor());
}

// ---- The note and spelling box

// The current sentence's note in the box, just below its record label as the page shows it (above the
// sentence when the box would pass the window's bottom). What the learner then types into the box is
// the sentence's note; a record without a note field opens no box, as nothing typed could be kept.
void Form15::ShowSentenceNote() {
    if (CurrentSentenceIndex == 0) return;
    forms::Label* record = Label1.at(CurrentSentenceIndex);
    if (!record || !isRecordLabel(CurrentSentenceIndex)) return;
    if (!pagelayout::notePlace(record->Caption())) return;
    const pagelayout::RecordFields fields = pagelayout::readRecordLabel(record->Caption());
    noteSentence_ = CurrentSentenceIndex;
    fillingBox_ = true;
    (void)Text1.setText(rt::Trim(fields.note));
    fillingBox_ = false;

    const float s = ScreenScale;
    const float pageTop = Picture1.Top() + Picture7.Top();
    float top = pageTop + record->Top() + record->Height();
    if (top + Picture3.Height() > Height()) top = pageTop + record->Top() - Picture3.Height() - 271 * s;
    (void)Picture3.Move(2580 * s, top);
    (void)Picture3.setVisible(true);
}

// A note being typed goes into its sentence's record label and the lesson text at once, so that no
// closing, reopening or other note can lose it.
void Form15::Text1_Change() {
    if (fillingBox_ || noteSentence_ == 0) return;
    forms::Label* record = Label1.at(noteSentence_);
    if (!record) return;
    const std::optional<pagelayout::NotePlace> place = pagelayout::notePlace(record->Caption());
    if (!place) return;
    (void)record->setCaption(pagelayout::withNote(record->Caption(), *place, Text1.Text()));
    SaveSentence(noteSentence_);
}

void Form15::CloseBox() {
    (void)Picture3.setVisible(false);
    noteSentence_ = 0;
    FocusKeySink();
}

// "打开拼写框" / "关闭拼写框": by the box's real state, not the caption. Opened from here the box is
// the free-spelling box (its text, a note's included, is the learner's scratch).
void Form15::OpenLyWrite_Click() {
    noteSentence_ = 0;
    common::toggleTypingBox(program_.form18().OpenLyWrite, Picture3, Text1);
}

// ---- Keys and focus

void Form15::FocusKeySink() {
    (void)Combo1.SetFocus();
}

} // namespace tavrimo
