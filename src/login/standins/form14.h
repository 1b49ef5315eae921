// Form14, the host of the media player engine's two players, placed above the top of the screen. Its load
// proves that the media player control can be made: it sets Form6.WmpEnable to 1 when it can. The
// playback subsystem adds the players themselves.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form14 : public forms::Form {
public:
    explicit Form14(Program& program);

private:
    void design() override;
    void Form_Load();
    Program& program_;
};

} // namespace tavrimo
