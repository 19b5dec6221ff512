#pragma once

#include <cstdint>

namespace engine::testing {

// One frame of test time.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Runs `frames` frames of 1/60 s through the director's main loop.
void step(int frames = 1);
// Runs frames of 1/60 s until at least `seconds` of frame time have passed
// (a part of a frame counts as a whole one). Returns the frames run.
int advance(float seconds);
// The number of frames advance(seconds) runs.
int framesFor(float seconds);

// Fixes the engine clock at an instant for the life of the object, and puts
// the system clock back when it goes.
class ScopedClock {
public:
    explicit ScopedClock(int64_t epochMicroseconds);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    static ScopedClock atSeconds(int64_t epochSeconds) { return ScopedClock(epochSeconds * 1000000); }
    void advance(int64_t microseconds);
    void advanceSeconds(double seconds);
    void set(int64_t epochMicroseconds);
};

}  // namespace engine::testing
