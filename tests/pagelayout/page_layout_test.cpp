// The layouts of the lesson page, measured with the headless text metrics on the full-text window's
// design (s = 1): English words 14.25 pt (142.5 twips a letter, 285 high), Chinese 10.5 pt (210 a
// character), names 10.5 pt (105 a letter, 210 high).
#include "design_setup.h"
#include "pagelayout/page_layout.h"

#include <gtest/gtest.h>

namespace {

using pagelayout::Box;
using pagelayout::Page;
using pagelayout::PageSetup;

using pagelayouttest::leftOf;
using pagelayouttest::record;

// The full-text window's setup adds the book, the speaker names (10.5 pt: 105 a letter, 210 high) and the
// lesson pictures.
PageSetup designSetup(int mode, int book, rt::Text lesson) {
    PageSetup in = pagelayouttest::designSetup(mode, std::move(lesson));
    in.book = book;
    in.nameFont = {u"Arial", 10.5f, true};
    in.pictureTemplate = {10800, 0, 240, 240};
    in.maskTemplate = {7200, 90, 142.5f, 285};
    in.nameLeft = 120;
    in.picture = [](int) { return pagelayout::Extent{3600, 2250}; };
    return in;
}

// The captions of the page's labels, "|"-joined.
rt::Text captions(const Page& page) {
    rt::Text out;
    for (size_t i = 1; i < page.labels.size(); ++i) {
        if (i > 1) out += u'|';
        out += page.labels[i].record ? u"<rec>" : page.labels[i].caption;
    }
    return out;
}

// ---- Dispatch

TEST(PageDispatch, AModeOutsideOneToFourLaysNothingOut) {
    for (int mode : {0, 5, -1}) {
        const Page page = pagelayout::layOutPage(designSetup(mode, 2, u"*" + record(u"Hello.")));
        EXPECT_EQ(page.labels.size(), 1u) << mode;
        EXPECT_FALSE(page.whole) << mode;
        EXPECT_FALSE(page.height) << mode;
    }
}

TEST(PageDispatch, ModesTwoToFourRaiseTheFirstLineAndHideTheHeading) {
    struct Case {
        int mode;
        float numberLeft;
        bool tools;
        int pointer;
    } cases[] = {{2, 280, true, forms::vbArrow},
                 {3, 270, false, forms::vbArrowQuestion},
                 {4, 120, false, forms::vbArrow}};
    for (const Case& c : cases) {
        const Page page = pagelayout::layOutPage(designSetup(c.mode, 2, u"*" + record(u"Hi.")));
        EXPECT_FLOAT_EQ(page.wordTemplate.top, 230) << c.mode;
        EXPECT_FALSE(page.titleVisible);
        EXPECT_TRUE(page.bottomStripVisible.value_or(false));
        EXPECT_EQ(page.toolsVisible.value_or(!c.tools), c.tools) << c.mode;
        EXPECT_FLOAT_EQ(page.numberLeft.value_or(-1), c.numberLeft) << c.mode;
        EXPECT_EQ(page.chinesePointer.value_or(-1), c.pointer) << c.mode;
        EXPECT_FLOAT_EQ(page.numberFontDelta, c.mode == 4 ? -2.0f : 0.0f);
        EXPECT_TRUE(page.whole);
    }
}

TEST(PageLabels, TokensLoseTheirStarAndMarkTheLabelBefore) {
    const Page page =
        pagelayout::layOutPage(designSetup(2, 2, u"*" + record(u"The book☆ is☆☆, red.") + record(u"☆Next")));
    EXPECT_EQ(captions(page), u"The| |book| |is|, |red|.|<rec>||Next|<rec>");
    std::vector<int> marked;
    for (size_t i = 0; i < page.labels.size(); ++i)
        if (page.labels[i].marked) marked.push_back(static_cast<int>(i));
    // "book", "is", and the first sentence's record label before "☆Next".
    EXPECT_EQ(marked, (std::vector<int>{3, 5, 9}));
    EXPECT_FALSE(page.leadingMark);
    EXPECT_TRUE(pagelayout::layOutPage(designSetup(2, 2, u"*" + record(u"☆Lead"))).leadingMark);
}

// ---- Paragraphs

TEST(Paragraphs, WordsFlowFromTheParagraphEdgeAndTheRecordLabelStepsBack) {
    const Page page =
        pagelayout::layOutPage(designSetup(1, 2, u"*" + record(u"Last week I went to the theatre.")));
    EXPECT_EQ(captions(page), u"Last| |week| |I| |went| |to| |the| |theatre|.|<rec>");
    EXPECT_FLOAT_EQ(page.wordTemplate.top, 555); // 90 below the heading's bottom
    EXPECT_FLOAT_EQ(page.title.top, 140);        // then the heading 10 up
    EXPECT_FLOAT_EQ(page.column.width, 535);     // the wrap edge
    EXPECT_FALSE(*page.numberVisible);
    const auto& first = page.labels[1];
    EXPECT_FLOAT_EQ(first.box.left, 950);
    EXPECT_FLOAT_EQ(first.box.top, 555);
    EXPECT_FLOAT_EQ(first.box.height, 365); // 80 taller than its text
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 855);
    const auto& rec = page.labels[15];
    EXPECT_TRUE(rec.record);
    EXPECT_FALSE(rec.visible);
    EXPECT_FLOAT_EQ(rec.box.left, 5510 - 15);
    EXPECT_FLOAT_EQ(rec.box.width, 1);
    EXPECT_FLOAT_EQ(rec.box.height, 365);
    EXPECT_FLOAT_EQ(page.underlines[15].y1, 555 + 365);
    EXPECT_FLOAT_EQ(*page.height, 555 + 365 + 150);
    EXPECT_FALSE(page.scrollParts);
}

TEST(Paragraphs, OnlyWordsWrapAndEveryWordIsAsWideAsItsAdvance) {
    rt::Text words;
    for (int k = 0; k < 14; ++k)
        words += u"word ";
    const Page page = pagelayout::layOutPage(designSetup(1, 2, u"*" + record(words + u"of OF")));
    // Word 13 ends at 10070, within the limit 10140; its blank runs past it and stays.
    EXPECT_FLOAT_EQ(page.labels[25].box.left, 9500);
    EXPECT_FLOAT_EQ(page.labels[26].box.left, 10070);
    EXPECT_FLOAT_EQ(page.labels[26].box.top, 555);
    // Word 14 goes to the wrap edge, one label height down.
    EXPECT_FLOAT_EQ(page.labels[27].box.left, 535);
    EXPECT_FLOAT_EQ(page.labels[27].box.top, 920);
    EXPECT_FLOAT_EQ(page.labels[29].box.width, 285); // "of": no wider for its "f"
    EXPECT_FLOAT_EQ(page.labels[31].box.width, 285); // "OF"
}

TEST(Paragraphs, ABarOpensAnIndentedLineUnderAMask) {
    const Page page = pagelayout::layOutPage(designSetup(1, 2, u"*" + record(u"One.") + record(u"| Two.")));
    // One, ".", record, "| ", Two, ".", record
    const auto& bar = page.labels[4];
    EXPECT_EQ(bar.caption, u"| ");
    EXPECT_FLOAT_EQ(bar.box.left, 950 - 142.5f); // the bar left of the paragraph edge
    EXPECT_FLOAT_EQ(bar.box.top, 555 + 365);
    ASSERT_EQ(page.masks.size(), 1u);
    EXPECT_FLOAT_EQ(page.masks[0].left, 950 - 142.5f);
    EXPECT_FLOAT_EQ(page.masks[0].top, 920);
    EXPECT_FLOAT_EQ(page.labels[5].box.left, 950 + 142.5f); // "Two" follows the bar's label
}

TEST(Paragraphs, EveryParagraphsTextStartsAtTheParagraphEdge) {
    // A paragraph's bar stands left of the edge under its mask; the first paragraph may have none.
    struct Case {
        rt::Text lesson;
        std::vector<rt::Text> firstWords;
    } cases[] = {
        {record(u"One two.") + record(u" Three.") + record(u"|Four.") + record(u" Five.") + record(u"|Six."),
         {u"One", u"Four", u"Six"}},
        {record(u"|One.") + record(u"|Two."), {u"One", u"Two"}},
    };
    for (const Case& c : cases) {
        const Page page = pagelayout::layOutPage(designSetup(1, 2, u"*" + c.lesson));
        for (const rt::Text& word : c.firstWords)
            EXPECT_FLOAT_EQ(leftOf(page, word), 950) << rt::toUtf8(word);
        for (const Box& mask : page.masks)
            EXPECT_FLOAT_EQ(mask.right(), 950); // over the bar, which ends at the edge
    }
}

// ---- Sentence lines

TEST(SentenceLines, EachSentenceIsABlockWithItsNumberNoteIconAndChineseLine) {
    const Page page = pagelayout::layOutPage(
        designSetup(2, 2, u"*" + record(u"Hi there.", u"你好。", u" a note") + record(u"Yes ", u"是")));
    // Hi, " ", there, ".", record 5, Yes, " ", record 8
    EXPECT_FLOAT_EQ(page.labels[1].box.left, 615);
    EXPECT_FLOAT_EQ(page.labels[1].box.top, 230);
    const auto& rec = page.labels[5];
    EXPECT_FLOAT_EQ(rec.box.left, 615);
    EXPECT_FLOAT_EQ(rec.box.top, 595);
    ASSERT_EQ(page.notes.size(), 2u);
    EXPECT_EQ(page.notes[0].index, 5);
    EXPECT_FLOAT_EQ(page.notes[0].left, 1897.5f + 60);
    EXPECT_FLOAT_EQ(page.notes[0].top, 257);
    EXPECT_TRUE(page.notes[0].visible);
    EXPECT_FLOAT_EQ(page.notes[1].left, page.labels[7].box.right()); // after a blank: no gap
    EXPECT_FALSE(page.notes[1].visible);                             // a note of one blank is none
    ASSERT_EQ(page.chinese.size(), 2u);
    EXPECT_FLOAT_EQ(page.chinese[0].top, 610);
    // The second sentence: 100 below the Chinese line, numbered "2." centred on its line, 40 higher.
    EXPECT_FLOAT_EQ(page.labels[6].box.left, 615);
    EXPECT_FLOAT_EQ(page.labels[6].box.top, 920);
    ASSERT_EQ(page.numbers.size(), 1u);
    EXPECT_EQ(page.numbers[0].index, 6);
    EXPECT_EQ(page.numbers[0].caption, u"2.");
    EXPECT_FLOAT_EQ(page.numbers[0].top, 920);
    EXPECT_FLOAT_EQ(page.numbers[0].left, 280);
    EXPECT_FLOAT_EQ(*page.firstNumberTop, 230);
    EXPECT_FLOAT_EQ(*page.height, page.chinese[1].top + 210 + 90);
}

TEST(SentenceLines, TheTenthNumberStandsFurtherLeft) {
    rt::Text lesson = u"*";
    for (int k = 1; k <= 10; ++k)
        lesson += record(u"Go.");
    const Page page = pagelayout::layOutPage(designSetup(3, 2, lesson));
    ASSERT_EQ(page.numbers.size(), 9u);
    EXPECT_EQ(page.numbers[7].caption, u"9.");
    EXPECT_FLOAT_EQ(page.numbers[7].left, 270);
    EXPECT_EQ(page.numbers[8].caption, u"10.");
    EXPECT_FLOAT_EQ(page.numbers[8].left, 270 - 135);
    for (const auto& line : page.chinese)
        EXPECT_TRUE(line.blank); // mode 3: every Chinese line blank
}

TEST(SentenceLines, ANumberOfThreeDigitsEndsAtTheColumnsEdgeWhereItsSentenceBegins) {
    rt::Text lesson = u"*";
    for (int k = 1; k <= 100; ++k)
        lesson += record(u"Go.");
    // "100." is 570 wide (490 in mode 4's smaller font); the column, and the words' margin, end at 615.
    struct Case {
        int mode;
        float twoDigits;
        float threeDigits;
    } cases[] = {{2, 280 - 135, 615 - 570}, {3, 270 - 135, 615 - 570}, {4, 120 - 135, 120 - 135}};
    for (const Case& c : cases) {
        const Page page = pagelayout::layOutPage(designSetup(c.mode, 2, lesson));
        ASSERT_EQ(page.numbers.size(), 99u) << c.mode;
        EXPECT_EQ(page.numbers[97].caption, u"99.");
        EXPECT_FLOAT_EQ(page.numbers[97].left, c.twoDigits) << c.mode;
        EXPECT_EQ(page.numbers[98].caption, u"100.");
        EXPECT_FLOAT_EQ(page.numbers[98].left, c.threeDigits) << c.mode;
    }
}

TEST(SentenceLines, AChineseLineWiderThanThePageWraps) {
    struct Case {
        int characters;
        std::optional<float> height;
    } cases[] = {{46, std::nullopt}, {47, 420.0f}, {94, 630.0f}}; // limit 9840: 46 x 210 = 9660
    for (const Case& c : cases) {
        const Page page =
            pagelayout::layOutPage(designSetup(2, 2, u"*" + record(u"A.", rt::Text(c.characters, u'中'))));
        ASSERT_EQ(page.chinese.size(), 1u);
        const auto& line = page.chinese[0];
        EXPECT_EQ(line.wrapped.has_value(), c.height.has_value()) << c.characters;
        if (line.wrapped) {
            EXPECT_FLOAT_EQ(line.wrapped->width, 9840);
            EXPECT_FLOAT_EQ(line.wrapped->height, *c.height) << c.characters;
        }
    }
}

TEST(SentenceLines, RevealEnglishHidesTheWordsUnderStripsOfTheirSize) {
    const Page page = pagelayout::layOutPage(designSetup(4, 2, u"*" + record(u"Hi you.")));
    ASSERT_EQ(page.strips.size(), 4u);
    for (const auto& strip : page.strips) {
        const auto& word = page.labels[static_cast<size_t>(strip.index)];
        EXPECT_FALSE(word.visible);
        EXPECT_FLOAT_EQ(strip.box.left, word.box.left);
        EXPECT_FLOAT_EQ(strip.box.width, word.box.width);
        EXPECT_FLOAT_EQ(strip.box.height, word.box.height);
    }
}

TEST(SentenceLines, ASentenceWithoutTokensIsItsRecordLabelAlone) {
    const Page page =
        pagelayout::layOutPage(designSetup(2, 2, u"*" + record(u"A.") + record(u"") + record(u"B.")));
    // A, ".", record 3, record 4, B, ".", record 7
    EXPECT_EQ(captions(page), u"A|.|<rec>|<rec>|B|.|<rec>");
    EXPECT_FLOAT_EQ(page.labels[4].box.top, page.labels[3].box.top + 365);
    EXPECT_FLOAT_EQ(page.notes[1].left, page.labels[3].box.left + 1 + 60);
    ASSERT_EQ(page.numbers.size(), 1u);
    EXPECT_EQ(page.numbers[0].caption, u"2."); // the empty sentence is not counted
}

TEST(SentenceLines, EverySentenceStartsAtTheMarginWhateverOpensIt) {
    for (int mode : {2, 3, 4})
        for (const pagelayouttest::SentenceOpening& opening : pagelayouttest::sentenceOpenings())
            pagelayouttest::expectSentencesAtTheMargin(
                pagelayout::layOutPage(designSetup(mode, 2, u"*" + opening.lesson)), opening, mode);
}

// ---- Dialogue

TEST(Dialogue, NamesStandLevelWithTheirLinesAndPicturesBetweenSentences) {
    PageSetup in = designSetup(1, 1, u"*" + record(u"Hi.") + record(u"Yes.") + record(u"No."));
    in.speakers = u"*Tom*Anna*";
    in.flags = u"0100";
    const Page page = pagelayout::layOutPage(in);
    ASSERT_TRUE(page.whole);
    EXPECT_FLOAT_EQ(page.title.top, 165);
    EXPECT_FLOAT_EQ(page.widestName, 420); // "Anna"
    EXPECT_FLOAT_EQ(page.column.left, 380);
    EXPECT_FLOAT_EQ(page.column.width, 540);
    EXPECT_FLOAT_EQ(page.wordTemplate.left, 920);
    // Sentence 1 at the template's line, its name centred on it.
    EXPECT_FLOAT_EQ(page.labels[1].box.left, 1062.5f);
    EXPECT_FLOAT_EQ(page.labels[1].box.top, 570);
    EXPECT_FLOAT_EQ(page.labels[1].box.height, 285); // sized to its text
    ASSERT_EQ(page.names.size(), 2u);
    EXPECT_EQ(page.names[0].caption, u"Tom:");
    EXPECT_FLOAT_EQ(page.names[0].top, 570 + 142.5f - 105);
    // Picture 1 80 below sentence 1; sentence 2 80 below the picture.
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_EQ(page.pictures[0].index, 1);
    EXPECT_FLOAT_EQ(page.pictures[0].left, 920);
    EXPECT_FLOAT_EQ(page.pictures[0].top, 855 + 80);
    EXPECT_FLOAT_EQ(page.labels[4].box.top, 935 + 2250 + 80);
    EXPECT_EQ(page.names[1].caption, u"Anna:");
    EXPECT_FLOAT_EQ(page.names[1].top, 3265 + 142.5f - 105);
    // Sentence 3: no picture, 115 below; the list has no third name.
    EXPECT_FLOAT_EQ(page.labels[7].box.top, page.labels[6].box.top + 115);
    EXPECT_EQ(page.flagPos, 4);
    const auto& last = page.labels.back();
    EXPECT_FLOAT_EQ(*page.height, last.box.bottom());
    EXPECT_FLOAT_EQ(page.underlines[1].y1, 570 + 285 + 15);
}

TEST(Dialogue, TheTopAndTheClosingPicturesMakeRoom) {
    PageSetup in = designSetup(1, 1, u"*" + record(u"Hi."));
    in.speakers = u"*Tom*";
    in.flags = u"11";
    const Page page = pagelayout::layOutPage(in);
    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].index, 0);
    EXPECT_FLOAT_EQ(page.pictures[0].top, 700);
    EXPECT_FLOAT_EQ(page.pictures[0].left, 380 + 120 + 315); // the column's right edge ("Tom")
    EXPECT_FLOAT_EQ(page.wordTemplate.left, 815);
    EXPECT_FLOAT_EQ(page.wordTemplate.top, 570 + 2250 + 230);
    EXPECT_EQ(page.pictures[1].index, 1);
    EXPECT_FLOAT_EQ(page.pictures[1].top, page.labels[2].box.bottom() + 90);
    const auto& last = page.labels.back();
    EXPECT_FLOAT_EQ(*page.height, last.box.top + 2250 + last.box.height);
}

TEST(Dialogue, WhatCannotBeShownLeavesAnEmptyPageOrNoPicture) {
    PageSetup noTop = designSetup(1, 1, u"*" + record(u"Hi."));
    noTop.speakers = u"*Tom*";
    noTop.flags = u"10";
    noTop.picture = [](int) { return std::optional<pagelayout::Extent>(); };
    EXPECT_FALSE(pagelayout::layOutPage(noTop).whole);
    EXPECT_EQ(pagelayout::layOutPage(noTop).labels.size(), 1u);

    PageSetup unclosed = designSetup(1, 1, u"*" + record(u"Hi."));
    unclosed.speakers = u"*Tom";
    unclosed.flags = u"00";
    EXPECT_FALSE(pagelayout::layOutPage(unclosed).whole);

    PageSetup missing = designSetup(1, 1, u"*" + record(u"Hi.") + record(u"Yes."));
    missing.speakers = u"*Tom*Anna*";
    missing.flags = u"0x10";
    missing.picture = [](int k) {
        return k == 1 ? std::optional<pagelayout::Extent>() : pagelayout::Extent{3600, 2250};
    };
    const Page page = pagelayout::layOutPage(missing);
    EXPECT_TRUE(page.whole);
    // "x" places no picture; the missing picture 1 takes no room: the next sentence is 115 down.
    EXPECT_FLOAT_EQ(page.labels[4].box.top, page.labels[3].box.top + 115);
    ASSERT_EQ(page.pictures.size(), 1u);
    EXPECT_FALSE(page.pictures[0].size);
}

// A page that cannot hold the lesson is never handed back, in every layout; a page cut short still
// ends as a page (its height and scroll parts), so that what it shows can be scrolled to.
struct LayoutCase {
    const char* name;
    int mode;
    int book;
};
constexpr LayoutCase kLayouts[] = {{"paragraphs", 1, 2}, {"dialogue", 1, 1}, {"sentence lines", 2, 2}};

PageSetup caseSetup(const LayoutCase& c, rt::Text lesson) {
    PageSetup in = designSetup(c.mode, c.book, std::move(lesson));
    in.speakers = u"*Tom*Anna*Tom*";
    in.flags = u"0000";
    return in;
}

TEST(PageLabels, APageOfMoreLabelsThanIndexesIsCutShortButEndsAsAPage) {
    rt::Text words;
    for (int k = 0; k < 17000; ++k)
        words += u"a ";
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const Page page = pagelayout::layOutPage(caseSetup(c, u"*" + record(words) + record(u"End.")));
        EXPECT_FALSE(page.whole);
        EXPECT_EQ(page.labels.size(), static_cast<size_t>(pagelayout::kMaxLabels) + 1);
        ASSERT_TRUE(page.height);
        EXPECT_GT(*page.height, page.labels.back().box.top);
        EXPECT_TRUE(page.scrollParts);
    }
}

TEST(PageLabels, ARecordWithoutFieldsIsLaidOutButThePageIsNotWhole) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const Page broken =
            pagelayout::layOutPage(caseSetup(c, u"*" + record(u"Hi.") + u"No fields." + u"*"));
        EXPECT_FALSE(broken.whole);
        EXPECT_EQ(captions(broken), u"Hi|.|<rec>|No| |fields|.|<rec>");
        EXPECT_EQ(broken.labels.back().caption, u"*");
        EXPECT_TRUE(broken.height);
        EXPECT_TRUE(pagelayout::layOutPage(caseSetup(c, u"*" + record(u"Hi.") + record(u"Yes."))).whole);
    }
}

} // namespace
