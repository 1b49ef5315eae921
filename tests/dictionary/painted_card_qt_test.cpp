// The word cards of the sample dictionary as the Qt backend measures them (offscreen platform, at the
// screen's dpi): the meaning parts, one character each, fall into lines that keep Chinese marks off their
// edges.
#include "common/text_holder.h"
#include "common/windowservices/scale_to_dpi.h"
#include "dictionary/word_card.h"
#include "forms/qt/qt_backend.h"
#include "media/media.h"
#include "support/chinese_lines.h"
#include "support/fake_session.h"
#include "support/qt_environment.h"

#include <QApplication>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using ::testing::IsEmpty;
using namespace tavrimo::dictionary;

// A window that hosts the sentence window's card and fits itself to the screen as the study windows do
// (the suite also runs at 120 dpi).
class CardHost : public forms::Form {
public:
    CardHost(forms::Application& app, tavrimo::StudySession& session)
        : Form(app, u"CardHost"), card(this, session, kSentenceCard, s) {
        onLoad([this] { s = common::ScaleToDpi(*this); });
    }
    float s = 1;
    WordCard card;

private:
    void design() override {
        Move(0, 0, 12000, 9000);
        card.design();
    }
};

// The meaning parts of a filled card, line by line: a line is the parts that share a Top.
std::vector<rt::Text> partLines(const WordCard& card) {
    std::map<float, rt::Text> byTop;
    for (int k = 1; k <= card.MeaningPartCount; ++k)
        byTop[card.WordChineseLabel(k).Top()] += card.WordChineseLabel(k).Caption();
    std::vector<rt::Text> lines;
    for (auto& [top, line] : byTop)
        lines.push_back(std::move(line));
    return lines;
}

// The headwords of the dictionary's single words ("$head[phonetic]meaning$", a phrase holds a blank).
std::vector<rt::Text> singleWords(const rt::Text& ciku) {
    std::vector<rt::Text> words;
    size_t at = 0;
    while ((at = ciku.find(u'$', at)) != rt::Text::npos) {
        const size_t bracket = ciku.find(u'[', at + 1);
        const size_t next = ciku.find(u'$', at + 1);
        if (bracket != rt::Text::npos && bracket < next) {
            rt::Text head = ciku.substr(at + 1, bracket - at - 1);
            if (!head.empty() && head.find(u' ') == rt::Text::npos) words.push_back(std::move(head));
        }
        at = next;
    }
    return words;
}

TEST(PaintedCards, NoMeaningLineStartsWithAClosingMarkOrEndsWithAnOpeningOne) {
    common::TextHolder sample;
    ASSERT_TRUE(sample.load(std::filesystem::path(TAVRIMO_DATA_DIR) / "dkl.ocb"));
    const std::vector<rt::Text> words = singleWords(sample.text());
    ASSERT_GT(words.size(), 100u);

    forms::qt::QtBackend backend;
    forms::Application app(backend);
    const std::unique_ptr<media::Media> media = media::createVirtualMedia(backend.clock());
    testsupport::FakeSession session(*media, sys::ProgramFolder(TAVRIMO_DATA_DIR));
    session.ciku.load(sample.text());
    CardHost host(app, session);
    app.invoke([&] { (void)host.Show(); });

    int wrapped = 0;
    for (const rt::Text& word : words) {
        app.invoke([&] { host.card.FillWordCard(word, std::span<const rt::Text>()); });
        const std::vector<rt::Text> lines = partLines(host.card);
        wrapped += lines.size() > 1 ? 1 : 0;
        EXPECT_THAT(testsupport::lineRuleFaults(lines), IsEmpty()) << rt::toUtf8(word);
    }
    EXPECT_GT(wrapped, 0) << "no card wraps its meaning: nothing was checked";
}

} // namespace
