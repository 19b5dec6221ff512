/*
 * Serves the time from the system clock or from a settable instant, chosen by one process-wide
 * flag. The other readings go through nowMicroseconds(), so fixing the clock affects them
 * together.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::atomic<bool> gFixed{false};
std::atomic<int64_t> gFixedMicros{0};
}  // namespace

int64_t Clock::nowMicroseconds() {
    if (gFixed) return gFixedMicros;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::nowSeconds() { return static_cast<double>(nowMicroseconds()) / 1e6; }

LocalDate Clock::localDate() { return localDate(nowSecondsInt()); }

LocalDate Clock::localDate(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDate d;
    // The C library counts years from 1900 and months from 0: 126 and 2 become 2026 and 3.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    d.yearDay = tm.tm_yday;
    return d;
}

void Clock::setFixed(int64_t epochMicroseconds) {
    // The instant is stored before the flag is raised, so a thread that sees the clock switch to
    // fixed does not read a stale instant.
    gFixedMicros = epochMicroseconds;
    gFixed = true;
}

void Clock::advance(int64_t microseconds) { gFixedMicros += microseconds; }

void Clock::useSystem() { gFixed = false; }

bool Clock::isFixed() { return gFixed; }

}  // namespace engine
