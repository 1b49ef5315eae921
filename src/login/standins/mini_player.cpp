#include "login/standins/mini_player.h"

#include "program/program.h"

namespace tavrimo {

Form3::Form3(Program& program) : Form(program.app(), u"Form3") {
    variable(u"LastLeft", LastLeft);
    variable(u"LastTop", LastTop);
    variable(u"LastFontSize", LastFontSize);
    variable(u"LastChineseSize", LastChineseSize);
    variable(u"LastFontName", LastFontName);
    variable(u"LastChineseName", LastChineseName);
    procedure(u"Command3_Click", [this] { Command3_Click(); });
}

void Form3::design() {
    setCaption(u"Tavrimo");
    setBorderStyle(0);
    Label1.design(0).setCaption(u"");
    Label4.setCaption(u"");
    Timer1.setEnabled(false);
}

void Form3::Command3_Click() {
    LastLeft = forms::Value(Left());
    LastTop = forms::Value(Top());
    Unload();
}

} // namespace tavrimo
