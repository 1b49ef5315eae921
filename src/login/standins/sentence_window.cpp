#include "login/standins/sentence_window.h"

#include "program/program.h"

namespace tavrimo {

Form1::Form1(Program& program) : Form(program.app(), u"Form1") {
    variable(u"CurrentReadSen", CurrentReadSen);
}

void Form1::design() {
    setCaption(u"Tavrimo");
    setBorderStyle(0);
    Timer1.setEnabled(false);
}

} // namespace tavrimo
