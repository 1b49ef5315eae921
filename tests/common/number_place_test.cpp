// A number label between the captions of its line: at its place while it fits, ending at the caption
// after it when it is longer, and pushing that caption right when the room between the two is too narrow.
#include "common/number_place.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberPlace, ALongNumberEndsAtTheCaptionAfterItAndPushesItOnlyWhenTheRoomIsTooNarrow) {
    // Twips: digits 90 wide, the captions before ending at `previousRight`, after starting at `nextLeft`.
    struct Case {
        const char* what;
        float left, width, previousRight, nextLeft;
        float expectLeft, expectNextLeft;
    } cases[] = {
        {"one digit keeps its place", 8460, 90, 8355, 8625, 8460, 8625},
        {"two digits keep theirs", 8420, 180, 8355, 8625, 8420, 8625},
        {"three digits end at the caption after them", 8420, 270, 8355, 8625, 8355, 8625},
        {"too narrow a room: the caption after them moves", 2525, 270, 2475, 2715, 2475, 2745},
        {"two digits after a caption that has moved", 3815, 180, 3825, 4005, 3825, 4005},
        {"three digits after it", 3815, 270, 3825, 4005, 3825, 4095},
    };
    for (const Case& c : cases) {
        const common::NumberPlace place = common::placeNumber(c.left, c.width, c.previousRight, c.nextLeft);
        EXPECT_FLOAT_EQ(place.left, c.expectLeft) << c.what;
        EXPECT_FLOAT_EQ(place.nextLeft, c.expectNextLeft) << c.what;
        EXPECT_LE(place.left + c.width, place.nextLeft) << c.what;
        EXPECT_GE(place.left, c.previousRight) << c.what;
    }
    // Without a caption before it the number only moves left.
    EXPECT_FLOAT_EQ(common::numberLeft(135, 570, 615), 45);
    EXPECT_FLOAT_EQ(common::numberLeft(135, 427.5f, 615), 135);
}

} // namespace
