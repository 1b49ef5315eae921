/*
 * Checks book and lesson numbers against the course and reads stored numbers; a title row is
 * computed only for a lesson that isLessonOfBook accepts.
 */
#include "common/course.h"

namespace common {

bool isLessonOfBook(int book, int lesson) {
    switch (book) {
    case 1:
        return lesson >= 1 && lesson <= 143 && lesson % 2 == 1;
    case 2:
        return lesson >= 1 && lesson <= 96;
    case 3:
        return lesson >= 1 && lesson <= 60;
    case 4:
        return lesson >= 1 && lesson <= 48;
    default:
        return false;
    }
}

std::optional<int> storedWholeNumber(rt::TextView stored) {
    const rt::Text trimmed = rt::Trim(stored);
    // Six digits at most, so the value cannot overflow an int.
    if (trimmed.empty() || trimmed.size() > 6) return std::nullopt;
    int value = 0;
    for (char16_t c : trimmed) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

int titleRowOfLesson(int book, int lesson) {
    if (!isLessonOfBook(book, lesson)) return -1;
    // Book 1 lesson 35 is row 17; book 2 lesson 35 is row 34.
    return book == 1 ? (lesson - 1) / 2 : lesson - 1;
}

} // namespace common
