// Lays out 2,000 auto-sized word labels, run-time copies of a hidden template, in one page, the way the
// full-text page does: each label is loaded, given its word, placed after the one before it and moved
// to a new line when it would pass the page's right edge. The previous page's labels are unloaded first.
// Target: under 10 ms per page.

#include "forms/headless/headless.h"

#include <benchmark/benchmark.h>

namespace {

using namespace forms;

class PageWindow : public Form {
public:
    explicit PageWindow(Application& app) : Form(app, u"Page") {}
    PictureBox Page{this, u"Page"};
    ControlArray<Label> Word{this, u"Word"};

private:
    void design() override {
        setBorderStyle(0);
        setWidth(12000);
        setHeight(9000);
        Page.setBorderStyle(0);
        Page.Move(0, 0, 10575, 6045);
        Label& t = Word.design(0);
        t.setContainer(Page);
        t.setVisible(false);
        t.setAutoSize(true);
        t.setBackStyle(0);
        t.setFontName(u"Times New Roman");
        t.setFontSize(14.25f);
        t.setMousePointer(vbCustom);
        t.setCaption(u"n");
        t.Move(615, 300);
    }
};

const rt::Text kWords[] = {u"Last",    u"week",        u" ",   u"I",   u"went", u"to",   u"the",
                           u"theatre", u".",           u"I",   u"had", u"a",    u"very", u"good",
                           u"seat",    u",",           u"but", u"the", u"play", u"was",  u"not",
                           u"very",    u"interesting", u" ",   u"I",   u"did",  u"not"};

void layOut(PageWindow& w, int count) {
    for (int i = w.Word.UBound(); i >= 1; --i)
        w.Word.Unload(i);
    const float margin = w.Word(0).Left() + w.Word(0).Width();
    const float right = w.Page.Width() - 435;
    for (int i = 1; i <= count; ++i) {
        w.Word.Load(i);
        Label& label = w.Word(i);
        const Label& previous = w.Word(i - 1);
        label.setCaption(kWords[static_cast<size_t>(i) % std::size(kWords)]);
        float left = previous.Left() + previous.Width();
        float top = previous.Top();
        if (left + label.Width() > right) {
            left = margin;
            top += previous.Height() + 60;
        }
        label.Move(left, top);
        label.setVisible(true);
    }
}

void BM_LayOut2000WordLabels(benchmark::State& state) {
    headless::HeadlessBackend backend;
    Application app(backend);
    PageWindow window(app);
    window.Show();
    for (auto _ : state) {
        layOut(window, 2000);
        benchmark::DoNotOptimize(window.Word.Count());
    }
    state.counters["labels"] = 2000;
}
BENCHMARK(BM_LayOut2000WordLabels)->Unit(benchmark::kMillisecond);

} // namespace
