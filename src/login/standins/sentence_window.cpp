#include "login/standins/sentence_window.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form1::Form1(Program& program) : Form(program.app(), u"Form1"), program_(program) {
    wireStandIn(*this, program, [this] { ExitSen(); });
    variable(u"CurrentReadSen", CurrentReadSen);
    variable(u"SenLastLeft", SenLastLeft);
    variable(u"SenLastTop", SenLastTop);
    variable(u"CtrlDown", CtrlDown);
    procedure(u"ExitSen", [this] { ExitSen(); });
}

void Form1::design() {
    designStandIn(*this);
    Timer1.setEnabled(false);
}

void Form1::ExitSen() {
    // While CtrlDown is set, neither the exit button nor a close by the window system leaves this
    // window.
    if (CtrlDown) return;
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    SenLastLeft = forms::Value(Left());
    SenLastTop = forms::Value(Top());
    Unload();
}

} // namespace tavrimo
