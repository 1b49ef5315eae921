// The lesson-audio engines as the main window's start-up and options reach them.
//
// The engine adapters belong to the playback subsystem, which installs its functions here in the
// Program's constructor (installPlayback, playback/playback.h).
#pragma once

#include <functional>

namespace tavrimo {

class Program;

struct PlaybackHooks {
    // Form6.opensound: prepares the media player engine for the current lesson, voice and speed (loads
    // its host Form14, whose load sets Form6.WmpEnable to 1 when the control can be made).
    std::function<void()> opensound;
    // Form6.openmmc: closes the MCI lesson player and, with the MCI engine selected, opens it on the
    // current lesson audio.
    std::function<void()> openmmc;
    // Shows the RealPlayer host Form16, whose load opens the lesson audio.
    std::function<void()> showRealPlayerHost;
    // Sets the media player's lesson-player rate (1.0 normal, 0.5 slow) where that player exists.
    std::function<void(double rate)> setMediaPlayerRate;
};

} // namespace tavrimo
