// The page's scroll bar: the page's Top stays between min(0, viewport - page) and 0 whatever scrolls it,
// and a page no taller than its viewport (equal heights included) never moves nor moves the thumb.
#include "common/windowservices/page_scroller.h"
#include "forms/forms.h"
#include "forms/headless/headless.h"

#include <gtest/gtest.h>

namespace {

// A viewport 6120 high with the page in it and the scroll bar as the page windows design it.
class ScrolledWindow final : public forms::Form {
public:
    explicit ScrolledWindow(forms::Application& app) : Form(app, u"ScrolledWindow") {}
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::PictureBox Picture6{this, u"Picture6"};
    forms::CommandButton Command32{this, u"Command32"};
    forms::CommandButton Command33{this, u"Command33"};
    forms::Image Image33{this, u"Image33"};

    common::PageScroller scroller() { return {Picture1, Picture6, Command32, Command33, Image33, 1.0f}; }

private:
    void design() override {
        Picture1.Move(480, 1860, 10995, 6120);
        Picture6.setContainer(Picture1);
        Picture6.Move(30, 0, 10575, 6045);
        for (forms::Control* c :
             {static_cast<forms::Control*>(&Command32), static_cast<forms::Control*>(&Command33),
              static_cast<forms::Control*>(&Image33)})
            c->setContainer(Picture1);
        Command32.Move(10770, 0, 240, 255);
        Command33.Move(10772, 5850, 240, 255);
        Image33.Move(10770, 255, 240, 555);
    }
};

class PageScrollerTest : public ::testing::Test {
protected:
    forms::headless::HeadlessBackend backend;
    forms::Application app{backend};
    ScrolledWindow window{app};
};

TEST_F(PageScrollerTest, APageNoTallerThanItsViewportNeverMoves) {
    for (float height : {3000.0f, 6120.0f}) {
        SCOPED_TRACE(height);
        ASSERT_TRUE(window.Picture6.setHeight(height).ok());
        common::PageScroller bar = window.scroller();
        EXPECT_FLOAT_EQ(bar.lowestTop(), 0);
        bar.stepDown();
        bar.keyDown(forms::vbKeyDown);
        bar.scrollIntoView(6000);
        bar.dragThumb(0, 9000);
        EXPECT_FLOAT_EQ(window.Picture6.Top(), 0);
        bar.placeThumb();
        EXPECT_LE(window.Image33.Top() + window.Image33.Height(), window.Command33.Top());
        EXPECT_GE(window.Image33.Top(), 255);
    }
}

TEST_F(PageScrollerTest, ATallerPageStaysWithinItsRange) {
    ASSERT_TRUE(window.Picture6.setHeight(7960).ok());
    common::PageScroller bar = window.scroller();
    EXPECT_FLOAT_EQ(bar.lowestTop(), -1840);
    bar.setTop(-5000);
    EXPECT_FLOAT_EQ(window.Picture6.Top(), -1840);
    bar.setTop(300);
    EXPECT_FLOAT_EQ(window.Picture6.Top(), 0);
    for (int i = 0; i < 6; ++i)
        bar.stepDown();
    EXPECT_FLOAT_EQ(window.Picture6.Top(), -1840);
    bar.dragThumb(0, -9000);
    EXPECT_FLOAT_EQ(window.Picture6.Top(), 0);
}

} // namespace
