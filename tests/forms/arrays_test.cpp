// Control arrays: copies of element 0, hidden, sparse indexes, bounds, errors and one handler.

#include "forms_fixture.h"

namespace formstest {
namespace {

// Word has design elements 0 and 7, and Rule has design element 0. Element 0 of each array is the
// template that Load copies. One Click handler serves every Word element and gets the element's
// index.
class ArrayWindow : public Form {
public:
    explicit ArrayWindow(Application& app) : Form(app, u"Arrays") {
        Word.onClick([this](int index) { journal.add("Word.Click " + std::to_string(index)); });
    }
    PictureBox Page{this, u"Page"};
    ControlArray<Label> Word{this, u"Word"};
    Label Other{this, u"Other"};
    ControlArray<Line> Rule{this, u"Rule"};
    Journal journal;

private:
    void design() override {
        setBorderStyle(0);
        setWidth(9000);
        setHeight(6000);
        Page.setBorderStyle(0);
        Page.Move(0, 0, 9000, 6000);
        // Element 0 is hidden, auto-sized and inside Page, so every loaded copy starts the same
        // way.
        Label& w = Word.design(0);
        w.setContainer(Page);
        w.setCaption(u"n");
        w.setAutoSize(true);
        w.setVisible(false);
        w.setFontName(u"Times New Roman");
        w.setFontSize(14.25f);
        // A second design element at 7 leaves indexes 1 to 6 empty, so the array starts with Count
        // 2 and UBound 7.
        Label& w7 = Word.design(7);
        w7.setCaption(u"seven");
        Rule.design(0).setX2(100);
    }
};

using Arrays = HeadlessTest;

TEST_F(Arrays, LoadCopiesElementZerosCurrentPropertiesAndStartsHidden) {
    ArrayWindow win(app);
    win.Show();
    Label& t = win.Word(0);
    // These changes come after design, so the copy below must take element 0's current values, not
    // its design values.
    t.setForeColor(rt::RGB(0, 0, 153));
    t.setMousePointer(vbCustom);
    t.setVisible(true);
    t.setCaption(u"template");
    ASSERT_TRUE(win.Word.Load(5));
    Label& copy = win.Word(5);
    EXPECT_EQ(copy.Index(), 5);
    EXPECT_EQ(copy.Name(), u"Word");
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Caption(), u"template");
    EXPECT_EQ(copy.ForeColor(), rt::RGB(0, 0, 153));
    EXPECT_EQ(copy.MousePointer(), vbCustom);
    EXPECT_EQ(copy.FontName(), u"Times New Roman");
    EXPECT_FLOAT_EQ(copy.FontSize(), 14.25f);
    EXPECT_TRUE(copy.AutoSize());
    EXPECT_FLOAT_EQ(copy.Width(), t.Width());
    EXPECT_EQ(copy.Container(), &win.Page);
    EXPECT_FALSE(copy.madeAtDesign());
    EXPECT_EQ(u8(copy.path()), "Arrays.Word(5)");
    // An auto-sized copy takes its size from its own caption.
    copy.setCaption(u"ab");
    // The caption "ab" has two characters, so the expected width is 2 × 142.5 = 285. It no longer
    // matches the template's width.
    EXPECT_FLOAT_EQ(copy.Width(), 2 * 142.5f);
}

TEST_F(Arrays, IndexesAreSparseWithCountAndBounds) {
    ArrayWindow win(app);
    EXPECT_EQ(win.Word.Count(), 2); // design elements 0 and 7
    EXPECT_EQ(win.Word.UBound(), 7);
    ASSERT_TRUE(win.Word.Load(300));
    // 32767 is the highest index Load accepts; 32768 is refused in the next test.
    ASSERT_TRUE(win.Word.Load(32767));
    EXPECT_EQ(win.Word.Count(), 4);
    EXPECT_EQ(win.Word.LBound(), 0);
    EXPECT_EQ(win.Word.UBound(), 32767);
    EXPECT_EQ(win.Word.indexes(), (std::vector<int>{0, 7, 300, 32767}));
    ASSERT_TRUE(win.Word.Unload(32767));
    // Removing the top element drops UBound to the next highest index that is still loaded, 300.
    EXPECT_EQ(win.Word.UBound(), 300);
    EXPECT_EQ(win.Word.Count(), 3);
}

TEST_F(Arrays, LoadAndUnloadRefuseWhatTheyCannotDo) {
    ArrayWindow win(app);
    EXPECT_EQ(win.Word.Load(7).code(), ErrorCode::AlreadyLoaded);
    // Design elements count as loaded, so Load refuses both 7 and 0.
    EXPECT_EQ(win.Word.Load(0).code(), ErrorCode::AlreadyLoaded);
    EXPECT_EQ(win.Word.Load(-1).code(), ErrorCode::InvalidCall);
    EXPECT_EQ(win.Word.Load(32768).code(), ErrorCode::InvalidCall);
    // A design element cannot be unloaded, while an index that was never loaded gives
    // ElementMissing.
    EXPECT_EQ(win.Word.Unload(0).code(), ErrorCode::CannotUnloadDesign);
    EXPECT_EQ(win.Word.Unload(3).code(), ErrorCode::ElementMissing);
    EXPECT_EQ(win.Word.at(3), nullptr);
    // at returns null for a missing element, but the call operator throws Failure.
    EXPECT_THROW(win.Word(3), Failure);
}

TEST_F(Arrays, OneHandlerReceivesTheIndexOfTheElement) {
    ArrayWindow win(app);
    win.Show();
    for (int i : {1, 2}) {
        ASSERT_TRUE(win.Word.Load(i));
        Label& w = win.Word(i);
        w.setCaption(u"word");
        w.setLeft(1000.0f * static_cast<float>(i));
        w.setVisible(true);
    }
    // The clicks come in the opposite order to the loads, so the journal shows the handler got
    // each element's own index.
    ASSERT_TRUE(input.click(win.Word(2)));
    ASSERT_TRUE(input.click(win.Word(1)));
    EXPECT_EQ(win.journal.take(), "Word.Click 2;Word.Click 1;");
}

TEST_F(Arrays, TheCollectionHoldsEveryControlInCreationOrder) {
    ArrayWindow win(app);
    ASSERT_TRUE(win.Word.Load(2));
    ASSERT_TRUE(win.Rule.Load(1));
    std::vector<std::string> names;
    for (Control* c : win.controls())
        names.push_back(u8(c->path()));
    // Page and Other exist from construction, the design elements follow in design order, and
    // loaded elements come last in load order. So Word(0) comes after Other even though Word is
    // declared first.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Arrays.Page", "Arrays.Other", "Arrays.Word(0)", "Arrays.Word(7)",
                                        "Arrays.Rule(0)", "Arrays.Word(2)", "Arrays.Rule(1)"}));
    ASSERT_TRUE(win.Word.Unload(2));
    // Unloading Word(2) removes it from the collection too, leaving 6.
    EXPECT_EQ(win.controls().size(), 6u);
}

TEST_F(Arrays, ALoadedLineCopiesTheEndPointsOfElementZero) {
    ArrayWindow win(app);
    ASSERT_TRUE(win.Rule.Load(1));
    EXPECT_FLOAT_EQ(win.Rule(1).X2(), 100);
    EXPECT_FALSE(win.Rule(1).Visible());
}

TEST_F(Arrays, ManyElementsLoadAndUnloadAgain) {
    ArrayWindow win(app);
    for (int i = 1; i <= 2000; ++i)
        ASSERT_TRUE(win.Word.Load(i + 10));
    EXPECT_EQ(win.Word.Count(), 2002);
    for (int i = 1; i <= 2000; ++i)
        ASSERT_TRUE(win.Word.Unload(i + 10));
    EXPECT_EQ(win.Word.Count(), 2);
    // Only the 5 design-time controls are left: Page, Other, Word(0), Word(7) and Rule(0).
    EXPECT_EQ(win.controls().size(), 5u);
}

} // namespace
} // namespace formstest
