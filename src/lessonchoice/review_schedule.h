// The review schedule review.sim, as plain rules. The schedule is a "^" list of review records, each
//   "第" book "册" " " title "#" " " date1 " " date2 " " ... date6 " "
// where the title is the lesson's title line and the six dates are the day the lesson was first taken
// in plus 1, 4, 9, 29, 59 and 99 days, in the short-date form of that day. Records are only appended; a
// title line is taken in once, so its first schedule is its only one.
#pragma once

#include "runtime/text.h"
#include "system/system.h"

#include <array>
#include <optional>
#include <vector>

namespace tavrimo::lessonchoice {

// The days after the first taking-in on which a lesson is due.
inline constexpr std::array<int, 6> kReviewIntervals{1, 4, 9, 29, 59, 99};

// The record of a lesson taken in on `day`, with its closing "^".
rt::Text reviewRecord(rt::TextView book, rt::TextView title, const sys::Date& day);

// Whether the title line already stands anywhere in the schedule (a case-sensitive search of the whole
// text, so also inside another record). An empty title counts as found: it is never taken in.
bool isScheduled(rt::TextView schedule, rt::TextView title);

// The schedule with the record (which ends with its "^") appended; the result is a well-formed list even
// when the schedule was empty or lacked its closing "^".
rt::Text appendRecord(rt::TextView schedule, rt::TextView record);

// Whether a record is due on the day whose short-date text is `date`: one of the blank-separated date
// fields after the record's first "#" is exactly that text. Only whole fields count, so "1/1" is not
// found inside "11/1", and a date in the title is no date field.
bool isDue(rt::TextView record, rt::TextView date);

// The list rows of the records due on `date`, in file order; a row is the record's text before its
// first "#".
std::vector<rt::Text> dueRows(rt::TextView schedule, rt::TextView date);

// The lesson a list row names: the book digit after "第", the lesson number between the row's second
// and third blank, and the title line from the row's fifth character on.
struct ReviewLesson {
    int book = 0;
    int lesson = 0;
    rt::Text title;
};
// nullopt when the row lacks a third blank, or its book and lesson name no lesson of the course.
std::optional<ReviewLesson> parseReviewRow(rt::TextView row);

} // namespace tavrimo::lessonchoice
