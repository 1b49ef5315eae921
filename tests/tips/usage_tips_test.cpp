// The usage tips text as the tips window pages through it.
#include "tips/usage_tips.h"

#include <gtest/gtest.h>

namespace {

using tavrimo::tips::pageableTips;
using tavrimo::tips::tipCount;

TEST(UsageTips, DamagedTextsBecomePageableWithTheirTips) {
    const struct {
        const char16_t* text;
        const char16_t* pageable;
        int tips;
    } cases[] = {
        {u"$a$b$c$d$", u"$a$b$c$d$", 4},
        {u"$a$b$\r\n", u"$a$b$", 2}, // a rich-text file's closing line break
        {u"a$b", u"$a$b$", 2},
        {u"abc", u"$abc$", 1},
        {u"$one tip$", u"$one tip$", 1},
        {u"$line 1\r\nline 2$", u"$line 1\r\nline 2$", 1},
        {u"$$", u"$$", 1},
        {u"$", u"$", 0},
        {u"", u"", 0},
        {u" \r\n", u"", 0},
    };
    for (const auto& c : cases) {
        const rt::Text pageable = pageableTips(c.text);
        EXPECT_EQ(pageable, c.pageable) << rt::toUtf8(c.text);
        EXPECT_EQ(tipCount(pageable), c.tips) << rt::toUtf8(c.text);
    }
}

} // namespace
