/*
 * Constructors that create Form15 and Form17 under their names only.
 */
#include "login/standins/translation_and_dialog_hosts.h"

#include "program/program.h"

namespace tavrimo {

Form15::Form15(Program& program) : Form(program.app(), u"Form15") {}
Form17::Form17(Program& program) : Form(program.app(), u"Form17") {}

} // namespace tavrimo
