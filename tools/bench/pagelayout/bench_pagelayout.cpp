// The lesson page of a 2,000-word lesson, headless: the layout arithmetic alone (layOutPage) in each mode,
// and the full-text window opened on the lesson in each mode (its load, the layout and every control of
// the page); the same for the translation page and window in their five modes. Target: under 10 ms.
#include "common/text_holder.h"
#include "forms/headless/headless.h"
#include "forms/headless/text_metrics.h"
#include "fulltext/fulltext_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "media/media.h"
#include "pagelayout/page_layout.h"
#include "pagelayout/translation_page.h"
#include "program/program.h"
#include "shared/sample_folder.h"
#include "synthetic_lesson.h"
#include "translation/translation_window.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// The full-text window's design at 96 dots per inch, English words in 12 points.
pagelayout::PageSetup designSetup(int mode, int book) {
    // Every field is fixed, and the lesson, speakers and flags come from the synthetic data, so
    // each run of a mode and book lays out the same input.
    pagelayout::PageSetup in;
    in.mode = mode;
    in.book = book;
    in.lesson = bench::syntheticLesson();
    in.speakers = bench::syntheticSpeakers();
    in.flags = bench::syntheticFlags();
    // The layout takes every text extent from the headless backend's metrics, so widths and
    // heights do not depend on a real display.
    in.measure = [](const forms::Font& font, rt::TextView text) {
        const forms::TextExtent e = forms::headless::measureText(font, text, 0);
        return pagelayout::Extent{e.width, e.height};
    };
    in.englishFont = {u"Times New Roman", 12};
    in.chineseFont = {u"新宋体", 10.5f};
    in.nameFont = {u"Arial", 10.5f, true};
    in.numberFont = {u"Times New Roman", 14.25f};
    in.wordTemplate = {495, 570, 120, 240};
    in.title = {2640, 150, 3000, 240};
    in.column = {0, 0, 615, 5955};
    in.chineseTemplate = {630, 0, 0, 210};
    in.numberTemplate = {300, 225, 285, 285};
    in.iconTemplate = {90, 225, 570, 300};
    in.pictureTemplate = {10800, 0, 240, 240};
    in.maskTemplate = {7200, 90, 120, 240};
    in.pageWidth = 10575;
    in.viewportHeight = 6120;
    in.barWidth = 120;
    in.chineseLineHeight = 210;
    in.nameLeft = 120;
    // Every picture index is given the same extent, so the layout never needs an image to size a
    // picture.
    in.picture = [](int) { return pagelayout::Extent{3630, 2280}; };
    return in;
}

// Only mode 1 names its book: mode 1 with book 1 gives "mode 1 (dialogue), 2000 words", with any
// other book "(paragraphs)", and mode 3 gives "mode 3, 2000 words".
std::string modeLabel(int mode, int book) {
    return "mode " + std::to_string(mode) + (mode == 1 ? (book == 1 ? " (dialogue)" : " (paragraphs)") : "") +
           ", 2000 words";
}

void BM_LayOutPage(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int book = static_cast<int>(state.range(1));
    // The setup is built before the loop, so only layOutPage itself is timed.
    const pagelayout::PageSetup setup = designSetup(mode, book);
    for (auto _ : state) {
        pagelayout::Page page = pagelayout::layOutPage(setup);
        // A page not laid out whole marks the run as errored, so its time is not reported as a
        // valid result.
        if (!page.whole) state.SkipWithError("the page was not laid out whole");
        // Passing the labels' data to DoNotOptimize keeps the compiler from dropping the layout as
        // unused.
        benchmark::DoNotOptimize(page.labels.data());
        // The counter is the number of labels less one, the same count for every iteration of the
        // same setup.
        state.counters["labels"] = static_cast<double>(page.labels.size() - 1);
    }
    state.SetLabel(modeLabel(mode, book));
}
// Arguments are mode and book: mode 1 runs with both books, and modes 2 to 4 run with book 2.
BENCHMARK(BM_LayOutPage)
    ->Args({1, 2})
    ->Args({1, 1})
    ->Args({2, 2})
    ->Args({3, 2})
    ->Args({4, 2})
    ->Unit(benchmark::kMillisecond);

// Writes the body between "[1]" and "[" into the folder's Picture subfolder; a body "x" gives
// "[1]x[". The save's result is discarded.
void writeSideFile(const bench::SampleFolder& folder, const char* name, const rt::Text& body) {
    common::TextHolder file;
    file.setText(u"[1]" + body + u"[");
    (void)file.save(folder.path() / "Picture" / name);
}

// The window's opening as the learner waits for it after pressing "全文": the load with its settings and
// side files, the layout and every control of the page. Closing is not timed.
void BM_OpenFullTextWindow(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int book = static_cast<int>(state.range(1));
    bench::SampleFolder folder("tavrimo-bench-page-");
    // The side files hold the same speakers and flags that designSetup gives the layout, so the
    // window and the bare layout work on the same data.
    writeSideFile(folder, "ntshru.dll", bench::syntheticSpeakers());
    writeSideFile(folder, "pjlon.dll", bench::syntheticFlags());
    forms::headless::HeadlessBackend backend;
    auto media = media::createVirtualMedia(backend.clock());
    tavrimo::Program program(backend, *media, sys::ProgramFolder(folder.path()));
    program.start();
    tavrimo::Form6& main = program.form6();
    tavrimo::Form2& window = program.form2();
    // The main window's state is set once, on the application's thread through invoke, before
    // timing starts; the window reads it when it opens.
    program.app().invoke([&] {
        (void)main.Label10(0).setCaption(rt::CStr(mode));
        (void)main.Label10(4).setCaption(u"False");
        (void)main.Label10(8).setCaption(u"12");
        (void)program.form18().WinMax.setChecked(false);
        main.CurrentBook = forms::Value(book);
        main.CurrentLesson = forms::Value(1);
        main.kewen = bench::syntheticLesson();
    });
    for (auto _ : state) {
        // Only Show is timed; the check and the Unload run with timing paused.
        program.app().invoke([&] { (void)window.Show(); });
        state.PauseTiming();
        if (!window.PageWhole) state.SkipWithError("the page was not laid out whole");
        state.counters["labels"] = window.LabelIndex;
        // Unloading each time makes the next Show do the full load and layout again.
        program.app().invoke([&] { (void)window.Unload(); });
        state.ResumeTiming();
    }
    state.SetLabel(modeLabel(mode, book));
}
BENCHMARK(BM_OpenFullTextWindow)
    ->Args({1, 2})
    ->Args({1, 1})
    ->Args({2, 2})
    ->Args({3, 2})
    ->Args({4, 2})
    ->Unit(benchmark::kMillisecond);

void BM_LayOutTranslationPage(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // The translation page always uses book 2, and only it gets a window width.
    pagelayout::PageSetup setup = designSetup(mode, 2);
    setup.windowWidth = 12000;
    for (auto _ : state) {
        pagelayout::Page page = pagelayout::layOutTranslationPage(setup);
        if (!page.whole) state.SkipWithError("the page was not laid out whole");
        benchmark::DoNotOptimize(page.labels.data());
        state.counters["labels"] = static_cast<double>(page.labels.size() - 1);
    }
    state.SetLabel("translation " + modeLabel(mode, 2));
}
// DenseRange runs each mode from 1 to 5 in turn.
BENCHMARK(BM_LayOutTranslationPage)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The translation window's opening after "互译" (or a mode label): the load, the layout and every control
// of the page, with the mode's colours. Closing is not timed.
void BM_OpenTranslationWindow(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    bench::SampleFolder folder("tavrimo-bench-translation-");
    forms::headless::HeadlessBackend backend;
    auto media = media::createVirtualMedia(backend.clock());
    tavrimo::Program program(backend, *media, sys::ProgramFolder(folder.path()));
    program.start();
    tavrimo::Form6& main = program.form6();
    tavrimo::Form15& window = program.form15();
    program.app().invoke([&] {
        (void)main.Label10(4).setCaption(u"False");
        (void)main.Label10(8).setCaption(u"12");
        (void)program.form18().WinMax.setChecked(false);
        // Unlike the full-text benchmark, the mode reaches this window through pim rather than a
        // Label10 caption.
        main.pim = forms::Value(mode);
        main.CurrentBook = forms::Value(2);
        main.CurrentLesson = forms::Value(1);
        main.kewen = bench::syntheticLesson();
    });
    for (auto _ : state) {
        program.app().invoke([&] { (void)window.Show(); });
        state.PauseTiming();
        if (!window.PageWhole) state.SkipWithError("the page was not laid out whole");
        // The counter here is the upper bound of the Label1 array after the window opens.
        state.counters["labels"] = window.Label1.UBound();
        program.app().invoke([&] { (void)window.Unload(); });
        state.ResumeTiming();
    }
    state.SetLabel("translation " + modeLabel(mode, 2));
}
BENCHMARK(BM_OpenTranslationWindow)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace
