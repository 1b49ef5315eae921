// The first paint of a 2,000-word lesson page with the Qt backend (offscreen platform): a window with the
// full-text page's families, the page laid out and its controls made, then shown until it has painted.
// Target: under 100 ms.
#include "forms/forms.h"
#include "forms/qt/qt_backend.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_layout.h"
#include "synthetic_lesson.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Makes the process's one QApplication on the first call and returns it afterwards. argc and argv
// are static because QApplication keeps references to them for as long as it lives.
QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "bench_pagelayout_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform is chosen inside the QApplication constructor, so the offscreen setting
        // must be in the environment before it runs; then no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The page of the full-text window with the families a layout makes copies of.
class PageWindow final : public forms::Form {
public:
    explicit PageWindow(forms::Application& app) : Form(app, u"PageWindow") {}
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::PictureBox Picture6{this, u"Picture6"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::ControlArray<forms::Line> Line5{this, u"Line5"};
    forms::ControlArray<forms::Frame> Frame1{this, u"Frame1"};
    forms::ControlArray<forms::Label> Label2{this, u"Label2"};
    forms::ControlArray<forms::Label> Label4{this, u"Label4"};
    forms::ControlArray<forms::Image> Image8{this, u"Image8"};
    forms::ControlArray<forms::Image> Image3{this, u"Image3"};
    forms::ControlArray<forms::Label> Label7{this, u"Label7"};

    // Reads fonts and sizes from element 0 of the Label1, Label2 and Label4 families, so those
    // elements must already exist, as design() makes them. It lays the synthetic lesson out, makes
    // the page's controls, and may then resize Picture6.
    void layOut(int mode) {
        pagelayout::PageSetup in;
        in.mode = mode;
        in.book = 2;
        in.lesson = bench::syntheticLesson();
        in.measure = pagelayout::measureBy(app());
        in.englishFont = Label1(0).font();
        in.chineseFont = Label2(0).font();
        in.numberFont = Label4(0).font();
        // The word template ends at the column's right edge, x 615. A word label 200 wide starts
        // at x = 415.
        in.wordTemplate = {615 - Label1(0).Width(), 570, Label1(0).Width(), Label1(0).Height()};
        in.title = {2640, 150, 3000, 240};
        in.column = {0, 0, 615, 5955};
        // Chinese lines start at 630, just to the right of the 615-wide word column.
        in.chineseTemplate = {630, 0, 0, Label2(0).Height()};
        in.numberTemplate = {300, 225, Label4(0).Width(), Label4(0).Height()};
        in.maskTemplate = {7200, 90, 90, 345};
        in.pageWidth = Picture6.Width();
        in.viewportHeight = Picture1.Height();
        in.barWidth = 90;
        in.chineseLineHeight = Label2(0).Height();
        const pagelayout::Page page = pagelayout::layOutPage(in);
        // The families are matched to PageControls by position. Label1 and Line5 are passed by
        // reference and the rest by pointer. Two places are given nullptr because this window has
        // no family for them.
        pagelayout::PageControls controls{Label1,
                                          Line5,
                                          &Frame1,
                                          &Label2,
                                          &Label4,
                                          &Image8,
                                          &Image3,
                                          nullptr,
                                          &Label7,
                                          nullptr,
                                          rt::RGB(255, 0, 0),
                                          {}};
        pagelayout::makePageControls(page, controls);
        // Picture6 is resized only when the layout reports a height; otherwise it keeps the 6045
        // set in design().
        if (page.height) (void)Picture6.setHeight(*page.height);
    }

private:
    // Places the borderless window and Picture1, with the white Picture6 inside it. It then puts
    // element 0 of each family on Picture6 and gives it its font, caption and visibility, which
    // layOut later reads.
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 12000, 9000);
        Picture1.Move(480, 1860, 10995, 6120);
        Picture1.setBorderStyle(0);
        Picture1.setBackColor(rt::RGB(255, 255, 255));
        Picture6.setContainer(Picture1);
        Picture6.Move(30, 60, 10575, 6045);
        Picture6.setBorderStyle(0);
        Picture6.setBackColor(rt::RGB(255, 255, 255));
        // Each family's template, element 0, on the page.
        auto template_ = [this](auto& family) {
            // Element 0 is made here and becomes the family's template; layOut and
            // makePageControls work from it.
            auto& first = family.design(0);
            first.setContainer(Picture6);
            return &first;
        };
        forms::Label* word = template_(Label1);
        word->setVisible(false);
        word->setAutoSize(true);
        word->setBackStyle(0);
        word->setFont(forms::Font{u"Times New Roman", 12});
        word->setCaption(u"n");
        template_(Line5)->setVisible(false);
        forms::Frame* mask = template_(Frame1);
        mask->setVisible(false);
        mask->setBorderStyle(0);
        forms::Label* chinese = template_(Label2);
        chinese->setAutoSize(true);
        chinese->setBackStyle(0);
        chinese->setFont(forms::Font{u"新宋体", 10.5f});
        chinese->setCaption(u"");
        forms::Label* number = template_(Label4);
        number->setAutoSize(true);
        number->setFont(forms::Font{u"Times New Roman", 14.25f});
        number->setCaption(u"1.");
        template_(Image8)->Move(90, 225, 570, 300);
        template_(Image3)->setVisible(false);
        template_(Label7)->setVisible(false);
    }
};

// Runs Qt events in slices of at most 5 ms until the backend has counted one paint of the form. It
// has no time limit of its own.
void waitForPaint(forms::qt::QtBackend& backend, const forms::Form& form) {
    while (backend.paintCount(form) < 1)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Each iteration builds a fresh backend, application and window and times them from creation
// through layout to the first paint. The teardown is not timed.
void BM_PageToFirstPaint(benchmark::State& state) {
    // The QApplication must exist before the first QtBackend is made.
    qtApplication();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto backend = std::make_unique<forms::qt::QtBackend>();
        auto app = std::make_unique<forms::Application>(*backend);
        auto window = std::make_unique<PageWindow>(*app);
        window->Load();
        window->layOut(mode);
        (void)window->Show();
        waitForPaint(*backend, *window);
        // The objects are destroyed in reverse order of creation: the window, then the
        // application, then the backend that both of them were given.
        state.PauseTiming();
        window.reset();
        app.reset();
        backend.reset();
        // Handles the events the teardown leaves behind, so they are not counted in the next timed
        // iteration.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("mode " + std::to_string(mode) + ", 2000 words");
}
// Modes 1, 2 and 4 each run as a separate benchmark, with results in milliseconds.
BENCHMARK(BM_PageToFirstPaint)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
