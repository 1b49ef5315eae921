#include "login/standins/fillin_window.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form8::Form8(Program& program) : Form(program.app(), u"Form8"), program_(program) {
    wireStandIn(*this, program, [this] { ExitWord(); });
    variable(u"WordLastLeft", WordLastLeft);
    variable(u"WordLastTop", WordLastTop);
    procedure(u"ExitWord", [this] { ExitWord(); });
}

void Form8::design() {
    designStandIn(*this);
    Timer1.setEnabled(false);
}

void Form8::ExitWord() {
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    WordLastLeft = forms::Value(Left());
    WordLastTop = forms::Value(Top());
    Unload();
}
} // namespace tavrimo
