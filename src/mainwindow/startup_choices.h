// The main window's readings of its stored settings at start-up: which engine, voice, speed and
// automatic next lesson the stored values select, and which lesson the stored book and lesson name.
#pragma once

#include "runtime/text.h"

#include <functional>
#include <optional>

namespace tavrimo::login {

// A stored switch that selects its first choice when it holds the number 1; a value that is empty or
// not a number at all counts as 1 (a missing set.ini key), any other number selects the other choice.
bool storedIsOne(rt::TextView stored);

enum class Engine { MediaPlayer, Mci, RealPlayer };

// The stored engine ("播放器"): 1 the media player, 3 MCI, any other number RealPlayer; empty or not a
// number counts as 1.
Engine storedEngine(rt::TextView stored);

// ---- The current lesson

// Lessons of each book: book 1 has the odd lessons 1 to 143, books 2, 3 and 4 the lessons 1 to 96, 60
// and 48.
bool isLessonOfBook(int book, int lesson);

// A stored number that names a book or a lesson: a whole number in plain decimal (blanks around it
// allowed); nullopt for anything else (empty, a fraction, a sign, letters, a number out of range).
std::optional<int> storedWholeNumber(rt::TextView stored);

struct LessonChoice {
    int book = 1;
    int lesson = 1;
    bool fellBack = false; // the stored values named no lesson of the course
};

// The lesson that the stored book and lesson select: the stored pair when the book is 1 to 4 and the
// lesson is one of that book whose lesson file is present (lessonPresent), otherwise book 1, lesson 1.
// The values are checked before anything builds a path from them.
LessonChoice chooseLesson(rt::TextView storedBook, rt::TextView storedLesson,
                          const std::function<bool(int book, int lesson)>& lessonPresent);

// Row r of a book's title list holds lesson 2r + 1 of book 1 and lesson r + 1 of the other books; the
// row of a lesson (0-based), or -1 for a lesson that no row can hold.
int titleRowOfLesson(int book, int lesson);

} // namespace tavrimo::login
