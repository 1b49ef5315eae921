#include "login/standins/fulltext_window.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form2::Form2(Program& program) : Form(program.app(), u"Form2"), program_(program) {
    wireStandIn(*this, program, [this] { ExitAll(); });
    variable(u"AllLastLeft", AllLastLeft);
    variable(u"AllLastTop", AllLastTop);
    procedure(u"ExitAll", [this] { ExitAll(); });
}

void Form2::design() {
    designStandIn(*this);
    Timer6.setEnabled(false);
}

void Form2::ExitAll() {
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    AllLastLeft = forms::Value(Left());
    AllLastTop = forms::Value(Top());
    Unload();
}

} // namespace tavrimo
