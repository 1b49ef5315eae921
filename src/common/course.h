// The course: which lessons each book holds, and how a stored book or lesson number is read, so that
// every path built from them names a lesson of the course.
#pragma once

#include "runtime/text.h"

#include <optional>

namespace common {

// Lessons of each book: book 1 has the odd lessons 1 to 143, books 2, 3 and 4 the lessons 1 to 96, 60
// and 48.
bool isLessonOfBook(int book, int lesson);

// A stored number that names a book or a lesson: a whole number in plain decimal (blanks around it
// allowed); nullopt for anything else (empty, a fraction, a sign, letters, a number out of range).
std::optional<int> storedWholeNumber(rt::TextView stored);

// Row r of a book's title list holds lesson 2r + 1 of book 1 and lesson r + 1 of the other books; the
// row of a lesson (0-based), or -1 for a lesson that no row can hold.
int titleRowOfLesson(int book, int lesson);

} // namespace common
