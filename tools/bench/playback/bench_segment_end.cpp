// How far past its end mark a sentence is heard, through the program's own segment playback: the main
// window's SetSegment gives the players the sentence's marks, PlaySegment starts the lesson player at the
// start mark, and the engine's end watcher (Form6.Timer1 for the media player, Form6.Timer7 for MCI, the
// position change of Form16.RealAudio1 for RealPlayer) halts it once its position has passed the end mark.
//
// On the headless backend with the virtual sound device (exact, clock-driven), over 100 sentences of the
// sample course's lessons (British marks), once per engine at normal speed and with the media player at
// slow speed too (the only engine that has it). The lessons' recordings are replaced by a voiced sound that
// never falls silent, at 11,025, 22,050, 44,100 and 48,000 Hz in turn, so that anything played past a mark
// is heard. Counters:
// - heard_past_end_max_ms, heard_past_end_mean_ms: how long the output stays audible (above -60 dBFS)
//   past the end mark; heard_over_target: sentences heard more than one mixer block (5 ms) past it;
// - overshoot_max_ms, overshoot_mean_ms: the clock time from the play to the watcher's halt, less the
//   segment's length (the watcher's own steps, which the silence at the mark leaves as they are).
// BM_AbRepeatHeardPastB does the same for A-B in the sentence window, through its A-B button: A a third into
// each sentence, B at two thirds, then the play of A to B. Counters: heard_past_b_max_ms,
// heard_past_b_mean_ms, and heard_over_target: plays heard more than 1 ms past B.
// Wall time is per run of 100 sentences. Targets: no sentence heard more than 5 ms past its end, no A-B
// play more than 1 ms past B.
#include "common/lesson_text.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "media/virtual/virtual_device.h"
#include "playback/real_player_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_window.h"
#include "shared/sample_folder.h"
#include "shared/voiced_sound.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSentences = 100;
constexpr double kHeardTargetMs = 5;
constexpr double kAbHeardTargetMs = 1;
constexpr int kRates[] = {11025, 22050, 44100, 48000};

using bench::SampleFolder;

struct Segment {
    int book;
    int lesson;
    int sentence;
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
                    {book, lesson, n, common::readTime(record.UkStart), common::readTime(record.UkEnd)});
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

// Replaces the British recording of every lesson that holds a chosen sentence by the voiced sound, a
// second longer than its last end mark, the lessons taking the rates in turn. The rate of each lesson.
std::map<std::pair<int, int>, int> writeRecordings(const fs::path& folder,
                                                   const std::vector<Segment>& segments) {
    std::map<std::pair<int, int>, double> lastEnd;
    for (const Segment& s : segments)
        lastEnd[{s.book, s.lesson}] = std::max(lastEnd[{s.book, s.lesson}], s.end);
    std::map<std::pair<int, int>, int> rates;
    int k = 0;
    for (const auto& [lesson, end] : lastEnd) {
        const int rate = kRates[static_cast<std::size_t>(k++) % std::size(kRates)];
        bench::writeVoicedWav(folder / "sound" / std::to_string(lesson.first) /
                                  (std::to_string(lesson.second) + ".mp3"),
                              end + 1, rate);
        rates[lesson] = rate;
    }
    return rates;
}

// The program on the sample course with the engine and speed chosen in the default user's settings and the
// chosen sentences' recordings replaced by the voiced sound.
class VoicedProgram {
public:
    VoicedProgram(Engine engine, double tempo) : folder_("tavrimo-bench-playback-") {
        const EngineFacts facts = factsOf(engine);
        const fs::path settings = folder_.path() / "user" / "默认用户" / "set.ini";
        (void)sys::writeProfileString(u"发音方式", u"播放器", rt::fromUtf8(facts.storedValue), settings);
        (void)sys::writeProfileString(u"发音方式", u"速度", tempo == 1.0 ? u"1" : u"2", settings);
        segments = sampleSegments(folder_.path());
        if (segments.size() != kSentences) {
            problem = "the sample course holds no sentences";
            return;
        }
        (void)writeRecordings(folder_.path(), segments);
        backend = std::make_unique<forms::headless::HeadlessBackend>();
        auto device = std::make_unique<media::VirtualOutput>(backend->clock());
        output = device.get();
        output->keepRendered(true);
        media = std::make_unique<media::Media>(backend->clock(), std::move(device));
        program = std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder_.path()));
        program->start();
        if (!program->form6().Visible()) problem = "the main window is not shown";
    }
    ~VoicedProgram() {
        program.reset();
        media.reset();
        backend.reset();
    }

    const fs::path& folder() const { return folder_.path(); }

    std::vector<Segment> segments;
    const char* problem = nullptr;
    std::unique_ptr<forms::headless::HeadlessBackend> backend;
    media::VirtualOutput* output = nullptr;
    std::unique_ptr<media::Media> media;
    std::unique_ptr<tavrimo::Program> program;

private:
    SampleFolder folder_;
};

void BM_SegmentEndOvershoot(benchmark::State& state) {
    const Engine engine = static_cast<Engine>(state.range(0));
    const double tempo = static_cast<double>(state.range(1)) / 100.0;
    const EngineFacts facts = factsOf(engine);
    VoicedProgram run(engine, tempo);
    if (run.problem) {
        state.SkipWithError(run.problem);
        return;
    }
    const std::vector<Segment>& segments = run.segments;
    media::VirtualOutput& output = *run.output;
    media::Media* media = run.media.get();
    tavrimo::Program* program = run.program.get();
    tavrimo::Form6& main = program->form6();
    forms::headless::VirtualClock& clock = run.backend->virtualClock();

    double worst = 0, total = 0, heardWorst = 0, heardTotal = 0;
    int overTarget = 0, unreported = 0;
    for (auto _ : state) {
        worst = total = heardWorst = heardTotal = 0;
        overTarget = unreported = 0;
        std::pair<int, int> open{0, 0};
        for (const Segment& segment : segments) {
            if (open != std::pair{segment.book, segment.lesson}) {
                program->app().invoke([&] { openLesson(*program, segment); });
                open = {segment.book, segment.lesson};
            }
            program->app().invoke([&] {
                main.SetSegment(segment.start, segment.end);
                main.ResetPlayCounts();
            });
            media->clearLog();
            output.catchUp();
            output.clearRendered();
            const std::int64_t firstFrame = output.framesRendered();
            const forms::Micros played = clock.now();
            program->app().invoke([&] { main.PlaySegment(); });
            // Where the play began: the start mark as the player took it (to its own unit).
            const double startSeconds = main.LessonPlayerSeconds().value_or(segment.start);
            forms::Value& counter = engine == Engine::RealPlayer ? main.rPlayNum : main.PlayNum;
            const forms::Micros limit = played + 60'000'000;
            while (counter.toNumber().value_or(0) == 0 && clock.now() < limit)
                clock.advance(10'000);
            clock.advance(20'000); // anything still to come out after the halt
            output.catchUp();

            forms::Micros halted = -1;
            for (const media::LogEntry& entry : media->log())
                if (entry.source == facts.lessonPlayer && entry.text == facts.halt) halted = entry.time;
            if (counter.toNumber().value_or(0) == 0 || halted < played) {
                ++unreported;
                continue;
            }
            const double heardMs = static_cast<double>(halted - played) / 1000.0;
            const double overshoot = heardMs - (segment.end - segment.start) / tempo * 1000.0;
            worst = std::max(worst, overshoot);
            total += overshoot;
            const double markFrame =
                static_cast<double>(firstFrame) + (segment.end - startSeconds) / tempo * output.sampleRate();
            const double heardPast =
                bench::heardPastMs(output.rendered(), firstFrame, markFrame, output.sampleRate());
            heardWorst = std::max(heardWorst, heardPast);
            heardTotal += heardPast;
            if (heardPast > kHeardTargetMs) ++overTarget;
        }
    }
    const int reported = kSentences - unreported;
    state.counters["sentences"] = kSentences;
    state.counters["unreported"] = unreported;
    state.counters["heard_past_end_max_ms"] = heardWorst;
    state.counters["heard_past_end_mean_ms"] = reported > 0 ? heardTotal / reported : 0;
    state.counters["heard_over_target"] = overTarget;
    state.counters["overshoot_max_ms"] = worst;
    state.counters["overshoot_mean_ms"] = reported > 0 ? total / reported : 0;
    if (unreported > 0) state.SkipWithError("a sentence's end was never reported");
}
// A-B in the sentence window, over the same sentences: the window opens on the sentence and reads it; a
// press on the A-B button a third into the sentence takes A, one at two thirds takes B, and a third press
// plays A to B, which the engine's watcher ends at B.
void BM_AbRepeatHeardPastB(benchmark::State& state) {
    const Engine engine = static_cast<Engine>(state.range(0));
    const double tempo = static_cast<double>(state.range(1)) / 100.0;
    VoicedProgram run(engine, tempo);
    if (run.problem) {
        state.SkipWithError(run.problem);
        return;
    }
    media::VirtualOutput& output = *run.output;
    tavrimo::Program& program = *run.program;
    tavrimo::Form6& main = program.form6();
    forms::headless::VirtualClock& clock = run.backend->virtualClock();
    forms::headless::InputDriver input(program.app());
    program.app().invoke([&] {
        (void)main.Label8(0).setCaption(u"1");     // one play per sentence
        (void)main.Label8(5).setCaption(u"False"); // no automatic advance
        (void)main.Check2.setValue(forms::vbUnchecked);
        (void)main.Label12(1).setCaption(u"0"); // no usage tips
    });
    const bool realPlayer = engine == Engine::RealPlayer;
    forms::Value& counter = realPlayer ? main.rPlayNum : main.PlayNum;
    const auto clockAt = [&](double seconds) { return static_cast<forms::Micros>(seconds / tempo * 1e6); };

    double heardWorst = 0, heardTotal = 0;
    int overTarget = 0, unreported = 0;
    for (auto _ : state) {
        heardWorst = heardTotal = 0;
        overTarget = unreported = 0;
        std::pair<int, int> open{0, 0};
        for (const Segment& segment : run.segments) {
            if (open != std::pair{segment.book, segment.lesson}) {
                program.app().invoke([&] { openLesson(program, segment); });
                common::TextHolder holder;
                (void)holder.load(run.folder() / "user" / "默认用户" / "book" / std::to_string(segment.book) /
                                  (std::to_string(segment.lesson) + ".knt"));
                main.kewen = holder.text();
                open = {segment.book, segment.lesson};
            }
            (void)main.Label8(7).setCaption(rt::CStr(segment.sentence));
            program.app().invoke([&] { (void)program.form1().Show(); });
            forms::Control* ab = input.find(u"Form1.Command17");
            const auto press = [&] {
                (void)input.mouse(forms::headless::InputDriver::MouseAction::Down, *ab, 1, 0, 60, 60);
                (void)input.mouse(forms::headless::InputDriver::MouseAction::Up, *ab, 1, 0, 60, 60);
            };
            const double third = (segment.end - segment.start) / 3;
            clock.advance(clockAt(third));
            press(); // A
            clock.advance(clockAt(third));
            press(); // B
            const double b = (realPlayer ? main.rv2 : main.kv2).toNumber().value_or(segment.end);
            const double before = counter.toNumber().value_or(0);
            output.catchUp();
            output.clearRendered();
            const std::int64_t firstFrame = output.framesRendered();
            press(); // A to B
            const double startSeconds = main.LessonPlayerSeconds().value_or(0);
            const forms::Micros limit = clock.now() + 60'000'000;
            while (counter.toNumber().value_or(0) == before && clock.now() < limit)
                clock.advance(10'000);
            clock.advance(20'000);
            output.catchUp();
            program.app().invoke([&] { program.form1().ExitSen(); });
            if (counter.toNumber().value_or(0) == before) {
                ++unreported;
                continue;
            }
            const double markFrame =
                static_cast<double>(firstFrame) + (b - startSeconds) / tempo * output.sampleRate();
            const double heardPast =
                bench::heardPastMs(output.rendered(), firstFrame, markFrame, output.sampleRate());
            heardWorst = std::max(heardWorst, heardPast);
            heardTotal += heardPast;
            if (heardPast > kAbHeardTargetMs) ++overTarget;
        }
    }
    const int reported = kSentences - unreported;
    state.counters["sentences"] = kSentences;
    state.counters["unreported"] = unreported;
    state.counters["heard_past_b_max_ms"] = heardWorst;
    state.counters["heard_past_b_mean_ms"] = reported > 0 ? heardTotal / reported : 0;
    state.counters["heard_over_target"] = overTarget;
    if (unreported > 0) state.SkipWithError("an A-B play's end was never reported");
}

// Engine (1 media player, 3 MCI, 2 RealPlayer) and speed in per cent: slow speed is the media player's.
BENCHMARK(BM_AbRepeatHeardPastB)
    ->ArgNames({"engine", "speed"})
    ->Args({static_cast<int>(Engine::MediaPlayer), 100})
    ->Args({static_cast<int>(Engine::MediaPlayer), 50})
    ->Args({static_cast<int>(Engine::Mci), 100})
    ->Args({static_cast<int>(Engine::RealPlayer), 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Engine (1 media player, 3 MCI, 2 RealPlayer) and speed in per cent: slow speed is the media player's.
BENCHMARK(BM_SegmentEndOvershoot)
    ->ArgNames({"engine", "speed"})
    ->Args({static_cast<int>(Engine::MediaPlayer), 100})
    ->Args({static_cast<int>(Engine::MediaPlayer), 50})
    ->Args({static_cast<int>(Engine::Mci), 100})
    ->Args({static_cast<int>(Engine::RealPlayer), 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
