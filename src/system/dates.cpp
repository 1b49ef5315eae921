// Calendar dates, the short-date form and the replaceable source of today's date.
#include "runtime/convert.h"
#include "system/system.h"

#include <ctime>

namespace sys {

namespace {

// Empty until setTodaySource or a ScopedToday fills it; while empty, today() reads the system
// clock.
std::function<Date()> g_today;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the civil-day algorithms with
// 400-year eras; exact for every date of the supported range).
long long daysFromCivil(long long y, long long m, long long d) {
    // Years are counted from March, so a leap day falls at the end of its year. For example,
    // 2024-02-10 counts as year 2023 with month index 11.
    y -= m <= 2;
    // Floors negative years, so y = -1 lands in era -1 and not in era 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 = 0.
    return era * 146097 + doe - 719468;
}

Date civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Keeps yoe within 0..399, so the last day of a 4-, 100- or 400-year cycle stays in its own
    // year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March (0..11), so mp 10 and 11 are January and February. Those belong
    // to the next calendar year, hence the +1 on the next line.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

Date systemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If localtime_r fails, a default-constructed Date is returned instead of an error.
    if (!localtime_r(&now, &local)) return Date{};
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The number in a run of 1 to 4 ASCII digits; nullopt for anything else.
std::optional<int> smallNumber(rt::TextView digits) {
    // At most four digits, so a year can't pass 9999. "0" still parses, and valid() rejects it.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    for (char16_t c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    return static_cast<int>(rt::Val(digits));
}

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 gives 0 days, so valid() fails for every day.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool Date::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// Goes through the day count, so month and leap-year changes come out right: 2024-02-28 plus 2
// gives 2024-03-01.
Date Date::addDays(int days) const {
    return civilFromDays(daysFromCivil(year, month, day) + days);
}

// Positive when this date is later than other.
int Date::daysSince(const Date& other) const {
    return static_cast<int>(daysFromCivil(year, month, day) -
                            daysFromCivil(other.year, other.month, other.day));
}

// Pads only the year: year 5, month 1, day 2 becomes "0005/1/2".
rt::Text Date::format() const {
    rt::Text y = rt::CStr(year);
    while (y.size() < 4)
        y.insert(y.begin(), u'0');
    return y + u"/" + rt::CStr(month) + u"/" + rt::CStr(day);
}

// A third slash leaves a non-digit in the day part, so parse fails. "2023/2/29" fails in valid().
std::optional<Date> Date::parse(rt::TextView text) {
    rt::Text s = rt::Trim(text);
    size_t first = s.find(u'/');
    if (first == rt::Text::npos) return std::nullopt;
    size_t second = s.find(u'/', first + 1);
    if (second == rt::Text::npos) return std::nullopt;
    rt::TextView view(s);
    auto y = smallNumber(view.substr(0, first));
    auto m = smallNumber(view.substr(first + 1, second - first - 1));
    auto d = smallNumber(view.substr(second + 1));
    if (!y || !m || !d) return std::nullopt;
    Date date{*y, *m, *d};
    if (!date.valid()) return std::nullopt;
    return date;
}

Date today() {
    return g_today ? g_today() : systemToday();
}

rt::Text todayShortDate() {
    return today().format();
}

void setTodaySource(std::function<Date()> source) {
    g_today = std::move(source);
}

std::function<Date()> currentTodaySource() {
    return g_today;
}

// The previous source is saved before replacing it, so nested scopes unwind in reverse order.
ScopedToday::ScopedToday(Date fixed) : previous_(currentTodaySource()) {
    setTodaySource([fixed] { return fixed; });
}

ScopedToday::ScopedToday(std::function<Date()> source) : previous_(currentTodaySource()) {
    setTodaySource(std::move(source));
}

// Restores even an empty source, which sends today() back to the system clock.
ScopedToday::~ScopedToday() {
    setTodaySource(std::move(previous_));
}

} // namespace sys
