/*
 * Constructors that only create Form7, Form10, Form15 and Form17 under their names, with nothing
 * else.
 */
#include "login/standins/plain_windows.h"

#include "program/program.h"

namespace tavrimo {

Form7::Form7(Program& program) : Form(program.app(), u"Form7") {}
Form10::Form10(Program& program) : Form(program.app(), u"Form10") {}
Form15::Form15(Program& program) : Form(program.app(), u"Form15") {}
Form17::Form17(Program& program) : Form(program.app(), u"Form17") {}

} // namespace tavrimo
