// Entry point: the Qt window backend, the program folder (the folder of the executable) and its lock,
// the desktop's opener for files and web addresses, the sound device, then the program's first window.
#include <QApplication>
#include <iostream>

#include "forms/qt/qt_backend.h"
#include "media/device.h"
#include "media/media.h"
#include "program/program.h"
#include "system/system.h"

int main(int argc, char** argv) {
    forms::qt::QtBackend::prepareApplication();
    QApplication qtApplication(argc, argv);

    const sys::ProgramFolder folder = sys::ProgramFolder::ofExecutable();
    forms::qt::QtBackend backend;

    // One program per program folder, held for the whole run: a second start tells the learner and ends
    // before it reads or writes anything of the folder. A folder that cannot be locked at all (a file
    // system without locks) is used unlocked rather than not at all.
    const sys::ProgramFolderLock folderLock = sys::ProgramFolderLock::acquire(folder.root());
    if (folderLock.state() == sys::ProgramFolderLock::State::InUse) {
        forms::Application notice(backend);
        notice.MsgBox(u"Tavrimo 已经在运行。", forms::vbInformation, u"提示");
        return 0;
    }
    if (folderLock.state() == sys::ProgramFolderLock::State::Unavailable)
        std::cerr << "tavrimo: the program folder is not locked: " << folderLock.error() << '\n';

    sys::XdgShellOpener opener(folder.root());
    sys::ScopedShellOpener openerScope(opener);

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
