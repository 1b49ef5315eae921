// The main window's readings of its stored settings at start-up: which engine, voice, speed and
// automatic next lesson the stored values select, and which lesson the stored book and lesson name.
#pragma once

#include "runtime/text.h"

#include <functional>
#include <optional>

namespace tavrimo::mainwindow {

// A stored switch that selects its first choice when it holds the number 1; a value that is empty or
// not a number at all counts as 1 (a missing set.ini key), any other number selects the other choice.
bool storedIsOne(rt::TextView stored);

enum class Engine { MediaPlayer, Mci, RealPlayer };

// The stored engine ("播放器"): 1 the media player, 3 MCI, any other number RealPlayer; empty or not a
// number counts as 1.
Engine storedEngine(rt::TextView stored);

// ---- The current lesson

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

} // namespace tavrimo::mainwindow
