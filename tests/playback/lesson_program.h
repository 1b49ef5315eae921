// The whole program on the virtual sound device with a loud tone as book 1 lesson 1's recording, logged in
// with a chosen engine and speed: for tests of what a learner hears while studying.
#pragma once

#include "forms/headless/headless.h"
#include "forms/headless/input_driver.h"
#include "mainwindow/main_window.h"
#include "media/feeder.h"
#include "media/media.h"
#include "media/media_core.h"
#include "media/virtual/virtual_device.h"
#include "program/program.h"
#include "support/temp_folder.h"
#include "support/wav_file.h"
#include "system/system.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <thread>
#include <vector>

namespace playback_test {

// A 16-bit mono WAV of a loud tone (300 Hz unless said), written where the program looks for a lesson's
// recording.
inline void writeTone(const std::filesystem::path& path, int rate, double seconds, double freq = 300) {
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * freq * i / rate));
    testsupport::writeMonoWav16(path, rate, samples);
}

struct EngineCase {
    const char16_t* engine; // the stored engine value: 1 media player, 3 MCI, 2 RealPlayer
    const char16_t* speed;  // 1 normal, 2 slow
    const char* lessonPlayer;
    const char* name;
};

inline void PrintTo(const EngineCase& c, std::ostream* os) {
    *os << c.name;
}

inline const auto kEveryEngine =
    ::testing::Values(EngineCase{u"1", u"1", "Form14.WindowsMediaPlayer1", "MediaPlayer"},
                      EngineCase{u"1", u"2", "Form14.WindowsMediaPlayer1", "MediaPlayerSlow"},
                      EngineCase{u"3", u"1", "Form6.MMControl1", "Mci"},
                      EngineCase{u"2", u"1", "Form16.RealAudio1", "RealPlayer"});

inline std::string engineCaseName(const ::testing::TestParamInfo<EngineCase>& c) {
    return c.param.name;
}

// Real time for the feeder's thread to work in per 5 ms of the program's time on the real-time device: more
// under a sanitizer, which slows every thread down several times over.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr auto kRealTimeStep = std::chrono::microseconds(1500);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr auto kRealTimeStep = std::chrono::microseconds(1500);
#else
inline constexpr auto kRealTimeStep = std::chrono::microseconds(300);
#endif
#else
inline constexpr auto kRealTimeStep = std::chrono::microseconds(300);
#endif

// The whole program on a sound device, started with an engine and a speed.
class LessonProgram {
protected:
    ~LessonProgram() {
        program_.reset();
        media_.reset();
        backend_.reset();
    }

    std::filesystem::path lessonRecording() const { return folder_.path() / "sound" / "1" / "1.mp3"; }

    // `realTime`: the device renders as a sound card's thread does, never waiting for the feeder (the path
    // the program ships with); otherwise the virtual device, which waits for it.
    void start(const EngineCase& c, bool realTime = false) {
        engine_ = c;
        realTime_ = realTime;
        const auto settings = folder_.path() / "user" / "默认用户" / "set.ini";
        ASSERT_TRUE(sys::writeProfileString(u"发音方式", u"播放器", c.engine, settings));
        ASSERT_TRUE(sys::writeProfileString(u"发音方式", u"速度", c.speed, settings));
        writeTone(lessonRecording(), 11025, 20);
        backend_ = std::make_unique<forms::headless::HeadlessBackend>();
        auto output = std::make_unique<media::VirtualOutput>(backend_->clock(), 48000, 480, realTime);
        output_ = output.get();
        output_->keepRendered(true);
        media_ = std::make_unique<media::Media>(backend_->clock(), std::move(output));
        program_ = std::make_unique<tavrimo::Program>(*backend_, *media_, sys::ProgramFolder(folder_.path()));
        program_->start();
        forms::headless::InputDriver input(program_->app());
        forms::Control* login = input.find(u"Form4.Command1");
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(input.click(*login));
        ASSERT_TRUE(program_->form6().Visible());
    }

    // Lets `micros` of the program's time pass. With the real-time device, in steps of 5 ms, each after a
    // moment of real time in which the feeder's thread works, as it does beside a sound card; a step waits
    // too for the feeder to answer what was asked of it (a look, a file opened again), so that a machine
    // slower than a sound card's pace (a sanitizer's build, a loaded one) plays as a desktop does.
    void advance(forms::Micros micros) {
        forms::headless::VirtualClock& clock = backend_->virtualClock();
        if (!realTime_) {
            clock.advance(micros);
            return;
        }
        const media::detail::StreamFeeder& feeder = *media_->core().feeder;
        for (forms::Micros left = micros; left > 0; left -= 5'000) {
            std::this_thread::sleep_for(kRealTimeStep);
            for (int i = 0; i < 10'000 && feeder.busy(); ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            clock.advance(std::min<forms::Micros>(left, 5'000));
        }
    }

    bool realPlayer() const { return engine_.engine == std::u16string_view(u"2"); }
    double tempo() const { return engine_.speed == std::u16string_view(u"2") ? 0.5 : 1.0; }
    // The end watchers' count of the lesson player's plays.
    forms::Value& playCount() {
        tavrimo::Form6& main = program_->form6();
        return realPlayer() ? main.rPlayNum : main.PlayNum;
    }

    // The sentence window opened from the main window, one play per sentence and no automatic advance:
    // it reads sentence 1.
    void openSentenceWindow(forms::headless::InputDriver& input) {
        tavrimo::Form6& main = program_->form6();
        program_->app().invoke([&] {
            (void)main.Label8(0).setCaption(u"1");
            (void)main.Label8(5).setCaption(u"False");
        });
        ASSERT_TRUE(input.click(*input.find(u"Form6.Command1")));
    }

    EngineCase engine_{};
    bool realTime_ = false;
    testsupport::TempFolder folder_;
    std::unique_ptr<forms::headless::HeadlessBackend> backend_;
    media::VirtualOutput* output_ = nullptr;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
};

class LessonProgramTest : public ::testing::TestWithParam<EngineCase>, protected LessonProgram {
protected:
    void start(const EngineCase& c) { LessonProgram::start(c); }
};

} // namespace playback_test
