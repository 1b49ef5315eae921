// The typing sounds of the fill-in window: a click per key and the right-word sound go through the
// command-string sound class on the Windows folder's media files (the dictation window's through the
// sound call), as the media log shows them.
#include "exercisewin/fillin_window.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using forms::headless::HeadlessBackend;
using forms::headless::InputDriver;

class FillInSounds : public ::testing::Test {
protected:
    FillInSounds() {
        media_ = media::createVirtualMedia(backend_.clock());
        program_ = std::make_unique<tavrimo::Program>(backend_, *media_, sys::ProgramFolder(folder_.path()));
        input_ = std::make_unique<InputDriver>(program_->app());
        program_->start();
        click(u"Form4.Command1");
        program_->app().invoke(
            [this] { program_->form6().kewen = u"*Tom is☆ here.#汤姆在这儿。#000# #0.5#1.5#0.6#1.6*"; });
        click(u"Form6.Command4");
        media_->clearLog();
    }

    void click(std::u16string_view path) { ASSERT_TRUE(input_->click(*input_->find(path))); }
    void type(std::u16string_view text) { ASSERT_TRUE(input_->type(*input_->find(u"Form8.Text1"), text)); }

    // The command strings sent by the window's sound players, oldest first.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const media::LogEntry& entry : media_->log())
            if (entry.source.starts_with("Form8.")) out.push_back(entry.source + " " + entry.text);
        return out;
    }

    testsupport::TempFolder folder_;
    HeadlessBackend backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::unique_ptr<InputDriver> input_;
};

bool mentions(const std::vector<std::string>& lines, const std::string& source, const std::string& part) {
    for (const std::string& line : lines)
        if (line.starts_with(source) && line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(FillInSounds, EveryKeyClicksAndARightWordPlaysTheRightWordSound) {
    type(u"to");
    std::vector<std::string> sent = commands();
    EXPECT_TRUE(mentions(sent, "Form8.ClickPlayer", "\\media\\type.wav")) << ::testing::PrintToString(sent);
    EXPECT_FALSE(mentions(sent, "Form8.RightWordPlayer", "wright.wav"));

    media_->clearLog();
    type(u"m ");
    sent = commands();
    EXPECT_TRUE(mentions(sent, "Form8.RightWordPlayer", "\\media\\wright.wav"))
        << ::testing::PrintToString(sent);
    EXPECT_TRUE(mentions(sent, "Form8.RightWordPlayer", "Play"));
    // None of it is a sound effect of the program folder.
    for (const media::EffectRecord& effect : media_->effects())
        EXPECT_EQ(rt::toUtf8(effect.path).find("type"), std::string::npos);
}

TEST_F(FillInSounds, NoClickOnceTheSentenceIsComplete) {
    type(u"tom is here ");
    media_->clearLog();
    type(u"x");
    EXPECT_TRUE(commands().empty()) << ::testing::PrintToString(commands());
}

} // namespace
