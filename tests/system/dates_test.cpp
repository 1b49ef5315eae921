/*
 * Checks sys::Date and the source of today's date. It covers the short date form and adding days
 * across months, years and leap days, with daysSince as the inverse. It also covers parsing only
 * real dates in the short form, and today() taken from whatever ScopedToday installs until its
 * scope ends, then from the system clock.
 */
#include "system/system.h"

#include <ctime>
#include <gtest/gtest.h>

namespace sys {
namespace {

std::string text(const Date& d) {
    return rt::toUtf8(d.format());
}

TEST(Dates, TheShortDateFormHasNoLeadingZeros) {
    EXPECT_EQ(text({2026, 1, 5}), "2026/1/5");
    EXPECT_EQ(text({2026, 12, 31}), "2026/12/31");
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(text({999, 3, 10}), "0999/3/10");
}

TEST(Dates, AddingDaysRollsOverMonthsYearsAndLeapDays) {
    struct Case {
        Date from;
        int days;
        std::string expected;
    };
    // Trace for 99 days from 2026/1/5: 26 days reach 1/31, 28 more reach 2/28, 31 more reach 3/31,
    // and the last 14 land on 4/14. 2100 has no leap day and 2000 has one.
    const Case cases[] = {
        {{2026, 1, 31}, 1, "2026/2/1"},  {{2025, 12, 31}, 1, "2026/1/1"}, {{2024, 2, 28}, 1, "2024/2/29"},
        {{2024, 2, 29}, 1, "2024/3/1"},  {{2023, 2, 28}, 1, "2023/3/1"},  {{2100, 2, 28}, 1, "2100/3/1"},
        {{2000, 2, 28}, 1, "2000/2/29"}, {{2026, 3, 1}, -1, "2026/2/28"}, {{2026, 1, 1}, -1, "2025/12/31"},
        {{2026, 1, 5}, 0, "2026/1/5"},   {{2026, 1, 5}, 99, "2026/4/14"}, {{2025, 11, 3}, 59, "2026/1/1"},
        {{2024, 1, 1}, 366, "2025/1/1"}, {{2023, 1, 1}, 365, "2024/1/1"},
    };
    for (const Case& c : cases) {
        Date later = c.from.addDays(c.days);
        EXPECT_EQ(text(later), c.expected) << text(c.from) << " + " << c.days;
        EXPECT_EQ(later.daysSince(c.from), c.days);
    }
}

TEST(Dates, OnlyRealDatesInTheShortFormAreRead) {
    EXPECT_EQ(Date::parse(u"2026/1/5"), (Date{2026, 1, 5}));
    EXPECT_EQ(Date::parse(u" 2026/01/05 "), (Date{2026, 1, 5}));
    EXPECT_EQ(Date::parse(u"2024/2/29"), (Date{2024, 2, 29}));
    // Blanks around the date and leading zeros are accepted. A leap day in 2026, a signed or
    // five-digit year, a blank inside, another separator and a full-width digit are all refused.
    for (rt::TextView bad :
         {u"", u"2026/2/29", u"2026/13/1", u"2026/0/1", u"2026/1/0", u"2026-1-5", u"2026/1/5/1", u"+2026/1/5",
          u"2026 /1/5", u"12026/1/5", u"2026/1/", u"０/1/1"}) {
        EXPECT_EQ(Date::parse(bad), std::nullopt) << rt::toUtf8(bad);
    }
}

TEST(Dates, TodayComesFromTheReplaceableSource) {
    {
        ScopedToday fixed(Date{2026, 1, 5});
        EXPECT_EQ(rt::toUtf8(todayShortDate()), "2026/1/5");
        {
            int calls = 0;
            // Every today() call runs the lambda, so two calls give two days. When this scope
            // ends, the fixed date of the outer scope returns.
            ScopedToday moving([&calls] { return Date{2026, 1, 5}.addDays(calls++); });
            EXPECT_EQ(today(), (Date{2026, 1, 5}));
            EXPECT_EQ(today(), (Date{2026, 1, 6}));
        }
        EXPECT_EQ(today(), (Date{2026, 1, 5}));
    }
    // Back on the system clock (the test could straddle midnight: accept either side).
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Date clock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    Date t = today();
    EXPECT_TRUE(t == clock || t == clock.addDays(1) || t == clock.addDays(-1)) << text(t);
}

} // namespace
} // namespace sys
