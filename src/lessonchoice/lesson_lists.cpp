/*
 * Converts between title-list rows and lesson numbers: book 1 counts two lessons per row, the
 * other books one.
 */
#include "lessonchoice/lesson_lists.h"

#include "runtime/convert.h"

#include <cmath>

namespace tavrimo::lessonchoice {

int lessonOfTitleRow(int book, int row) {
    return book == 1 ? 2 * row + 1 : row + 1;
}

std::optional<int> titleRowOfCurrentLesson(int book, double lesson) {
    const double row = book == 1 ? (lesson - 1) / 2 : lesson - 1;
    // A NaN or infinite lesson gives no row.
    if (!std::isfinite(row)) return std::nullopt;
    auto whole = rt::CInt(row);
    if (!whole || *whole < 0) return std::nullopt;
    return *whole;
}

} // namespace tavrimo::lessonchoice
