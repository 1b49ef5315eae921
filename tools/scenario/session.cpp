/*
 * Holds one program instance for a scenario and rebuilds it on each start: stop tears down
 * windows, program, media and backend in that order, then start makes a fresh backend, media and
 * program on the same folder. The shell opener scope lives for the whole Session, while the today
 * override and the backend last one start.
 */
#include "session.h"

#include "media/virtual/virtual_device.h"

namespace scenario {

Session::Session(std::filesystem::path folder, WindowSetFactory extraWindows)
    : folder_(std::move(folder)), extraWindows_(std::move(extraWindows)), shell_(folder_) {
    shellScope_.emplace(shell_);
}

Session::~Session() {
    stop();
}

void Session::stop() {
    // Order matters: the program's windows own player controls that live on the media.
    extraWindowsHeld_.reset();
    program_.reset();
    media_.reset();
    // The clock time is saved before the backend goes, so the next start can advance its new clock
    // by the same amount.
    if (backend_) elapsed_ = backend_->virtualClock().now();
    backend_.reset();
    todayScope_.reset();
}

void Session::start(const SessionSetup& setup) {
    stop();
    if (setup.date) todayScope_.emplace(*setup.date);
    backend_ = std::make_unique<forms::headless::HeadlessBackend>();
    backend_->setDpi(setup.dpi);
    backend_->setScreenSize(setup.widthPx, setup.heightPx);
    if (setup.workArea) {
        const auto& [left, top, right, bottom] = *setup.workArea;
        backend_->setWorkArea(left, top, right, bottom);
    }
    // A restarted program sees the time go on, as a real machine's clock would.
    backend_->virtualClock().advance(elapsed_);
    forms::Clock& clock = backend_->clock();
    // With captureMissing the media comes from createVirtualMedia; otherwise it gets explicit
    // virtual output and capture devices.
    media_ = setup.captureMissing
                 ? media::createVirtualMedia(clock)
                 : std::make_unique<media::Media>(clock, std::make_unique<media::VirtualOutput>(clock),
                                                  std::make_unique<media::VirtualCapture>(clock));
    if (setup.mediaPlayerMissing) media_->setAvailable(media::PlayerKind::MediaPlayer, false);
    if (setup.realAudioMissing) media_->setAvailable(media::PlayerKind::RealAudio, false);
    program_ = std::make_unique<tavrimo::Program>(*backend_, *media_, sys::ProgramFolder(folder_));
    program_->start();
    if (extraWindows_) extraWindowsHeld_ = extraWindows_(*program_);
    backend_->virtualClock().runDue();
}

void Session::restart(const SessionSetup& setup) {
    start(setup);
}

// Needs a started session: backend_ is null before start.
void Session::advance(forms::Micros micros) {
    backend_->virtualClock().advance(micros);
}

} // namespace scenario
