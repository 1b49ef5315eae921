// The lesson list of the lesson-selection window, as plain rules: which lesson a row of a book's title
// list stands for, and which row shows the current lesson.
#pragma once

#include <optional>

namespace tavrimo::lessonchoice {

// The lesson that row `row` (from 0) of a book's title list stands for: 2 × row + 1 in book 1, whose
// list holds only the odd lessons, row + 1 in the other books.
int lessonOfTitleRow(int book, int row);

// The row that shows the current lesson when the lesson list opens: (lesson − 1) / 2 in book 1 and
// lesson − 1 in the other books, rounded to the nearest whole row with a half going to the even row
// (lesson 2 of book 1 shows row 0, lesson 4 row 2). nullopt when the result is no row index at all
// (negative or out of range); whether the list has that row is the list's business.
std::optional<int> titleRowOfCurrentLesson(int book, double lesson);

} // namespace tavrimo::lessonchoice
