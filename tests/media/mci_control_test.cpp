// The MCI-style control: commands, From and Position in milliseconds, errors, and the wave recorder.
#include "media_fixture.h"

namespace media_test {
namespace {

using media::MciControl;
using media::PlayState;

// Adds a helper to the shared media fixture that opens a file on a fresh MCI control, in the
// command order the log test checks.
class MciTest : public MediaTest {
protected:
    std::unique_ptr<MciControl> opened(const rt::Text& file) {
        auto m = MciControl::create(*media);
        m->setName("mci");
        m->setCommand(u"close");
        m->setNotify(true);
        m->setShareable(false);
        m->setTimeFormat(0);
        m->setFileName(file);
        m->setCommand(u"open");
        return m;
    }
};

TEST_F(MciTest, PlaysFromFromAndStopKeepsThePosition) {
    // The file is 3 s at 44100 frames per second. Length is still 3000 because it is given in
    // milliseconds, whatever the file's rate.
    auto m = opened(tone("lesson.wav", 3, 44100));
    EXPECT_EQ(m->Error(), MciControl::kErrorNone);
    EXPECT_EQ(m->Mode(), MciControl::kModeStop);
    EXPECT_EQ(m->Length(), 3000);
    m->setCommand(u"stop");
    m->setFrom(1000);
    m->setCommand(u"play");
    EXPECT_EQ(m->Mode(), MciControl::kModePlay);
    // Each 10 ms clock tick must move Position by exactly 10 ms from the From of 1000, so tick 25
    // gives 1250.
    for (int tick = 1; tick <= 25; ++tick) {
        clock.advanceMs(10);
        ASSERT_EQ(m->Position(), 1000 + 10 * tick);
    }
    // Stop freezes the position. The 100 ms that pass afterwards leave it at 1250.
    m->setCommand(u"stop");
    clock.advanceMs(100);
    EXPECT_EQ(m->Position(), 1250);
    EXPECT_EQ(m->Mode(), MciControl::kModeStop);
    // Without a new From, play goes on from where it stopped.
    m->setCommand(u"play");
    // With no From set, play resumes at 1250, and 50 ms later the position reads 1300.
    clock.advanceMs(50);
    EXPECT_EQ(m->Position(), 1300);
}

TEST_F(MciTest, FromServesTheNextCommandOnly) {
    auto m = opened(tone("lesson.wav", 3));
    m->setFrom(2000);
    // The From of 2000 is used up by stop, which moves nothing. The play that follows starts at 0,
    // so 100 ms later the position is 100, not 2100.
    m->setCommand(u"stop"); // takes the From with it
    m->setCommand(u"play");
    clock.advanceMs(100);
    EXPECT_EQ(m->Position(), 100);
}

TEST_F(MciTest, PlayRunsToTheEndOfTheFileAndStopsThere) {
    // The file is 0.5 s, or 500 ms. Starting from 400, only 100 of the 300 ms can play, so the
    // position ends at 500 and the mode falls back to stop.
    auto m = opened(tone("short.wav", 0.5));
    m->setFrom(400);
    m->setCommand(u"PLAY"); // letter case does not matter
    clock.advanceMs(300);
    EXPECT_EQ(m->Position(), 500);
    EXPECT_EQ(m->Mode(), MciControl::kModeStop);
    // A From past the end is clamped to 500, so this play has nothing left and the position stays
    // at 500.
    m->setFrom(9999); // past the end: clamped
    m->setCommand(u"play");
    clock.advanceMs(10);
    EXPECT_EQ(m->Position(), 500);
}

TEST_F(MciTest, AMissingFileFailsSilently) {
    // The failed open leaves the control not open. After that, play reports kErrorNotOpen rather
    // than repeating file-not-found, and Position, Length and the output all stay at zero.
    auto m = opened(programPath("none.mp3"));
    EXPECT_EQ(m->Error(), MciControl::kErrorFileNotFound);
    EXPECT_EQ(m->Mode(), MciControl::kModeNotOpen);
    EXPECT_EQ(m->playState(), PlayState::Closed);
    m->setFrom(1000);
    m->setCommand(u"play");
    EXPECT_EQ(m->Error(), MciControl::kErrorNotOpen);
    clock.advanceMs(200);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(m->Length(), 0);
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
}

TEST_F(MciTest, CloseReleasesTheFileAndUnknownCommandsFail) {
    auto m = opened(tone("a.wav", 1));
    m->setCommand(u"play");
    clock.advanceMs(100);
    // Closing mid-play resets the position to 0 and forgets the file name.
    m->setCommand(u"close");
    EXPECT_EQ(m->Mode(), MciControl::kModeNotOpen);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(m->openFile(), u"");
    const auto at = frameAt(clock.now());
    clock.advanceMs(100);
    // frameAt works at 48000 frames per second, so 48 frames is the 1 ms fade allowed after close.
    // Only the output after that must be silent.
    EXPECT_EQ(peak(rendered(), at + 48, frameAt(clock.now())), 0.0f); // after the millisecond's fade
    // An unknown command sets an error but leaves the control as it was.
    m->setCommand(u"eject");
    EXPECT_EQ(m->Error(), MciControl::kErrorUnknownCommand);
    // Wait is accepted and serves one command; nothing blocks.
    m->setWait(true);
    m->setCommand(u"close");
    EXPECT_FALSE(m->Wait());
}

TEST_F(MciTest, TheLogShowsTheCommands) {
    auto m = opened(tone("a.wav", 1));
    // Only commands reach the log, and a play after a From logs the From with it. The file appears
    // as the UTF-8 program path with backslashes.
    m->setCommand(u"stop");
    m->setFrom(250);
    m->setCommand(u"play");
    const std::string file = rt::toUtf8(programPath("a.wav"));
    EXPECT_EQ(logOf("mci"), (std::vector<std::string>{"close", "open " + file, "stop", "play from 250"}));
}

TEST_F(MciTest, AnUnavailableControlCannotBeCreated) {
    // Turning the MCI kind off makes create return null instead of a control.
    media->setAvailable(media::PlayerKind::Mci, false);
    EXPECT_EQ(MciControl::create(*media), nullptr);
}

// The recorder as the sentence window drives it: close, open Recorder.wav as wave audio, record, stop,
// play from 0.
class RecorderTest : public MciTest {
protected:
    // Used again on an already open control, this helper closes it before reopening. That is how
    // EachTakeStartsFresh starts a new take.
    void openRecorder(MciControl& m) {
        m.setNotify(false);
        m.setWait(true);
        m.setShareable(false);
        m.setDeviceType(u"WaveAudio");
        m.setCommand(u"close");
        m.setFileName(programPath("Recorder.wav"));
        m.setCommand(u"open");
    }
    // Reads the whole file, so the test can show that recording never wrote to it.
    std::string recorderBytes() const {
        std::ifstream in(file("Recorder.wav"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(RecorderTest, WithoutACaptureDeviceRecordingFailsSilently) {
    // A 0-second tone is a valid WAV file with no frames, so the open succeeds.
    writeTone(file("Recorder.wav"), 0);
    auto m = MciControl::create(*media);
    openRecorder(*m);
    EXPECT_EQ(m->Error(), MciControl::kErrorNone);
    // The default fixture builds Media with no capture device. Record therefore fails with
    // kErrorNoCapture, the mode stays at stop, and the later play has no take to sound.
    m->setCommand(u"record");
    EXPECT_EQ(m->Error(), MciControl::kErrorNoCapture);
    EXPECT_EQ(m->Mode(), MciControl::kModeStop);
    clock.advanceMs(500);
    m->setCommand(u"stop");
    m->setFrom(0);
    m->setCommand(u"play");
    clock.advanceMs(100);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
}

TEST_F(RecorderTest, AMissingRecorderFileFailsSilently) {
    // No Recorder.wav was written, so the open fails and record then reports kErrorNotOpen.
    auto m = MciControl::create(*media);
    openRecorder(*m);
    EXPECT_EQ(m->Error(), MciControl::kErrorFileNotFound);
    m->setCommand(u"record");
    EXPECT_EQ(m->Error(), MciControl::kErrorNotOpen);
    EXPECT_EQ(m->Mode(), MciControl::kModeNotOpen);
}

class RecorderWithCaptureTest : public RecorderTest {
protected:
    // SetUp calls this when it builds Media, so every test in this fixture records from a 16000 Hz
    // virtual source driven by the clock. An amplitude of 12000 is about 0.37 of full scale, which
    // is why the playback peak check uses 0.3.
    std::unique_ptr<media::CaptureDevice> makeCapture() override {
        // The learner "says" a 300 Hz tone.
        return std::make_unique<media::VirtualCapture>(clock, 16000, [](std::int64_t frame) {
            return static_cast<std::int16_t>(
                12000 * std::sin(2 * std::numbers::pi * 300 * static_cast<double>(frame) / 16000));
        });
    }
};

TEST_F(RecorderWithCaptureTest, RecordsIntoMemoryAndPlaysTheTakeBack) {
    writeTone(file("Recorder.wav"), 0);
    const std::string before = recorderBytes();
    auto m = MciControl::create(*media);
    openRecorder(*m);
    // While recording, Position counts captured time: 1500 ms of clock gives 1500, and stop turns
    // that into Length.
    m->setCommand(u"record");
    EXPECT_EQ(m->Error(), MciControl::kErrorNone);
    EXPECT_EQ(m->Mode(), MciControl::kModeRecord);
    EXPECT_EQ(m->playState(), PlayState::Recording);
    clock.advanceMs(1500);
    EXPECT_EQ(m->Position(), 1500);
    m->setCommand(u"stop");
    EXPECT_EQ(m->Mode(), MciControl::kModeStop);
    EXPECT_EQ(m->Length(), 1500);
    clock.advanceMs(100);
    // The take is not monitored, so the output stays silent through the recording and the 100 ms
    // after it.
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f); // nothing heard while recording
    m->setFrom(0);
    m->setCommand(u"play");
    const auto from = frameAt(clock.now());
    clock.advanceMs(1000);
    EXPECT_EQ(m->Position(), 1000);
    // Measuring starts 4800 output frames (100 ms at 48000) after play begins, so the first 100 ms
    // of playback are left out. The 16000 Hz take must come out at 300 Hz, within 3 Hz, at the
    // 48000 Hz output.
    EXPECT_NEAR(frequency(rendered(), from + 4800, frameAt(clock.now()), 48000), 300.0, 3.0);
    EXPECT_GT(peak(rendered(), from + 4800, frameAt(clock.now())), 0.3f);
    // Nothing was written: Recorder.wav is as it was and no other file appeared.
    EXPECT_EQ(recorderBytes(), before);
    // The temporary folder still holds only Recorder.wav, so the take stayed in memory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(RecorderWithCaptureTest, ARecorderFileWithoutSoundStillOpensTheRecorder) {
    // Opening the stream as an ofstream creates a 0-byte file. The recorder opens on it anyway and
    // records 400 ms without writing to it.
    std::ofstream(file("Recorder.wav")).flush(); // 0 bytes
    auto m = MciControl::create(*media);
    openRecorder(*m);
    EXPECT_EQ(m->Error(), MciControl::kErrorNone);
    m->setCommand(u"record");
    clock.advanceMs(400);
    m->setCommand(u"stop");
    EXPECT_EQ(m->Length(), 400);
    EXPECT_EQ(fs::file_size(file("Recorder.wav")), 0u);
}

// Reopening discards the first 2000 ms take, so Length is 700 and not 2700.
TEST_F(RecorderWithCaptureTest, EachTakeStartsFresh) {
    writeTone(file("Recorder.wav"), 0);
    auto m = MciControl::create(*media);
    openRecorder(*m);
    m->setCommand(u"record");
    clock.advanceMs(2000);
    m->setCommand(u"stop");
    openRecorder(*m);
    m->setCommand(u"record");
    clock.advanceMs(700);
    m->setCommand(u"stop");
    EXPECT_EQ(m->Length(), 700);
    // A recording left running past ten minutes keeps only the first ten.
    keepRendered(false);
    openRecorder(*m);
    m->setCommand(u"record");
    clock.advanceMs(11 * 60 * 1000);
    m->setCommand(u"stop");
    // The take is capped at ten minutes: 11 minutes of clock gives a Length of 600000 ms.
    EXPECT_EQ(m->Length(), 600000);
}

TEST_F(RecorderWithCaptureTest, ClosingDuringARecordingDiscardsIt) {
    writeTone(file("Recorder.wav"), 0);
    auto m = MciControl::create(*media);
    openRecorder(*m);
    m->setCommand(u"record");
    clock.advanceMs(300);
    // Close during record leaves the control not open and drops the take.
    m->setCommand(u"close");
    EXPECT_EQ(m->Mode(), MciControl::kModeNotOpen);
    // The capture device is free again for the next take.
    openRecorder(*m);
    m->setCommand(u"record");
    // The second record succeeds only because the close released the capture device.
    EXPECT_EQ(m->Error(), MciControl::kErrorNone);
    // Destroys the control while it is still recording. The fixture's TearDown runs after this.
    m.reset(); // destroying a recording control releases the device
}

} // namespace
} // namespace media_test
