// Start-up as the learner waits for it: from the program's entry (Program::start) to the main window
// shown, on the headless backend with the sample course. The sample's auto-login flag is set to "1", so
// the entry loads the login window, logs the default user in and loads the main window (settings, lesson
// text, dictionary, phrase list, engine) within the one call. Building and tearing down the program are
// not timed. Target: under 100 ms.

#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "shared/sample_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

using bench::SampleFolder;

void BM_StartupToMainWindow(benchmark::State& state) {
    SampleFolder folder("tavrimo-bench-login-");
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<forms::headless::HeadlessBackend>();
        auto media = media::createVirtualMedia(backend->clock());
        auto program =
            std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()));
        state.ResumeTiming();

        program->start();

        state.PauseTiming();
        if (!program->form6().Visible()) state.SkipWithError("the main window is not shown");
        program.reset();
        media.reset();
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond);

} // namespace
