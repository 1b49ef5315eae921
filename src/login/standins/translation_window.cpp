#include "login/standins/translation_window.h"

#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form15::Form15(Program& program) : Form(program.app(), u"Form15"), program_(program) {
    wireStandIn(*this, program, [this] { Close(); });
}

void Form15::design() {
    designStandIn(*this);
}

void Form15::Close() {
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    Unload();
}

} // namespace tavrimo
