// ScaleToDpi and DragWindow.

#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "forms_fixture.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace formstest {
namespace {

// Design values chosen so each scaling rule shows in the numbers: a window of 12000 x 9000 at
// (1000, 500), buttons, a label, two lines, a timer, a menu, an image whose picture loads only
// when picture is set, and an array element.
class ScaledWindow : public Form {
public:
    explicit ScaledWindow(Application& app) : Form(app, u"Scaled") {}
    CommandButton Command3{this, u"Command3"};
    CommandButton Command9{this, u"Command9"};
    Label Label1{this, u"Label1"};
    Line Line1{this, u"Line1"};
    Line Other{this, u"Other"}; // a line whose name does not say so keeps its end points
    Image Image1{this, u"Image1"};
    Timer Timer1{this, u"Timer1"};
    Menu Menu1{this, u"Menu1"};
    RichTextBox RichTextBox1{this, u"RichTextBox1"};
    ControlArray<Label> Words{this, u"Words"};
    rt::Text picture;
    int command9Clicks = 0;

private:
    void design() override {
        setBorderStyle(0);
        setWidth(12000);
        setHeight(9000);
        setLeft(1000);
        setTop(500);
        setFontSize(9);
        Command3.Move(1065, 2180, 1365, 435);
        Command3.setFontName(u"新宋体");
        Command3.setFontSize(9);
        Command3.setCaption(u"选课");
        Command9.Move(100, 100, 1000, 300);
        Command9.setCaption(u"Nine");
        // Command9 starts disabled so a test can check that scaling keeps it disabled.
        Command9.setEnabled(false);
        Label1.Move(3855, 2640, 1000, 180);
        Label1.setFontSize(10.5f);
        Line1.setX1(60);
        Line1.setY1(2220);
        Line1.setX2(1320);
        Line1.setY2(2340);
        Other.setX1(60);
        Timer1.setLeft(100);
        Timer1.setTop(200);
        Image1.Move(500, 500, 100, 100);
        // With picture empty, Image1 gets no picture; only the 120 dpi test sets it before
        // loading.
        if (!picture.empty()) Image1.setPicture(LoadPicture(picture).value);
        Words.design(0).Move(1000, 1000, 500, 250);
    }
};

// Each test gets a small bitmap file, written in the constructor and removed in the destructor.
struct ScaleTest : HeadlessTest {
    // One file per process: test processes run side by side, and each removes its file when it ends.
    std::filesystem::path bmp = std::filesystem::temp_directory_path() /
                                ("tavrimo_scale_test_" + std::to_string(::getpid()) + ".bmp");
    ScaleTest() {
        // The file is opened in binary mode so the header bytes reach the disk unchanged.
        std::ofstream out(bmp, std::ios::binary);
        const unsigned char header[] = {'B', 'M', 0, 0,  0, 0, 0, 0,  0, 0, 54, 0, 0, 0,  40,
                                        0,   0,   0, 32, 0, 0, 0, 16, 0, 0, 0,  1, 0, 24, 0};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    ~ScaleTest() override { std::filesystem::remove(bmp); }
};

// At 96 dpi the scale is 1, no size changes, and ScaleToDpi leaves the window hidden, while at 120
// dpi it shows it.
TEST_F(ScaleTest, At96DpiNothingMovesAndTheWindowStaysHidden) {
    ScaledWindow win(app);
    EXPECT_FLOAT_EQ(common::ScaleToDpi(win), 1.0f);
    EXPECT_FALSE(win.Visible());
    EXPECT_FLOAT_EQ(win.Command3.Width(), 1365);
    EXPECT_FLOAT_EQ(win.Line1.X1(), 60);
}

TEST_F(ScaleTest, ADisplayWithoutDotsPerInchGivesScaleOne) {
    // A reported dpi of 0 gives scale 1, and as at 96 dpi nothing moves and the window stays
    // hidden.
    backend.setDpi(0);
    ScaledWindow win(app);
    EXPECT_FLOAT_EQ(common::ScaleToDpi(win), 1.0f);
    EXPECT_FALSE(win.Visible());
    EXPECT_FLOAT_EQ(win.Width(), 12000);
}

TEST_F(ScaleTest, At120DpiEveryControlIsMultipliedByPointEight) {
    backend.setDpi(120);
    ScaledWindow win(app);
    win.picture = rt::fromUtf8(bmp.string());
    win.Load();
    ASSERT_TRUE(win.Words.Load(4)); // an element that exists at the moment is scaled too
    // At 120 dpi the scale is 0.8, as 96 / 120; each size below is its design value times 0.8,
    // e.g. 12000 * 0.8 = 9600, 1000 * 0.8 = 800 and font 9 * 0.8 = 7.2.
    const float s = common::ScaleToDpi(win);
    EXPECT_FLOAT_EQ(s, 0.8f);
    EXPECT_TRUE(win.Visible());
    // The window itself.
    EXPECT_FLOAT_EQ(win.Width(), 9600);
    EXPECT_FLOAT_EQ(win.Height(), 7200);
    EXPECT_FLOAT_EQ(win.Left(), 800);
    EXPECT_FLOAT_EQ(win.FontSize(), 7.2f);
    // A mode button: 1365 x 435 at (1065, 2180), 9 points.
    EXPECT_FLOAT_EQ(win.Command3.Width(), 1092);
    EXPECT_FLOAT_EQ(win.Command3.Height(), 348);
    EXPECT_FLOAT_EQ(win.Command3.Left(), 852);
    EXPECT_FLOAT_EQ(win.Command3.Top(), 1744);
    EXPECT_FLOAT_EQ(win.Command3.FontSize(), 7.2f);
    EXPECT_EQ(win.Command3.Caption(), u"选课");
    // The label's 10.5 points become 10.5 * 0.8 = 8.4.
    EXPECT_FLOAT_EQ(win.Label1.FontSize(), 8.4f);
    // Lines: the end points of a control named Line..., and no position or size.
    EXPECT_FLOAT_EQ(win.Line1.X1(), 48);
    // 60 * 0.8 = 48, 2220 * 0.8 = 1776, 1320 * 0.8 = 1056 and 2340 * 0.8 = 1872.
    EXPECT_FLOAT_EQ(win.Line1.Y1(), 1776);
    EXPECT_FLOAT_EQ(win.Line1.X2(), 1056);
    EXPECT_FLOAT_EQ(win.Line1.Y2(), 1872);
    EXPECT_FLOAT_EQ(win.Other.X1(), 60);
    // A timer has a position but no size; a menu item has neither.
    EXPECT_FLOAT_EQ(win.Timer1.Left(), 80);
    // The design values 100 and 200 become 80 and 160.
    EXPECT_FLOAT_EQ(win.Timer1.Top(), 160);
    // Image1 ends at its picture's natural size: 32 x 16 pixels at 12 twips a pixel.
    EXPECT_FLOAT_EQ(win.Image1.Left(), 400);
    EXPECT_FLOAT_EQ(win.Image1.Width(), 384);
    EXPECT_FLOAT_EQ(win.Image1.Height(), 192);
    EXPECT_FALSE(win.Image1.Stretch());
    // Array elements.
    EXPECT_FLOAT_EQ(win.Words(0).Width(), 400);
    EXPECT_FLOAT_EQ(win.Words(4).Width(), 400);
    EXPECT_FLOAT_EQ(win.RichTextBox1.FontSize(), 7.2f);
    // No event handler raised an error during the load or the scaling.
    EXPECT_EQ(app.handlerErrors(), 0);
}

TEST_F(ScaleTest, ACommandNamedButtonTakesTheFontObjectPathAndStaysDisabled) {
    backend.setDpi(120);
    ScaledWindow win(app);
    int clicks = 0;
    win.Command9.onClick([&] { ++clicks; });
    common::ScaleToDpi(win);
    EXPECT_FLOAT_EQ(win.Command9.FontSize(), 7.2f);
    EXPECT_EQ(win.Command9.Caption(), u"Nine");
    EXPECT_FALSE(win.Command9.Enabled());
    // After scaling, Command9 is still disabled, shows the disabled look, and its click handler
    // has not run.
    EXPECT_TRUE(win.Command9.DisabledLook());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScaleTest, TheLessonSelectionExceptionLeavesTheWindowHidden) {
    backend.setDpi(120);
    ScaledWindow win(app);
    // ShowAfterScaling::No scales as usual but leaves the window hidden.
    EXPECT_FLOAT_EQ(common::ScaleToDpi(win, common::ShowAfterScaling::No), 0.8f);
    EXPECT_FALSE(win.Visible());
    EXPECT_FLOAT_EQ(win.Width(), 9600);
}

TEST_F(ScaleTest, At144DpiTheScaleIsTwoThirdsInSinglePrecision) {
    backend.setDpi(144);
    ScaledWindow win(app);
    // At 144 dpi the scale is 96 / 144 in float, 0.6666667, and widths are multiplied by that
    // float.
    EXPECT_FLOAT_EQ(common::ScaleToDpi(win), 0.6666667f);
    EXPECT_FLOAT_EQ(win.Command3.Width(), 1365 * 0.6666667f);
}

// A press on the background or on the panel starts DragWindow, and the counters show whether the
// release and the click still reach the window.
class DragWindowTest : public Form {
public:
    explicit DragWindowTest(Application& app) : Form(app, u"Drag") {
        onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
        onMouseUp([this](int, int, float, float) { ++ups; });
        onClick([this] { ++clicks; });
        Panel.onMouseDown([this](int, int, float, float) { common::DragWindow(Panel); });
    }
    PictureBox Panel{this, u"Panel"};
    int ups = 0;
    int clicks = 0;

private:
    void design() override {
        setBorderStyle(0);
        setWidth(6000);
        setHeight(6000);
        Panel.Move(3000, 3000, 2000, 2000);
    }
};

TEST_F(HeadlessTest, DragWindowMovesTheWindowWithAnyButtonAndEatsTheRelease) {
    DragWindowTest win(app);
    win.Show();
    const float left = win.Left();
    for (int button : {vbLeftButton, vbRightButton, vbMiddleButton}) {
        // The backend moves the next drag by (150, 300), so each press below shifts the window 150
        // to the right.
        backend.moveNextBy(150, 300);
        ASSERT_TRUE(input.clickWith(win, button, 0));
    }
    // Each of the three buttons gives one move and one capture release.
    EXPECT_EQ(backend.moves().size(), 3u);
    EXPECT_EQ(backend.captureReleases(), 3);
    // Three drags of 150 each: Left grows by 3 * 150 = 450.
    EXPECT_FLOAT_EQ(win.Left(), left + 450);
    // The drag consumes the release: neither MouseUp nor Click reaches the window.
    EXPECT_EQ(win.ups, 0);
    EXPECT_EQ(win.clicks, 0);
    // A panel moves inside its window.
    backend.moveNextBy(-1000, 500);
    ASSERT_TRUE(input.click(win.Panel));
    EXPECT_EQ(backend.moves().back().target, u"Drag.Panel");
    // The panel's move targets Drag.Panel and shifts it from (3000, 3000) by (-1000, 500) to
    // (2000, 3500).
    EXPECT_FLOAT_EQ(win.Panel.Left(), 2000);
    EXPECT_FLOAT_EQ(win.Panel.Top(), 3500);
    // A double click on the background still reaches DblClick after the drag of its first press.
    int dbl = 0;
    win.onDblClick([&] { ++dbl; });
    ASSERT_TRUE(input.doubleClick(win));
    EXPECT_EQ(dbl, 1);
}

} // namespace
} // namespace formstest
