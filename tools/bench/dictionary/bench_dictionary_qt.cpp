// A learner's dictionary of real size with the Qt backend (offscreen platform):
// - the start of the real program, from its entry (automatic login) to the main window painted, with a
//   generated dkl.ocb of 2, 5 and 20 MB in the program folder, against the sample's dictionary
//   (argument 0); CPU time of the whole process. Target: at most 0.5 s more than the sample with 5 MB,
//   2 s more with 20 MB; a meaning edit (its save included) in that program;
// - a multi-line box shown with the text of a 5 MB dictionary, as one line (as the file holds it) and
//   with a record on each line: showing it, a typed character, a scroll, a Delete made in the editor.
//   Target: a typed character, a scroll and a Delete well under 100 ms (no pause the learner notices).

#include "common/text_holder.h"
#include "dictionary/dictionary.h"
#include "forms/forms.h"
#include "forms/qt/qt_backend.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "program/study_session.h"
#include "shared/generated_dictionary.h"
#include "shared/sample_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "bench_dictionary_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_QtStartupToMainWindow(benchmark::State& state) {
    qtApplication();
    bench::SampleFolder folder("tavrimo-bench-dictqt-");
    if (state.range(0) > 0 && !bench::writeGeneratedDictionary(
                                  folder.path() / "dkl.ocb", static_cast<size_t>(state.range(0)) * 1'000'000))
        state.SkipWithError("dkl.ocb not written");
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<forms::qt::QtBackend>();
        auto media = media::createVirtualMedia(backend->clock());
        auto program =
            std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()));
        state.ResumeTiming();

        program->start();
        QElapsedTimer waited;
        waited.start();
        while (backend->paintCount(program->form6()) < 1 && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);

        state.PauseTiming();
        if (backend->paintCount(program->form6()) < 1) state.SkipWithError("the main window was not painted");
        program.reset();
        media.reset();
        backend.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "sample dictionary"
                                       : std::to_string(state.range(0)) + " MB generated dictionary");
}
BENCHMARK(BM_QtStartupToMainWindow)
    ->Arg(0)
    ->Arg(2)
    ->Arg(5)
    ->Arg(20)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A meaning edit in the real program started on a generated dictionary: the replacement, the atomic
// save of dkl.ocb through the main window's hidden holder, and what the window system does meanwhile.
// Target: under 300 ms with 5 MB.
void BM_QtMeaningEdit(benchmark::State& state) {
    qtApplication();
    bench::SampleFolder folder("tavrimo-bench-dictqt-");
    if (!bench::writeGeneratedDictionary(folder.path() / "dkl.ocb",
                                         static_cast<size_t>(state.range(0)) * 1'000'000))
        state.SkipWithError("dkl.ocb not written");
    forms::qt::QtBackend backend;
    auto media = media::createVirtualMedia(backend.clock());
    tavrimo::Program program(backend, *media, sys::ProgramFolder(folder.path()));
    program.start();
    tavrimo::Form6& main = program.form6();
    tavrimo::dictionary::LookupState lookup;
    tavrimo::dictionary::FindWord(main.ciku, u"zoo", lookup);
    const forms::Text record = lookup.EntryText;
    const forms::Text edited = u"zoo[" + lookup.phonetic() + u"]n.动物园（改）";
    bool flip = false;
    for (auto _ : state) {
        program.app().invoke([&] {
            tavrimo::StudySession& session = program.session();
            if (!session.dictionary().changeEntry(flip ? edited : record, flip ? record : edited) ||
                !session.saveDictionary().ok())
                state.SkipWithError("not changed");
        });
        QApplication::processEvents();
        flip = !flip;
    }
    state.SetLabel(std::to_string(state.range(0)) + " MB generated dictionary");
}
BENCHMARK(BM_QtMeaningEdit)->Arg(5)->Arg(20)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// ---- A shown box of megabytes

// The text of a 5 MB dictionary: as one line, or with each record on a line of its own.
const forms::Text& boxText(bool lines) {
    static const forms::Text oneLine = bench::generatedDictionary(5'000'000);
    static const forms::Text manyLines = [] {
        forms::Text t;
        t.reserve(oneLine.size() * 11 / 10);
        for (char16_t c : oneLine) {
            t += c;
            if (c == u'$') t += u"\r\n";
        }
        return t;
    }();
    return lines ? manyLines : oneLine;
}

class BoxWindow final : public forms::Form {
public:
    explicit BoxWindow(forms::Application& app) : Form(app, u"BoxWindow") {}
    forms::TextBox Text1{this, u"Text1"};

private:
    void design() override {
        Move(0, 0, 9000, 7000);
        Text1.setMultiLine(true);
        Text1.setScrollBars(2);
        Text1.Move(120, 120, 8400, 6000);
    }
};

// A window whose box shows the text, painted once.
struct ShownBox {
    explicit ShownBox(bool lines) {
        qtApplication();
        window.Load();
        window.Text1.setText(boxText(lines));
        window.Show();
        waitForPaint(1);
    }
    void waitForPaint(int paints) {
        QElapsedTimer waited;
        waited.start();
        while (backend.paintCount(window) < paints && waited.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QPlainTextEdit* editor() { return backend.widgetOf(window.Text1)->findChild<QPlainTextEdit*>(); }

    forms::qt::QtBackend backend;
    forms::Application app{backend};
    BoxWindow window{app};
};

const char* boxLabel(bool lines) {
    return lines ? "5 MB dictionary, a record a line" : "5 MB dictionary as one line";
}

void BM_ShownBoxAppears(benchmark::State& state, bool lines) {
    for (auto _ : state) {
        auto shown = std::make_unique<ShownBox>(lines);
        state.PauseTiming();
        shown.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(boxLabel(lines));
}
BENCHMARK_CAPTURE(BM_ShownBoxAppears, one_line, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ShownBoxAppears, lines, true)->Unit(benchmark::kMillisecond)->Iterations(1);

// A character typed in the middle of the text (the model's edit, shown in the editor and repainted).
void BM_ShownBoxTypedCharacter(benchmark::State& state, bool lines) {
    ShownBox shown(lines);
    forms::TextBox& box = shown.window.Text1;
    int at = static_cast<int>(box.Text().size() / 2);
    (void)box.setSelStart(at);
    for (auto _ : state) {
        (void)box.typeCharacter(u'x');
        shown.editor()->viewport()->repaint();
    }
    if (box.Text().size() != boxText(lines).size() + static_cast<size_t>(state.iterations()))
        state.SkipWithError("the text did not take the characters");
    state.SetLabel(boxLabel(lines));
}
BENCHMARK_CAPTURE(BM_ShownBoxTypedCharacter, one_line, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShownBoxTypedCharacter, lines, true)->Unit(benchmark::kMillisecond);

// The box scrolled to another place and repainted.
void BM_ShownBoxScroll(benchmark::State& state, bool lines) {
    ShownBox shown(lines);
    QScrollBar* bar = shown.editor()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7919) % 1000;
        bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * step / 1000);
        shown.editor()->viewport()->repaint();
    }
    state.SetLabel(boxLabel(lines));
}
BENCHMARK_CAPTURE(BM_ShownBoxScroll, one_line, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShownBoxScroll, lines, true)->Unit(benchmark::kMillisecond);

// A character deleted by the editor itself (as the Delete key does), which the model then takes.
void BM_ShownBoxDeleteInEditor(benchmark::State& state, bool lines) {
    ShownBox shown(lines);
    forms::TextBox& box = shown.window.Text1;
    QPlainTextEdit* editor = shown.editor();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    for (auto _ : state) {
        QTextCursor at = editor->textCursor();
        at.deleteChar();
        editor->viewport()->repaint();
    }
    if (box.Text().size() + static_cast<size_t>(state.iterations()) > boxText(lines).size())
        state.SkipWithError("the model did not take the deletions");
    state.SetLabel(boxLabel(lines));
}
BENCHMARK_CAPTURE(BM_ShownBoxDeleteInEditor, one_line, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShownBoxDeleteInEditor, lines, true)->Unit(benchmark::kMillisecond);

} // namespace
