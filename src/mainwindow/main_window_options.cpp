// The options panel's check boxes and speed options, and the main window's keys and resize.
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

void Form6::Check1_Click() {
    (void)program_.form4().RichTextBox6.setText(Check1.Value() == forms::vbUnchecked ? u"0" : u"1");
}

void Form6::Check2_Click() {
    (void)ctl.setCaption(Check2.Value() == forms::vbUnchecked ? u"0" : u"1");
}

// Normal speed: the media player's rate 1.0, the menu mark on "常速".
void Form6::Option6_Click() {
    if (program_.playback().setMediaPlayerRate) program_.playback().setMediaPlayerRate(1.0);
    Form18& menus = program_.form18();
    (void)menus.NormalPlay.setChecked(true);
    (void)menus.SlowPlay.setChecked(false);
    (void)wpl.setCaption(u"1");
}

// Slow speed exists with the media player engine only; with another engine the learner is told so and
// the speed goes back to normal.
void Form6::Option7_Click() {
    if (Option1.Value()) {
        if (program_.playback().setMediaPlayerRate) program_.playback().setMediaPlayerRate(0.5);
        Form18& menus = program_.form18();
        (void)menus.SlowPlay.setChecked(true);
        (void)menus.NormalPlay.setChecked(false);
        (void)wpl.setCaption(u"2");
        return;
    }
    MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
    (void)Option6.setValue(true);
    (void)wpl.setCaption(u"1");
}

void Form6::ShowSpeedMarks() {
    Form18& menus = program_.form18();
    (void)menus.NormalPlay.setChecked(Option6.Value());
    (void)menus.SlowPlay.setChecked(Option7.Value());
}

// Insert opens the current book's folder of British lesson audio, Home the program folder; Space shows
// the program folder's path. The shell's answer is not looked at.
void Form6::Form_KeyDown(int& keyCode, int) {
    const sys::ProgramFolder& folder = program_.folder();
    switch (keyCode) {
    case forms::vbKeyInsert: {
        auto book = currentBookNumber();
        if (!book) break;
        if (auto path = folder.resolve(u"\\sound\\" + rt::CStr(*book)))
            (void)sys::shellOpen(std::string_view(path->native()));
        break;
    }
    case forms::vbKeyHome:
        (void)sys::shellOpen(std::string_view(folder.root().native()));
        break;
    case forms::vbKeySpace:
        (void)Text1.setText(rt::fromUtf8(folder.root().string()));
        (void)Text1.setVisible(true);
        (void)Text1.setTop(7600 * s);
        (void)Text1.setLeft(2800 * s);
        (void)Text1.setWidth(8305 * s);
        break;
    default:
        break;
    }
}

void Form6::Form_Resize() {
    (void)Picture1.SetFocus();
    (void)SetFocus();
}

} // namespace tavrimo
