// One program instance of a scenario: the headless backend on a virtual clock, the virtual sound device,
// a recording shell opener, today's date, and the program on a temporary program folder.
#pragma once

#include "forms/headless/headless_backend.h"
#include "media/media.h"
#include "program/program.h"
#include "system/system.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace scenario {

struct SessionSetup {
    std::optional<sys::Date> date; // today's date; the machine's when not given
    int dpi = 96;
    int widthPx = 1280;
    int heightPx = 800;
    // The work area (left, top, right, bottom, pixels); the whole screen when not given.
    std::optional<std::array<int, 4>> workArea;
    bool mediaPlayerMissing = false;
    bool realAudioMissing = false;
    // No sound can be recorded (the sound layer has no capture device); otherwise the virtual capture
    // device records silence at the pace of the clock.
    bool captureMissing = false;
};

// Adds windows to a fresh program (the toolkit's test window set; the program's own windows are made by
// the program itself). The returned object owns them and is destroyed before the program.
using WindowSetFactory = std::function<std::shared_ptr<void>(tavrimo::Program&)>;

class Session {
public:
    Session(std::filesystem::path folder, WindowSetFactory extraWindows);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Makes the program and runs its entry, then runs until idle (what is due at the current time).
    void start(const SessionSetup& setup);
    // The program stops at once (no unload runs) and starts again on the same folder; the clock goes on.
    void restart(const SessionSetup& setup);

    bool started() const { return program_ != nullptr; }
    tavrimo::Program& program() { return *program_; }
    forms::Application& app() { return program_->app(); }
    forms::headless::HeadlessBackend& backend() { return *backend_; }
    media::Media& media() { return *media_; }
    sys::RecordingShellOpener& shell() { return shell_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Lets virtual time pass; timers fire and players move in time order.
    void advance(forms::Micros micros);

private:
    void stop();

    std::filesystem::path folder_;
    WindowSetFactory extraWindows_;
    forms::Micros elapsed_ = 0; // the clock goes on across a restart
    sys::RecordingShellOpener shell_;
    std::optional<sys::ScopedShellOpener> shellScope_;
    std::optional<sys::ScopedToday> todayScope_;
    std::unique_ptr<forms::headless::HeadlessBackend> backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::shared_ptr<void> extraWindowsHeld_;
};

} // namespace scenario
