// Form16, the host of the RealPlayer engine's two players, placed above the top of the screen. The
// playback subsystem adds the players and the opening of the lesson audio to its load.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form16 : public forms::Form {
public:
    explicit Form16(Program& program);

private:
    void design() override;
    void Form_Load();
};

} // namespace tavrimo
