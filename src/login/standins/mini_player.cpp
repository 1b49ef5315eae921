#include "login/standins/mini_player.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form3::Form3(Program& program) : Form(program.app(), u"Form3"), program_(program) {
    // The strip does not hide the main window as it loads; the window system's close acts as the strip's
    // "退出" (show the main window, then the close button).
    onQueryUnload([this](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        app().invoke([this] {
            program_.form6().Show();
            Command3_Click();
        });
    });
    variable(u"LastLeft", LastLeft);
    variable(u"LastTop", LastTop);
    variable(u"LastFontSize", LastFontSize);
    variable(u"LastChineseSize", LastChineseSize);
    variable(u"LastFontName", LastFontName);
    variable(u"LastChineseName", LastChineseName);
    procedure(u"Command3_Click", [this] { Command3_Click(); });
}

void Form3::design() {
    designStandIn(*this);
    setWidth(9000);
    setHeight(900);
    Label1.design(0).setCaption(u"");
    Label4.setCaption(u"");
    Timer1.setEnabled(false);
}

void Form3::Command3_Click() {
    program_.form6().StopLessonAudio();
    LastLeft = forms::Value(Left());
    LastTop = forms::Value(Top());
    LastFontSize = Label1(0).FontSize();
    LastFontName = Label1(0).FontName();
    LastChineseSize = Label4.FontSize();
    LastChineseName = Label4.FontName();
    Unload();
}

} // namespace tavrimo
