#pragma once

#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;  // e.g. 2026
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0-365
};

// The one door to the wall clock. Game time is the director's virtual frame
// time; only day numbers, timers that must survive a restart and seeds read
// this. Tests fix it to a known instant and move it by hand.
class Clock {
public:
    static double nowSeconds();        // seconds since the epoch, fractional
    static int64_t nowMicroseconds();  // microseconds since the epoch
    static int64_t nowSecondsInt() { return nowMicroseconds() / 1000000; }
    static LocalDate localDate();  // local calendar date of now
    static LocalDate localDate(int64_t epochSeconds);

    // Freezes the clock at the given instant (microseconds since the epoch).
    static void setFixed(int64_t epochMicroseconds);
    static void advance(int64_t microseconds);  // moves a fixed clock
    static void useSystem();                    // back to the real clock
    static bool isFixed();
};

}  // namespace engine
