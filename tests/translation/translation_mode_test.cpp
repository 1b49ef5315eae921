// The mode an opening of the translation window takes, and the captions of its mode labels.
#include "translation/translation_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationMode, TheModeAskedForWithBookOneAndDamagedValuesFallingBackToContrast) {
    struct Case {
        forms::Value pim;
        forms::Value book;
        int mode;
        int preference;
    } cases[] = {
        {u"3", u"2", 3, 3},
        {u"5", u"1", 5, 5},
        {u"1", u"2", 1, 1},
        // Book 1 has no paragraph page: shown in mode 2, the preference 1 is kept.
        {u"1", u"1", 2, 1},
        {forms::Value(1), forms::Value(1), 2, 1},
        // Not a mode at all: the contrast page, and that becomes the preference.
        {u"", u"2", 2, 2},
        {u"abc", u"2", 2, 2},
        {u"0", u"2", 2, 2},
        {u"7", u"3", 2, 2},
        {forms::Value(), u"2", 2, 2},
        {u"3.6", u"2", 4, 4},
        // A book that is no number.
        {u"4", u"x", 2, 4},
    };
    for (const Case& c : cases) {
        const translation::ModeChoice choice = translation::chooseMode(c.pim, c.book);
        EXPECT_EQ(choice.mode, c.mode) << rt::toUtf8(c.pim.toText()) << " / " << rt::toUtf8(c.book.toText());
        EXPECT_EQ(choice.preference, c.preference) << rt::toUtf8(c.pim.toText());
    }
}

TEST(TranslationMode, TheLabelOfTheModeInForceIsBracketed) {
    using Captions = std::array<rt::Text, 3>;
    EXPECT_EQ(translation::modeCaptions(3), (Captions{u"[点出中文]", u" 点出英文 ", u" 点出全部 "}));
    EXPECT_EQ(translation::modeCaptions(4), (Captions{u" 点出中文 ", u"[点出英文]", u" 点出全部 "}));
    EXPECT_EQ(translation::modeCaptions(5), (Captions{u" 点出中文 ", u" 点出英文 ", u"[点出全部]"}));
    for (int mode : {0, 1, 2, 6})
        EXPECT_FALSE(translation::modeCaptions(mode)) << mode;
}

} // namespace
