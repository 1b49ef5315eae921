// Window lifecycle: load on touch, unload back to the design while variables live on, reloading from
// inside one's own handler, cancelled unloads, the event boundary and End.

#include "forms_fixture.h"

namespace formstest {
namespace {

// A test window whose handlers write each event to the journal, count loads and take their cancel
// answers from cancelQuery and cancelUnload, so a test can steer the lifecycle and then read back
// the order of events.
class LifeWindow : public Form {
public:
    explicit LifeWindow(Application& app) : Form(app, u"Life") {
        onLoad([this] {
            ++loads;
            journal.add("Load");
        });
        onResize([this] { journal.add("Resize"); });
        // The mode goes into the journal as given: the tests expect 1 when code calls Unload and 0
        // when the desktop closes the window.
        onQueryUnload([this](int& cancel, int mode) {
            journal.add("QueryUnload " + std::to_string(mode));
            cancel = cancelQuery;
        });
        onUnload([this](int& cancel) {
            journal.add("Unload");
            cancel = cancelUnload;
        });
        Items.onClick([this](int index) { onItemClick(index); });
        Command1.onClick([this] { onCommandClick(); });
        // Registering kept and loads by name is what lets getVariable reach them; the lookup by
        // "KEPT" below shows that the name match ignores case.
        variable(u"kept", kept);
        variable(u"loads", loads);
        // Reload can be run through call by name; it unloads the window and shows it again, so
        // each call adds one load.
        procedure(u"Reload", [this] {
            Unload();
            Show();
        });
    }

    Label Label1{this, u"Label1"};
    CommandButton Command1{this, u"Command1"};
    ControlArray<Label> Items{this, u"Items"};

    rt::Text kept;
    int loads = 0;
    int cancelQuery = 0;
    int cancelUnload = 0;
    Journal journal;
    // Default no-op handlers. The click wiring in the constructor calls through these members, so
    // a lambda a test assigns takes effect on the next click.
    std::function<void(int)> onItemClick = [](int) {};
    std::function<void()> onCommandClick = [] {};

private:
    // design runs on each load and sets the state an unload returns the controls to; element 0
    // made here is the template, the only element Items keeps after an unload.
    void design() override {
        setBorderStyle(0);
        setWidth(6000);
        setHeight(4000);
        setStartUpPosition(vbStartUpScreen);
        Label1.setCaption(u"design");
        Label1.Move(100, 100, 1000, 300);
        Command1.Move(100, 1000, 1365, 435);
        Label& t = Items.design(0);
        t.Move(2000, 100, 500, 300);
        t.setCaption(u"item");
    }
};

using Lifecycle = HeadlessTest;

TEST_F(Lifecycle, AWindowLoadsOnTheFirstTouchOfAControlAndStaysHidden) {
    LifeWindow win(app);
    // Constructing the window does not load it; the first read of a control's property does, and
    // later touches do not load it again.
    EXPECT_FALSE(win.isLoaded());
    EXPECT_EQ(win.loads, 0);
    EXPECT_EQ(win.Label1.Caption(), u"design");
    EXPECT_TRUE(win.isLoaded());
    EXPECT_EQ(win.loads, 1);
    EXPECT_FALSE(win.Visible());
    win.Label1.setCaption(u"again");
    EXPECT_EQ(win.loads, 1);
}

TEST_F(Lifecycle, ReadingAVariableDoesNotLoadTheWindow) {
    LifeWindow win(app);
    win.kept = u"x";
    EXPECT_EQ(win.getVariable(u"KEPT").value.toText(), u"x");
    EXPECT_FALSE(win.isLoaded());
}

TEST_F(Lifecycle, ShowRunsLoadThenResizeAndCentresTheWindow) {
    LifeWindow win(app);
    win.Show();
    EXPECT_EQ(win.journal.take(), "Load;Resize;");
    // The headless screen is 1280 pixels at 15 twips each, so 19200 twips wide; a 6000-wide window
    // is centred at (19200 - 6000) / 2 = 6600, and the height gives (12000 - 4000) / 2 = 4000.
    EXPECT_FLOAT_EQ(win.Left(), (1280 * 15 - 6000) / 2.0f);
    EXPECT_FLOAT_EQ(win.Top(), (800 * 15 - 4000) / 2.0f);
    // A second Show of a window that is already loaded and visible runs neither Load nor Resize
    // again.
    win.Show();
    EXPECT_EQ(win.journal.take(), "");
}

TEST_F(Lifecycle, UnloadResetsControlsToTheDesignWhileVariablesLiveOn) {
    LifeWindow win(app);
    win.Show();
    win.Label1.setCaption(u"changed");
    win.Items(0).setCaption(u"template changed");
    ASSERT_TRUE(win.Items.Load(3));
    win.kept = u"still here";
    // Unload from code asks QueryUnload with mode 1 and then runs Unload, and only after both does
    // the window stop being loaded.
    ASSERT_TRUE(win.Unload());
    EXPECT_FALSE(win.isLoaded());
    EXPECT_EQ(win.journal.take(), "Load;Resize;QueryUnload 1;Unload;");

    EXPECT_EQ(win.Label1.Caption(), u"design"); // touching it loads the window again
    EXPECT_EQ(win.loads, 2);
    // Element 3, loaded at run time, is gone, and element 0 is back to its design caption although
    // that caption was changed before the unload.
    EXPECT_EQ(win.Items.Count(), 1);
    EXPECT_FALSE(win.Items.exists(3));
    EXPECT_EQ(win.Items(0).Caption(), u"item");
    EXPECT_FALSE(win.Visible());
    EXPECT_EQ(win.kept, u"still here");
}

TEST_F(Lifecycle, QueryUnloadOrUnloadCanKeepTheWindow) {
    LifeWindow win(app);
    win.Show();
    win.journal.take();
    win.cancelQuery = 1;
    // A nonzero cancel from QueryUnload stops the unload before the Unload handler runs, and
    // Unload returns false.
    EXPECT_FALSE(win.Unload());
    EXPECT_TRUE(win.isLoaded());
    EXPECT_EQ(win.journal.take(), "QueryUnload 1;");
    win.cancelQuery = 0;
    win.cancelUnload = 1;
    // The close event itself is handled, so close reports true, yet the cancel from the Unload
    // handler keeps the window loaded and shown.
    ASSERT_TRUE(input.close(win));
    EXPECT_TRUE(win.isLoaded());
    EXPECT_TRUE(win.Visible());
    EXPECT_EQ(win.journal.take(), "QueryUnload 0;Unload;"); // the desktop's close: vbFormControlMenu
}

TEST_F(Lifecycle, AHandlerCanUnloadAndReloadItsOwnWindow) {
    LifeWindow win(app);
    win.Show();
    ASSERT_TRUE(win.Items.Load(1));
    Label& item = win.Items(1);
    item.setVisible(true);
    bool aliveAfterUnload = true;
    rt::Text captionAfterUnload;
    // The handler unloads the window that raised it, reads from the element reference it still
    // holds, and then shows the window again.
    win.onItemClick = [&](int index) {
        Label& self = win.Items(index);
        win.Unload();
        // The element is no longer part of the window, but the object is still there for this handler.
        aliveAfterUnload = self.alive();
        captionAfterUnload = self.Name();
        win.Show();
    };
    ASSERT_TRUE(input.click(item));
    EXPECT_FALSE(aliveAfterUnload);
    EXPECT_EQ(captionAfterUnload, u"Items");
    // There are two loads, from the first Show and from the Show inside the handler; Items is back
    // to the template alone, and nothing in the handler counted as an error.
    EXPECT_EQ(win.loads, 2);
    EXPECT_TRUE(win.Visible());
    EXPECT_EQ(win.Items.Count(), 1);
    EXPECT_EQ(app.handlerErrors(), 0);
}

TEST_F(Lifecycle, APublicProcedureRunsByName) {
    LifeWindow win(app);
    win.Show();
    // Procedure names match without regard to case; an unknown name returns NoSuchProperty as a
    // status.
    ASSERT_TRUE(win.call(u"reload"));
    EXPECT_EQ(win.loads, 2);
    EXPECT_EQ(win.call(u"NoSuch").code(), ErrorCode::NoSuchProperty);
}

TEST_F(Lifecycle, AnErrorInAHandlerIsCaughtLoggedAndTheProgramGoesOn) {
    LifeWindow win(app);
    win.Show();
    win.onCommandClick = [] { throw std::runtime_error("disk full"); };
    // The click reports success although the handler threw; the exception is counted and logged as
    // the window, control and event, followed by its message.
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_EQ(app.handlerErrors(), 1);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("Life.Command1 Click: disk full"), std::string::npos);
    // A missing array element is such an error too.
    win.onCommandClick = [&] { win.Items(42).setCaption(u"x"); };
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_EQ(app.handlerErrors(), 2);
    // After two failing clicks the same button still runs its handler normally.
    win.onCommandClick = [&] { win.kept = u"clicked"; };
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_EQ(win.kept, u"clicked");
}

TEST_F(Lifecycle, EndStopsTheProgramAtOnceEvenFromANestedHandler) {
    LifeWindow win(app);
    win.Show();
    bool afterEnd = false;
    bool afterNestedClick = false;
    win.onItemClick = [&](int) {
        // End unwinds at once through both handlers: neither the rest of this lambda nor the rest
        // of the outer click handler runs.
        app.End();
        afterEnd = true;
    };
    win.onCommandClick = [&] {
        win.Items(0).setVisible(true);
        EventArgs a;
        win.Items(0).raise(Event::Click, a); // a nested handler ends the program
        afterNestedClick = true;
    };
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_TRUE(app.ended());
    EXPECT_FALSE(afterEnd);
    EXPECT_FALSE(afterNestedClick);
    // End asks the backend to quit without unloading the window, and from then on input is
    // refused, so click returns false.
    EXPECT_TRUE(backend.quitRequested());
    EXPECT_EQ(app.handlerErrors(), 0);
    EXPECT_EQ(win.journal.take(), "Load;Resize;"); // no unload ran
    EXPECT_FALSE(input.click(win.Command1));
}

TEST_F(Lifecycle, APostedCallRunsAfterTheHandlerAndBeforeTheNextEvent) {
    LifeWindow win(app);
    win.Show();
    std::string order;
    win.onCommandClick = [&] {
        // Calls posted inside a handler wait until it returns; a call posted by a posted call runs
        // in the same round, before the next event.
        app.post([&] {
            order += "posted;";
            app.post([&] { order += "posted by posted;"; });
        });
        win.Unload(); // the posted call sees the window after the handler has finished with it
        order += "handler;";
    };
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_EQ(order, "handler;posted;posted by posted;");
    app.post([&] { order += "outside;"; }); // outside a handler: at once
    EXPECT_EQ(order, "handler;posted;posted by posted;outside;");
}

TEST_F(Lifecycle, NoPostedCallRunsOnceTheProgramHasEnded) {
    LifeWindow win(app);
    win.Show();
    bool ran = false;
    win.onCommandClick = [&] {
        // End drops the queued call, so it never runs, even after the handler has returned.
        app.post([&] { ran = true; });
        app.End();
    };
    ASSERT_TRUE(input.click(win.Command1));
    EXPECT_TRUE(app.ended());
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace formstest
