/*
 * Keeps a review schedule as one '^'-separated list of records, each a book-and-title label, a
 * '#', then the days when review falls due. Due rows are the records that name a given date among
 * those days, and a due row's label is parsed back into book, lesson and title.
 */
#include "lessonchoice/review_schedule.h"

#include "common/course.h"
#include "common/separator_list.h"

namespace tavrimo::lessonchoice {

namespace {
constexpr char16_t kSeparator = u'^';
} // namespace

rt::Text reviewRecord(rt::TextView book, rt::TextView title, const sys::Date& day) {
    rt::Text record = u"第" + rt::Text(book) + u"册" + u" " + rt::Text(title) + u"#" + u" ";
    for (int days : kReviewIntervals)
        record += day.addDays(days).format() + u" ";
    record += kSeparator;
    return record;
}

bool isScheduled(rt::TextView schedule, rt::TextView title) {
    // An empty title always counts as scheduled; InStr is 1-based, so 0 means not found.
    if (title.empty()) return true;
    return rt::InStr(schedule, title) != 0;
}

rt::Text appendRecord(rt::TextView schedule, rt::TextView record) {
    rt::TextView item = record;
    // A record's closing '^' is dropped before listAppend joins it with kSeparator.
    if (!item.empty() && item.back() == kSeparator) item.remove_suffix(1);
    return common::listAppend(schedule, item, kSeparator);
}

bool isDue(rt::TextView record, rt::TextView date) {
    // The blank after '#' makes the first field empty, so an empty date would match it without
    // this check.
    if (date.empty()) return false;
    const size_t hash = record.find(u'#');
    if (hash == rt::TextView::npos) return false;
    rt::TextView fields = record.substr(hash + 1);
    while (!fields.empty()) {
        const size_t blank = fields.find(u' ');
        const rt::TextView field = fields.substr(0, blank);
        if (field == date) return true;
        if (blank == rt::TextView::npos) break;
        fields.remove_prefix(blank + 1);
    }
    return false;
}

std::vector<rt::Text> dueRows(rt::TextView schedule, rt::TextView date) {
    std::vector<rt::Text> rows;
    for (const common::ListItem& item : common::listItems(schedule, kSeparator)) {
        if (!isDue(item.text, date)) continue;
        rows.emplace_back(item.text.substr(0, item.text.find(u'#')));
    }
    return rows;
}

std::optional<ReviewLesson> parseReviewRow(rt::TextView row) {
    const int first = rt::InStr(row, u" ");
    // Positions are 1-based: in "第2册 a 12 b" the blanks sit at 4, 6 and 9, giving book "2", lesson
    // "12" and title "a 12 b".
    const int second = first ? rt::InStr(first + 1, row, u" ") : 0;
    const int third = second ? rt::InStr(second + 1, row, u" ") : 0;
    if (!third) return std::nullopt;
    const auto book = common::storedWholeNumber(rt::Mid(row, 2, 1));
    const auto lesson = common::storedWholeNumber(rt::Mid(row, second + 1, third - second - 1));
    if (!book || !lesson || !common::isLessonOfBook(*book, *lesson)) return std::nullopt;
    return ReviewLesson{*book, *lesson, rt::Mid(row, 5)};
}

} // namespace tavrimo::lessonchoice
