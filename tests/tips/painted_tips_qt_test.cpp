// The sample course's usage tips and the login window's help as the real program shows them with the Qt
// backend (offscreen platform): the lines each label paints keep Chinese marks off their edges.
#include "forms/qt/fonts.h"
#include "forms/qt/qt_backend.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "support/chinese_lines.h"
#include "support/qt_environment.h"
#include "support/temp_folder.h"
#include "tips/tips_window.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ::testing::IsEmpty;

// The lines a word-wrapped label paints: its caption broken at its width in whole pixels, in its font, as
// the backend paints it (the blanks that the Song faces show as en spaces read as blanks again).
std::vector<rt::Text> paintedLines(forms::qt::QtBackend& backend, const forms::Label& label) {
    const double tpp = backend.twipsPerPixelX();
    const int widthPx = qRound((label.Left() + label.Width()) / tpp) - qRound(label.Left() / tpp);
    const QFont& font = backend.fonts().font(label.font());
    std::vector<rt::Text> lines;
    for (QString line : forms::qt::FontBook::layout(label.font(), font, label.Caption(), widthPx).lines)
        lines.push_back(line.replace(QChar(0x2002), QLatin1Char(' ')).toStdU16String());
    return lines;
}

class PaintedTips : public ::testing::Test {
protected:
    PaintedTips()
        : media_(media::createVirtualMedia(backend_.clock())),
          program_(
              std::make_unique<tavrimo::Program>(backend_, *media_, sys::ProgramFolder(folder_.path()))) {
        program_->start();
    }
    ~PaintedTips() override {
        program_.reset();
        QApplication::processEvents();
    }

    void expectRuleKept(const forms::Label& label, const std::string& where) {
        const std::vector<rt::Text> lines = paintedLines(backend_, label);
        EXPECT_GT(lines.size(), 0u) << where;
        EXPECT_THAT(testsupport::lineRuleFaults(lines), IsEmpty()) << where;
    }

    testsupport::TempFolder folder_;
    forms::qt::QtBackend backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
};

TEST_F(PaintedTips, NoTipNorLoginHelpLineStartsWithAClosingMarkOrEndsWithAnOpeningOne) {
    tavrimo::Form4& login = program_->form4();
    expectRuleKept(login.Label4, "login help item 1");
    expectRuleKept(login.Label5, "login help item 2");
    expectRuleKept(login.Label6, "login help item 3");

    program_->app().invoke([&] { login.Command1_Click(); });
    ASSERT_TRUE(program_->form6().Visible());
    tavrimo::Form10& tips = program_->form10();
    for (int16_t index = 1; index <= 7; ++index) {
        program_->app().invoke([&] {
            program_->form6().HelpIndex = index;
            (void)tips.Show();
        });
        const int count = static_cast<int>(rt::Val(tips.Label5.Caption()));
        EXPECT_GT(count, 0) << "help index " << index;
        for (int tip = 1; tip <= count; ++tip) {
            expectRuleKept(tips.Label4,
                           "help index " + std::to_string(index) + ", tip " + std::to_string(tip));
            program_->app().invoke([&] { (void)tips.Command1.setValue(true); });
        }
        program_->app().invoke([&] { (void)tips.Unload(); });
    }
}

} // namespace
