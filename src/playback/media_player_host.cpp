#include "playback/media_player_host.h"

#include "mainwindow/main_window.h"
#include "program/program.h"

namespace tavrimo {

Form14::Form14(Program& program) : Form(program.app(), u"Form14"), program_(program) {
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
}

void Form14::design() {
    setBorderStyle(0);
    setShowInTaskbar(false);
    setWidth(3525);
    setHeight(510);
    // It only holds the players: the learner never sees it, wherever its Top puts it.
    setNeverOnScreen(true);
}

void Form14::Form_Load() {
    WindowsMediaPlayer1 = media::MediaPlayerControl::create(program_.media());
    WindowsMediaPlayer2 = media::MediaPlayerControl::create(program_.media());
    if (!WindowsMediaPlayer1 || !WindowsMediaPlayer2) {
        // The control cannot be made: the window fails to load, as a window whose control is missing.
        WindowsMediaPlayer1.reset();
        WindowsMediaPlayer2.reset();
        Unload();
        return;
    }
    WindowsMediaPlayer1->setName("Form14.WindowsMediaPlayer1");
    WindowsMediaPlayer2->setName("Form14.WindowsMediaPlayer2");
    setTop(-800);
    program_.form6().WmpEnable = forms::Value(1);
}

void Form14::Form_Unload(int&) {
    WindowsMediaPlayer1.reset();
    WindowsMediaPlayer2.reset();
}

} // namespace tavrimo
