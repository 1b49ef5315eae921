// The keys of the sentence window (seen before the control with the focus, which still gets them) and
// the menus it pops.
#include "common/windowservices/study_chrome.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

namespace {

constexpr int kKeyF9 = forms::vbKeyF1 + 8;
constexpr int kKeyF10 = forms::vbKeyF1 + 9;

} // namespace

// Ctrl and Esc first, then the other keys: one key does at most one thing.
void Form1::Form_KeyDown(int& keyCode, int) {
    switch (keyCode) {
    case forms::vbKeyControl:
        CtrlDown = true;
        return;
    case forms::vbKeyEscape:
        common::minimiseOnEscape(*this);
        return;
    case forms::vbKeyPageUp:
        if (Command2.Enabled()) Command2_Click();
        return;
    case forms::vbKeyPageDown:
        Command1_Click();
        return;
    case forms::vbKeyF1:
        restartSpelling();
        return;
    case kKeyF9:
        if (!Option1.Value()) wholeSentenceToggle();
        return;
    case kKeyF10:
        if (!Option2.Value()) chineseRevealToggle();
        return;
    case forms::vbKeyF12:
        Command4_Click();
        return;
    default:
        return;
    }
}

void Form1::Form_KeyUp() {
    CtrlDown = false;
}

// F1: the sentence can be spelled again, whether the box is open or not.
void Form1::restartSpelling() {
    (void)Text1.setText(u"");
    (void)Picture10.setVisible(false);
    (void)Picture11.setVisible(true);
}

// F9 in recall mode: every word hidden when the whole sentence shows, otherwise every label shown.
void Form1::wholeSentenceToggle() {
    SenShow = noWordHidden();
    showOrHideWholeSentence();
}

// F10 while the Chinese line is switched off: reveal it (and the note) or cover it again.
void Form1::chineseRevealToggle() {
    showChineseLine(!Label4.Visible());
}

void Form1::Command13_Click() {
    (void)PopupMenu(program_.form18().SenSetMenu);
}

// A right press on "朗读" pops the speed menu.
void Form1::Command4_MouseDown(int button) {
    if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
}

} // namespace tavrimo
