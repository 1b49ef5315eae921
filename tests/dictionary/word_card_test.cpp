// The word card on a window of its own, with a fake study session in place of the program: filling, the
// phrase taking the card, the same-word shortcut, the meaning editor and its save, and the links. The
// main window's save of dkl.ocb is tested with the main window; the sentence window's click rules by
// the scenario files.
#include "common/tokens.h"
#include "dictionary/word_card.h"
#include "forms/headless/headless.h"
#include "media/media.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace tavrimo::dictionary;

// A window that shows a text as word labels and hosts a card, as the study windows do.
class CardHost : public forms::Form {
public:
    CardHost(forms::Application& app, tavrimo::StudySession& session)
        : Form(app, u"CardHost"), card(this, session, kSentenceCard, s) {
        card.publish([this](auto name, auto& member) { variable(name, member); },
                     [this](auto name, auto fn) { procedure(name, fn); });
    }
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    float s = 1;
    WordCard card;

    // Word labels 1 to n for the tokens of text.
    void layOut(std::u16string_view text) {
        for (int k : Label1.indexes())
            if (k > 0) (void)Label1.Unload(k);
        int k = 0;
        for (const common::Token& token : common::splitTokens(text)) {
            (void)Label1.Load(++k);
            (void)Label1(k).setCaption(rt::Text(token.text));
            (void)Label1(k).setVisible(true);
        }
    }
    int indexOf(std::u16string_view word) {
        for (int k : Label1.indexes())
            if (k > 0 && Label1(k).Caption() == word) return k;
        return 0;
    }

private:
    void design() override {
        Move(0, 0, 9000, 6000);
        forms::Label& templ = Label1.design(0);
        templ.setAutoSize(true);
        templ.setVisible(false);
        card.design();
    }
};

class WordCardTest : public ::testing::Test {
protected:
    WordCardTest()
        : folder_(false), shell_(folder_.path()), shellScope_(shell_), app_(backend_),
          media_(media::createVirtualMedia(backend_.clock())),
          session_(*media_, sys::ProgramFolder(folder_.path())), input_(app_) {
        session_.ciku.load(rt::Text(kDictionary));
        host_ = std::make_unique<CardHost>(app_, session_);
        app_.invoke([&] { (void)host_->Show(); });
    }

    static constexpr std::u16string_view kDictionary =
        u"$look[lUk]v.看$look out[]当心$name[neim]n.名字$the[D@]art.这$book[bUk]vt.预订 n.书"
        u"$not[nQt]adv.不$not at all[]一点也不$quick[kwIk]adj.快的$go by[]过去$news[nju:z]n.新闻$";

    void click(forms::Control& c) {
        const auto outcome = input_.click(c);
        ASSERT_TRUE(outcome) << outcome.problem;
    }
    // Fills the card for the first label whose caption is word in the text.
    void fill(std::u16string_view text, std::u16string_view word) {
        app_.invoke([&] {
            host_->layOut(text);
            const int i = host_->indexOf(word);
            ASSERT_GT(i, 0);
            card().FillWordCard(word, i, host_->Label1);
            card().moveTo({300, 300});
        });
    }
    WordCard& card() { return host_->card; }
    rt::Text wordAudio() { return session_.shortSounds.empty() ? u"<none>" : session_.shortSounds.back(); }
    // Opens the editor on the first meaning part, types text over the meaning and closes the card.
    void editMeaning(std::u16string_view text) {
        click(card().WordChineseLabel(1));
        ASSERT_TRUE(card().Editor.Visible());
        ASSERT_TRUE(input_.type(card().Editor, text));
        app_.invoke([&] { card().hide(); });
    }

    testsupport::TempFolder folder_;
    sys::RecordingShellOpener shell_;
    sys::ScopedShellOpener shellScope_;
    forms::headless::HeadlessBackend backend_;
    forms::Application app_;
    std::unique_ptr<media::Media> media_;
    testsupport::FakeSession session_;
    forms::headless::InputDriver input_;
    std::unique_ptr<CardHost> host_;
};

TEST_F(WordCardTest, AnInflectedWordShowsItsBaseFormWithANoteAndItsAudio) {
    fill(u"He looked out.", u"looked");
    EXPECT_TRUE(card().box.Visible());
    EXPECT_EQ(card().Headword.Caption(), u"look");
    EXPECT_EQ(card().Phonetic.Caption(), u"[lUk]");
    EXPECT_EQ(card().Meaning.Caption(), u"v.看");
    EXPECT_EQ(card().MeaningPartCount, 3);
    EXPECT_EQ(card().Label14.Caption(), u"look out"); // the two-word key starts from the headword
    EXPECT_EQ(card().Label15.Caption(), u"当心");
    EXPECT_TRUE(card().WordClickPicture.Visible());
    EXPECT_EQ(card().LookLabel.Caption(), u"（过去式/过去分词：looked）");
    EXPECT_EQ(wordAudio(), u"\\words\\l\\look.wav");
    EXPECT_EQ(card().Editor.Text(), u"v.看");
    EXPECT_EQ(card().Shape1.Width(), card().box.Width());
    EXPECT_EQ(card().Shape1.Height(), card().box.Height());
}

TEST_F(WordCardTest, NotesCaseAndTheNotFoundCard) {
    fill(u"The books.", u"The"); // the note compares ignoring case
    EXPECT_EQ(card().Headword.Caption(), u"the");
    EXPECT_FALSE(card().WordClickPicture.Visible());
    EXPECT_EQ(card().box.Height(), 1167);

    fill(u"The books.", u"books");
    EXPECT_EQ(card().LookLabel.Caption(), u"（第三人称单数/复数：books）");

    fill(u"It is quickly done.", u"quickly"); // no row for "ly": no note
    EXPECT_EQ(card().Headword.Caption(), u"quick");
    EXPECT_FALSE(card().WordClickPicture.Visible());

    fill(u"Good news.", u"news"); // a record of its own: no note, whatever its ending
    EXPECT_EQ(card().Headword.Caption(), u"news");
    EXPECT_FALSE(card().WordClickPicture.Visible());

    fill(u"A zebra.", u"zebra");
    EXPECT_EQ(card().Headword.Caption(), u"zebra");
    EXPECT_EQ(card().Phonetic.Caption(), u"");
    EXPECT_EQ(card().Meaning.Caption(), u"<没找到!>");
    EXPECT_EQ(card().MeaningPartCount, 6);
    EXPECT_EQ(card().box.Width(), 1918);
    EXPECT_EQ(wordAudio(), u"\\words\\z\\zebra.wav");
}

TEST_F(WordCardTest, APhraseTakesTheCardOfAMissingWord) {
    session_.ciku.assign(u"$Not at all[]一点也不$");
    fill(u"Not at all.", u"Not");
    EXPECT_EQ(card().Headword.Caption(), u"Not at all");
    EXPECT_EQ(card().Phonetic.Caption(), u"");
    EXPECT_EQ(card().Meaning.Caption(), u"一点也不");
    EXPECT_EQ(card().Label14.Caption(), u"");
    EXPECT_EQ(card().LastCardWord, u"Not at all");
    EXPECT_EQ(card().CardAudioWord, u"Not"); // the missing word's own file
    EXPECT_EQ(wordAudio(), u"\\words\\N\\Not.wav");
    EXPECT_EQ(card().box.Height(), 1167);

    // The editor has no record to change on such a card, nor on a not-found one.
    click(card().WordChineseLabel(1));
    EXPECT_FALSE(card().Editor.Visible());

    // A row that applies to the missing word gives the phrase's card a note.
    session_.ciku.assign(u"$looking forward[]期待$");
    fill(u"I am looking forward to it.", u"looking");
    EXPECT_EQ(card().Headword.Caption(), u"looking forward");
    EXPECT_TRUE(card().WordClickPicture.Visible());
    EXPECT_EQ(card().LookLabel.Caption(), u"（现在分词：looking）");
    EXPECT_EQ(card().box.Height(), card().WordClickPicture.Top() + 270 + 15);
}

TEST_F(WordCardTest, AThreeWordPhraseFromACapitalIsShownAsTheDictionaryWritesIt) {
    fill(u"Not at all.", u"Not");
    EXPECT_EQ(card().Headword.Caption(), u"not");
    EXPECT_FALSE(card().WordClickPicture.Visible());
    EXPECT_EQ(card().Label14.Caption(), u"not at all");
    EXPECT_EQ(card().Label15.Caption(), u"一点也不");
    EXPECT_EQ(card().Label14.Top(), 1110);
    EXPECT_EQ(card().Label15.Top(), 1320);
    EXPECT_EQ(card().box.Height(), 1590);
}

TEST_F(WordCardTest, MeaningPartsAreMadeOnceAndHiddenWhenAShorterMeaningFollows) {
    session_.ciku.assign(u"$long[]一二三四五六七八九十$short[]短$empty[x]$");
    fill(u"long short empty", u"long");
    EXPECT_EQ(card().MeaningPartCount, 10);
    EXPECT_EQ(card().WordChineseLabel(10).Top(), 1020); // the tenth character starts the second line
    const int made = card().WordChineseLabel.Count();

    fill(u"long short empty", u"short");
    EXPECT_EQ(card().MeaningPartCount, 1);
    EXPECT_EQ(card().WordChineseLabel.Count(), made);
    EXPECT_TRUE(card().WordChineseLabel(1).Visible());
    EXPECT_FALSE(card().WordChineseLabel(2).Visible());
    EXPECT_FALSE(card().WordChineseLabel(10).Visible());

    // An empty meaning shows no part: the phrase line stands under the template, the card is one
    // line high, and there is nothing to click for the editor.
    fill(u"long short empty", u"empty");
    EXPECT_EQ(card().MeaningPartCount, 0);
    EXPECT_FALSE(card().WordChineseLabel(1).Visible());
    EXPECT_EQ(card().Label14.Top(), 1110);
    EXPECT_EQ(card().box.Height(), 1167);
}

TEST_F(WordCardTest, TheSameWordAgainKeepsItsCardWithoutALookup) {
    fill(u"not at all.", u"not");
    EXPECT_EQ(card().Label14.Caption(), u"not at all");
    session_.ciku.clear();
    fill(u"Is it not?", u"not"); // nothing follows that makes a phrase, but the card keeps its texts
    EXPECT_EQ(card().Headword.Caption(), u"not");
    EXPECT_EQ(card().Label14.Caption(), u"not at all");
    EXPECT_EQ(card().box.Height(), 1590);
    fill(u"Is it not?", u"it"); // another word looks up again
    EXPECT_EQ(card().Meaning.Caption(), u"<没找到!>");
}

TEST_F(WordCardTest, TheEditorRewritesTheRecordAndSavesOnlyAChange) {
    fill(u"My name.", u"name");
    editMeaning(u"n.名字");
    EXPECT_FALSE(card().Editor.Visible());
    EXPECT_EQ(session_.saves, 0); // nothing changed, nothing written

    fill(u"My name.", u"name");
    editMeaning(u"名字；姓名$[x]");
    EXPECT_NE(session_.ciku.text().find(u"$name[neim]名字；姓名＄［x］$the["), rt::Text::npos);
    EXPECT_EQ(session_.saves, 1);
    EXPECT_FALSE(session_.ciku.unsaved());
    EXPECT_EQ(card().Meaning.Caption(), u"名字；姓名＄［x］");
    EXPECT_TRUE(backend_.messageBoxes().empty());

    fill(u"Two names.", u"names"); // a later lookup reads the new record
    EXPECT_EQ(card().Meaning.Caption(), u"名字；姓名＄［x］");
}

TEST_F(WordCardTest, AFailedSaveIsReportedAndTheChangeKept) {
    session_.saveFails = true;
    fill(u"Look.", u"Look");
    editMeaning(u"v.瞧");
    ASSERT_EQ(backend_.messageBoxes().size(), 1u);
    EXPECT_EQ(backend_.messageBoxes()[0].title, u"提示");
    EXPECT_NE(session_.ciku.text().find(u"$look[lUk]v.瞧$"), rt::Text::npos);
    EXPECT_TRUE(session_.ciku.unsaved()); // left for the close to write
}

TEST_F(WordCardTest, TheLinksOpenTheDictionaryPageTheChartAndTheHelpPage) {
    std::ofstream(folder_.path() / "word.htm") << "<html></html>";
    fill(u"not at all.", u"not");
    click(card().Headword);
    click(card().Label14);
    click(card().Phonetic);
    EXPECT_TRUE(session_.chartShown);
    fill(u"He looked.", u"looked");
    click(card().LookLabel);
    ASSERT_EQ(shell_.requests().size(), 3u);
    EXPECT_EQ(shell_.requests()[0], "https://en.wiktionary.org/wiki/not");
    EXPECT_EQ(shell_.requests()[1], "https://en.wiktionary.org/wiki/not%20at%20all");
    EXPECT_EQ(fs::path(shell_.requests()[2]).filename(), "word.htm");
}

} // namespace
