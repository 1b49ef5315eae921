// The short-command sound class: the command texts it sends, its toggles and its queries.
#include "media_fixture.h"

namespace media_test {
namespace {

using media::Mmedia;

// Adds helpers that read back the command texts an Mmedia sent under its name.
class MmediaTest : public MediaTest {
protected:
    // The command texts sent by `m`, with the quoted program path of `name` written as <f>.
    std::vector<std::string> sent(const std::string& name, const std::string& source = "mm") const {
        // The path is quoted the way the command texts show it: UTF-8 of the program path inside
        // double quotes.
        const std::string quoted = "\"" + rt::toUtf8(programPath(name)) + "\"";
        std::vector<std::string> lines;
        for (auto line : logOf(source)) {
            // Each search starts again from the front. Every pass replaces one occurrence with
            // "<f>", which cannot match again, so the loop ends.
            for (auto at = line.find(quoted); at != std::string::npos; at = line.find(quoted)) {
                line.replace(at, quoted.size(), "<f>");
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The name "mm" is the default source that sent() reads.
    std::unique_ptr<Mmedia> make() {
        auto m = std::make_unique<Mmedia>(*media);
        m->setName("mm");
        return m;
    }
};

TEST_F(MmediaTest, OpensByTheLastThreeLettersOfTheName) {
    struct Case {
        std::string name;
        std::int32_t hWnd;
        std::vector<std::string> commands;
    };
    // The extension is matched regardless of letter case. Given a window handle, an avi is opened
    // in another form that names the handle as parent. An mp3 sends no command at all.
    const std::vector<Case> cases = {
        {"type.wav", 0, {"Open <f> ALIAS <f> TYPE Waveaudio"}},
        {"TYPE.WAV", 0, {"Open <f> ALIAS <f> TYPE Waveaudio"}},
        {"clip.avi", 0, {"Open <f> ALIAS <f> TYPE AviVideo"}},
        {"clip2.avi", 1234, {"open <f> ALIAS <f> TYPE AVIVideo parent 1234 style 1073741824"}},
        {"tune.mid", 0, {"Open <f> ALIAS <f> TYPE Sequencer"}},
        {"song.mp3", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing "x" makes every file exist. The wav files are then rewritten as real tones,
        // since they are opened on the device.
        std::ofstream(file(c.name)) << "x";
        if (c.name.ends_with(".wav") || c.name.ends_with(".WAV")) writeTone(file(c.name), 0.1);
        // Clearing the log here keeps each case's commands apart from the previous case's.
        media->clearLog();
        Mmedia m(*media);
        m.setName("mm");
        m.mmOpen(programPath(c.name), c.hWnd);
        EXPECT_EQ(sent(c.name), c.commands);
        // The file name is kept even for the mp3, which sent nothing.
        EXPECT_EQ(m.filename(), programPath(c.name));
    }
}

TEST_F(MmediaTest, AMissingFileSendsNothingAndNamesItself) {
    auto m = make();
    // For a missing file, filename becomes a message text that contains the path. Every later call
    // is then a no-op that logs nothing.
    m->mmOpen(programPath("gone.wav"));
    EXPECT_EQ(m->filename(), u"文件" + programPath("gone.wav") + u" 不存在！");
    m->mmPlay();
    m->mmPause();
    m->mmRestart();
    m->mmStop();
    EXPECT_EQ(m->Status(), u"");
    EXPECT_EQ(m->Length(), 0.0f);
    EXPECT_EQ(m->Position(), 0.0f);
    EXPECT_TRUE(logOf("mm").empty());
    EXPECT_EQ(peak(rendered(), 0, frameAt(clock.now())), 0.0f);
}

TEST_F(MmediaTest, PlayingTwiceAfterTheEndReplaysFromTheStart) {
    // The file is 0.2 s; after 300 ms the instance reports stopped at 200 with a length of 200.
    tone("type.wav", 0.2);
    auto m = make();
    m->mmOpen(programPath("type.wav"));
    m->mmPlay();
    EXPECT_EQ(m->Status(), u"playing");
    clock.advanceMs(300);
    EXPECT_EQ(m->Status(), u"stopped");
    EXPECT_EQ(m->Position(), 200.0f);
    EXPECT_EQ(m->Length(), 200.0f);
    media->clearLog();
    // Because the position equals the length, play first queries both, then seeks to 0 before
    // playing.
    m->mmPlay();
    EXPECT_EQ(sent("type.wav"), (std::vector<std::string>{"Status <f> position", "Status <f> length",
                                                          "Seek <f> to 0", "Play <f>"}));
    clock.advanceMs(50);
    EXPECT_EQ(m->Position(), 50.0f);
    EXPECT_EQ(m->Status(), u"playing");
}

TEST_F(MmediaTest, ASecondPauseResumes) {
    tone("type.wav", 1);
    auto m = make();
    m->mmOpen(programPath("type.wav"));
    m->mmPlay();
    clock.advanceMs(100);
    media->clearLog();
    // The first pause checks the mode and pauses. The second finds the mode paused, so it queries
    // positions and the length and sends Play instead.
    m->mmPause();
    EXPECT_EQ(m->Status(), u"paused");
    clock.advanceMs(100);
    EXPECT_EQ(m->Position(), 100.0f);
    m->mmPause();
    EXPECT_EQ(m->Status(), u"playing");
    EXPECT_EQ(sent("type.wav"),
              (std::vector<std::string>{"Status <f> mode", "Pause <f>", "Status <f> mode",
                                        "Status <f> position", "Status <f> mode", "Status <f> position",
                                        "Status <f> length", "Play <f>", "Status <f> mode"}));
}

TEST_F(MmediaTest, StopSeekAndRestart) {
    tone("type.wav", 1);
    auto m = make();
    m->mmOpen(programPath("type.wav"));
    m->mmPlay();
    clock.advanceMs(300);
    media->clearLog();
    // Stop also seeks to 0. A later setPosition of 412.5 is sent as given, but Position reads back
    // whole milliseconds, 412. Restart seeks to 0 and plays.
    m->mmStop();
    EXPECT_EQ(m->Position(), 0.0f);
    EXPECT_EQ(m->Status(), u"stopped");
    m->setPosition(412.5f);
    EXPECT_EQ(m->Position(), 412.0f);
    m->mmRestart();
    clock.advanceMs(100);
    EXPECT_EQ(m->Position(), 100.0f);
    EXPECT_EQ(sent("type.wav"),
              (std::vector<std::string>{"Stop <f>", "Seek <f> to 0", "Status <f> position", "Status <f> mode",
                                        "Seek <f> to 412.5", "Status <f> position", "Seek <f> to 0",
                                        "Status <f> position", "Status <f> length", "Play <f>",
                                        "Status <f> position"}));
}

TEST_F(MmediaTest, OpeningAgainClosesFirstAndCloseForgetsTheName) {
    tone("type.wav", 1);
    tone("wright.wav", 1);
    auto m = make();
    // Every open closes the previous alias first, even when it is the same file.
    m->mmOpen(programPath("type.wav"));
    m->mmOpen(programPath("type.wav"));
    m->mmOpen(programPath("wright.wav"));
    const std::string type = "\"" + rt::toUtf8(programPath("type.wav")) + "\"";
    const std::string wright = "\"" + rt::toUtf8(programPath("wright.wav")) + "\"";
    EXPECT_EQ(logOf("mm"), (std::vector<std::string>{
                               "Open " + type + " ALIAS " + type + " TYPE Waveaudio", "Close " + type,
                               "Open " + type + " ALIAS " + type + " TYPE Waveaudio", "Close " + type,
                               "Open " + wright + " ALIAS " + wright + " TYPE Waveaudio"}));
    // Close clears both the file name and the status.
    m->mmClose();
    EXPECT_EQ(m->filename(), u"");
    EXPECT_EQ(m->Status(), u"");
    // A file that fails to open on the device (no video here) keeps its names; commands fail silently.
    std::ofstream(file("clip.avi")) << "x";
    // With no video device, the avi open fails. The name is kept, but play does nothing and the
    // status stays empty.
    m->mmOpen(programPath("clip.avi"));
    m->mmPlay();
    EXPECT_EQ(m->filename(), programPath("clip.avi"));
    EXPECT_EQ(m->Status(), u"");
}

TEST_F(MmediaTest, WaitNeverBlocksTheProgram) {
    tone("type.wav", 0.5);
    auto m = make();
    // Play carries "wait" in its command text, yet the clock is still at 0 and the status is
    // playing, so the call returned at once.
    m->setWait(true);
    EXPECT_TRUE(m->Wait());
    m->mmOpen(programPath("type.wav"));
    m->mmPlay();
    EXPECT_EQ(logOf("mm").back(), "Play \"" + rt::toUtf8(programPath("type.wav")) + "\" wait");
    EXPECT_EQ(clock.now(), 0);
    EXPECT_EQ(m->Status(), u"playing");
    clock.advanceMs(600);
    EXPECT_EQ(m->Status(), u"stopped");
}

// A path is data: blanks and quotes in it cannot change the command.
TEST_F(MmediaTest, PathsWithBlanksAndQuotesPlay) {
    // A file name containing quotes and the words ALIAS and TYPE still opens as a wav and plays.
    tone("my \"odd\" sound ALIAS x TYPE Sequencer.wav", 1);
    auto m = make();
    m->mmOpen(programPath("my \"odd\" sound ALIAS x TYPE Sequencer.wav"));
    m->mmPlay();
    clock.advanceMs(100);
    EXPECT_EQ(m->Status(), u"playing");
    EXPECT_EQ(m->Position(), 100.0f);
}

TEST_F(MmediaTest, TwoInstancesOnOneFileKeepToThemselves) {
    tone("type.wav", 1);
    // Two instances on the same file: closing b leaves a playing, with its position unchanged.
    Mmedia a(*media), b(*media);
    a.mmOpen(programPath("type.wav"));
    b.mmOpen(programPath("type.wav"));
    a.mmPlay();
    clock.advanceMs(100);
    b.mmClose();
    EXPECT_EQ(a.Status(), u"playing");
    EXPECT_EQ(a.Position(), 100.0f);
}

TEST_F(MmediaTest, DestroyingAnInstanceClosesIt) {
    tone("type.wav", 1);
    {
        auto m = make();
        m->mmOpen(programPath("type.wav"));
        m->mmPlay();
    }
    EXPECT_EQ(logOf("mm").back(), "Close \"" + rt::toUtf8(programPath("type.wav")) + "\"");
    const auto at = frameAt(clock.now());
    clock.advanceMs(100);
    EXPECT_EQ(peak(rendered(), at + 1, frameAt(clock.now())), 0.0f);
}

} // namespace
} // namespace media_test
