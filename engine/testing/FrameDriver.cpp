#include "engine/testing/FrameDriver.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/FrameTime.h"
#include "engine/runtime/Director.h"

namespace engine::testing {

void step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrameSeconds);
}

// The frames after which `seconds` count as elapsed by the same slack the
// engine's clocks use, so exact multiples of a frame (0.5 s = 30 frames) do not
// round up to one frame more through float error, and advance(d) runs exactly
// the frames after which a d-second action or timer is due.
int framesFor(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::ceil((static_cast<double>(seconds) - kTimeEpsilon) * 60.0));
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
