/*
 * Creates Form17; design only hides it, so it stays unseen.
 */
#include "mainwindow/dialog_host.h"

#include "program/program.h"

namespace tavrimo {

Form17::Form17(Program& program) : Form(program.app(), u"Form17") {}

void Form17::design() {
    setVisible(false);
}

} // namespace tavrimo
