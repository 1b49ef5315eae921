// Hit testing: windowed controls over windowless ones, stacking order, transparency, hidden and disabled
// controls, clipping by containers, and what the input driver refuses.

#include "forms_fixture.h"

namespace formstest {
namespace {

class HitWindow : public Form {
public:
    explicit HitWindow(Application& app) : Form(app, u"Hit") {}
    Label Under{this, u"Under"};
    CommandButton Button{this, u"Button"};
    Label Over{this, u"Over"};
    Label Late{this, u"Late"};
    Shape Box{this, u"Box"};
    PictureBox Panel{this, u"Panel"};
    Label Inner{this, u"Inner"};
    Image Pic{this, u"Pic"};

private:
    void design() override {
        setBorderStyle(0);
        setWidth(10000);
        setHeight(8000);
        // A label created before and one after a button, both under it where they overlap.
        Under.Move(0, 0, 2000, 500);
        Button.Move(1000, 0, 2000, 500);
        Over.Move(2500, 0, 2000, 500);
        // Two labels overlapping: the later one is on top; a transparent label.
        Late.Move(0, 1000, 2000, 500);
        Late.setBackStyle(0);
        Box.Move(0, 2000, 3000, 3000);
        // A panel with a border that clips a label reaching past its edge.
        Panel.Move(5000, 5000, 2000, 2000);
        Panel.setBorderStyle(1);
        Inner.setContainer(Panel);
        Inner.Move(1500, 100, 3000, 400);
        Pic.Move(0, 1000, 1500, 500);
    }
};

using HitTesting = HeadlessTest;

TEST_F(HitTesting, WindowedControlsCoverWindowlessOnesWhateverTheirOrder) {
    HitWindow win(app);
    win.Show();
    EXPECT_EQ(win.hitTest(1500, 250).control, &win.Button); // over Under (created earlier)
    EXPECT_EQ(win.hitTest(2700, 250).control, &win.Button); // over Over (created later)
    EXPECT_EQ(win.hitTest(500, 250).control, &win.Under);
    const Form::Hit hit = win.hitTest(3500, 300);
    EXPECT_EQ(hit.control, &win.Over);
    EXPECT_FLOAT_EQ(hit.x, 1000);
    EXPECT_FLOAT_EQ(hit.y, 300);
}

TEST_F(HitTesting, WindowlessControlsStackInCreationOrderAndZOrderChangesIt) {
    HitWindow win(app);
    win.Show();
    EXPECT_EQ(win.hitTest(500, 1200).control, &win.Pic); // the image was created after the label
    win.Late.ZOrder(0);
    EXPECT_EQ(win.hitTest(500, 1200).control, &win.Late); // transparent, and still takes the mouse
    win.Late.ZOrder(1);
    EXPECT_EQ(win.hitTest(500, 1200).control, &win.Pic);
    win.Pic.setVisible(false);
    EXPECT_EQ(win.hitTest(500, 1200).control, &win.Late);
    win.Late.setVisible(false);
    EXPECT_EQ(win.hitTest(500, 1200).control, &win); // hidden controls take nothing
}

TEST_F(HitTesting, ShapesLinesAndDisabledControlsLetThePointThrough) {
    HitWindow win(app);
    win.Show();
    EXPECT_EQ(win.hitTest(1000, 3000).control, &win); // the shape takes no mouse input
    win.Button.setEnabled(false);
    EXPECT_EQ(win.hitTest(1500, 250).control, &win.Under);
    win.setEnabled(false);
    EXPECT_EQ(win.hitTest(500, 250).control, nullptr);
}

TEST_F(HitTesting, ContainersClipTheirChildrenAndBorderedPanelsShiftTheirCoordinates) {
    HitWindow win(app);
    win.Show();
    const Form::Hit in = win.hitTest(5000 + 30 + 1600, 5000 + 30 + 200);
    EXPECT_EQ(in.control, &win.Inner);
    EXPECT_FLOAT_EQ(in.x, 100);
    EXPECT_FLOAT_EQ(in.y, 100);
    // The label reaches past the panel's right edge; there it is clipped away.
    EXPECT_EQ(win.hitTest(7500, 5000 + 30 + 200).control, &win);
    const Form::Hit panel = win.hitTest(5000 + 30 + 100, 5000 + 30 + 1000);
    EXPECT_EQ(panel.control, &win.Panel);
    EXPECT_FLOAT_EQ(panel.x, 100); // the panel's own coordinates start inside its 2-pixel border
    EXPECT_EQ(win.hitTest(10000, 100).control, nullptr); // outside the window
}

TEST_F(HitTesting, TheDriverClicksOnlyWhatTheLearnerCouldReach) {
    HitWindow win(app);
    win.Show();
    int underClicks = 0;
    win.Under.onClick([&] { ++underClicks; });
    ASSERT_TRUE(input.click(win.Under)); // partly covered: clicked where it shows
    EXPECT_EQ(underClicks, 1);
    win.Button.Move(0, 0, 3000, 600);
    const auto covered = input.click(win.Under);
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.problem.find("covered"), std::string::npos);
    EXPECT_EQ(underClicks, 1);
    win.Late.setVisible(false);
    EXPECT_FALSE(input.click(win.Late));
    EXPECT_FALSE(input.click(win.Box));
    win.Hide();
    EXPECT_FALSE(input.click(win.Button));
}

TEST_F(HitTesting, APressOnAPanelGoesToItsChildWithTheChildsCoordinates) {
    HitWindow win(app);
    win.Show();
    float gotX = -1, gotY = -1;
    win.Inner.onMouseDown([&](int, int, float x, float y) {
        gotX = x;
        gotY = y;
    });
    ASSERT_TRUE(input.mouse(headless::InputDriver::MouseAction::Down, win.Inner, vbLeftButton, 0, 50, 60));
    EXPECT_FLOAT_EQ(gotX, 50);
    EXPECT_FLOAT_EQ(gotY, 60);
    // The release goes to the control that took the press, wherever the pointer is.
    float upX = 0;
    win.Inner.onMouseUp([&](int, int, float x, float) { upX = x; });
    ASSERT_TRUE(input.mouse(headless::InputDriver::MouseAction::Up, win, vbLeftButton, 0, 100, 100));
    EXPECT_FLOAT_EQ(upX, 100 - (5000 + 30 + 1500));
}

} // namespace
} // namespace formstest
