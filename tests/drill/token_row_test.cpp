// The drill's token row: tokens side by side after the template, a word that passes the line's end
// starts a new line at the margin, a separator never does.
#include "drill/token_row.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::drill;

const TokenBox kTemplate{150, 285, false};
const Placement kTemplatePlace{1380, 5160};
constexpr float kMargin = 1380 + 150;

TEST(TokenRow, TokensStandSideBySideFromTheTemplatesRightEdge) {
    const TokenBox tokens[] = {{400, 285, true}, {150, 285, false}, {600, 285, true}};
    const auto places = layoutTokenRow(kTemplate, kTemplatePlace, tokens, 7400);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].left, kMargin);
    EXPECT_EQ(places[0].top, 5160);
    EXPECT_EQ(places[1].left, kMargin + 400);
    EXPECT_EQ(places[2].left, kMargin + 550);
    EXPECT_EQ(places[2].top, 5160);
}

TEST(TokenRow, AWordThatPassesTheLineEndWrapsAndASeparatorNever) {
    // The first word ends exactly at the line's end and stays; the comma passes it and stays too; the
    // next word wraps to the margin one line lower.
    const TokenBox tokens[] = {{7400 - kMargin, 285, true}, {150, 300, false}, {500, 285, true}};
    const auto places = layoutTokenRow(kTemplate, kTemplatePlace, tokens, 7400);
    EXPECT_EQ(places[0].left, kMargin);
    EXPECT_EQ(places[1].left, 7400);
    EXPECT_EQ(places[1].top, 5160);
    EXPECT_EQ(places[2].left, kMargin);
    EXPECT_EQ(places[2].top, 5160 + 300); // one height of the token before it lower
}

TEST(TokenRow, AnEmptySentenceHasNoTokens) {
    EXPECT_TRUE(layoutTokenRow(kTemplate, kTemplatePlace, {}, 7400).empty());
}

} // namespace
