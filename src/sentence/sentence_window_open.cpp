// The sentence window's opening, its two ways of closing, the window drag and the clearing of the tips.
#include "common/lesson_text.h"
#include "common/number_place.h"
#include "common/stored_values.h"
#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/study_chrome.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

#include <algorithm>

namespace tavrimo {

using sentence::kNearBlack;

// ---- Opening: each step that fails is skipped and the next one runs.

void Form1::Form_Load() {
    loading_ = true;
    Form6& main = program_.form6();
    Form18& menus = program_.form18();
    forms::Label& templ = Label1(0);

    // 1. The English font (the word template) and the Chinese font (the Chinese line) from the store;
    // the measuring labels carry them.
    common::takeStoredFont(templ, slot(9).Caption(), slot(10).Caption());
    common::takeStoredFont(Label4, slot(11).Caption(), slot(12).Caption());
    (void)Label10(24).setFontSize(templ.FontSize());
    (void)Label10(24).setFontName(templ.FontName());
    (void)Label10(25).setFontSize(Label4.FontSize());
    (void)Label10(25).setFontName(Label4.FontName());

    // 2. Scaled to the screen, fonts included.
    s = common::ScaleToDpi(*this);

    // 3. The recorder, opened on Recorder.wav.
    prepareRecorder();

    // 4. The switches.
    forms::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i)
        (void)options[i]->setValue(sentence::storedSwitch(slot(2 + i).Caption()));

    // 5. The new-word colour: the stored one while new words are coloured, otherwise a near-black that
    // looks like the other words.
    if (Option3.Value()) {
        if (auto color = sentence::storedColor(slot(6).Caption())) (void)Label3.setForeColor(*color);
    } else {
        (void)Label3.setForeColor(kNearBlack);
    }
    (void)Line1.setBorderColor(Label3.ForeColor());

    // 6. Plays and pause (the pause held to 0..60 seconds).
    (void)Label12.setCaption(slot(0).Caption());
    (void)Label13.setCaption(common::storedPause(slot(1).Caption()));

    // 7. The mode item names the other mode.
    (void)menus.SenRunMode.setCaption(Option1.Value() ? u"切换至回忆模式" : u"切换至浏览模式");

    // 8. The Chinese line and note, or the mask over them.
    showChineseLine(Option2.Value());

    // 9.
    AutoPlay = Option4.Value();

    // 10. The spelling box: open unless the slot reads exactly "0".
    const rt::Text box = slot(8).Caption();
    main.thl = box == u"0" ? 0 : rt::CInt(rt::Val(box)).value_or(1);
    if (box != u"0" && main.thl == 0) main.thl = 1;
    (void)menus.OpenSenWrite.setCaption(box == u"0" ? u"打开拼写框" : u"关闭拼写框");
    if (box == u"0") {
        (void)Picture2.setVisible(false);
    } else {
        (void)Picture2.setVisible(true);
        (void)Timer2.setEnabled(true);
    }

    // 11. The sentence to resume at: the step below moves from the "*" in front of it onto it. A
    // position past the last sentence stands on the last "*", so the step finds itself past the end.
    const int count = common::sentenceCount(main.kewen);
    const int k = std::min(common::storedPosition(slot(7).Caption()), count + 1);
    SenEndPos = sentence::separatorPosition(main.kewen, k);
    (void)Label7.setCaption(rt::CStr(k - 1));

    // 12, 13.
    (void)Label2.setCaption(main.Label1.Caption());
    CtrlDown = false;

    // 14, 15. The number of sentences; two digits stand a little further left, three end at the "句".
    (void)Label6.setCaption(rt::CStr(count));
    if (Label6.Width() > 110 * s)
        (void)Label6.setLeft(common::numberLeft(9230 * s, Label6.Width(), Label10(20).Left()));

    // 16. The sentence starts at the right edge of the margin box.
    (void)templ.setLeft(Picture4.Left() + Picture4.Width() - templ.Width());

    // 17. The next step lays the saved sentence out (and reads it with plays above 0).
    Command1_Click();

    // 18 to 20.
    if (Label7.Caption() == u"1") (void)Command2.setEnabled(false);
    placeSentenceNumber();
    forms::Image* images[] = {&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i)
        showSwitch(*images[i], options[i]->Value());

    // 21.
    (void)main.setVisible(false);
    loading_ = false;
}

// The recorder opened on Recorder.wav, its buttons at their start.
void Form1::prepareRecorder() {
    (void)Command18(0).setEnabled(true);
    (void)Command18(1).setEnabled(false);
    (void)Command18(2).setEnabled(false);
    if (!MMControl1) {
        MMControl1 = media::MciControl::create(program_.media());
        if (MMControl1) MMControl1->setName("Form1.MMControl1");
    }
    openRecorder();
}

// The recorder closed and opened again on Recorder.wav as a wave-audio device of its own (a take still
// on it is gone; nothing is ever saved).
void Form1::openRecorder() {
    if (!MMControl1) return;
    MMControl1->setNotify(false);
    MMControl1->setWait(true);
    MMControl1->setShareable(false);
    MMControl1->setDeviceType(u"WaveAudio");
    MMControl1->setCommand(u"close");
    MMControl1->setFileName(u"\\Recorder.wav");
    MMControl1->setCommand(u"open");
}

// ---- Closing

// The window system's close acts as the close button does.
void Form1::Form_QueryUnload(int& cancel, int unloadMode) {
    if (unloadMode != forms::vbFormControlMenu) return;
    cancel = 1;
    app().post([this] { Command7_Click(0); });
}

// Whatever closed the window: its settings go back into the store (set.ini is written when the main
// window closes). A note being typed is kept first.
void Form1::Form_Unload() {
    commitTypedNote();
    WordCard.commitEditor();
    (void)slot(0).setCaption(Label12.Caption());
    (void)slot(1).setCaption(Label13.Caption());
    const forms::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i)
        (void)slot(2 + i).setCaption(rt::BoolText(options[i]->Value()));
    (void)slot(7).setCaption(Label7.Caption());
    MMControl1.reset();
}

void Form1::ExitSen() {
    if (CtrlDown) return;
    Form6& main = program_.form6();
    (void)main.setVisible(true);
    main.StopLessonAudio();
    SenLastLeft = forms::Value(Left());
    SenLastTop = forms::Value(Top());
    (void)Unload();
}

void Form1::Command7_Click(int index) {
    if (index == 1) {
        (void)setWindowState(forms::vbMinimized);
    } else if (index == 0) {
        if (CtrlDown) return;
        Form6& main = program_.form6();
        (void)main.setVisible(true);
        main.StopLessonAudio();
        (void)Unload();
    }
}

// ---- The window's background

void Form1::Form_MouseDown() {
    HideWordCard();
    common::DragWindow(*this);
}

void Form1::Form_MouseMove() {
    (void)Picture9.setVisible(false);
    (void)SenTipPicture.setVisible(false);
}

void Form1::HideWordCard() {
    WordCard.hide();
}

} // namespace tavrimo
