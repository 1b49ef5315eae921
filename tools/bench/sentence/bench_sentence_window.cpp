// The sentence window as the learner waits for it, on the headless backend with the virtual sound device:
// - BM_OpenOnLongestSentence: from Form1.Show to the window shown, laid out and read, on the longest
//   sentence of the sample course (the lesson that holds it is made the current lesson text and the
//   window's kept sentence points at it). Target: under 20 ms.
// - BM_StepThroughLesson: one press of "下一句" (lay out the next sentence and read it), stepping through
//   that lesson again and again (at its end the step wraps to sentence 1). Target: under 5 ms a step.
// Building the program, logging in and closing the window are not timed.
#include "common/lesson_text.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_window.h"
#include "shared/sample_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

using bench::SampleFolder;

// The lesson of the sample course that holds the longest English sentence, and that sentence's number.
struct LongestSentence {
    rt::Text lesson;
    int sentence = 0;
    size_t length = 0;
};

LongestSentence findLongestSentence(const fs::path& folder) {
    LongestSentence longest;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "book")) {
        if (entry.path().extension() != ".knt") continue;
        common::TextHolder holder;
        if (!holder.load(entry.path())) continue;
        const rt::Text text = holder.text();
        for (int n = 1; n <= common::recordCount(text); ++n) {
            const auto record = common::SentenceRecord::parse(common::recordText(text, n));
            if (record.EnglishText.size() > longest.length) longest = {text, n, record.EnglishText.size()};
        }
    }
    return longest;
}

// A program logged in (the sample's automatic login) with the longest sentence's lesson as its text.
struct Session {
    explicit Session(const SampleFolder& folder, const LongestSentence& longest)
        : backend(std::make_unique<forms::headless::HeadlessBackend>()),
          media(media::createVirtualMedia(backend->clock())),
          program(std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()))) {
        program->start();
        tavrimo::Form6& main = program->form6();
        main.kewen = longest.lesson;
        (void)main.Check2.setValue(forms::vbUnchecked);
        (void)main.Label12(1).setCaption(u"0"); // no usage tips
    }
    ~Session() {
        program.reset();
        media.reset();
        backend.reset();
    }
    void open(int sentence) {
        (void)program->form6().Label8(7).setCaption(rt::CStr(sentence));
        program->app().invoke([this] { (void)program->form1().Show(); });
    }
    void close() {
        program->app().invoke([this] { program->form1().ExitSen(); });
    }

    std::unique_ptr<forms::headless::HeadlessBackend> backend;
    std::unique_ptr<media::Media> media;
    std::unique_ptr<tavrimo::Program> program;
};

void BM_OpenOnLongestSentence(benchmark::State& state) {
    SampleFolder folder("tavrimo-bench-sentence-");
    const LongestSentence longest = findLongestSentence(folder.path());
    if (longest.sentence == 0) {
        state.SkipWithError("no sentence in the sample course");
        return;
    }
    Session session(folder, longest);
    for (auto _ : state) {
        session.open(longest.sentence);
        state.PauseTiming();
        if (!session.program->form1().Visible()) state.SkipWithError("the window is not shown");
        session.close();
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(longest.length);
}
BENCHMARK(BM_OpenOnLongestSentence)->Unit(benchmark::kMillisecond);

void BM_StepThroughLesson(benchmark::State& state) {
    SampleFolder folder("tavrimo-bench-sentence-");
    const LongestSentence longest = findLongestSentence(folder.path());
    Session session(folder, longest);
    session.open(1);
    tavrimo::Form1& window = session.program->form1();
    int steps = 0;
    for (auto _ : state) {
        session.program->app().invoke([&window] { (void)window.Command1.setValue(true); });
        ++steps;
    }
    // The window must have stepped: after n steps from sentence 1 it stands at 1 + n modulo the count.
    const int count = common::recordCount(longest.lesson);
    if (rt::Val(window.Label7.Caption()) != 1 + steps % count) state.SkipWithError("the window did not step");
    state.counters["sentences"] = static_cast<double>(count);
}
BENCHMARK(BM_StepThroughLesson)->Unit(benchmark::kMillisecond);

} // namespace
