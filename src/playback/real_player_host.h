// Form16: the hidden host of the RealPlayer engine's two players, placed above the top of the screen and
// never put on it. Its load makes the players and opens the lesson audio; when the control cannot be
// made the load fails (the window does not stay loaded) and the engine stays silent. While it is loaded,
// the lesson player's position change is the RealPlayer engine's segment-end watcher. Unloading it frees
// the players.
#pragma once

#include "forms/forms.h"
#include "media/media.h"

#include <memory>

namespace tavrimo {

class Program;

class Form16 : public forms::Form {
public:
    explicit Form16(Program& program);

    // The lesson player and the short-sound player; null while the window is not loaded.
    std::unique_ptr<media::RealAudioControl> RealAudio1;
    std::unique_ptr<media::RealAudioControl> RealAudio2;

private:
    void design() override;
    void Form_Load();
    void Form_Unload(int& cancel);
    void RealAudio1_OnPositionChange();
    Program& program_;
};

} // namespace tavrimo
