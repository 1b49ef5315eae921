/*
 * Creates the window under its name, with nothing else.
 */
#include "login/standins/form11.h"

#include "program/program.h"

namespace tavrimo {

Form11::Form11(Program& program) : Form(program.app(), u"Form11") {}

} // namespace tavrimo
