// Title-list rows and lesson numbers.
#include "common/course.h"
#include "lessonchoice/lesson_lists.h"

#include <gtest/gtest.h>

namespace {

using tavrimo::lessonchoice::lessonOfTitleRow;
using tavrimo::lessonchoice::titleRowOfCurrentLesson;

// Book 1 lists only odd lessons, so row r stands for lesson 2r+1 (row 71 gives 143). The other
// books have one row per lesson, so row r gives lesson r+1 (book 2, row 95 gives 96).
TEST(TitleRows, ARowStandsForItsLesson) {
    const struct {
        int book, row, lesson;
    } cases[] = {{1, 0, 1}, {1, 1, 3}, {1, 71, 143}, {2, 0, 1}, {2, 95, 96}, {3, 59, 60}, {4, 47, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(lessonOfTitleRow(c.book, c.row), c.lesson) << c.book << "/" << c.row;
}

TEST(TitleRows, EveryLessonOfTheCourseOpensOnItsOwnRow) {
    // Row counts per book, indexed by book - 1. Book 1's 72 rows reach lesson 143.
    const int rows[] = {72, 96, 60, 48};
    for (int book = 1; book <= 4; ++book)
        for (int row = 0; row < rows[book - 1]; ++row) {
            const int lesson = lessonOfTitleRow(book, row);
            EXPECT_TRUE(common::isLessonOfBook(book, lesson)) << book << "/" << lesson;
            // Mapping each row to its lesson and back must land on the same row.
            EXPECT_EQ(titleRowOfCurrentLesson(book, lesson), row) << book << "/" << lesson;
        }
}

// An even lesson L of book 1 lies halfway between rows: (L-1)/2 is 1.5 for L=4 and 2.5 for L=6,
// and both round to row 2.
TEST(TitleRows, AnEvenLessonOfBookOneRoundsToTheNearestRowHalfToEven) {
    const struct {
        double lesson;
        int row;
    } cases[] = {{2, 0}, {4, 2}, {6, 2}, {8, 4}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(titleRowOfCurrentLesson(1, c.lesson), c.row) << c.lesson;
}

// Lessons that map below row 0, and one far past the last row, yield no row.
TEST(TitleRows, ALessonBeforeTheFirstRowHasNoRow) {
    EXPECT_EQ(titleRowOfCurrentLesson(2, 0), std::nullopt);
    EXPECT_EQ(titleRowOfCurrentLesson(1, -3), std::nullopt);
    EXPECT_EQ(titleRowOfCurrentLesson(2, 1e9), std::nullopt);
}

} // namespace
