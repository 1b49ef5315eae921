// The main window's part of the lesson audio: the lesson audio path, the segment recipes, the two timer
// watchers, the engine and voice options and the speed tip.
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "mainwindow/startup_choices.h"
#include "playback/lesson_audio.h"
#include "playback/media_player_host.h"
#include "playback/playback.h"
#include "playback/real_player_host.h"
#include "program/program.h"

#include <filesystem>

namespace tavrimo {

namespace {

constexpr std::u16string_view kNoMediaPlayer =
    u"您系统中的Windows Media Player出现问题，默认发音引擎无法使用，"
    u"您可以在点击“确定”后查看修复方法，完成修复后再点击“默认”发音引擎。";
constexpr std::u16string_view kNoRealPlayer =
    u"您系统中没有安装RealPlayer,请点击确定后下载RealPlayer解码器，安装后再点击“备选2”发音引擎。";

} // namespace

void Form6::wirePlayback() {
    // The MCI control is part of the window; it can always be made.
    MMControl1 = media::MciControl::create(program_.media());
    MMControl2 = media::MciControl::create(program_.media());
    if (MMControl1) MMControl1->setName("Form6.MMControl1");
    if (MMControl2) MMControl2->setName("Form6.MMControl2");

    Timer1.onTimer([this] { Timer1_Timer(); });
    Timer7.onTimer([this] { Timer7_Timer(); });

    for (forms::OptionButton* option : {&Option1, &Option5, &Option2, &Option3, &Option4}) {
        option->onMouseUp(
            [this, option](int button, int, float x, float y) { Option_MouseUp(*option, button, x, y); });
        option->onClick([this, option] { Option_Click(*option); });
    }

    Option6.onMouseMove([this](int, int, float, float) { ShowSpeedTip(); });
    Option7.onMouseMove([this](int, int, float, float) { ShowSpeedTip(); });
    for (forms::Control* area :
         std::initializer_list<forms::Control*>{&Frame1, &Frame2, &Frame4, &Picture4, &Label20})
        area->onMouseMove([this](int, int, float, float) { Picture4.setVisible(false); });

    procedure(u"bwt", [this] { bwt(); });
    procedure(u"PlaySegment", [this] { PlaySegment(); });
    procedure(u"StopLessonAudio", [this] { StopLessonAudio(); });
}

// ---- Lesson audio path

void Form6::bwt() {
    auto book = currentBookNumber();
    auto lesson = currentLessonNumber();
    if (!book || !lesson) return;
    if (auto prefix = playback::americanPath(*book, *lesson)) AmericanPath = *prefix;
}

rt::Text Form6::LessonAudioPath() const {
    auto book = currentBookNumber();
    auto lesson = currentLessonNumber();
    if (!book || !lesson) return {};
    if (Option3.Value()) return playback::britishLessonAudio(*book, *lesson);
    if (AmericanPath.empty()) return {};
    return playback::americanLessonAudio(AmericanPath, *lesson);
}

// ---- Segment recipes

void Form6::PlaySegment() {
    if (Option1.Value()) {
        media::MediaPlayerControl* player = program_.form14().WindowsMediaPlayer1.get();
        if (player) player->controls.pause();
        (void)Timer1.setEnabled(false);
        if (player) {
            if (auto start = kv1.toNumber()) player->controls.setCurrentPosition(*start);
            player->controls.play();
        }
        (void)Timer1.setEnabled(true);
    } else if (Option5.Value()) {
        if (MMControl1) MMControl1->setCommand(u"stop");
        (void)Timer7.setEnabled(false);
        if (MMControl1) {
            if (auto from = playback::markMilliseconds(kv1)) MMControl1->setFrom(*from);
            MMControl1->setCommand(u"play");
        }
        (void)Timer7.setEnabled(true);
    } else if (Option2.Value()) {
        media::RealAudioControl* player = program_.form16().RealAudio1.get();
        if (!player) return;
        player->DoPlay();
        if (auto start = playback::markMilliseconds(rv1)) player->SetPosition(*start);
    }
}

double Form6::PlaysDone() const {
    const forms::Value& counter = Option2.Value() ? rPlayNum : PlayNum;
    return counter.toNumber().value_or(0);
}

void Form6::SetSegment(double start, double end) {
    kv1 = forms::Value(start);
    kv2 = forms::Value(end);
    rv1 = forms::Value(start);
    rv2 = forms::Value(end);
    playback::markSegmentEnd(program_, end);
}

void Form6::MarkSegmentEnd(double end) {
    playback::markSegmentEnd(program_, end);
}

void Form6::RestoreSegmentEnd() {
    const forms::Value& end = Option1.Value() || Option5.Value() ? kv2 : rv2;
    if (auto seconds = end.toNumber()) playback::markSegmentEnd(program_, *seconds);
}

std::optional<double> Form6::LessonPlayerSeconds() const {
    if (Option1.Value()) {
        if (auto* player = program_.form14().WindowsMediaPlayer1.get())
            return player->controls.currentPosition();
    } else if (Option5.Value()) {
        if (MMControl1) return MMControl1->Position() / 1000.0;
    } else if (auto* player = program_.form16().RealAudio1.get()) {
        return player->GetPosition() / 1000.0;
    }
    return std::nullopt;
}

void Form6::ResetPlayCounts() {
    PlayNum = forms::Value(0);
    rPlayNum = forms::Value(0);
}

void Form6::StopLessonAudio() {
    if (Option1.Value()) {
        if (auto* player = program_.form14().WindowsMediaPlayer1.get()) player->controls.pause();
        (void)Timer1.setEnabled(false);
    } else if (Option5.Value()) {
        if (MMControl1) MMControl1->setCommand(u"stop");
        (void)Timer7.setEnabled(false);
    } else if (Option2.Value()) {
        if (auto* player = program_.form16().RealAudio1.get()) player->DoStop();
    }
}

void Form6::PlayShortSound(rt::TextView file) {
    if (Option2.Value()) {
        if (auto* player = program_.form16().RealAudio2.get()) {
            player->setSource(file);
            player->DoPlay();
        }
    } else if (Option1.Value()) {
        if (auto* player = program_.form14().WindowsMediaPlayer2.get()) player->setURL(file);
    } else if (Option5.Value()) {
        if (MMControl2) {
            MMControl2->setCommand(u"close");
            MMControl2->setFileName(file);
            MMControl2->setCommand(u"open");
            MMControl2->setCommand(u"play");
        }
    }
}

// ---- Segment-end watchers of the media player and MCI engines
//
// A position equal to the end mark has not passed it: the next poll beyond it ends the segment. The
// watcher disables itself before it starts the repeat timer, and counts after it.

void Form6::Timer1_Timer() {
    media::MediaPlayerControl* player = program_.form14().WindowsMediaPlayer1.get();
    if (!player) return;
    const auto end = kv2.toNumber();
    if (!end || !(player->controls.currentPosition() > *end)) return;
    playback::clearReadFlag(program_);
    player->controls.pause();
    (void)Timer1.setEnabled(false);
    playback::startRepeatTimer(program_);
    playback::countEnd(PlayNum);
}

void Form6::Timer7_Timer() {
    if (!MMControl1) return;
    const auto end = kv2.toNumber();
    if (!end || !(static_cast<double>(MMControl1->Position()) > *end * 1000)) return;
    playback::clearReadFlag(program_);
    MMControl1->setCommand(u"stop");
    (void)Timer7.setEnabled(false);
    playback::startRepeatTimer(program_);
    playback::countEnd(PlayNum);
}

// ---- Engine and voice options
//
// They act when the learner releases the left button over them, also when they are selected already,
// never when code selects them. A release over an option that is not selected yet selects it just after
// the release: the option acts then, in its Click, so that it finds itself selected, and a switch that
// fails can select the previous engine again for good.

void Form6::Option_MouseUp(forms::OptionButton& option, int button, float x, float y) {
    releasedOn_ = nullptr;
    if (button != forms::vbLeftButton) return;
    if (x < 0 || y < 0 || x >= option.Width() || y >= option.Height()) return;
    if (option.Value()) {
        OptionChosen(option);
        return;
    }
    releasedOn_ = &option;
}

void Form6::Option_Click(forms::OptionButton& option) {
    if (releasedOn_ != &option) return;
    releasedOn_ = nullptr;
    OptionChosen(option);
}

void Form6::OptionChosen(forms::OptionButton& option) {
    if (&option == &Option1)
        Option1_Chosen();
    else if (&option == &Option5)
        Option5_Chosen();
    else if (&option == &Option2)
        Option2_Chosen();
    else
        VoiceChosen(option);
}

// "默认": the media player engine, when its control can be made (once made, it can for the whole run).
void Form6::Option1_Chosen() {
    Form14& host = program_.form14();
    host.Load();
    if (WmpEnable.toNumber().value_or(0) != 1) {
        MsgBox(kNoMediaPlayer, forms::vbInformation, u"提示");
        openPlayerHelp();
        SelectStoredEngine();
        return;
    }
    (void)program_.form16().Unload();
    if (MMControl1) MMControl1->setCommand(u"close");
    opensound();
    (void)soption.setCaption(u"1");
}

// "备选1": the MCI engine, always present; slow speed goes back to normal.
void Form6::Option5_Chosen() {
    (void)program_.form16().Unload();
    (void)program_.form14().Unload();
    openmmc();
    (void)soption.setCaption(u"3");
    UseNormalSpeed();
}

// "备选2": the RealPlayer engine, when its control is present; slow speed goes back to normal. Showing
// the host when it is shown already leaves it as it is.
void Form6::Option2_Chosen() {
    if (!realPlayerPresent()) {
        MsgBox(kNoRealPlayer, forms::vbOKOnly);
        openPlayerHelp();
        SelectStoredEngine();
        return;
    }
    (void)program_.form14().Unload();
    if (MMControl1) MMControl1->setCommand(u"close");
    playback::showRealPlayerHost(program_);
    (void)soption.setCaption(u"2");
    UseNormalSpeed();
}

// "英音" and "美音": the stored voice, and the lesson audio of the new voice on the selected engine.
void Form6::VoiceChosen(forms::OptionButton& option) {
    (void)ppr.setCaption(&option == &Option3 ? u"1" : u"2");
    if (Option2.Value()) {
        (void)program_.form16().Unload();
        playback::showRealPlayerHost(program_);
    } else if (Option5.Value()) {
        openmmc();
    } else {
        opensound();
    }
}

// After a failed switch, the engine that the stored value names is selected again (by code: no option
// handler runs). The stored value reads as at start-up: 1 (or no number) the media player, 3 MCI, any
// other number RealPlayer.
void Form6::SelectStoredEngine() {
    releasedOn_ = nullptr;
    switch (mainwindow::storedEngine(soption.Caption())) {
    case mainwindow::Engine::MediaPlayer:
        (void)Option1.setValue(true);
        break;
    case mainwindow::Engine::Mci:
        (void)Option5.setValue(true);
        break;
    case mainwindow::Engine::RealPlayer:
        (void)Option2.setValue(true);
        break;
    }
}

// Slow speed is kept only with the media player engine.
void Form6::UseNormalSpeed() {
    (void)Option6.setValue(true);
    Form18& menus = program_.form18();
    (void)menus.NormalPlay.setChecked(true);
    (void)menus.SlowPlay.setChecked(false);
    (void)wpl.setCaption(u"1");
}

// The RealPlayer engine is present when its control can be made here and the system folder holds the
// control's file.
bool Form6::realPlayerPresent() const {
    if (!program_.media().isAvailable(media::PlayerKind::RealAudio) || SystemFolder.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(rt::toUtf8(SystemFolder)) / "rmoc3260.dll",
                                            ec);
}

// The program folder's page on what to do when an engine cannot play. Every engine is part of the
// program, so the learner is never sent to download or install a player.
void Form6::openPlayerHelp() {
    if (auto page = program_.folder().resolve(u"\\wmp.htm"))
        (void)sys::shellOpen(std::string_view(page->native()));
}

// ---- Speed tip

void Form6::ShowSpeedTip() {
    (void)Picture4.setTop(Picture2.Top() + 1805 * s);
    (void)Picture4.setLeft(Picture2.Left() + 120 * s);
    (void)Picture4.setVisible(true);
}

} // namespace tavrimo
