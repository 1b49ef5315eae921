// The media-player-style control: opening, auto-start, play / pause / stop, positions in seconds, rate.
#include "media_fixture.h"

namespace media_test {
namespace {

using media::MediaPlayerControl;
using media::PlayState;

// Adds a helper that builds a named media-player control for a file without starting it.
class MediaPlayerTest : public MediaTest {
protected:
    // AutoStart is turned off before setURL, because setURL with AutoStart on starts playing at
    // once. The log test shows the volume setting as its first line, ahead of "open".
    std::unique_ptr<MediaPlayerControl> lessonPlayer(const rt::Text& url) {
        auto p = MediaPlayerControl::create(*media);
        p->setName("lesson");
        p->settings.setAutoStart(false);
        p->settings.setVolume(100);
        p->setURL(url);
        return p;
    }
};

TEST_F(MediaPlayerTest, OpeningWithAutoStartOffPlaysNothing) {
    // 200 ms pass after the open, yet the position stays at 0, the state is Stopped and the output
    // is silent.
    auto p = lessonPlayer(tone("a.wav", 2));
    clock.advanceMs(200);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
}

TEST_F(MediaPlayerTest, SettingTheUrlWithAutoStartOnPlaysAtOnce) {
    // A control made with no settings changed starts playing as soon as its URL is set. The peak
    // above 0.4 shows the 0.5-amplitude tone at full volume.
    auto p = MediaPlayerControl::create(*media);
    p->setURL(tone("word.wav", 1));
    EXPECT_EQ(p->playState(), PlayState::Playing);
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.1);
    EXPECT_GT(peak(rendered(), 0, frameAt(clock.now())), 0.4f);
}

// Positions count frames rendered, so every 10 ms tick moves the position by exactly 10 ms of the source,
// whatever the file's sample rate.
TEST_F(MediaPlayerTest, PositionMovesExactlyWithTheClock) {
    // Runs the same check on three sample rates, each with its own file and player.
    for (int rate : {48000, 44100, 22050}) {
        SCOPED_TRACE(rate);
        auto p = lessonPlayer(tone("r" + std::to_string(rate) + ".wav", 2, rate));
        p->controls.play();
        for (int tick = 1; tick <= 30; ++tick) {
            clock.advanceMs(10);
            // The expected value is compared exactly. For example, tick 1 at 22050 gives 220.5 /
            // 22050 = 0.01, and tick 3 at 44100 gives 1323 / 44100 = 0.03.
            ASSERT_EQ(p->controls.currentPosition(), (tick * rate / 100.0) / rate) << "tick " << tick;
        }
        // A mark equal to the position is not passed: the position is exactly 0.3, not a hair more.
        EXPECT_EQ(p->controls.currentPosition(), 0.3);
        p->controls.pause();
    }
}

TEST_F(MediaPlayerTest, PauseKeepsThePositionAndStopGoesBackToTheStart) {
    auto p = lessonPlayer(tone("a.wav", 2));
    p->controls.play();
    clock.advanceMs(250);
    p->controls.pause();
    EXPECT_EQ(p->playState(), PlayState::Paused);
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.25);
    p->controls.play();
    clock.advanceMs(50);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.30);
    p->controls.stop();
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
    clock.advanceMs(50);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
}

TEST_F(MediaPlayerTest, SettingThePositionSeeksInEveryState) {
    // The file is 3 s long, which sets the upper clamp tested at the end.
    auto p = lessonPlayer(tone("a.wav", 3));
    // Stopped: the position moves, nothing plays until play.
    p->controls.setCurrentPosition(1.0);
    clock.advanceMs(100);
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 1.0);
    p->controls.play();
    clock.advanceMs(10);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 1.01);
    // Playing: playing goes on from the new place.
    p->controls.setCurrentPosition(2.0);
    clock.advanceMs(20);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 2.02);
    // Paused: stays paused at the new place.
    p->controls.pause();
    p->controls.setCurrentPosition(0.5);
    clock.advanceMs(20);
    EXPECT_EQ(p->playState(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.5);
    // Out of range: clamped to the file.
    p->controls.setCurrentPosition(-4);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
    p->controls.setCurrentPosition(99);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 3.0);
}

TEST_F(MediaPlayerTest, PlayingRunsToTheEndAndStopsThere) {
    // Starting from 0.3 in a 0.5 s file, 1000 ms of clock plays only 0.2 s, after which the state
    // drops to Stopped.
    auto p = lessonPlayer(tone("short.wav", 0.5));
    p->controls.setCurrentPosition(0.3);
    p->controls.play();
    clock.advanceMs(1000);
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.5);
    // Nothing rendered after the end of the file.
    EXPECT_EQ(peak(rendered(), frameAt(200'000) + 2, frameAt(clock.now())), 0.0f);
    // Playing at the end plays nothing; a seek back plays again.
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.5);
    p->controls.setCurrentPosition(0.1);
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.2);
}

TEST_F(MediaPlayerTest, HalfRateMovesAtHalfSpeedAndKeepsThePitch) {
    // A 3 s, 440 Hz tone at 44100, so the source rate differs from the output rate.
    auto p = lessonPlayer(tone("a.wav", 3, 44100, 440));
    p->settings.setRate(0.5);
    EXPECT_EQ(p->playbackRate(), 0.5);
    p->controls.play();
    clock.advanceMs(1000);
    // At half rate, 1000 ms of clock covers 0.5 s of the source.
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.5);
    // The tone is still 440 Hz, and sounds for the whole second (after the stretcher's start-up).
    const auto& out = rendered();
    // Output frames 4800 to 48000 are 0.1 s to 1 s at 48000. The pitch must stay at 440 Hz, within
    // 5 Hz, even though time runs at half speed.
    EXPECT_NEAR(frequency(out, 4800, 48000, 48000), 440.0, 5.0);
    // Slices 1 to 9 are each 100 ms. Every one must peak above 0.3, so the stretched sound has no
    // gaps.
    for (int slice = 1; slice < 10; ++slice) {
        EXPECT_GT(peak(out, slice * 4800, (slice + 1) * 4800), 0.3f) << "slice " << slice;
    }
    // Back to normal speed from where it is.
    p->settings.setRate(1.0);
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.6);
}

TEST_F(MediaPlayerTest, HalfRateRunsToTheEndOfTheFile) {
    // 0.4 s of source at half rate takes 800 ms of clock. At 790 ms the player is still playing,
    // and by 810 ms it has stopped at 0.4.
    auto p = lessonPlayer(tone("a.wav", 0.4, 22050));
    p->settings.setRate(0.5);
    p->controls.play();
    clock.advanceMs(790);
    EXPECT_EQ(p->playState(), PlayState::Playing);
    clock.advanceMs(20);
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.4);
}

// The words player keeps rate 1.0. After 400 ms it reads 0.4, while the lesson player, at 0.5,
// reads 0.2.
TEST_F(MediaPlayerTest, TheRateIsThatPlayersOwn) {
    auto lesson = lessonPlayer(tone("lesson.wav", 3));
    auto words = MediaPlayerControl::create(*media);
    lesson->settings.setRate(0.5);
    lesson->controls.play();
    words->setURL(tone("word.wav", 1));
    clock.advanceMs(400);
    EXPECT_EQ(words->playbackRate(), 1.0);
    EXPECT_DOUBLE_EQ(words->controls.currentPosition(), 0.4);
    EXPECT_DOUBLE_EQ(lesson->controls.currentPosition(), 0.2);
}

// The lesson plays 500 ms in all, from 1.0 to 1.5, and keeps playing while another player opens a
// word twice and plays it.
TEST_F(MediaPlayerTest, AShortSoundLeavesTheLessonPositionAlone) {
    auto lesson = lessonPlayer(tone("lesson.wav", 3));
    auto words = MediaPlayerControl::create(*media);
    lesson->controls.setCurrentPosition(1.0);
    lesson->controls.play();
    clock.advanceMs(100);
    words->setURL(tone("word.wav", 0.2));
    clock.advanceMs(300);
    words->setURL(programPath("word.wav"));
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(lesson->controls.currentPosition(), 1.5);
    EXPECT_EQ(lesson->playState(), PlayState::Playing);
}

// The state is Closed, yet openFile still gives the requested name. Seek and play are ignored, so
// the position stays at 0 and nothing sounds.
TEST_F(MediaPlayerTest, AMissingFileIsSilentAndItsPositionNeverMoves) {
    auto p = lessonPlayer(programPath("nowhere.mp3"));
    EXPECT_EQ(p->playState(), PlayState::Closed);
    EXPECT_EQ(p->openFile(), programPath("nowhere.mp3"));
    p->controls.setCurrentPosition(1.0);
    p->controls.play();
    clock.advanceMs(500);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
    // A file that is there but not a sound is the same.
    std::ofstream(file("text.mp3")) << "not a sound";
    p->setURL(programPath("text.mp3"));
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
}

TEST_F(MediaPlayerTest, VolumeScalesTheOutputAndIsClamped) {
    // The tone's amplitude is 0.8, so volume 50 should give a peak near 0.4. Volume 0 must be
    // fully silent.
    auto p = lessonPlayer(tone("a.wav", 1, 48000, 440, 0.8));
    p->settings.setVolume(0);
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
    p->settings.setVolume(50);
    const auto from = frameAt(clock.now());
    clock.advanceMs(100);
    EXPECT_NEAR(peak(rendered(), from, frameAt(clock.now())), 0.4f, 0.01f);
    // Volume is clamped to the range 0 to 100: 250 reads back as 100, and -3 as 0.
    p->settings.setVolume(250);
    EXPECT_EQ(p->settings.volume(), 100);
    p->settings.setVolume(-3);
    EXPECT_EQ(p->settings.volume(), 0);
}

// The log holds one line per call, in call order. "volume 100" and "open" come from lessonPlayer,
// while the AutoStart setting leaves no line.
TEST_F(MediaPlayerTest, TheLogShowsEachCall) {
    auto p = lessonPlayer(tone("a.wav", 1));
    p->settings.setRate(0.5);
    p->controls.setCurrentPosition(0.25);
    p->controls.play();
    p->controls.pause();
    p->controls.stop();
    const std::string file = rt::toUtf8(programPath("a.wav"));
    EXPECT_EQ(logOf("lesson"), (std::vector<std::string>{"volume 100", "open " + file, "rate 0.5",
                                                         "seek 0.25", "play", "pause", "stop"}));
}

TEST_F(MediaPlayerTest, FilesAreFoundThroughThePathResolver) {
    tone("lesson.wav", 1);
    // Only this one program path maps to the temporary file. Returning nullopt makes the file
    // count as missing.
    media->setPathResolver([this](rt::TextView path) -> std::optional<fs::path> {
        if (path == u"C:\\Tavrimo\\sound\\1\\1.mp3") return file("lesson.wav");
        return std::nullopt; // refused: treated as missing
    });
    auto p = lessonPlayer(u"C:\\Tavrimo\\sound\\1\\1.mp3");
    EXPECT_EQ(p->playState(), PlayState::Stopped);
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.1);
    // With the resolver installed, even the real temporary path goes through it, is refused, and
    // leaves the player Closed.
    p->setURL(programPath("lesson.wav"));
    EXPECT_EQ(p->playState(), PlayState::Closed);
}

// Availability is set per player kind: turning off MediaPlayer leaves MCI creatable, and turning
// it back on allows creation again.
TEST_F(MediaPlayerTest, AnUnavailableControlCannotBeCreated) {
    media->setAvailable(media::PlayerKind::MediaPlayer, false);
    EXPECT_FALSE(media->isAvailable(media::PlayerKind::MediaPlayer));
    EXPECT_EQ(MediaPlayerControl::create(*media), nullptr);
    EXPECT_NE(media::MciControl::create(*media), nullptr);
    media->setAvailable(media::PlayerKind::MediaPlayer, true);
    EXPECT_NE(MediaPlayerControl::create(*media), nullptr);
}

// A plain test with no fixture: with no Media installed, create() still gives a control, and that
// control and an Mmedia ignore every call.
TEST(MediaWithoutInstall, ControlsOnTheStandInAreSilent) {
    media::install(nullptr);
    auto p = MediaPlayerControl::create();
    ASSERT_NE(p, nullptr);
    p->setURL(u"/nowhere/at/all.mp3");
    p->controls.play();
    EXPECT_EQ(p->controls.currentPosition(), 0.0);
    media::Mmedia m;
    m.mmOpen(u"/nowhere/at/all.wav");
    m.mmPlay();
    EXPECT_EQ(m.Status(), u"");
}

} // namespace
} // namespace media_test
