// Windows that nothing of the start-up or shutdown touches yet; each exists by its name so that other
// windows can reach it, and its own subsystem builds it: Form15 (translation) and Form17 (the host of the
// colour and font dialogs).
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form15 : public forms::Form {
public:
    explicit Form15(Program& program);
};

class Form17 : public forms::Form {
public:
    explicit Form17(Program& program);
    forms::CommonDialog CommonDialog1{this, u"CommonDialog1"};
};

} // namespace tavrimo
