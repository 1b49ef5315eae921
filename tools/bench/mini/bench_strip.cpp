// The mini player strip playing a whole lesson by itself, as a learner leaves it running: the main
// window's "迷你" opens the strip on sentence 1 of book 1, lesson 1, which plays every sentence its stored
// number of times (2) with the stored pause (1 s) and steps on, until it comes back to sentence 1 after
// the last one ("自动跳转下一课" unticked). Everything the strip does while the lesson plays is timed: its
// layout of each sentence, its repeat timer, the engine's end watcher polling every 10 ms and the virtual
// sound device rendering the lesson audio; building the program and the login are not.
//
// On the headless backend with the virtual sound device, once per engine. Counters: lesson_s (the
// lesson's playing time), cpu_ms (process CPU time used meanwhile), cpu_ms_per_lesson_minute and
// core_percent (the share of one core the strip takes while it plays). Target: core_percent under 1.
#include "forms/headless/headless.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "shared/sample_folder.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using bench::SampleFolder;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int sentenceOnShow(tavrimo::Form3& strip) {
    return strip.isLoaded() ? static_cast<int>(rt::Val(strip.Label2.Caption())) : 0;
}

void BM_StripPlaysALesson(benchmark::State& state) {
    const auto engine = static_cast<int>(state.range(0));
    SampleFolder folder("tavrimo-bench-mini-");
    (void)sys::writeProfileString(u"发音方式", u"播放器", rt::CStr(engine),
                                  folder.path() / "user" / "默认用户" / "set.ini");
    constexpr forms::Micros kSlice = 100'000;
    constexpr forms::Micros kLimit = 30LL * 60 * 1'000'000;

    double lessonSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<forms::headless::HeadlessBackend>();
        auto media = media::createVirtualMedia(backend->clock());
        auto program =
            std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()));
        program->start();
        tavrimo::Form6& main = program->form6();
        if (!main.Visible()) {
            state.SkipWithError("the main window is not shown");
            break;
        }
        program->app().invoke([&] { (void)main.Check2.setValue(forms::vbUnchecked); });
        forms::headless::VirtualClock& clock = backend->virtualClock();
        forms::headless::InputDriver input(program->app());
        tavrimo::Form3& strip = program->form3();
        state.ResumeTiming();

        const double cpuStart = processCpuSeconds();
        const forms::Micros start = clock.now();
        (void)input.click(main.Command8);
        const int count = static_cast<int>(rt::Val(strip.Label3.Caption()));
        int last = sentenceOnShow(strip);
        bool reachedEnd = false;
        while (clock.now() - start < kLimit) {
            clock.advance(kSlice);
            const int now = sentenceOnShow(strip);
            if (now == count) reachedEnd = true;
            if (reachedEnd && now == 1 && last == count) break;
            last = now;
        }
        const double cpu = processCpuSeconds() - cpuStart;

        state.PauseTiming();
        if (!reachedEnd || sentenceOnShow(strip) != 1) state.SkipWithError("the strip never came round");
        lessonSeconds = static_cast<double>(clock.now() - start) / 1e6;
        cpuSeconds = cpu;
        program.reset();
        media.reset();
        backend.reset();
        state.ResumeTiming();
    }
    state.counters["lesson_s"] = lessonSeconds;
    state.counters["cpu_ms"] = cpuSeconds * 1000;
    state.counters["cpu_ms_per_lesson_minute"] =
        lessonSeconds > 0 ? cpuSeconds * 1000 * 60 / lessonSeconds : 0;
    state.counters["core_percent"] = lessonSeconds > 0 ? cpuSeconds / lessonSeconds * 100 : 0;
}
BENCHMARK(BM_StripPlaysALesson)
    ->ArgName("engine")
    ->Arg(1) // the media player
    ->Arg(3) // MCI
    ->Arg(2) // RealPlayer
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
