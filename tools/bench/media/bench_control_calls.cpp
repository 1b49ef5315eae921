// How long the window thread spends in each player control call of a learner's session: whatever a call
// waits for there (a lock, a file, the feeder) holds the whole window still.
//
// A media player on SDL's output thread (the disk driver writing to /dev/null, at the pace of a sound card)
// goes through what a learner's session asks of it, each public call timed on the steady clock around it:
// opening a 44.1 kHz lesson recording (a 48 kHz output: a resampler), its first play, slow speed on and off
// during the play, a switch to another lesson and a seek and play in it, a sound effect of another rate, a
// play while the lesson's file is gone and one once it is back. Between the calls the program's event loop
// is this thread's: the clock follows the wall time and runs its timers (which take what the feeder
// answered) in steps of a couple of milliseconds; the table gives their longest run too. Each round runs on
// a new Media (nothing made by an earlier round is reused); the table gives the longest call of each step
// over the rounds, and its median. Target: every call under 1 ms.
//
// Run without arguments; about 40 s.
#include "media/media.h"
#include "media/sdl/sdl_device.h"
#include "media/virtual_clock.h"
#include "runtime/text.h"
#include "shared/load_average.h"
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
using Clock = std::chrono::steady_clock;

enum Step { Open, FirstPlay, SlowOn, SlowOff, LessonSwitch, SeekAndPlay, Effect, PlayGone, PlayBack, kSteps };
constexpr std::array<const char*, kSteps> kStepNames = {
    "open a 44.1 kHz lesson", "first play",
    "slow speed on",          "slow speed off",
    "another lesson",         "seek and play in it",
    "a 22.05 kHz effect",     "a play with the lesson's file gone",
    "a play once it is back"};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The window thread of one round: its calls, each timed, and its event loop between them, where the clock
// follows the wall time and runs its timers as they fall due.
class WindowThread {
public:
    explicit WindowThread(media_test::VirtualClock& clock) : clock_(clock), origin_(Clock::now()) {}

    template <typename Call> void call(Step step, Call&& body) {
        const auto t0 = Clock::now();
        body();
        longest[step] = std::max(longest[step], Clock::now() - t0);
    }

    void runFor(Clock::duration span) {
        const auto until = Clock::now() + span;
        for (;;) {
            runTimers();
            const auto now = Clock::now();
            if (now >= until) return;
            std::this_thread::sleep_for(std::min<Clock::duration>(2ms, until - now));
        }
    }

    // Runs the loop until `done` holds, at most `limit`; whether it held.
    template <typename Done> bool runUntil(Done&& done, Clock::duration limit) {
        const auto until = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= until) return false;
            runFor(2ms);
        }
        return true;
    }

    std::array<Clock::duration, kSteps> longest{};
    Clock::duration longestTimers{};

private:
    void runTimers() {
        const auto wall =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin_).count();
        if (wall <= clock_.now()) return;
        const auto t0 = Clock::now();
        clock_.advance(wall - clock_.now());
        longestTimers = std::max(longestTimers, Clock::now() - t0);
    }

    media_test::VirtualClock& clock_;
    Clock::time_point origin_;
};

// The lines the feeder's reopenings left in the log, in their order.
std::vector<std::string> reopenings(const media::Media& media) {
    std::vector<std::string> lines;
    for (const media::LogEntry& entry : media.log())
        if (entry.text.rfind("reopen ", 0) == 0) lines.push_back(entry.text);
    return lines;
}

} // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES); // its warning that it writes a file
    const fs::path folder =
        fs::temp_directory_path() / ("tavrimo-bench-control-calls-" + std::to_string(getpid()));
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
    const std::string reopened = "reopen " + second.string();

    constexpr int kRounds = 15;
    std::array<std::vector<double>, kSteps> calls;
    std::vector<double> timers;
    for (int round = 0; round < kRounds; ++round) {
        media_test::VirtualClock clock;
        std::string error;
        auto output = media::SdlOutput::open(&error);
        if (!output) {
            std::fprintf(stderr, "no output: %s\n", error.c_str());
            return 1;
        }
        WindowThread window(clock);
        {
            media::Media media(clock, std::move(output));
            // A play of the sentence at 31.5 s as the program makes it.
            const auto playAgain = [&](Step step, media::MediaPlayerControl::Controls& controls) {
                window.call(step, [&] { controls.pause(); });
                window.call(step, [&] { controls.setCurrentPosition(31.5); });
                window.call(step, [&] { controls.play(); });
                window.runFor(50ms);
            };
            std::unique_ptr<media::MediaPlayerControl> player;
            window.call(Open, [&] { player = media::MediaPlayerControl::create(media); });
            player->settings.setAutoStart(false);
            window.call(Open, [&] { player->setURL(path(first)); });
            window.call(FirstPlay, [&] { player->controls.play(); });
            window.runFor(300ms);
            window.call(SlowOn, [&] { player->settings.setRate(0.5); });
            window.runFor(300ms);
            window.call(SlowOff, [&] { player->settings.setRate(1.0); });
            window.runFor(200ms);
            window.call(LessonSwitch, [&] { player->setURL(path(second)); });
            window.call(SeekAndPlay, [&] { player->controls.setCurrentPosition(31.5); });
            window.call(SeekAndPlay, [&] { player->controls.play(); });
            window.runFor(200ms);
            window.call(Effect, [&] { media.playEffect(path(effect)); });
            window.runFor(100ms);
            // The file taken away mid-play: a play from elsewhere has the feeder look at it and find it gone;
            // the next play tries it again and leaves a silent stand-in in the player's voice.
            fs::rename(second, away);
            player->controls.setCurrentPosition(50.0);
            window.runFor(700ms);
            playAgain(PlayGone, player->controls);
            // Put back once the feeder has answered: the next play opens it again on the feeder and is heard
            // from its place.
            (void)window.runUntil([&] { return !reopenings(media).empty(); }, 2s);
            fs::rename(away, second);
            playAgain(PlayBack, player->controls);
            (void)window.runUntil([&] { return reopenings(media).size() >= 2; }, 2s);
            window.runFor(100ms);
            // The last two steps timed what they name only if the file was found gone, then opened again.
            const std::vector<std::string> lines = reopenings(media);
            if (lines != std::vector<std::string>{reopened + " (missing)", reopened}) {
                std::fprintf(stderr, "round %d: the lesson was not found gone and back (%zu reopenings)\n",
                             round, lines.size());
                return 1;
            }
        }
        for (int s = 0; s < kSteps; ++s)
            calls[static_cast<std::size_t>(s)].push_back(ms(window.longest[static_cast<std::size_t>(s)]));
        timers.push_back(ms(window.longestTimers));
    }

    std::printf("load average %s on %u cores\n", bench::loadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::printf("The window thread's longest time in a control call, %d rounds (ms)\n\n", kRounds);
    std::printf("| step | longest | median of the rounds |\n|---|---|---|\n");
    const auto row = [](const char* name, std::vector<double>& figures) {
        std::sort(figures.begin(), figures.end());
        std::printf("| %s | %.3f | %.3f |\n", name, figures.back(), figures[figures.size() / 2]);
    };
    for (int s = 0; s < kSteps; ++s)
        row(kStepNames[static_cast<std::size_t>(s)], calls[static_cast<std::size_t>(s)]);
    row("(the clock's timers, one run between calls)", timers);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
