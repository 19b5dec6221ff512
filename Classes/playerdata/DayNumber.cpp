/*
 * Counts calendar days by arithmetic alone, taking today's date from the engine clock.
 */
#include "playerdata/DayNumber.h"

#include "engine/base/Clock.h"

namespace {
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

int dayNumber(int year, int month, int day) {
    const int y = year - 1;
    // Days of the whole years before; 1 March 2024 gives 738885, then 31 + 29 for its months:
    // 738945.
    int days = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month && m <= 12; ++m)
        days += kMonthDays[m - 1] + (m == 2 && isLeapYear(year) ? 1 : 0);
    return days + day - 1;
}

int dayNumber() {
    const engine::LocalDate today = engine::Clock::localDate();
    return dayNumber(today.year, today.month, today.day);
}
