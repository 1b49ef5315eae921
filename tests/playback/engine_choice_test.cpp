// The media player engine's availability is tested each time "默认" is chosen, until its control has
// once been made in the run. The scenario files cannot change availability within a run; these tests do.
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "playback/media_player_host.h"
#include "program/program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Fixture for choosing the media player engine: each test builds a headless backend, virtual media
// with the media player made available or not, and the program. It then logs in and opens the
// sounds page, so a test starts with the engine options on screen.
class EngineChoiceTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so shell_ exists over the temporary folder before
    // shellScope_ is built from it.
    EngineChoiceTest() : shell_(folder_.path()), shellScope_(shell_) {}
    // Each object is released before the ones it was built from: the input driver from the
    // program's app, and the program from the media and the backend.
    ~EngineChoiceTest() override {
        input_.reset();
        program_.reset();
        media_.reset();
        backend_.reset();
    }

    // Availability is set before the program is built and started, so the first engine choice
    // already sees it.
    void start(bool mediaPlayerAvailable) {
        backend_ = std::make_unique<forms::headless::HeadlessBackend>();
        media_ = media::createVirtualMedia(backend_->clock());
        media_->setAvailable(media::PlayerKind::MediaPlayer, mediaPlayerAvailable);
        program_ = std::make_unique<tavrimo::Program>(*backend_, *media_, sys::ProgramFolder(folder_.path()));
        input_ = std::make_unique<forms::headless::InputDriver>(program_->app());
        program_->start();
        click(u"Form4.Command1");
        click(u"Form6.sounds");
    }
    void click(std::u16string_view path) {
        forms::Control* control = input_->find(path);
        ASSERT_NE(control, nullptr) << rt::toUtf8(path);
        ASSERT_TRUE(input_->click(*control)) << rt::toUtf8(path);
    }
    // A refused choice of engine shows a message box, so the count tells whether a choice failed.
    size_t messageCount() const { return backend_->messageBoxes().size(); }
    tavrimo::Form6& form6() { return program_->form6(); }
    tavrimo::Form14& form14() { return program_->form14(); }

    testsupport::TempFolder folder_;
    sys::RecordingShellOpener shell_;
    sys::ScopedShellOpener shellScope_;
    std::unique_ptr<forms::headless::HeadlessBackend> backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::unique_ptr<forms::headless::InputDriver> input_;
};

// The unavailable media player is refused once, and the choice stays on Option5 with "3" stored.
// Made available in the same run, the choice succeeds with no new message, loads Form14 with the
// lesson's URL and closes the MCI control.
TEST_F(EngineChoiceTest, AFailedChoiceOfTheMediaPlayerSucceedsOnceItsControlCanBeMade) {
    start(false);
    ASSERT_TRUE(form6().Option5.Value());

    click(u"Form6.Option1");
    EXPECT_EQ(messageCount(), 1u);
    EXPECT_TRUE(form6().Option5.Value());
    EXPECT_EQ(form6().soption.Caption(), u"3");

    media_->setAvailable(media::PlayerKind::MediaPlayer, true);
    click(u"Form6.Option1");
    EXPECT_EQ(messageCount(), 1u);
    EXPECT_TRUE(form6().Option1.Value());
    EXPECT_EQ(form6().soption.Caption(), u"1");
    ASSERT_TRUE(form14().isLoaded());
    ASSERT_NE(form14().WindowsMediaPlayer1, nullptr);
    EXPECT_EQ(form14().WindowsMediaPlayer1->URL(), u"\\sound\\1\\1.mp3");
    EXPECT_EQ(form6().MMControl1->playState(), media::PlayState::Closed);
}

// The engine becomes unavailable only after the run began with it available. Option1 is then
// accepted without a message, and Form14 is not loaded.
TEST_F(EngineChoiceTest, OnceTheMediaPlayerHasLoadedInTheRunItsChoiceIsNotTestedAgain) {
    start(true);
    click(u"Form6.Option5");
    ASSERT_FALSE(form14().isLoaded());

    media_->setAvailable(media::PlayerKind::MediaPlayer, false);
    click(u"Form6.Option1");
    EXPECT_EQ(messageCount(), 0u);
    EXPECT_TRUE(form6().Option1.Value());
    EXPECT_EQ(form6().soption.Caption(), u"1");
    EXPECT_FALSE(form14().isLoaded());
}

} // namespace
