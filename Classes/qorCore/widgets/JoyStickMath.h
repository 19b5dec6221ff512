#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace kx {

class UIBase;

// What both joysticks share: the reading of a target against the centre,
// the double-tap rule and the reports to the virtual controller state.
namespace joystick {

// Degrees clockwise from up (0 up, 90 right, 180 down, 270 left), computed
// with 3.14 for pi as the sticks always have: straight right reads 90.05.
float degreeOf(const engine::Vec2& d);
// The squared distance ratio to the rim, 0 to 100 inside the ring,
// truncated; 0 for a ring of radius 0 (a block of width 0).
int strengthOf(const engine::Vec2& d, float r);
// The point itself within r of the centre, else the point on the rim in its
// direction (the centre for r = 0).
engine::Vec2 clampToRing(const engine::Vec2& centre, const engine::Vec2& point, float r);

// Two presses within a window of ticks are a double tap.
struct DoubleTap {
    int32_t lastTick = 0;
    bool firstPending = true;
    // True when this press makes a double tap; `window` ticks are allowed
    // since the first press (fewer than `window` when `below`).
    bool press(int32_t tick, int32_t window, bool below);
};

// Installs the stick's own callbacks that report to the virtual controller
// state under `id`: double, enter (pressed then held), touching (held) and
// end (held off, then released). `degree` and `strength` read the stick
// when a callback runs.
void installReporting(UIBase* stick, int id, float (*degree)(UIBase*), int (*strength)(UIBase*));

}  // namespace joystick
}  // namespace kx
