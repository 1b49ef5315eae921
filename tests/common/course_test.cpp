/*
 * Checks that titleRowOfLesson maps its two numbers to a row index, and gives -1 when it has no
 * row, as for (1, 8) and (4, 49).
 */
#include "common/course.h"

#include <gtest/gtest.h>

namespace {

TEST(CourseTest, TitleRows) {
    EXPECT_EQ(common::titleRowOfLesson(1, 1), 0);
    EXPECT_EQ(common::titleRowOfLesson(1, 7), 3);
    EXPECT_EQ(common::titleRowOfLesson(1, 8), -1);
    EXPECT_EQ(common::titleRowOfLesson(3, 3), 2);
    EXPECT_EQ(common::titleRowOfLesson(4, 49), -1);
}

} // namespace
