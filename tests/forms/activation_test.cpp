// The active window: Activate and Deactivate as windows are shown and hidden, as the focus moves between
// windows and as the window system activates one; loading and unloading raise neither.

#include "forms_fixture.h"

namespace formstest {
namespace {

// A borderless window whose Activate, Deactivate and Text1 focus handlers write to a shared
// journal, so each test checks the order of these events as one string. Text2 has no handlers, so
// focus moving to or from it never shows up in the journal.
class ActiveWindow : public Form {
public:
    ActiveWindow(Application& app, const char16_t* name, Journal& journal) : Form(app, name) {
        const std::string who = u8(name);
        onActivate([&journal, who] { journal.add(who + " Activate"); });
        onDeactivate([&journal, who] { journal.add(who + " Deactivate"); });
        Text1.onGotFocus([&journal, who] { journal.add(who + ".Text1 GotFocus"); });
        Text1.onLostFocus([&journal, who] { journal.add(who + ".Text1 LostFocus"); });
    }

    TextBox Text1{this, u"Text1"};
    TextBox Text2{this, u"Text2"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 3000, 2000);
        Text1.Move(100, 100, 1000, 300);
        Text2.Move(100, 600, 1000, 300);
    }
};

// The journal is declared before the two windows, so it is built before them and destroyed after
// them, and it outlives the handlers that hold a reference to it.
struct Activation : HeadlessTest {
    Journal journal;
    ActiveWindow first{app, u"First", journal};
    ActiveWindow second{app, u"Second", journal};
};

TEST_F(Activation, ShowingAnotherWindowDeactivatesTheActiveOneFirst) {
    first.Load();
    EXPECT_EQ(journal.take(), "") << "a load alone activates nothing";
    first.Show();
    // Showing activates the window first, and only then gives its first text box the focus.
    EXPECT_EQ(journal.take(), "First Activate;First.Text1 GotFocus;");
    second.Show();
    // The old window's control loses the focus before the old window deactivates, and the new
    // window activates before its own control gets the focus.
    EXPECT_EQ(journal.take(),
              "First.Text1 LostFocus;First Deactivate;Second Activate;Second.Text1 GotFocus;");
    second.Show();
    EXPECT_EQ(journal.take(), "") << "already active";
}

TEST_F(Activation, TheFocusMovingToAnotherWindowMovesTheActivationWithIt) {
    first.Show();
    second.Show();
    journal.take();
    ASSERT_TRUE(input.click(first.Text2));
    // First Activate comes with no GotFocus here because the click lands on Text2, which journals
    // nothing.
    EXPECT_EQ(journal.take(), "Second.Text1 LostFocus;Second Deactivate;First Activate;");
    ASSERT_TRUE(input.click(first.Text1));
    EXPECT_EQ(journal.take(), "First.Text1 GotFocus;") << "within one window nothing is activated";
}

TEST_F(Activation, HidingTheActiveWindowDeactivatesItAndUnloadingRaisesNothing) {
    first.Show();
    journal.take();
    first.Hide();
    // Hiding reverses the order seen when another window is shown: Deactivate comes before the
    // control's LostFocus.
    EXPECT_EQ(journal.take(), "First Deactivate;First.Text1 LostFocus;");
    second.Show();
    journal.take();
    second.Unload();
    EXPECT_EQ(journal.take(), "");
}

TEST_F(Activation, TheWindowSystemActivatingAWindowGivesItsLastControlTheFocusBack) {
    first.Show();
    // This click makes Text2 First's last focused control, which windowActivated is expected to
    // give the focus back to below.
    ASSERT_TRUE(input.click(first.Text2));
    second.Show();
    journal.take();
    app.input().windowActivated(first);
    EXPECT_EQ(journal.take(), "Second.Text1 LostFocus;Second Deactivate;First Activate;");
    EXPECT_EQ(app.focus(), &first.Text2);
    first.Hide();
    journal.take();
    app.input().windowActivated(first); // a hidden window cannot be activated
    EXPECT_EQ(journal.take(), "");
}

} // namespace
} // namespace formstest
