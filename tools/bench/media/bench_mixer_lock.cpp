// How long the window thread holds the mixer's lock, which the output callback waits for: the sound card
// is fed late by as much as a hold outlasts what the callback has to spare.
//
// A media player on SDL's output thread (the disk driver writing to /dev/null, at the pace of a sound card)
// goes through what a learner's session asks of it, each step timed by a probe on the mixer's lock:
// opening a 44.1 kHz lesson recording (a 48 kHz output: a resampler), its first play, slow speed on and
// off during the play, a switch to another lesson and a seek and play in it, a sound effect of another
// rate, a play while the lesson's file is gone and one once it is back. Each round runs on a new Media
// (nothing made by an earlier round is reused); the table gives the longest hold of each step over the
// rounds, and its median. Target: every hold under 1 ms.
//
// Run without arguments; about 35 s.
#include "media/media.h"
#include "media/mixer.h"
#include "media/sdl/sdl_device.h"
#include "media/virtual_clock.h"
#include "runtime/text.h"
#include "shared/long_mp3.h"
#include "shared/voiced_sound.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum Step { Open, FirstPlay, SlowOn, SlowOff, LessonSwitch, SeekAndPlay, Effect, PlayGone, PlayBack, kSteps };
constexpr std::array<const char*, kSteps> kStepNames = {
    "open a 44.1 kHz lesson", "first play",
    "slow speed on",          "slow speed off",
    "another lesson",         "seek and play in it",
    "a 22.05 kHz effect",     "a play with the lesson's file gone",
    "a play once it is back"};

// The longest hold of the lock during each step of the current round.
class HoldProbe final : public media::detail::LockProbe {
public:
    void held(std::chrono::nanoseconds duration) override {
        longest[static_cast<std::size_t>(step)] = std::max(longest[static_cast<std::size_t>(step)], duration);
    }
    Step step = Open;
    std::array<std::chrono::nanoseconds, kSteps> longest{};
};

double ms(std::chrono::nanoseconds d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    const fs::path folder =
        fs::temp_directory_path() / ("tavrimo-bench-mixer-lock-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path first = folder / "lesson1.mp3", second = folder / "lesson2.mp3",
                   effect = folder / "ok.wav";
    if (!bench::writeSpeech(first, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 60) ||
        !bench::writeSpeech(second, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 60)) {
        std::fprintf(stderr, "cannot write the lessons in %s\n", folder.c_str());
        return 1;
    }
    bench::writeVoicedWav(effect, 0.5, 22050);
    const auto path = [](const fs::path& p) { return rt::fromUtf8(p.string()); };
    const fs::path away = folder / "lesson2.away";

    constexpr int kRounds = 15;
    std::array<std::vector<double>, kSteps> holds;
    HoldProbe probe;
    media::detail::setLockProbe(&probe);
    for (int round = 0; round < kRounds; ++round) {
        media_test::VirtualClock clock; // nothing is scheduled in these steps
        std::string error;
        auto output = media::SdlOutput::open(&error);
        if (!output) {
            std::fprintf(stderr, "no output: %s\n", error.c_str());
            return 1;
        }
        probe.longest = {};
        {
            media::Media media(clock, std::move(output));
            // A play of the sentence at 31.5 s as the program makes it; the feeder's reopening is put in
            // place by the clock's timer, as the program's event loop runs it.
            const auto playAgain = [&](media::MediaPlayerControl::Controls& controls) {
                controls.pause();
                controls.setCurrentPosition(31.5);
                controls.play();
                std::this_thread::sleep_for(50ms);
                clock.advanceMs(20);
            };
            probe.step = Open;
            auto player = media::MediaPlayerControl::create(media);
            player->settings.setAutoStart(false);
            player->setURL(path(first));
            probe.step = FirstPlay;
            player->controls.play();
            std::this_thread::sleep_for(300ms);
            probe.step = SlowOn;
            player->settings.setRate(0.5);
            std::this_thread::sleep_for(300ms);
            probe.step = SlowOff;
            player->settings.setRate(1.0);
            std::this_thread::sleep_for(200ms);
            probe.step = LessonSwitch;
            player->setURL(path(second));
            probe.step = SeekAndPlay;
            player->controls.setCurrentPosition(31.5);
            player->controls.play();
            std::this_thread::sleep_for(200ms);
            probe.step = Effect;
            media.playEffect(path(effect));
            std::this_thread::sleep_for(100ms);
            // The file taken away mid-play: a play from elsewhere has the feeder look at it and find it
            // gone; the next play tries it again and leaves a silent stand-in in the player's voice.
            probe.step = Open;
            fs::rename(second, away);
            player->controls.setCurrentPosition(50.0);
            std::this_thread::sleep_for(700ms);
            probe.step = PlayGone;
            playAgain(player->controls);
            // Put back: the next play opens it again on the feeder and is heard from its place.
            probe.step = Open;
            fs::rename(away, second);
            probe.step = PlayBack;
            playAgain(player->controls);
            std::this_thread::sleep_for(100ms);
            probe.step = Open; // the players' going is not a step of the table
            // The last two steps timed what they name only if the file was found gone, then opened again.
            std::vector<std::string> reopenings;
            for (const media::LogEntry& entry : media.log())
                if (entry.text.rfind("reopen ", 0) == 0) reopenings.push_back(entry.text);
            const std::string reopened = "reopen " + second.string();
            if (reopenings != std::vector<std::string>{reopened + " (missing)", reopened}) {
                std::fprintf(stderr, "round %d: the lesson was not found gone and back (%zu reopenings)\n",
                             round, reopenings.size());
                return 1;
            }
        }
        for (int s = 0; s < kSteps; ++s)
            holds[static_cast<std::size_t>(s)].push_back(ms(probe.longest[static_cast<std::size_t>(s)]));
    }
    media::detail::setLockProbe(nullptr);

    std::printf("The window thread's longest hold of the mixer's lock, %d rounds (ms)\n\n", kRounds);
    std::printf("| step | longest | median of the rounds |\n|---|---|---|\n");
    for (int s = 0; s < kSteps; ++s) {
        auto& h = holds[static_cast<std::size_t>(s)];
        std::sort(h.begin(), h.end());
        std::printf("| %s | %.3f | %.3f |\n", kStepNames[static_cast<std::size_t>(s)], h.back(),
                    h[h.size() / 2]);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
