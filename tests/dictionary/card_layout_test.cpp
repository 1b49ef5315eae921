// The word card's arithmetic: the inflection note, the meaning's parts, the card's size and its place.
#include "dictionary/card_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::dictionary;

constexpr Extent kFull{180, 180}; // a full-width character of the card font at 96 dpi
constexpr Extent kHalf{90, 180};
constexpr Box kTemplate{60, 840, 90, 180};

std::vector<Extent> fullWidth(int n) {
    return std::vector<Extent>(static_cast<size_t>(n), kFull);
}

// A card of the sample's design with `characters` full-width characters of meaning, a phrase of one line
// each (not shown) and room for a note (none).
CardFitInput cardInput(int characters) {
    CardFitInput in;
    in.templatePart = kTemplate;
    in.parts = fullWidth(characters);
    in.cardWidth = 1918;
    in.phraseHeight = in.phraseMeaningHeight = 180;
    in.noteLeft = 90;
    in.noteHeight = 270;
    in.editorLeft = 150;
    return in;
}

TEST(CardLayout, InflectionRowsLaterRowsWin) {
    struct Case {
        std::u16string_view word, meaning;
        std::optional<std::u16string> row;
    } cases[] = {
        {u"looked", u"v.看", u"过去式/过去分词："},
        {u"books", u"n.书", u"复数："},
        {u"books", u"vt.预订 n.书", u"第三人称单数/复数："},
        {u"looks", u"v.看", u"第三人称单数："},
        {u"looks", u"n.外表 v.看", u"复数/第三人称单数："},
        {u"reading", u"v.读", u"现在分词："},
        {u"taller", u"adj.高的", u"比较级："},
        {u"tallest", u"adj.高的", u"最高级："},
        {u"looked at", u"看", u"过去式/过去分词："}, // "d " inside a phrase
        {u"looks after", u"v.照顾", u"比较级："},    // the later row wins
        {u"quickly", u"adj.快的", std::nullopt},
        {u"Walked", u"v.走", u"过去式/过去分词："},
        {u"READING", u"v.读", std::nullopt}, // exact comparison: no lower-case ending
    };
    for (const auto& c : cases)
        EXPECT_EQ(inflectionRow(c.word, c.meaning), c.row)
            << rt::toUtf8(c.word) << " " << rt::toUtf8(c.meaning);
    EXPECT_EQ(inflectionNote(u"过去式/过去分词：", u"looked"), u"（过去式/过去分词：looked）");
}

TEST(CardLayout, PartsRunLeftToRightAndWrapPastTheLimit) {
    // Nine full-width characters fit on the first line (the ninth ends at 1770); the tenth starts the
    // second line at the first part's Left, one part height lower.
    const MeaningLayout layout =
        layOutMeaning(kTemplate, u"一二三四五六七八九十", fullWidth(10), 1800, 180, 1);
    ASSERT_EQ(layout.parts.size(), 10u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(layout.parts[k].left, 150 + 180 * k);
        EXPECT_EQ(layout.parts[k].top, 840);
    }
    EXPECT_EQ(layout.parts[9].left, 150);
    EXPECT_EQ(layout.parts[9].top, 1020);
    EXPECT_EQ(layout.blockBottom, 1200);

    // A part whose right edge falls exactly on the limit stays on its line; a word wider than the line
    // breaks there, and the line step is the height of the part before.
    const std::vector<Extent> mixed{kHalf, kHalf, {90, 300}, kHalf};
    const MeaningLayout edge = layOutMeaning(kTemplate, u"abcd", mixed, 420, 180, 1);
    EXPECT_EQ(edge.parts[2].left, 330); // ends at 420
    EXPECT_EQ(edge.parts[2].top, 840);
    EXPECT_EQ(edge.parts[3].left, 150);
    EXPECT_EQ(edge.parts[3].top, 1140); // 840 + 300

    // No parts: the phrase lines stand under the template.
    const MeaningLayout empty = layOutMeaning(kTemplate, u"", {}, 1800, 180, 1);
    EXPECT_EQ(empty.phraseTop, 1110);
    EXPECT_EQ(empty.phraseMeaningTop, 1320);
}

// The parts break into lines as a word-wrapped label does: an English word past the limit starts the
// next line whole, the blank before it staying at the end of its line; Chinese breaks anywhere.
TEST(CardLayout, AWordPastTheLimitStartsTheNextLineWhole) {
    const std::u16string meaning = u"一条 loaf of brown bread";
    std::vector<Extent> parts;
    for (char16_t c : meaning)
        parts.push_back(c >= 0x2E80 ? kFull : kHalf);
    const MeaningLayout layout = layOutMeaning(kTemplate, meaning, parts, 1800, 180, 1);
    const auto lineOf = [&](size_t k) { return (layout.parts[k].top - 840) / 180; };
    const size_t bread = meaning.find(u"bread");
    for (size_t k = 0; k < bread; ++k)
        EXPECT_EQ(lineOf(k), 0) << k; // "一条 loaf of brown " ends at 1770, its last blank hanging
    EXPECT_EQ(layout.parts[bread].left, 150);
    for (size_t k = bread; k < meaning.size(); ++k)
        EXPECT_EQ(lineOf(k), 1) << k;

    // A word alone wider than a line breaks where the line ends.
    const std::u16string word(25, u'm');
    const MeaningLayout longWord =
        layOutMeaning(kTemplate, word, std::vector<Extent>(25, kHalf), 1800, 180, 1);
    EXPECT_EQ(longWord.parts[17].top, 840); // 18 letters fill the 1650 of a line
    EXPECT_EQ(longWord.parts[18].top, 1020);
    EXPECT_EQ(longWord.parts[18].left, 150);
}

TEST(CardLayout, TheCardFitsTheMeaningThePhraseAndTheNote) {
    struct Case {
        const char* name;
        int characters;
        bool phrase;
        std::optional<float> note;
        float width, height, noteTop, limit;
    } cases[] = {
        {"one line", 5, false, {}, 1918, 1167, 0, 1800},
        {"empty meaning", 0, false, {}, 1918, 1167, 0, 1800},
        {"with a phrase", 5, true, {}, 1918, 1590, 0, 1800},
        {"with a note", 5, false, 1000, 1918, 1395, 1110, 1800},
        {"phrase and note", 5, true, 1000, 1918, 1590 - 90 + 90 + 270 + 15, 1500 + 90, 1800},
        {"note just too wide", 5, false, 1790, 1790 + 135, 1395, 1110, 1800},
        {"note wider than the lines", 12, false, 2430, 90 + 2430 + 45, 1395, 1110, 2430},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardFitInput in = cardInput(c.characters);
        in.phraseShown = c.phrase;
        in.noteWidth = c.note;
        const CardFit fit = fitCard(in);
        EXPECT_EQ(fit.cardWidth, c.width);
        EXPECT_EQ(fit.cardHeight, c.height);
        EXPECT_EQ(fit.wrapLimit, c.limit);
        if (c.note) {
            EXPECT_EQ(fit.noteTop, c.noteTop);
        }
        EXPECT_EQ(fit.editorWidth, c.width - 150 - 30);
    }
}

TEST(CardLayout, ACardWidensForPhraseLinesThatDoNotFit) {
    // The phrase lines at 150 end 118 inside the card's right edge at least, as a full meaning line does.
    struct Case {
        const char* name;
        bool phrase;
        float phraseWidth;
        std::optional<float> note;
        float width;
    } cases[] = {
        {"a short phrase", true, 1000, {}, 1918},
        {"a phrase as long as a meaning line", true, 1650, {}, 1918},
        {"a phrase just longer", true, 1651, {}, 1919},
        {"twelve Chinese characters", true, 2160, {}, 150 + 2160 + 118},
        {"a note wider still", true, 2160, 2430, 90 + 2430 + 45},
        {"no phrase shown", false, 3000, {}, 1918},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardFitInput in = cardInput(5);
        in.phraseShown = c.phrase;
        in.phraseLeft = 150;
        in.phraseWidth = c.phraseWidth;
        in.noteWidth = c.note;
        const CardFit fit = fitCard(in);
        EXPECT_EQ(fit.cardWidth, c.width);
        EXPECT_EQ(fit.editorWidth, c.width - 150 - 30);
        EXPECT_EQ(fit.wrapLimit, c.note ? *c.note : 1800.0f); // the meaning keeps its lines
    }
}

TEST(CardLayout, AWideNoteLengthensTheMeaningLines) {
    CardFitInput in = cardInput(12);
    EXPECT_EQ(fitCard(in).meaning.parts[9].top, 1020); // 9 a line on 1800
    in.noteWidth = 2430;
    const CardFit wide = fitCard(in);
    EXPECT_EQ(wide.meaning.parts[11].top, 840); // all 12 on one line of 2430
    EXPECT_EQ(wide.editorHeight, 180);
}

TEST(CardLayout, TheScaleMultipliesEveryConstant) {
    CardFitInput in;
    in.s = 0.5f;
    in.templatePart = {30, 420, 45, 90};
    in.parts = std::vector<Extent>(3, Extent{90, 90});
    in.cardWidth = 959;
    in.phraseShown = true;
    in.phraseHeight = in.phraseMeaningHeight = 90;
    in.editorLeft = 75;
    const CardFit fit = fitCard(in);
    EXPECT_EQ(fit.wrapLimit, 900);
    EXPECT_EQ(fit.meaning.phraseTop, 510 + 45);
    EXPECT_EQ(fit.meaning.phraseMeaningTop, 555 + 90 + 15);
    EXPECT_EQ(fit.cardHeight, 660 + 90 + 45);
}

TEST(CardLayout, PlacesBesideTheWordOrAtThePointer) {
    const Box word{3000, 1000, 600, 300};
    EXPECT_EQ(placeBesideWord(word, 1918, 9000, 1).left, 3660);
    EXPECT_EQ(placeBesideWord(word, 1918, 9000, 1).top, 1360);
    EXPECT_EQ(placeBesideWord(word, 1918, 3660 + 1918, 1).left, 3660); // exactly at the edge stays
    EXPECT_EQ(placeBesideWord(word, 1918, 5000, 1).left, 3000 - 1918 - 220);
    EXPECT_EQ(placeBesideWord(word, 1918, 5000, 1).top, 1360);

    struct Case {
        const char* name;
        float x, y;
        bool clamp;
        float left, top;
    } cases[] = {
        {"away from the edges", 1000, 1000, false, 1230, 1230},
        {"right edge", 7000, 1000, false, 7000 - 2000, 1230},
        {"bottom edge", 1000, 5000, false, 1230, 5000 - 210 - 1500},
        {"both edges", 7000, 5000, false, 5000, 3290},
        {"tall card above a high pointer", 7000, 1000, false, 5000, 1230},
        {"clamped at the top", 1000, 5500, true, 1230, 3790},
        {"clamped at the left", 1500, 1000, true, 1730, 1230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CardPosition at = placeAtPointer(c.x, c.y, 2000, 1500, 8000, 6000, 1, c.clamp);
        EXPECT_EQ(at.left, c.left);
        EXPECT_EQ(at.top, c.top);
    }
    // A card taller than the space above the pointer runs past the top edge, unless clamped.
    EXPECT_EQ(placeAtPointer(1000, 5900, 2000, 5900, 8000, 6000, 1, false).top, -210);
    EXPECT_EQ(placeAtPointer(1000, 5900, 2000, 5900, 8000, 6000, 1, true).top, 0);
    EXPECT_EQ(placeAtPointer(7900, 1000, 9000, 1500, 8000, 6000, 1, true).left, 0);
}

} // namespace
