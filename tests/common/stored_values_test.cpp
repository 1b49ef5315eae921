/*
 * Checks storedPosition. Text that reads as a whole number of at least 1, with blanks or a ".0"
 * allowed, gives that number, and values past int are clamped to its maximum. Anything else gives
 * 1, including zero, negatives and fractions.
 */
#include "common/stored_values.h"

#include <gtest/gtest.h>
#include <limits>

namespace common {
namespace {

TEST(StoredPosition, AWholeNumberIsItselfAnyOtherTextIsOne) {
    const struct {
        const char16_t* stored;
        int position;
    } cases[] = {
        {u"3", 3},
        {u" 12 ", 12},
        {u"3.0", 3},
        {u"1", 1},
        {u"", 1},
        {u"abc", 1},
        {u"7x", 1},
        {u"0", 1},
        {u"-2", 1},
        {u"2.5", 1},
        {u"2.6", 1},
        {u"0.5", 1},
        {u"1e30", std::numeric_limits<int>::max()},
        {u"99", 99}, // past a lesson's count is kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedPosition(c.stored), c.position) << rt::toUtf8(c.stored);
}

} // namespace
} // namespace common
