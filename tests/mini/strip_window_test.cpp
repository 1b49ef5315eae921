// The strip and its play-settings dialog driven as a learner drives them, where a scenario cannot reach:
// the window moves the mouse makes, and the scroll bars' arrows and tracks.
#include "forms/headless/headless.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "mini/mini_player.h"
#include "mini/play_settings_dialog.h"
#include "program/program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using forms::headless::HeadlessBackend;
using forms::headless::InputDriver;

// Each test starts from a running program on a headless backend: the media runs on the backend's
// clock, so its timing follows that clock rather than wall time. The two clicks are EXPECTs, so a
// click that misses is reported but the test still runs.
class StripWindowTest : public ::testing::Test {
protected:
    StripWindowTest() {
        backend_ = std::make_unique<HeadlessBackend>();
        media_ = media::createVirtualMedia(backend_->clock());
        program_ = std::make_unique<tavrimo::Program>(*backend_, *media_, sys::ProgramFolder(folder_.path()));
        input_ = std::make_unique<InputDriver>(program_->app());
        program_->start();
        EXPECT_TRUE(input_->click(program_->form4().Command1));
        EXPECT_TRUE(input_->click(program_->form6().Command8));
    }
    // Resets in the reverse of construction order, so the input driver goes before the program
    // whose app it drives, and the program before the media and backend it was built on.
    ~StripWindowTest() override {
        input_.reset();
        program_.reset();
        media_.reset();
        backend_.reset();
    }

    tavrimo::Form3& strip() { return program_->form3(); }

    // Declared first so its path exists before the program is built and is still there while the
    // program shuts down.
    testsupport::TempFolder folder_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::unique_ptr<InputDriver> input_;
};

// The three presses are the form itself, a word label and the Chinese line. Before each one the
// backend is armed to move the next drag by (300, 150), so each click makes exactly one move, and
// every move targets Form3.
TEST_F(StripWindowTest, TheLeftButtonMovesTheStripFromItsBackgroundAWordOrTheChineseLine) {
    const float left = strip().Left();
    for (forms::Control* pressed :
         std::initializer_list<forms::Control*>{&strip(), &strip().Label1(1), &strip().Label4}) {
        backend_->moveNextBy(300, 150);
        ASSERT_TRUE(input_->click(*pressed)) << rt::toUtf8(pressed->path());
    }
    ASSERT_EQ(backend_->moves().size(), 3u);
    for (const auto& move : backend_->moves())
        EXPECT_EQ(move.target, u"Form3");
    // Three moves of 300 each: Left grows by 900.
    EXPECT_FLOAT_EQ(strip().Left(), left + 900);
    EXPECT_TRUE(backend_->popups().empty());

    // A right click opens the AR1 popup instead of moving: the move count stays at 3 and one popup
    // is recorded.
    ASSERT_TRUE(input_->rightClick(strip().Label1(1)));
    ASSERT_EQ(backend_->popups().size(), 1u);
    EXPECT_EQ(backend_->popups()[0].menu, u"Form3.AR1");
    EXPECT_EQ(backend_->moves().size(), 3u);
}

// The next popup is made to choose AR4, so right-clicking the strip opens the dialog. The rows of
// the table run in order, and each row starts from the value the row before it left.
TEST_F(StripWindowTest, TheBarsStepByOneOrByTheirTrackStepAndStopAtTheirEnds) {
    backend_->chooseInNextPopup(u"AR4");
    ASSERT_TRUE(input_->rightClick(strip()));
    tavrimo::Form9& dialog = program_->form9();
    ASSERT_TRUE(dialog.Visible());

    // steps is negative to go down; track picks a track step over an arrow step; plays and pause
    // are the captions expected on Label3 and Label4 afterwards.
    struct Step {
        forms::HScrollBar* bar;
        int steps;
        bool track;
        const char16_t* plays;
        const char16_t* pause;
    } steps[] = {
        {&dialog.HScroll1, 1, true, u"7", u"1"},     {&dialog.HScroll1, -1, false, u"6", u"1"},
        {&dialog.HScroll1, 30, true, u"100", u"1"},  {&dialog.HScroll2, 2, true, u"100", u"7"},
        {&dialog.HScroll2, 1, false, u"100", u"8"},  {&dialog.HScroll2, 30, true, u"100", u"60"},
        {&dialog.HScroll2, -30, true, u"100", u"0"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(input_->scroll(*s.bar, s.steps, s.track));
        EXPECT_EQ(dialog.Label3.Caption(), s.plays);
        EXPECT_EQ(dialog.Label4.Caption(), s.pause);
    }
    // Command2 hands the final values to the strip as text.
    ASSERT_TRUE(input_->click(dialog.Command2));
    EXPECT_EQ(strip().mcr, u"100");
    EXPECT_EQ(strip().mco, u"0");
}

// Every label of the dialog shows its whole caption on one line, whatever the bars hold, and a value
// never runs into its unit ("次", "秒").
TEST_F(StripWindowTest, ThePlaySettingsShowEveryCaptionWholeAtAnyValue) {
    backend_->chooseInNextPopup(u"AR4");
    ASSERT_TRUE(input_->rightClick(strip()));
    tavrimo::Form9& dialog = program_->form9();
    ASSERT_TRUE(dialog.Visible());

    // Where a label's text ends, by the label's alignment (0 left, 1 right, 2 centred).
    const auto textRight = [](const forms::Label& label, float textWidth) {
        // With Left 100, Width 600 and text 200 wide, the text ends at 300 when left-aligned, 700
        // when right-aligned and 500 when centred.
        switch (label.Alignment()) {
        case 1:
            return label.Left() + label.Width();
        case 2:
            return label.Left() + (label.Width() + textWidth) / 2;
        default:
            return label.Left() + textWidth;
        }
    };
    // The lowest values, single digits, and the highest values the bars reach.
    const struct { int plays, pause; } values[] = {{0, 0}, {9, 9}, {100, 60}};
    for (const auto& v : values) {
        ASSERT_TRUE(dialog.HScroll1.setValue(v.plays));
        ASSERT_TRUE(dialog.HScroll2.setValue(v.pause));
        for (const forms::Label* label : {&dialog.Label1, &dialog.Label2, &dialog.Label3, &dialog.Label4,
                                          &dialog.Label5, &dialog.Label6, &dialog.Label7}) {
            // The caption is measured in the label's own font with the app's metrics; fitting both
            // width and height means it stays on one line.
            const forms::TextExtent text = program_->app().measureText(label->font(), label->Caption(), 0);
            EXPECT_LE(text.width, label->Width()) << rt::toUtf8(label->path()) << " " << v.plays;
            EXPECT_LE(text.height, label->Height()) << rt::toUtf8(label->path());
        }
        // Label3 is checked against Label6 and Label4 against Label7: the value's text must end at
        // or before the unit's left edge.
        for (const auto& [value, unit] :
             {std::pair{&dialog.Label3, &dialog.Label6}, std::pair{&dialog.Label4, &dialog.Label7}}) {
            const float width = program_->app().measureText(value->font(), value->Caption(), 0).width;
            EXPECT_LE(textRight(*value, width), unit->Left()) << rt::toUtf8(value->Caption());
        }
    }
}

} // namespace
