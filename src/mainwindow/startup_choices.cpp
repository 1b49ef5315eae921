/*
 * Turns stored setting text into start-up choices: values that are not numbers read as 1, and a
 * stored lesson is kept only when every check passes, else book 1, lesson 1 with fellBack set.
 */
#include "mainwindow/startup_choices.h"

#include "common/course.h"
#include "runtime/convert.h"

namespace tavrimo::mainwindow {

bool storedIsOne(rt::TextView stored) {
    if (!rt::IsNumeric(stored)) return true;
    return rt::Val(stored) == 1;
}

// For example, "3" gives Mci, "2" or "0" gives RealPlayer, and "" gives MediaPlayer.
Engine storedEngine(rt::TextView stored) {
    if (!rt::IsNumeric(stored)) return Engine::MediaPlayer;
    const double value = rt::Val(stored);
    if (value == 1) return Engine::MediaPlayer;
    if (value == 3) return Engine::Mci;
    return Engine::RealPlayer;
}

LessonChoice chooseLesson(rt::TextView storedBook, rt::TextView storedLesson,
                          const std::function<bool(int book, int lesson)>& lessonPresent) {
    const auto book = common::storedWholeNumber(storedBook);
    const auto lesson = common::storedWholeNumber(storedLesson);
    // The checks run left to right, so lessonPresent, which may build paths, only sees a pair that
    // isLessonOfBook accepts; an empty function counts as no lesson.
    if (book && lesson && common::isLessonOfBook(*book, *lesson) && lessonPresent &&
        lessonPresent(*book, *lesson))
        return {*book, *lesson, false};
    return {1, 1, true};
}

} // namespace tavrimo::mainwindow
