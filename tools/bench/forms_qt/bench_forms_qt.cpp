// What a learner waits for in the Qt backend: a window with a page of 2,000 word labels, from its load to
// its first paint (target: under 100 ms), and a full repaint of that page. Offscreen platform.
#include "forms/forms.h"
#include "forms/qt/qt_backend.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The number of labels loaded after the hidden template at index 0, so indices 1 to 2000.
constexpr int kWords = 2000;

// QApplication keeps references to argc and argv for its lifetime, so they are static. The
// platform variable is set before construction so Qt opens the offscreen platform.
QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "bench_forms_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// 34 words. Label i gets list[i % 34], so label 1 gets "week" and label 34 gets "Last".
const std::vector<forms::Text>& words() {
    static const std::vector<forms::Text> list = {
        u"Last", u"week",  u"I",     u"went",  u"to",      u"the",    u"theatre.", u"I",    u"had",
        u"a",    u"very",  u"good",  u"seat.", u"The",     u"play",   u"was",      u"very", u"interesting.",
        u"I",    u"did",   u"not",   u"enjoy", u"it.",     u"A",      u"young",    u"man",  u"and",
        u"a",    u"young", u"woman", u"were",  u"sitting", u"behind", u"me.",
    };
    return list;
}

// A page of word labels as the full-text window lays one out: copies of a hidden template, auto-sized,
// flowing in lines across the window.
class PageWindow final : public forms::Form {
public:
    explicit PageWindow(forms::Application& app) : Form(app, u"PageWindow") {}
    forms::ControlArray<forms::Label> Word{this, u"Word"};

    // The caption is set before the width check because the template's AutoSize makes Width follow
    // it. A label that would pass 14000 twips starts a new line at x = 120, one label height plus
    // 30 twips lower. Each label is followed by a 90-twip gap.
    void layOut() {
        float x = 120, y = 120;
        const auto& list = words();
        for (int i = 1; i <= kWords; ++i) {
            Word.Load(i);
            forms::Label& l = Word(i);
            l.setCaption(list[static_cast<size_t>(i) % list.size()]);
            if (x + l.Width() > 14000) {
                x = 120;
                y += l.Height() + 30;
            }
            l.Move(x, y);
            l.setVisible(true);
            x += l.Width() + 90;
        }
    }

private:
    // The window is 14400 twips wide, so the 14000 limit in layOut leaves a 400-twip margin on the
    // right.
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 14400, 10800);
        setBackColor(rt::RGB(255, 255, 240));
        auto& w = Word.design(0);
        w.setVisible(false);
        w.setAutoSize(true);
        w.setBackStyle(0);
        w.setFont(forms::Font{u"Arial", 12.0f});
    }
};

// Runs Qt's events in slices of up to 5 ms and returns only once the backend has counted the given
// number of paints of the form.
void waitForPaint(forms::qt::QtBackend& backend, const forms::Form& form, int paints) {
    while (backend.paintCount(form) < paints)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Each run builds a fresh backend, application and window, so the timed span covers load, layout,
// show and the first paint.
void BM_PageWindowToFirstPaint(benchmark::State& state) {
    qtApplication();
    for (auto _ : state) {
        auto backend = std::make_unique<forms::qt::QtBackend>();
        auto app = std::make_unique<forms::Application>(*backend);
        auto window = std::make_unique<PageWindow>(*app);
        window->Load();
        window->layOut();
        window->Show();
        waitForPaint(*backend, *window, 1);
        state.PauseTiming();
        // Torn down in reverse order of building, because the window refers to the application and
        // the application to the backend. The processEvents call clears pending events outside the
        // timing.
        window.reset();
        app.reset();
        backend.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(kWords) + " word labels");
}
BENCHMARK(BM_PageWindowToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PageRepaint(benchmark::State& state) {
    qtApplication();
    forms::qt::QtBackend backend;
    forms::Application app(backend);
    PageWindow window(app);
    window.Load();
    window.layOut();
    window.Show();
    waitForPaint(backend, window, 1);
    QWidget* widget = backend.widgetOf(window);
    for (auto _ : state) {
        // QWidget::repaint paints at once rather than queueing, so each iteration is one full
        // paint of the page.
        widget->repaint();
        benchmark::DoNotOptimize(backend.paintCount(window));
    }
    state.SetLabel(std::to_string(kWords) + " word labels");
}
BENCHMARK(BM_PageRepaint)->Unit(benchmark::kMillisecond);

} // namespace
