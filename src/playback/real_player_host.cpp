#include "playback/real_player_host.h"

#include "mainwindow/main_window.h"
#include "playback/playback.h"
#include "program/program.h"

namespace tavrimo {

Form16::Form16(Program& program) : Form(program.app(), u"Form16"), program_(program) {
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
}

void Form16::design() {
    setBorderStyle(0);
    setShowInTaskbar(false);
    setWidth(1245);
    setHeight(255);
    // It only holds the players: the learner never sees it, wherever its Top puts it.
    setNeverOnScreen(true);
}

void Form16::Form_Load() {
    RealAudio1 = media::RealAudioControl::create(program_.media());
    RealAudio2 = media::RealAudioControl::create(program_.media());
    if (!RealAudio1 || !RealAudio2) {
        // The control cannot be made: the window fails to load and the engine stays silent.
        RealAudio1.reset();
        RealAudio2.reset();
        Unload();
        return;
    }
    RealAudio1->setName("Form16.RealAudio1");
    RealAudio2->setName("Form16.RealAudio2");
    // The control's event reaches the program as any event does: inside an event boundary.
    RealAudio1->OnPositionChange = [this](std::int32_t, std::int32_t) {
        program_.app().invoke([this] { RealAudio1_OnPositionChange(); });
    };

    // 1. The lesson audio of the current book, lesson and voice.
    Form6& main = program_.form6();
    if (!main.Option3.Value()) main.bwt();
    if (const rt::Text file = main.LessonAudioPath(); !file.empty()) RealAudio1->setSource(file);
    // 2.
    RealAudio1->SetVolume(100);
    RealAudio2->SetVolume(100);
    // 3. Playing and stopping at once readies the clip; nothing is heard.
    RealAudio1->DoPlay();
    RealAudio1->DoStop();
    // 4.
    setTop(-800);
    setLeft(0);
}

void Form16::Form_Unload(int&) {
    RealAudio1.reset();
    RealAudio2.reset();
}

// The RealPlayer engine's segment-end watcher. The position is read from the control (the event's own
// values are not used); a position equal to the end mark has not passed it. It counts before it starts
// the repeat timer; a stopped player raises no further changes, so there is nothing to disable.
void Form16::RealAudio1_OnPositionChange() {
    if (!RealAudio1) return;
    Form6& main = program_.form6();
    const auto end = main.rv2.toNumber();
    if (!end || !(static_cast<double>(RealAudio1->GetPosition()) > *end * 1000)) return;
    playback::clearReadFlag(program_);
    RealAudio1->DoStop();
    playback::countEnd(main.rPlayNum);
    playback::startRepeatTimer(program_);
}

} // namespace tavrimo
