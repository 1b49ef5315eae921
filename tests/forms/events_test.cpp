// Event order: mouse, keys, focus, and the events code raises by setting a value.

#include "forms/headless/testwindows/test_windows.h"
#include "forms_fixture.h"

namespace formstest {
namespace {

// Each test starts the test program and then clears the main window's log, so take() returns only
// the events the test itself caused and empties the log for the next check.
struct ProgramTest : ::testing::Test {
    testwindows::TestProgram p;
    headless::InputDriver input{p.app};
    testwindows::MainWindow& w = *p.main;

    ProgramTest() {
        p.start();
        w.log.clear();
    }
    std::string take() { return u8(std::exchange(w.log, {})); }
};

TEST_F(ProgramTest, ShowingTheWindowLoadsResizesAndFocusesTheFirstControlInTabOrder) {
    // A fresh program is needed here because the fixture has already cleared the start-up log.
    testwindows::TestProgram fresh;
    fresh.start();
    EXPECT_EQ(u8(fresh.main->log), "Main.Load;Main.Resize;Text1.GotFocus;");
    EXPECT_EQ(fresh.app.focus(), &fresh.main->Text1);
}

TEST_F(ProgramTest, DoubleClickDeliversDownUpClickDblClickUp) {
    ASSERT_TRUE(input.doubleClick(w.Label1));
    // The second press of a double click logs no MouseDown: the order is down, up, Click,
    // DblClick, and a final up.
    EXPECT_EQ(take(),
              "Label1.MouseDown 1 0;Label1.MouseUp 1 0;Label1.Click;Label1.DblClick;Label1.MouseUp 1 0;");
}

TEST_F(ProgramTest, RightClickOnALabelIsAClickWithButtonTwo) {
    ASSERT_TRUE(input.rightClick(w.Label1));
    EXPECT_EQ(take(), "Label1.MouseDown 2 0;Label1.MouseUp 2 0;Label1.Click;");
}

TEST_F(ProgramTest, ClickMovesTheFocusLostFocusFirstThenClicks) {
    ASSERT_TRUE(input.click(w.Command1));
    // The focus moves before the click is raised. w.count is expected to go up once per Command1
    // click.
    EXPECT_EQ(take(), "Text1.LostFocus;Command1.GotFocus;Command1.Click;");
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(p.app.focus(), &w.Command1);
}

TEST_F(ProgramTest, RightClickOnAButtonTakesTheFocusButDoesNotPressIt) {
    ASSERT_TRUE(input.rightClick(w.Command1));
    EXPECT_EQ(take(), "Text1.LostFocus;Command1.GotFocus;");
    EXPECT_EQ(w.count, 0);
}

TEST_F(ProgramTest, TypingGoesThroughKeyPreviewAndASwallowedKeyPressLeavesTheTextAlone) {
    ASSERT_TRUE(input.type(w.Text1, u"a1B"));
    // Main's handler comes before Text1's for every key, so key preview is on. The digit '1' (49)
    // gets no Change and does not appear in the final "aB", so its KeyPress is swallowed. The
    // shift state of 'B' is logged as 1.
    EXPECT_EQ(take(), "Main.KeyDown 65 0;Text1.KeyDown 65 0;Main.KeyPress 97;Text1.KeyPress 97;Text1.Change;"
                      "Main.KeyUp 65 0;Text1.KeyUp 65 0;"
                      "Main.KeyDown 49 0;Text1.KeyDown 49 0;Main.KeyPress 49;Text1.KeyPress 49;"
                      "Main.KeyUp 49 0;Text1.KeyUp 49 0;"
                      "Main.KeyDown 66 1;Text1.KeyDown 66 1;Main.KeyPress 66;Text1.KeyPress 66;Text1.Change;"
                      "Main.KeyUp 66 1;Text1.KeyUp 66 1;");
    EXPECT_EQ(w.Text1.Text(), u"aB");
}

TEST_F(ProgramTest, EnterInAOneLineBoxChangesNothing) {
    ASSERT_TRUE(input.type(w.Text1, u"x\r\n"));
    // CR and LF are both ignored by a one-line box, so only "x" is left.
    EXPECT_EQ(w.Text1.Text(), u"x");
}

// A window whose own key handlers swallow keys before its text box sees them.
class KeySwallowWindow : public Form {
public:
    // The handlers get the key by reference. Setting it to 0 swallows it, so the text box's
    // handler is not called and the text is not changed.
    explicit KeySwallowWindow(Application& app) : Form(app, u"Keys") {
        onKeyPress([this](int& ascii) {
            journal.add("Keys.KeyPress " + std::to_string(ascii));
            if (ascii == 'x') ascii = 0;
        });
        onKeyDown([this](int& code, int) {
            journal.add("Keys.KeyDown " + std::to_string(code));
            if (code == vbKeyF12) code = 0;
        });
        Text1.onKeyPress([this](int& ascii) { journal.add("Text1.KeyPress " + std::to_string(ascii)); });
        Text1.onKeyDown([this](int& code, int) { journal.add("Text1.KeyDown " + std::to_string(code)); });
    }
    TextBox Text1{this, u"Text1"};
    Journal journal;

private:
    void design() override {
        setKeyPreview(true);
        Text1.Move(0, 0, 2000, 300);
        Text1.setText(u"");
    }
};

TEST(KeyPreview, TheWindowSeesKeysFirstAndCanSwallowThem) {
    headless::HeadlessBackend backend;
    Application app(backend);
    KeySwallowWindow win(app);
    win.Show();
    headless::InputDriver input(app);
    ASSERT_TRUE(input.type(win.Text1, u"xy"));
    EXPECT_EQ(win.Text1.Text(), u"y");
    // 'x' still reaches Text1's KeyDown (88), but its KeyPress (120) is zeroed by the window, so
    // Text1.KeyPress never runs and no x is added. 'y' passes through both handlers.
    EXPECT_EQ(win.journal.take(), "Keys.KeyDown 88;Text1.KeyDown 88;Keys.KeyPress 120;"
                                  "Keys.KeyDown 89;Text1.KeyDown 89;Keys.KeyPress 121;Text1.KeyPress 121;");
    input.keyDown(win, vbKeyF12);
    // F12 is zeroed in the window's KeyDown, so Text1 never sees it.
    EXPECT_EQ(win.journal.take(), "Keys.KeyDown 123;");
}

TEST(KeyPreview, WithoutPreviewTheWindowGetsKeysOnlyWhenNoControlHasTheFocus) {
    headless::HeadlessBackend backend;
    Application app(backend);
    KeySwallowWindow win(app);
    win.Show();
    // Preview is turned off after Show, so the earlier setting does not matter.
    win.setKeyPreview(false);
    headless::InputDriver input(app);
    input.keyDown(win, 65);
    EXPECT_EQ(win.journal.take(), "Text1.KeyDown 65;");
    // Hiding the only text box leaves no control with the focus, and only then does the window get
    // the key itself.
    win.Text1.setVisible(false);
    input.keyDown(win, 65);
    EXPECT_EQ(win.journal.take(), "Keys.KeyDown 65;");
}

TEST(KeyPreview, TheCharacterOfAKeyGoesWhereTheKeyWentDown) {
    class Moves : public Form {
    public:
        explicit Moves(Application& app) : Form(app, u"Moves") {
            // Moving the focus during KeyDown does not redirect that key: its character still
            // lands in Text1, as the next checks show.
            onKeyDown([this](int&, int) { Other.SetFocus(); });
        }
        TextBox Text1{this, u"Text1"};
        TextBox Other{this, u"Other"};

    private:
        void design() override {
            setKeyPreview(true);
            Text1.setText(u"");
            Other.setText(u"");
        }
    };
    headless::HeadlessBackend backend;
    Application app(backend);
    Moves win(app);
    win.Show();
    headless::InputDriver input(app);
    ASSERT_TRUE(input.type(win.Text1, u"a"));
    EXPECT_EQ(win.Text1.Text(), u"a");
    EXPECT_EQ(win.Other.Text(), u"");
    EXPECT_EQ(app.focus(), &win.Other);
}

TEST_F(ProgramTest, SettingValuesFromCodeRaisesTheEventsTheLearnerWould) {
    w.Check1.setValue(vbChecked);
    // Setting the same value again raises nothing; the same holds for the text below.
    w.Check1.setValue(vbChecked); // no change, no event
    w.Text1.setText(u"abc");
    w.Text1.setText(u"abc");
    w.HScroll1.setValue(5);
    w.Option2.setValue(true);
    w.List1.setListIndex(1);
    EXPECT_EQ(take(), "Check1.Click 1;Text1.Change;HScroll1.Change 5;Option2.Click;List1.Click 1;");
    // Selecting Option2 clears Option1 without raising any event for Option1.
    EXPECT_FALSE(w.Option1.Value());
}

TEST_F(ProgramTest, ComboChoiceSetsTheTextWithClickAndEditingRaisesChange) {
    w.Combo1.setListIndex(1);
    EXPECT_EQ(take(), "Combo1.Click 1;");
    EXPECT_EQ(w.Combo1.Text(), u"green");
    w.Combo1.setText(u"blue");
    EXPECT_EQ(take(), "Combo1.Change;");
    // Editing the text to something else drops the selection to -1.
    EXPECT_EQ(w.Combo1.ListIndex(), -1);
    ASSERT_TRUE(input.chooseItem(w.Combo1, 0));
    EXPECT_EQ(take(), "Text1.LostFocus;Combo1.Click 0;");
    // A choice made by the learner raises Click only, with no Change.
    ASSERT_TRUE(input.type(w.Combo1, u"s")); // the chosen text stands selected: typing replaces it
    EXPECT_EQ(w.Combo1.Text(), u"s");
    EXPECT_EQ(w.Combo1.ListIndex(), -1);
}

TEST_F(ProgramTest, ClickingACheckBoxTogglesItAndSpaceDoesTheSame) {
    ASSERT_TRUE(input.click(w.Check1));
    EXPECT_EQ(take(), "Text1.LostFocus;Check1.Click 1;");
    input.keyDown(w, vbKeySpace);
    input.keyUp(w, vbKeySpace);
    // Space toggles the check box on key up, after the window's KeyUp, and the box is unchecked
    // again (0).
    EXPECT_EQ(take(), "Main.KeyDown 32 0;Main.KeyUp 32 0;Check1.Click 0;");
}

TEST_F(ProgramTest, OptionButtonsOfAContainerFormAGroupAndReselectingRaisesNothing) {
    ASSERT_TRUE(input.click(w.Option2));
    EXPECT_EQ(take(), "Text1.LostFocus;Option2.Click;");
    EXPECT_TRUE(w.Option2.Value());
    EXPECT_FALSE(w.Option1.Value());
    ASSERT_TRUE(input.click(w.Option2));
    // Clicking an option that is already selected raises no Click at all.
    EXPECT_EQ(take(), "");
}

TEST(OptionGroups, OptionsInDifferentContainersDoNotClearEachOther) {
    class Options : public Form {
    public:
        // A sits on the window and C on Panel, so both can be true at design, and selecting B
        // clears only A.
        explicit Options(Application& app) : Form(app, u"Options") {}
        PictureBox Panel{this, u"Panel"};
        OptionButton A{this, u"A"};
        OptionButton B{this, u"B"};
        OptionButton C{this, u"C"};

    private:
        void design() override {
            Panel.Move(0, 0, 2000, 2000);
            C.setContainer(Panel);
            A.setValue(true);
            C.setValue(true);
        }
    };
    headless::HeadlessBackend backend;
    Application app(backend);
    Options win(app);
    EXPECT_TRUE(win.A.Value());
    EXPECT_TRUE(win.C.Value());
    win.B.setValue(true);
    EXPECT_FALSE(win.A.Value());
    EXPECT_TRUE(win.C.Value());
}

TEST_F(ProgramTest, SetFocusFailsSilentlyWhereTheFocusCannotGo) {
    w.Command1.setVisible(false);
    EXPECT_FALSE(w.Command1.SetFocus());
    w.Command1.setVisible(true);
    w.Command1.setEnabled(false);
    EXPECT_FALSE(w.Command1.SetFocus());
    w.Command1.setEnabled(true);
    // Each case is undone before the next, so each false result comes from one cause only.
    EXPECT_FALSE(w.Label1.SetFocus()); // a label never takes the focus
    w.Frame1.setVisible(false);
    EXPECT_FALSE(w.Option1.SetFocus()); // its container is hidden
    w.Frame1.setVisible(true);
    w.setWindowState(vbMinimized);
    EXPECT_FALSE(w.Command1.SetFocus());
    w.setWindowState(vbNormal);
    take();
    w.Hide();
    // Hiding the window takes the focus away from Text1 and leaves no control focused. Later
    // SetFocus calls then fail without raising anything.
    EXPECT_EQ(take(), "Text1.LostFocus;");
    EXPECT_FALSE(w.Command1.SetFocus());
    EXPECT_EQ(p.app.focus(), nullptr);
    EXPECT_EQ(take(), "");
}

TEST_F(ProgramTest, HidingTheFocusedControlRaisesLostFocus) {
    w.Text1.setVisible(false);
    EXPECT_EQ(take(), "Text1.LostFocus;");
    EXPECT_EQ(p.app.focus(), nullptr);
}

TEST_F(ProgramTest, PressingAListSelectsTheRowUnderThePointer) {
    // The press at y 200 falls on row 1, which is "beta". Press and release together select it and
    // raise a single Click.
    ASSERT_TRUE(input.mouse(headless::InputDriver::MouseAction::Down, w.List1, vbLeftButton, 0, 100, 200));
    ASSERT_TRUE(input.mouse(headless::InputDriver::MouseAction::Up, w.List1, vbLeftButton, 0, 100, 200));
    EXPECT_EQ(take(), "Text1.LostFocus;List1.Click 1;");
    EXPECT_EQ(w.List1.Text(), u"beta");
}

TEST_F(ProgramTest, AControlDisabledWhilePressedRaisesNoMouseEventAfterwards) {
    using Action = headless::InputDriver::MouseAction;
    // A label: the press is seen; after it is disabled, neither a move, the release nor a click.
    ASSERT_TRUE(input.mouse(Action::Down, w.Label1, vbLeftButton, 0, 10, 10));
    // The press was logged before the disable, so only the MouseDown shows in the log.
    w.Label1.setEnabled(false);
    ASSERT_TRUE(input.mouse(Action::Move, w.Label1, vbLeftButton, 0, 12, 12));
    ASSERT_TRUE(input.mouse(Action::Up, w.Label1, vbLeftButton, 0, 12, 12));
    EXPECT_EQ(take(), "Label1.MouseDown 1 0;");

    // A button disabled by its own press, or by its window's, gives no click on the release.
    for (Control* disabled : std::initializer_list<Control*>{&w.Command1, &w}) {
        // The loop runs twice: first it disables the button during its press, then its window.
        // Both are re-enabled at the start of each pass.
        w.Command1.setEnabled(true);
        w.setEnabled(true);
        ASSERT_TRUE(input.mouse(Action::Down, w.Command1, vbLeftButton, 0, 100, 100));
        disabled->setEnabled(false);
        ASSERT_TRUE(input.mouse(Action::Up, w.Command1, vbLeftButton, 0, 100, 100));
        EXPECT_EQ(w.count, 0);
        (void)take();
    }

    // Enabled again, the next press and release click as ever.
    w.setEnabled(true);
    w.Command1.setEnabled(true);
    ASSERT_TRUE(input.click(w.Command1));
    EXPECT_EQ(w.count, 1);
}

// A press whose handler unloads the control it landed on: that control is freed once the handler has
// returned, and neither it nor a control loaded in its place gets the release.
TEST_F(ProgramTest, AControlUnloadedByItsPressGetsNoRelease) {
    // These slots let each case add its own work to the logging handlers; null means log only.
    std::function<void(int)> onMouseDown, onDblClick; // what the press does besides logging
    w.Word.onMouseDown([&](int i, int button, int, float, float) {
        w.log += u"Word.MouseDown " + rt::CStr(i) + u" " + rt::CStr(button) + u";";
        if (onMouseDown) onMouseDown(i);
    });
    w.Word.onMouseUp([&](int i, int button, int, float, float) {
        w.log += u"Word.MouseUp " + rt::CStr(i) + u" " + rt::CStr(button) + u";";
    });
    w.Word.onDblClick([&](int i) {
        w.log += u"Word.DblClick " + rt::CStr(i) + u";";
        if (onDblClick) onDblClick(i);
    });
    // Each case pairs one gesture with a handler that unloads the pressed word or calls LayOut.
    // Each expects the log to stop once that handler has run.
    const auto unloadWord = [&](int i) { w.Word.Unload(i); };
    const auto layOut = [&](int) { w.LayOut(); };
    enum class Gesture { Click, RightClick, DoubleClick };
    const struct {
        const char* what;
        Gesture gesture;
        std::function<void(int)> onMouseDown, onDblClick;
        std::string expected;
    } cases[] = {
        {"a right press unloads its word", Gesture::RightClick, unloadWord, nullptr, "Word.MouseDown 2 2;"},
        {"a press lays the words out anew", Gesture::Click, layOut, nullptr, "Word.MouseDown 2 1;"},
        {"a double click lays the words out anew", Gesture::DoubleClick, nullptr, layOut,
         "Word.MouseDown 2 1;Word.MouseUp 2 1;Word.Click 2;Word.DblClick 2;"},
    };
    // This gives the three words that each LayOut call below works from; the cases press Word(2)
    // and then Word(1).
    w.userName = u"one two three";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // LayOut runs again at the start of each case, so Word(2) exists even after a previous
        // case unloaded it.
        w.LayOut();
        onMouseDown = c.onMouseDown;
        onDblClick = c.onDblClick;
        (void)take();
        Label& word = w.Word(2);
        switch (c.gesture) {
        case Gesture::Click:
            ASSERT_TRUE(input.click(word));
            break;
        case Gesture::RightClick:
            ASSERT_TRUE(input.rightClick(word));
            break;
        case Gesture::DoubleClick:
            ASSERT_TRUE(input.doubleClick(word));
            break;
        }
        EXPECT_EQ(take(), c.expected);

        // The next press is an ordinary one.
        onMouseDown = onDblClick = nullptr;
        // The word is laid out anew so that the ordinary click has Word(1) to press. Its full
        // down, up, Click log shows nothing from the earlier gesture is left over.
        w.LayOut();
        ASSERT_TRUE(input.click(w.Word(1)));
        EXPECT_EQ(take(), "Word.MouseDown 1 1;Word.MouseUp 1 1;Word.Click 1;");
    }

    // A window that the press of one of its controls unloads and loads again: the control is the same
    // object, back in a fresh window, where it was never pressed.
    w.Label1.onMouseDown([&](int, int, float, float) {
        // The press unloads the window and shows it again, which raises Load on the same window
        // object. No Label1 release or click may follow, and no handler may fail.
        w.Unload();
        w.Show();
    });
    ASSERT_TRUE(input.click(w.Label1));
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(take().find("Label1."), std::string::npos);
    EXPECT_EQ(p.app.handlerErrors(), 0);
}

TEST_F(ProgramTest, DraggingTheWindowSwallowsTheReleaseWithAnyButton) {
    for (int button : {vbLeftButton, vbRightButton, vbMiddleButton}) {
        // A click on the window itself logs only the MouseDown: the backend records a move of the
        // window and the release is swallowed, for each of the 3 buttons.
        ASSERT_TRUE(input.clickWith(w, button, 0));
        EXPECT_EQ(take(), "Main.MouseDown " + std::to_string(button) + " 0;");
    }
    EXPECT_EQ(p.backend.moves().size(), 3u);
    EXPECT_EQ(p.backend.moves()[0].target, u"Main");
}

TEST_F(ProgramTest, TheWheelGoesToTheNearestOfTheControlUnderThePointerAndItsContainersThatTakesIt) {
    Journal j;
    auto note = [&j](std::string who) {
        return [&j, who](int notches, int shift) {
            j.add(who + " " + std::to_string(notches) + " " + std::to_string(shift));
        };
    };
    w.LayOut();
    w.onMouseWheel(note("Main"));
    w.Picture1.onMouseWheel(note("Picture1"));
    // The word has no wheel handler, so the turn goes to Picture1, its container. The shift state
    // is logged as 1.
    ASSERT_TRUE(input.wheel(w.Word(1), -2, vbShiftMask)); // a word on the panel
    ASSERT_TRUE(input.wheel(w.Picture1, 3));
    // Option1's frame takes no wheel, so the turn passes on to the window.
    ASSERT_TRUE(input.wheel(w.Option1, 1)); // in a frame that takes no wheel
    EXPECT_EQ(j.take(), "Picture1 -2 1;Picture1 3 0;Main 1 0;");
    EXPECT_EQ(take(), "") << "a turn of the wheel is no press, move or click";
    // A panel that is disabled takes no turn, nor passes it on.
    w.Picture1.setEnabled(false);
    // Calling input().mouseWheel directly skips the driver's reach check, so the disabled panel
    // itself must stop the turn.
    p.app.input().mouseWheel(w.Word(1), 1, 0);
    EXPECT_EQ(j.take(), "");
}

TEST_F(ProgramTest, ScrollBarMovesByTheLearnerRaiseScrollAndChange) {
    ASSERT_TRUE(input.scroll(w.HScroll1, 3, false));
    // A step by the learner raises only Change. Asking for 20 gives Change 10, the highest value,
    // and setValue(11) is refused. Only dragging the thumb raises Scroll before Change.
    EXPECT_EQ(take(), "HScroll1.Change 3;");
    ASSERT_TRUE(input.scroll(w.HScroll1, 20, false));
    EXPECT_EQ(take(), "HScroll1.Change 10;");
    ASSERT_TRUE(input.dragThumb(w.HScroll1, 4));
    EXPECT_EQ(take(), "HScroll1.Scroll 4;HScroll1.Change 4;");
    EXPECT_EQ(w.HScroll1.setValue(11).code(), ErrorCode::InvalidPropertyValue);
}

} // namespace
} // namespace formstest
