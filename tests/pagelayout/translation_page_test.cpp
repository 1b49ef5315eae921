// The translation window's page in its five modes, measured with the headless text metrics on the
// window's design (s = 1): English words 14.25 pt (142.5 twips a letter, 285 high), Chinese lines
// 10.5 pt (210 a character and high), the page 10575 wide, the window 12000.
#include "design_setup.h"
#include "pagelayout/translation_page.h"

#include <gtest/gtest.h>

namespace {

using pagelayout::Page;
using pagelayout::PageSetup;

using pagelayouttest::record;

PageSetup designSetup(int mode, rt::Text lesson) {
    PageSetup in = pagelayouttest::designSetup(mode, std::move(lesson));
    in.windowWidth = 12000;
    return in;
}

Page layOut(int mode, rt::TextView lesson) {
    return pagelayout::layOutTranslationPage(designSetup(mode, rt::Text(lesson)));
}

rt::Text fourteenWords() {
    rt::Text words;
    for (int k = 0; k < 14; ++k)
        words += u"word ";
    return words;
}

// ---- Dispatch

TEST(TranslationDispatch, EachModePreparesItsTemplatesAndIconsMarkTheSentences) {
    struct Case {
        int mode;
        float firstTop;
        std::optional<float> numberLeft;
        float fontDelta;
        std::optional<int> wordPointer;
        std::optional<int> chinesePointer;
        bool strip;
    } cases[] = {
        {1, 570, std::nullopt, 0, std::nullopt, forms::vbArrow, false},
        {2, 230, 298.0f, 0, std::nullopt, forms::vbArrow, true},
        {3, 230, 280.0f, 0, forms::vbArrow, forms::vbCustom, true},
        {4, 230, 120.0f, -2, forms::vbCustom, forms::vbArrow, true},
        {5, 230, 120.0f, -2, forms::vbCustom, forms::vbArrow, true},
    };
    for (const Case& c : cases) {
        const Page page = layOut(c.mode, u"*" + record(u"Hi."));
        EXPECT_TRUE(page.whole) << c.mode;
        EXPECT_FLOAT_EQ(page.wordTemplate.top, c.firstTop) << c.mode;
        EXPECT_EQ(page.numberLeft, c.numberLeft) << c.mode;
        EXPECT_FLOAT_EQ(page.numberFontDelta, c.fontDelta) << c.mode;
        EXPECT_EQ(page.wordPointer, c.wordPointer) << c.mode;
        EXPECT_EQ(page.chinesePointer, c.chinesePointer) << c.mode;
        EXPECT_EQ(page.bottomStripVisible, std::optional<bool>(c.strip)) << c.mode;
        EXPECT_EQ(page.titleVisible, !c.strip) << c.mode;
        // The sentence lines mark every sentence with its icon (number labels stay hidden).
        EXPECT_EQ(page.iconVisible, std::optional<bool>(c.mode != 1)) << c.mode;
        EXPECT_EQ(page.numberVisible, std::optional<bool>(false)) << c.mode;
    }
}

TEST(TranslationDispatch, AModeOutsideOneToFiveLaysNothingOut) {
    for (int mode : {0, 6, -1}) {
        const Page page = layOut(mode, u"*" + record(u"Hi."));
        EXPECT_EQ(page.labels.size(), 1u) << mode;
        EXPECT_FALSE(page.whole) << mode;
        EXPECT_FALSE(page.height) << mode;
    }
}

TEST(TranslationDispatch, APageIsWholeOnlyWhenEveryRecordIsASentence) {
    EXPECT_TRUE(layOut(2, u"*" + record(u"A.") + record(u"B.")).whole);
    EXPECT_TRUE(layOut(1, u"*" + record(u"A.") + record(u"")).whole);
    // A record without "#" is laid out (so the page ends) but the page is never handed back.
    for (int mode : {1, 3, 5}) {
        const Page page = layOut(mode, u"*" + record(u"A.") + u"No fields*" + record(u"B."));
        EXPECT_FALSE(page.whole) << mode;
        EXPECT_TRUE(page.height) << mode;
    }
    EXPECT_FALSE(layOut(3, u"no lesson at all").whole);
}

// ---- Paragraphs (mode 1)

TEST(TranslationParagraphs, LabelsKeepTheirTextSizeAndTheRecordLabelFollowsTheSentence) {
    const Page page = layOut(1, u"*" + record(u"Hi you.") + record(u"|Go of."));
    // Hi, " ", you, ".", record 5, "|", Go, " ", of, ".", record 11
    ASSERT_EQ(page.labels.size(), 12u);
    const auto& hi = page.labels[1];
    EXPECT_FLOAT_EQ(hi.box.left, 615);
    EXPECT_FLOAT_EQ(hi.box.top, 570);
    EXPECT_FLOAT_EQ(hi.box.height, 285);
    EXPECT_TRUE(hi.autoSize);
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 855); // on the label's bottom edge
    const auto& rec = page.labels[5];
    EXPECT_TRUE(rec.record);
    EXPECT_FLOAT_EQ(rec.box.left, 1612.5); // right after "."
    EXPECT_FLOAT_EQ(rec.box.top, 570);
    EXPECT_FLOAT_EQ(rec.box.width, 1);
    EXPECT_FLOAT_EQ(rec.box.height, 285);
    // A bar opens a paragraph: 60 left of the margin, 307 below the line.
    EXPECT_FLOAT_EQ(page.labels[6].box.left, 555);
    EXPECT_FLOAT_EQ(page.labels[6].box.top, 1162);
    EXPECT_FLOAT_EQ(page.labels[7].box.left, 697.5);
    EXPECT_FLOAT_EQ(page.labels[9].box.width, 285); // "of", as wide as its advance
    EXPECT_FLOAT_EQ(*page.height, 1162 + 493);
    EXPECT_FALSE(page.scrollParts);
    EXPECT_TRUE(page.numbers.empty());
    EXPECT_TRUE(page.chinese.empty());
    EXPECT_TRUE(page.overlays.empty());
}

TEST(TranslationParagraphs, AWordPastTheLimitGoesToTheMarginTwoTwipsBelowTheLine) {
    const Page page = layOut(1, u"*" + record(fourteenWords()));
    // Word 13 ends at 9735 within the limit 10140; word 14 would end at 10447.5.
    EXPECT_FLOAT_EQ(page.labels[26].box.left, 9735);
    EXPECT_FLOAT_EQ(page.labels[26].box.top, 570);
    EXPECT_FLOAT_EQ(page.labels[27].box.left, 615);
    EXPECT_FLOAT_EQ(page.labels[27].box.top, 570 + 285 + 2);
    EXPECT_FLOAT_EQ(page.labels[26].box.width, 142.5); // no widening in paragraphs
}

// ---- Sentence lines (modes 2 to 5)

TEST(TranslationLines, EachSentenceIsABlockWithItsIconChineseLineAndOverlay) {
    const Page page = layOut(2, u"*" + record(u"Hi there.", u"你好。", u" a note") + record(u"Yes ", u"是"));
    // Hi, " ", there, ".", record 5, Yes, " ", record 8
    const auto& hi = page.labels[1];
    EXPECT_FLOAT_EQ(hi.box.left, 615);
    EXPECT_FLOAT_EQ(hi.box.top, 230);
    EXPECT_FLOAT_EQ(hi.box.height, 365); // 80 taller than its text
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 530);
    EXPECT_FLOAT_EQ(*page.firstIconTop, 197.5); // on the template's line, 25 above its centre
    const auto& rec = page.labels[5];
    EXPECT_FLOAT_EQ(rec.box.left, 615);
    EXPECT_FLOAT_EQ(rec.box.top, 595);
    EXPECT_FLOAT_EQ(rec.box.height, 365);

    ASSERT_EQ(page.notes.size(), 2u);
    EXPECT_FLOAT_EQ(page.notes[0].left, 1897.5 + 60);
    EXPECT_FLOAT_EQ(page.notes[0].top, 257);
    EXPECT_TRUE(page.notes[0].visible);
    EXPECT_FLOAT_EQ(page.notes[1].left, 1185); // after a blank: no gap
    EXPECT_FALSE(page.notes[1].visible);

    ASSERT_EQ(page.chinese.size(), 2u);
    EXPECT_FLOAT_EQ(page.chinese[0].top, 610);
    EXPECT_FALSE(page.chinese[0].blank);
    // Every line but the last is as wide as the page allows once the next sentence starts.
    ASSERT_TRUE(page.chinese[0].wrapped);
    EXPECT_FLOAT_EQ(page.chinese[0].wrapped->width, 9840);
    EXPECT_FLOAT_EQ(page.chinese[0].wrapped->height, 210);
    EXPECT_FALSE(page.chinese[1].wrapped);
    ASSERT_EQ(page.overlays.size(), 2u);
    EXPECT_EQ(page.overlays[0].index, 5);
    EXPECT_FLOAT_EQ(page.overlays[0].box.left, 630);
    EXPECT_FLOAT_EQ(page.overlays[0].box.top, 480);
    EXPECT_FLOAT_EQ(page.overlays[0].box.width, 9840);
    EXPECT_FLOAT_EQ(page.overlays[0].box.height, 509);
    EXPECT_FALSE(page.overlays[0].visible);

    // The second sentence 100 below the Chinese line, its icon centred on its line, 40 higher.
    EXPECT_FLOAT_EQ(page.labels[6].box.left, 615);
    EXPECT_FLOAT_EQ(page.labels[6].box.top, 920);
    ASSERT_EQ(page.numbers.size(), 1u);
    EXPECT_EQ(page.numbers[0].index, 6);
    EXPECT_EQ(page.numbers[0].caption, u"2.");
    EXPECT_FLOAT_EQ(page.numbers[0].left, 298);
    EXPECT_FLOAT_EQ(page.numbers[0].top, 920);
    EXPECT_FLOAT_EQ(*page.numbers[0].iconTop, 912.5);
    EXPECT_FLOAT_EQ(*page.height, 1300 + 210 + 90);
    EXPECT_FALSE(page.scrollParts);
}

TEST(TranslationLines, EverySentenceStartsAtTheMarginWhateverOpensIt) {
    for (int mode : {2, 3, 4, 5})
        for (const pagelayouttest::SentenceOpening& opening : pagelayouttest::sentenceOpenings())
            pagelayouttest::expectSentencesAtTheMargin(layOut(mode, u"*" + opening.lesson), opening, mode);
}

TEST(TranslationLines, AWrappedWordLeavesTheTokenBeforeItTheRestOfTheLine) {
    const Page page = layOut(2, u"*" + record(fourteenWords() + u"of"));
    EXPECT_FLOAT_EQ(page.labels[27].box.left, 615);
    EXPECT_FLOAT_EQ(page.labels[27].box.top, 230 + 365);
    EXPECT_FLOAT_EQ(page.labels[26].box.width, 11010);
    EXPECT_FLOAT_EQ(page.underlines[26].x2, 9877.5); // the underline keeps the blank's own width
    EXPECT_FLOAT_EQ(page.labels[29].box.width, 285); // "of", as wide as its advance
}

TEST(TranslationLines, TheTenthNumberStandsFurtherLeft) {
    rt::Text lesson = u"*";
    for (int k = 1; k <= 10; ++k)
        lesson += record(u"Go.");
    const Page page = layOut(3, lesson);
    ASSERT_EQ(page.numbers.size(), 9u);
    EXPECT_EQ(page.numbers[7].caption, u"9.");
    EXPECT_FLOAT_EQ(page.numbers[7].left, 280);
    EXPECT_EQ(page.numbers[8].caption, u"10.");
    EXPECT_FLOAT_EQ(page.numbers[8].left, 280 - 135);
}

TEST(TranslationLines, AChineseLineWiderThanThePageWraps) {
    struct Case {
        int characters;
        std::optional<float> height;
    } cases[] = {{46, std::nullopt}, {47, 420.0f}, {94, 630.0f}}; // cap 9840: 46 x 210 = 9660
    for (const Case& c : cases) {
        const Page page = layOut(2, u"*" + record(u"A.", rt::Text(c.characters, u'中')));
        ASSERT_EQ(page.chinese.size(), 1u);
        EXPECT_EQ(page.chinese[0].wrapped.has_value(), c.height.has_value()) << c.characters;
        if (c.height) {
            EXPECT_FLOAT_EQ(page.chinese[0].wrapped->height, *c.height) << c.characters;
        }
        const float height = c.height.value_or(210);
        EXPECT_FLOAT_EQ(page.overlays[0].box.height, height + 299) << c.characters;
        EXPECT_FLOAT_EQ(*page.height, 610 + height + 90) << c.characters;
    }
}

TEST(TranslationLines, RevealChineseBlanksTheLinesAndShortensTheLabelsAtTheEnd) {
    const Page page = layOut(3, u"*" + record(u"Hi you.") + record(u"Go."));
    for (size_t i = 1; i < page.labels.size(); ++i)
        EXPECT_FLOAT_EQ(page.labels[i].box.height, 285) << i; // record labels included
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 530);              // the underlines stay
    EXPECT_FLOAT_EQ(page.labels[6].box.top, 920);             // and so do the places
    for (const auto& line : page.chinese)
        EXPECT_TRUE(line.blank);
    for (const auto& overlay : page.overlays)
        EXPECT_TRUE(overlay.visible);
    EXPECT_FALSE(page.notes[0].visible); // no note
}

TEST(TranslationLines, RevealEnglishLaysStripsOverTheWordsAndHidesTheNoteIcons) {
    const Page page = layOut(4, u"*" + record(u"Hi you.", u"中文", u"note"));
    // Hi, " ", you, "." and the record label 5
    ASSERT_EQ(page.strips.size(), 4u);
    const auto& first = page.strips[0];
    EXPECT_EQ(first.index, 1);
    EXPECT_FLOAT_EQ(first.box.left, 615);
    EXPECT_FLOAT_EQ(first.box.top, 230 - 150);
    EXPECT_FLOAT_EQ(first.box.width, 285);
    EXPECT_FLOAT_EQ(first.box.height, 365 + 220);
    // The sentence's last token and its strip take the rest of the line.
    EXPECT_FLOAT_EQ(page.labels[4].box.width, 11010);
    EXPECT_FLOAT_EQ(page.strips[3].box.width, 11010);
    EXPECT_TRUE(page.labels[1].visible); // shown, painted in the page's colour by the window
    EXPECT_FALSE(page.notes[0].visible);
    EXPECT_FALSE(page.overlays[0].visible);
}

TEST(TranslationLines, RevealAllTurnsEveryLineIntoABlockToThePageEdge) {
    const Page page = layOut(5, u"*" + record(u"Hi you.", u"你好") + record(u"Go.", u"走"));
    // Hi, " ", you, ".", record 5, Go, ".", record 8
    ASSERT_EQ(page.chinese.size(), 2u);
    const auto& first = page.chinese[0];
    EXPECT_FLOAT_EQ(*first.left, 615);
    EXPECT_FLOAT_EQ(first.wrapped->width, 9840 + 120);
    const auto& second = page.chinese[1];
    EXPECT_FLOAT_EQ(*second.left, 615);
    EXPECT_FLOAT_EQ(second.wrapped->width, 210 + 120);
    EXPECT_FLOAT_EQ(second.wrapped->height, 210);
    const auto& overlay = page.overlays[0];
    EXPECT_TRUE(overlay.visible);
    EXPECT_FLOAT_EQ(overlay.box.left, 615);
    EXPECT_FLOAT_EQ(overlay.box.top, 610 - 30);
    EXPECT_FLOAT_EQ(overlay.box.width, 9960);
    EXPECT_FLOAT_EQ(overlay.box.height, 210 + 118);
    EXPECT_FLOAT_EQ(page.overlays[1].box.width, 12000); // the last one reaches the window's width
    // Each sentence's last token runs to the page's edge less 435; the underlines sit 30 lower.
    EXPECT_FLOAT_EQ(page.labels[4].box.width, 10140);
    EXPECT_FLOAT_EQ(page.labels[7].box.width, 10140);
    EXPECT_FLOAT_EQ(page.labels[3].box.width, 427.5);
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 560);
    EXPECT_FLOAT_EQ(page.underlines[5].y1, 595 + 365 + 30);
}

TEST(TranslationLines, ANoteIconShowsOnlyWhereTheEnglishIsNotHidden) {
    for (int mode = 2; mode <= 5; ++mode) {
        const Page page = layOut(mode, u"*" + record(u"Hi.", u"中文", u"note"));
        ASSERT_EQ(page.notes.size(), 1u) << mode;
        EXPECT_EQ(page.notes[0].visible, mode == 2 || mode == 3) << mode;
    }
}

TEST(TranslationLines, MarksAreFlagsInEveryModeAndDrawnInModesOneAndThree) {
    for (int mode = 1; mode <= 5; ++mode) {
        const Page page = layOut(mode, u"*" + record(u"the book☆ is") + record(u"☆Next"));
        // the, " ", book, " ", is, record 6, Next, record 8
        EXPECT_EQ(page.labels[3].caption, u"book") << mode;
        EXPECT_EQ(page.labels[4].caption, u" ") << mode;
        EXPECT_TRUE(page.labels[3].marked) << mode;
        EXPECT_TRUE(page.labels[6].marked) << mode; // the mark before "Next"
        EXPECT_EQ(pagelayout::translationMarksShown(mode), mode == 1 || mode == 3) << mode;
    }
}

TEST(TranslationLines, ASentenceWithoutTokensIsItsRecordLabelAlone) {
    const Page page = layOut(2, u"*" + record(u"A.") + record(u"") + record(u"B."));
    // A, ".", record 3, record 4, B, ".", record 7
    EXPECT_TRUE(page.labels[4].record);
    EXPECT_FLOAT_EQ(page.labels[4].box.top, page.labels[3].box.top + 365);
    ASSERT_EQ(page.numbers.size(), 1u);
    EXPECT_EQ(page.numbers[0].caption, u"2."); // the empty sentence is not counted
    EXPECT_TRUE(page.whole);
}

} // namespace
