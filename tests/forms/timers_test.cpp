// Timers on the virtual clock: interval 0, restarting the count, time order, modals and unloading.

#include "forms_fixture.h"

namespace formstest {
namespace {

// Four timers with intervals 30, 50, 70 and 0 set in design, each logging its name and the time in
// milliseconds; Once disables itself on its first tick, and Ask opens a modal message box.
class TimerWindow : public Form {
public:
    explicit TimerWindow(Application& app) : Form(app, u"Timers") {
        Fast.onTimer([this] { journal.add("Fast@" + now()); });
        Slow.onTimer([this] { journal.add("Slow@" + now()); });
        Once.onTimer([this] {
            Once.setEnabled(false);
            journal.add("Once@" + now());
        });
        Ask.onClick([this] {
            MsgBox(u"Wait");
            journal.add("answered@" + now());
        });
    }
    Timer Fast{this, u"Fast"};
    Timer Slow{this, u"Slow"};
    Timer Once{this, u"Once"};
    Timer Never{this, u"Never"};
    CommandButton Ask{this, u"Ask"};
    Journal journal;

    // The clock's time divided by 1000 gives milliseconds, as the callback scheduled at 40'000
    // below is logged at 40.
    std::string now() const { return std::to_string(app().clock().now() / 1000); }

private:
    void design() override {
        setBorderStyle(0);
        Fast.setInterval(30);
        Slow.setInterval(50);
        Once.setInterval(70);
        Never.setInterval(0);
        Never.setEnabled(true);
        Ask.Move(0, 0, 1000, 400);
    }
};

using Timers = HeadlessTest;

TEST_F(Timers, TimersAndClockCallbacksRunInTimeOrder) {
    TimerWindow win(app);
    win.Load();
    // A callback scheduled directly on the clock interleaves with the timer ticks by due time.
    app.clock().schedule(40'000, [&] { win.journal.add("player@40"); });
    advanceMs(100);
    EXPECT_EQ(win.journal.take(), "Fast@30;player@40;Slow@50;Fast@60;Once@70;Fast@90;Slow@100;");
    advanceMs(100);
    // At 150, Slow, scheduled at its tick at 100, runs before Fast, scheduled at its tick at 120:
    // equal due times run in the order they were scheduled.
    EXPECT_EQ(win.journal.take(), "Fast@120;Slow@150;Fast@150;Fast@180;Slow@200;");
}

TEST_F(Timers, IntervalZeroNeverFires) {
    TimerWindow win(app);
    bool fired = false;
    win.Never.onTimer([&] { fired = true; });
    win.Load();
    // An interval of 0 schedules nothing, even with Enabled true.
    EXPECT_FALSE(win.Never.scheduled());
    advanceMs(100'000);
    EXPECT_FALSE(fired);
}

TEST_F(Timers, SettingIntervalOrEnabledStartsTheCountAgain) {
    TimerWindow win(app);
    win.Load();
    win.Slow.setEnabled(false);
    win.Once.setEnabled(false);
    advanceMs(20);
    win.Fast.setInterval(30); // same interval: the count starts again at 20
    advanceMs(40);
    EXPECT_EQ(win.journal.take(), "Fast@50;");
    win.Fast.setEnabled(true); // already enabled: starts again at 60
    advanceMs(29);
    EXPECT_EQ(win.journal.take(), "");
    advanceMs(1);
    EXPECT_EQ(win.journal.take(), "Fast@90;");
}

TEST_F(Timers, ATickDueWhileAModalIsOpenIsHeldUntilItCloses) {
    TimerWindow win(app);
    win.Show();
    win.Slow.setEnabled(false);
    win.Once.setEnabled(false);
    advanceMs(10);
    backend.duringNextModal([&] { advanceMs(100); }); // the message box stays open 100 ms
    ASSERT_TRUE(input.click(win.Ask));
    EXPECT_EQ(win.journal.take(), "answered@110;");
    backend.virtualClock().runDue(); // the event loop runs again: the held tick fires once
    EXPECT_EQ(win.journal.take(), "Fast@110;");
    // The next tick counts from 110, where the held tick fired: 110 + 30 = 140.
    advanceMs(30);
    EXPECT_EQ(win.journal.take(), "Fast@140;");
}

TEST_F(Timers, UnloadingTheWindowStopsItsTimersAndTheNextLoadStartsThemAgain) {
    TimerWindow win(app);
    win.Load();
    win.Slow.setEnabled(false);
    win.Once.setEnabled(false);
    advanceMs(30);
    EXPECT_EQ(win.journal.take(), "Fast@30;");
    ASSERT_TRUE(win.Unload());
    advanceMs(100);
    EXPECT_EQ(win.journal.take(), "");
    // Loading at 130 restarts the timers from their design state: Fast at 130 + 30 = 160 and Slow
    // at 130 + 50 = 180, though Slow was disabled before the unload.
    win.Load();
    advanceMs(50);
    EXPECT_EQ(win.journal.take(), "Fast@160;Slow@180;");
}

TEST_F(Timers, VirtualClockRunsCallbacksAtTheirDueTimeAndCancelsThem) {
    auto& clock = backend.virtualClock();
    std::vector<long long> seen;
    clock.schedule(5'000, [&] {
        seen.push_back(clock.now());
        clock.schedule(0, [&] { seen.push_back(clock.now()); }); // due at once: runs in this advance
    });
    const auto cancelled = clock.schedule(6'000, [&] { seen.push_back(-1); });
    // Same due time as the first callback but scheduled later, so it runs after that one and
    // before the callback the first one schedules during the advance.
    clock.schedule(5'000, [&] { seen.push_back(clock.now() + 1); });
    // Cancelling the 6'000 callback removes it, so -1 never appears in seen.
    clock.cancel(cancelled);
    clock.advance(10'000);
    EXPECT_EQ(seen, (std::vector<long long>{5'000, 5'001, 5'000}));
    EXPECT_EQ(clock.now(), 10'000);
    // After the advance every callback has run or been cancelled, and the clock stands at the end
    // of the advance.
    EXPECT_EQ(clock.pending(), 0u);
}

} // namespace
} // namespace formstest
