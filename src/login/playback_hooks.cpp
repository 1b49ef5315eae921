#include "login/playback_hooks.h"

#include "login/standins/form14.h"
#include "login/standins/form16.h"
#include "program/program.h"

namespace tavrimo {

PlaybackHooks standInPlayback(Program& program) {
    PlaybackHooks hooks;
    hooks.opensound = [&program] {
        Form14& host = program.form14();
        host.Load();
        host.Show();
    };
    hooks.openmmc = [] {};
    hooks.showRealPlayerHost = [&program] { program.form16().Show(); };
    hooks.setMediaPlayerRate = [](double) {};
    return hooks;
}

} // namespace tavrimo
