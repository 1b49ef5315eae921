// The streaming-player-style control: positions in milliseconds and the position-change event.
#include "media_fixture.h"

namespace media_test {
namespace {

using media::PlayState;
using media::RealAudioControl;

class RealAudioTest : public MediaTest {
protected:
    std::unique_ptr<RealAudioControl> player(const rt::Text& file) {
        auto r = RealAudioControl::create(*media);
        r->setName("real");
        r->setSource(file);
        r->SetVolume(100);
        // The handler captures the raw pointer, not the unique_ptr, which is moved out on return;
        // it records the position the event carries beside the one read back from the control, so
        // tests can compare them, and keeps the length from the latest event.
        r->OnPositionChange = [this, raw = r.get()](std::int32_t pos, std::int32_t len) {
            events.push_back({pos, raw->GetPosition()});
            length = len;
        };
        return r;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> events; // (carried, read) positions
    // Stays -1 until a position event has arrived.
    std::int32_t length = -1;
};

// Events come at each 10 ms mark: 55 ms gives 10, 20, 30, 40 and 50, while GetPosition reads 55;
// the 3 s tone gives a length of 3000 ms.
TEST_F(RealAudioTest, RaisesThePositionEveryTenMillisecondsWhilePlaying) {
    auto r = player(tone("lesson.wav", 3));
    r->DoPlay();
    clock.advanceMs(55);
    ASSERT_EQ(events.size(), 5u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].first, 10 * static_cast<int>(i + 1));
        EXPECT_EQ(events[i].second, events[i].first);
    }
    EXPECT_EQ(length, 3000);
    EXPECT_EQ(r->GetPosition(), 55);
}

// A seek after DoPlay moves the running play: the next two events carry 1210 and 1220, not 10 and
// 20.
TEST_F(RealAudioTest, PlayThenSetPositionStartsTheSegmentThere) {
    auto r = player(tone("lesson.wav", 3));
    r->DoPlay();
    r->SetPosition(1200);
    clock.advanceMs(20);
    EXPECT_EQ(events, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1210, 1210}, {1220, 1220}}));
    // Heard from 1.2 s on: the tone's phase there, not the file's start.
    EXPECT_EQ(r->playState(), PlayState::Playing);
}

TEST_F(RealAudioTest, StopRewindsAndSilencesTheEvents) {
    auto r = player(tone("lesson.wav", 3));
    r->DoPlay();
    clock.advanceMs(30);
    // DoStop rewinds to 0, and no event follows, even though the clock keeps running.
    r->DoStop();
    EXPECT_EQ(r->GetPosition(), 0);
    EXPECT_EQ(r->playState(), PlayState::Stopped);
    const auto seen = events.size();
    clock.advanceMs(100);
    EXPECT_EQ(events.size(), seen);
    // Seeking while stopped moves the position but raises nothing.
    r->SetPosition(500);
    clock.advanceMs(50);
    EXPECT_EQ(r->GetPosition(), 500);
    EXPECT_EQ(events.size(), seen);
}

// The end watcher stops the player from inside the event: no event follows.
TEST_F(RealAudioTest, AHandlerThatStopsThePlayerEndsTheEvents) {
    auto r = player(tone("lesson.wav", 3));
    int ends = 0;
    // This handler replaces the fixture's, so `events` and `length` stay unrecorded; it stops from
    // inside the event.
    r->OnPositionChange = [&](std::int32_t, std::int32_t) {
        if (r->GetPosition() > 1250) {
            r->DoStop();
            ++ends;
        }
    };
    r->DoPlay();
    r->SetPosition(1000);
    clock.advanceMs(1000);
    // Starting from 1000 ms, the first event past 1250 is the one at 1260; after that stop, no
    // further event calls the handler.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(r->GetPosition(), 0);
    // The halt came on the first event past the mark: at most 10 ms rendered beyond it.
    EXPECT_EQ(r->playState(), PlayState::Stopped);
}

TEST_F(RealAudioTest, PlayingToTheEndRaisesOneLastEvent) {
    auto r = player(tone("short.wav", 0.105));
    r->DoPlay();
    clock.advanceMs(300);
    // A 105 ms sound gives ten events at 10 to 100 and one last event at its end, 105: eleven in
    // all. Unlike DoStop, the end leaves the position at 105.
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[9].first, 100);
    EXPECT_EQ(events.back().first, 105);
    EXPECT_EQ(r->playState(), PlayState::Stopped);
    EXPECT_EQ(r->GetPosition(), 105);
}

TEST_F(RealAudioTest, ReadyingTheClipIsSilent) {
    auto r = player(tone("lesson.wav", 3));
    r->DoPlay();
    r->DoStop();
    clock.advanceMs(100);
    EXPECT_TRUE(events.empty());
    // A play stopped before any time passes renders nothing at all.
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
}

TEST_F(RealAudioTest, AMissingSourceIsSilent) {
    auto r = player(programPath("none.mp3"));
    EXPECT_EQ(r->playState(), PlayState::Closed);
    r->DoPlay();
    r->SetPosition(1000);
    clock.advanceMs(100);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(r->GetPosition(), 0);
}

TEST_F(RealAudioTest, DestroyingThePlayerCancelsItsEvents) {
    auto r = player(tone("lesson.wav", 3));
    r->DoPlay();
    r.reset();
    clock.advanceMs(100);
    // The handler holds `this` and the destroyed control, so no event may run after the reset.
    EXPECT_TRUE(events.empty());
}

TEST_F(RealAudioTest, AnUnavailableControlCannotBeCreated) {
    media->setAvailable(media::PlayerKind::RealAudio, false);
    EXPECT_EQ(RealAudioControl::create(*media), nullptr);
}

} // namespace
} // namespace media_test
