#include "playback/playback.h"

#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "mainwindow/playback_hooks.h"
#include "playback/lesson_audio.h"
#include "playback/media_player_host.h"
#include "playback/real_player_host.h"
#include "program/program.h"

namespace tavrimo {

void installPlayback(Program& program) {
    PlaybackHooks& hooks = program.playback();
    hooks.opensound = [&program] { playback::opensound(program); };
    hooks.openmmc = [&program] { playback::openmmc(program); };
    hooks.showRealPlayerHost = [&program] { playback::showRealPlayerHost(program); };
    hooks.setMediaPlayerRate = [&program](double rate) { playback::setMediaPlayerRate(program, rate); };

    Form18& menus = program.form18();
    menus.NormalPlay.onClick([&program] { playback::NormalPlay_Click(program); });
    menus.SlowPlay.onClick([&program] { playback::SlowPlay_Click(program); });
}

namespace playback {

void opensound(Program& program) {
    Form6& main = program.form6();
    Form14& host = program.form14();
    // 1. The host's load makes the players (or fails, and nothing below has any effect).
    host.Show();
    media::MediaPlayerControl* lesson = host.WindowsMediaPlayer1.get();
    media::MediaPlayerControl* shortSounds = host.WindowsMediaPlayer2.get();
    if (!host.isLoaded() || !lesson || !shortSounds) return;
    lesson->settings.setAutoStart(false);
    // 2.
    lesson->settings.setVolume(100);
    shortSounds->settings.setVolume(100);
    // 3.
    if (!main.Option1.Value()) return;
    // 4, 5. The lesson file; with auto-start off nothing plays.
    if (!main.Option3.Value()) main.bwt();
    if (const rt::Text file = main.LessonAudioPath(); !file.empty()) lesson->setURL(file);
    // 6.
    lesson->settings.setRate(main.Option6.Value() ? 1.0 : 0.5);
}

void openmmc(Program& program) {
    Form6& main = program.form6();
    media::MciControl* lesson = main.MMControl1.get();
    if (!lesson) return;
    lesson->setCommand(u"close");
    lesson->setNotify(true);
    lesson->setShareable(false);
    lesson->setTimeFormat(0);
    if (!main.Option5.Value()) return;
    if (!main.Option3.Value()) main.bwt();
    const rt::Text file = main.LessonAudioPath();
    if (file.empty()) return;
    lesson->setFileName(file);
    lesson->setCommand(u"open");
}

void showRealPlayerHost(Program& program) {
    program.form16().Show();
}

void setMediaPlayerRate(Program& program, double rate) {
    Form14& host = program.form14();
    if (host.isLoaded() && host.WindowsMediaPlayer1) host.WindowsMediaPlayer1->settings.setRate(rate);
}

void markSegmentEnd(Program& program, double end) {
    Form14& mediaPlayerHost = program.form14();
    if (mediaPlayerHost.isLoaded() && mediaPlayerHost.WindowsMediaPlayer1)
        mediaPlayerHost.WindowsMediaPlayer1->setSegmentEnd(end);
    if (program.form6().MMControl1) program.form6().MMControl1->setSegmentEnd(end);
    Form16& realPlayerHost = program.form16();
    if (realPlayerHost.isLoaded() && realPlayerHost.RealAudio1) realPlayerHost.RealAudio1->setSegmentEnd(end);
}

// The study windows are reached by name: a watcher needs none of their headers, and a window the program
// does not hold has no flag to clear and no timer to start.
void clearReadFlag(Program& program) {
    if (forms::Form* sentences = program.app().window(u"Form1"))
        (void)sentences->setVariable(u"CurrentReadSen", forms::Value(false));
}

void startRepeatTimer(Program& program) {
    const RepeatTimer* repeat = repeatTimerFor(program.form6().SoundIndex);
    if (!repeat) return;
    forms::Form* window = program.app().window(repeat->window);
    if (!window || !window->isLoaded()) return;
    forms::Control* timer = window->control(repeat->timer);
    if (timer && timer->kind() == forms::ControlKind::Timer)
        (void)static_cast<forms::Timer*>(timer)->setEnabled(true);
}

void countEnd(forms::Value& counter) {
    counter = forms::Value(counter.toNumber().value_or(0) + 1);
}

// "常速": normal speed (the option's own handler runs when it was not selected).
void NormalPlay_Click(Program& program) {
    Form6& main = program.form6();
    (void)main.Option6.setValue(true);
    (void)main.Option7.setValue(false);
    setMediaPlayerRate(program, 1.0);
}

// "慢速": slow speed, with the media player engine only; otherwise the learner is told and nothing changes.
void SlowPlay_Click(Program& program) {
    Form6& main = program.form6();
    if (main.Option1.Value()) {
        (void)main.Option6.setValue(false);
        (void)main.Option7.setValue(true);
        setMediaPlayerRate(program, 0.5);
        return;
    }
    program.form18().MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
}

} // namespace playback
} // namespace tavrimo
