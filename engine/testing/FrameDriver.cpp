#include "engine/testing/FrameDriver.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"

namespace engine::testing {

void step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrameSeconds);
}

// The slack keeps exact multiples of a frame (0.5 s = 30 frames) from
// rounding up to one frame more through float error.
int framesFor(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::ceil(static_cast<double>(seconds) * 60.0 - 1e-4));
}

int advance(float seconds) {
    int frames = framesFor(seconds);
    step(frames);
    return frames;
}

ScopedClock::ScopedClock(int64_t epochMicroseconds) { Clock::setFixed(epochMicroseconds); }

ScopedClock::~ScopedClock() { Clock::useSystem(); }

void ScopedClock::advance(int64_t microseconds) { Clock::advance(microseconds); }

void ScopedClock::advanceSeconds(double seconds) {
    Clock::advance(static_cast<int64_t>(std::llround(seconds * 1e6)));
}

void ScopedClock::set(int64_t epochMicroseconds) { Clock::setFixed(epochMicroseconds); }

}  // namespace engine::testing
