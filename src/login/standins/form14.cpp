#include "login/standins/form14.h"

#include "login/form6.h"
#include "media/media.h"
#include "program/program.h"

namespace tavrimo {

Form14::Form14(Program& program) : Form(program.app(), u"Form14"), program_(program) {
    onLoad([this] { Form_Load(); });
}

void Form14::design() {
    setBorderStyle(0);
    setShowInTaskbar(false);
    setWidth(3525);
    setHeight(510);
}

void Form14::Form_Load() {
    setTop(-800);
    // The control can be made only where the media player is available.
    if (program_.media().isAvailable(media::PlayerKind::MediaPlayer))
        program_.form6().WmpEnable = forms::Value(1);
}

} // namespace tavrimo
