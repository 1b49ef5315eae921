// Form14: the hidden host of the media player engine's two players, placed above the top of the screen
// and never put on it. Its load makes the players; when the media player control cannot be made the load
// fails (the window does not stay loaded) and Form6.WmpEnable is not set. Unloading it frees the players.
#pragma once

#include "forms/forms.h"
#include "media/media.h"

#include <memory>

namespace tavrimo {

class Program;

class Form14 : public forms::Form {
public:
    explicit Form14(Program& program);

    // The lesson player and the short-sound player; null while the window is not loaded.
    std::unique_ptr<media::MediaPlayerControl> WindowsMediaPlayer1;
    std::unique_ptr<media::MediaPlayerControl> WindowsMediaPlayer2;

private:
    void design() override;
    void Form_Load();
    void Form_Unload(int& cancel);
    Program& program_;
};

} // namespace tavrimo
