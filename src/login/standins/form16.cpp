/*
 * A small borderless window kept off the taskbar. Its load places it at the left edge, above the
 * top of the screen.
 */
#include "login/standins/form16.h"

#include "program/program.h"

namespace tavrimo {

Form16::Form16(Program& program) : Form(program.app(), u"Form16") {
    onLoad([this] { Form_Load(); });
}

void Form16::design() {
    setBorderStyle(0);
    setShowInTaskbar(false);
    setWidth(1245);
    setHeight(255);
}

void Form16::Form_Load() {
    setTop(-800);
    setLeft(0);
}

} // namespace tavrimo
