#include "login/standins/drill_window.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form12::Form12(Program& program) : Form(program.app(), u"Form12"), program_(program) {
    wireStandIn(*this, program, [this] { ExitKey(); });
    variable(u"KeyLastLeft", KeyLastLeft);
    variable(u"KeyLastTop", KeyLastTop);
    procedure(u"ExitKey", [this] { ExitKey(); });
}

void Form12::design() {
    designStandIn(*this);
    Timer2.setEnabled(false);
}

void Form12::ExitKey() {
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    KeyLastLeft = forms::Value(Left());
    KeyLastTop = forms::Value(Top());
    Unload();
}

} // namespace tavrimo
