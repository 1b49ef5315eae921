// How far past its end mark a sentence is heard, through the program's own segment playback: the main
// window's PlaySegment starts the lesson player at the sentence's start mark and the engine's end watcher
// (Form6.Timer1 for the media player, Form6.Timer7 for MCI, the position change of Form16.RealAudio1 for
// RealPlayer) halts it once its position has passed the end mark. The overshoot is the audio played past
// the mark: the clock time from the play to the halt, less the segment's length.
//
// On the headless backend with the virtual sound device (exact, clock-driven), over 100 sentences of the
// sample course's lessons (British marks, each lesson's own recording), once per engine. Counters:
// overshoot_max_ms, overshoot_mean_ms and over_target (sentences past the 15 ms target); wall time is
// per run of 100 sentences. Target: every sentence within 15 ms.
#include "common/lesson_text.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "playback/real_player_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "shared/sample_folder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSentences = 100;
constexpr double kTargetMs = 15;

using bench::SampleFolder;

struct Segment {
    int book;
    int lesson;
    double start;
    double end;
};

// The sentences of the sample lessons in the default user's tree, book by book, lesson by lesson, taken
// in turn until there are kSentences of them.
std::vector<Segment> sampleSegments(const fs::path& folder) {
    std::vector<Segment> all;
    for (int book = 1; book <= 4; ++book) {
        for (int lesson = 1; lesson <= 143; ++lesson) {
            common::TextHolder holder;
            const fs::path file = folder / "user" / "默认用户" / "book" / std::to_string(book) /
                                  (std::to_string(lesson) + ".knt");
            if (!fs::exists(file) || !holder.load(file)) continue;
            const rt::Text text = holder.text();
            for (int n = 1; n <= common::recordCount(text); ++n) {
                auto record = common::SentenceRecord::parse(common::recordText(text, n));
                all.push_back(
                    {book, lesson, common::readTime(record.UkStart), common::readTime(record.UkEnd)});
            }
        }
    }
    std::vector<Segment> chosen;
    for (size_t i = 0; !all.empty() && chosen.size() < kSentences; ++i)
        chosen.push_back(all[i % all.size()]);
    return chosen;
}

enum class Engine { MediaPlayer = 1, Mci = 3, RealPlayer = 2 };

struct EngineFacts {
    const char* storedValue;
    const char* lessonPlayer;
    const char* halt;
};

EngineFacts factsOf(Engine engine) {
    switch (engine) {
    case Engine::MediaPlayer:
        return {"1", "Form14.WindowsMediaPlayer1", "pause"};
    case Engine::Mci:
        return {"3", "Form6.MMControl1", "stop"};
    case Engine::RealPlayer:
        break;
    }
    return {"2", "Form16.RealAudio1", "stop"};
}

// Opens the lesson's recording on the selected engine, as a lesson selection does.
void openLesson(tavrimo::Program& program, const Segment& segment) {
    tavrimo::Form6& main = program.form6();
    main.CurrentBook = forms::Value(segment.book);
    main.CurrentLesson = forms::Value(segment.lesson);
    if (main.Option2.Value()) {
        (void)program.form16().Unload();
        program.playback().showRealPlayerHost();
    } else if (main.Option5.Value()) {
        main.openmmc();
    } else {
        main.opensound();
    }
}

void BM_SegmentEndOvershoot(benchmark::State& state) {
    const Engine engine = static_cast<Engine>(state.range(0));
    const EngineFacts facts = factsOf(engine);
    SampleFolder folder("tavrimo-bench-playback-");
    (void)sys::writeProfileString(u"发音方式", u"播放器", rt::fromUtf8(facts.storedValue),
                                  folder.path() / "user" / "默认用户" / "set.ini");
    const std::vector<Segment> segments = sampleSegments(folder.path());
    if (segments.size() != kSentences) {
        state.SkipWithError("the sample course holds no sentences");
        return;
    }

    auto backend = std::make_unique<forms::headless::HeadlessBackend>();
    auto media = media::createVirtualMedia(backend->clock());
    auto program = std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()));
    program->start();
    tavrimo::Form6& main = program->form6();
    if (!main.Visible()) {
        state.SkipWithError("the main window is not shown");
        return;
    }
    forms::headless::VirtualClock& clock = backend->virtualClock();

    double worst = 0;
    double total = 0;
    int overTarget = 0;
    int unreported = 0;
    for (auto _ : state) {
        worst = 0;
        total = 0;
        overTarget = 0;
        unreported = 0;
        std::pair<int, int> open{0, 0};
        for (const Segment& segment : segments) {
            if (open != std::pair{segment.book, segment.lesson}) {
                program->app().invoke([&] { openLesson(*program, segment); });
                open = {segment.book, segment.lesson};
            }
            main.kv1 = main.rv1 = forms::Value(segment.start);
            main.kv2 = main.rv2 = forms::Value(segment.end);
            main.PlayNum = main.rPlayNum = forms::Value(0);
            media->clearLog();
            const forms::Micros played = clock.now();
            program->app().invoke([&] { main.PlaySegment(); });
            forms::Value& counter = engine == Engine::RealPlayer ? main.rPlayNum : main.PlayNum;
            const forms::Micros limit = played + 60'000'000;
            while (counter.toNumber().value_or(0) == 0 && clock.now() < limit)
                clock.advance(10'000);

            forms::Micros halted = -1;
            for (const media::LogEntry& entry : media->log())
                if (entry.source == facts.lessonPlayer && entry.text == facts.halt) halted = entry.time;
            if (counter.toNumber().value_or(0) == 0 || halted < played) {
                ++unreported;
                continue;
            }
            const double heardMs = static_cast<double>(halted - played) / 1000.0;
            const double overshoot = heardMs - (segment.end - segment.start) * 1000.0;
            worst = std::max(worst, overshoot);
            total += overshoot;
            if (overshoot > kTargetMs) ++overTarget;
        }
    }
    const int reported = kSentences - unreported;
    state.counters["sentences"] = kSentences;
    state.counters["unreported"] = unreported;
    state.counters["overshoot_max_ms"] = worst;
    state.counters["overshoot_mean_ms"] = reported > 0 ? total / reported : 0;
    state.counters["over_target"] = overTarget;
    if (unreported > 0) state.SkipWithError("a sentence's end was never reported");

    program.reset();
    media.reset();
    backend.reset();
}
BENCHMARK(BM_SegmentEndOvershoot)
    ->ArgName("engine")
    ->Arg(static_cast<int>(Engine::MediaPlayer))
    ->Arg(static_cast<int>(Engine::Mci))
    ->Arg(static_cast<int>(Engine::RealPlayer))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
