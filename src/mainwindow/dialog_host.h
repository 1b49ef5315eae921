// Form17, the host of the common dialog (colour and font), never shown itself. The study windows open
// their colour and font dialogs through its CommonDialog1.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form17 : public forms::Form {
public:
    explicit Form17(Program& program);

    forms::CommonDialog CommonDialog1{this, u"CommonDialog1"};

private:
    void design() override;
};

} // namespace tavrimo
