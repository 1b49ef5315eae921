// Entry point: the Qt window backend, the sound device, the program folder (the folder of the
// executable), the desktop's opener for files and web addresses, then the program's first window.
#include <QApplication>
#include <iostream>

#include "forms/qt/qt_backend.h"
#include "media/device.h"
#include "media/media.h"
#include "program/program.h"
#include "system/system.h"

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);

    const sys::ProgramFolder folder = sys::ProgramFolder::ofExecutable();
    sys::XdgShellOpener opener(folder.root());
    sys::ScopedShellOpener openerScope(opener);

    forms::qt::QtBackend backend;

    // SDL would otherwise take SIGINT and SIGTERM for an event loop of its own that this program does not
    // run: the desktop could no longer end the program.
    if (qEnvironmentVariableIsEmpty("SDL_NO_SIGNAL_HANDLERS"))
        qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    std::string soundError;
    std::unique_ptr<media::Media> sound = media::createSdlMedia(backend.clock(), &soundError);
    if (!sound) {
        // The program goes on without sound rather than not at all.
        std::cerr << "tavrimo: no sound: " << soundError << '\n';
        sound = std::make_unique<media::Media>(backend.clock(), nullptr);
    }

    tavrimo::Program program(backend, *sound, folder);
    program.start();
    return program.app().run();
}
