/*
 * Converts a joystick's offset from its centre into degrees and strength, keeps points inside the
 * ring, detects double taps and connects a stick's touch callbacks to the virtual controller.
 */
#include "qorCore/widgets/JoyStickMath.h"

#include <cmath>

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/ControlManager.h"

namespace kx::joystick {

float degreeOf(const engine::Vec2& d) {
    // Not pi: stored directions and tuned windows expect this constant.
    float degree = std::atan2(d.x, d.y) * 180.0f / 3.14f;
    // Offsets to the left come out negative: (-1, 0) gives about -90.05 and becomes 269.95.
    if (degree < 0) degree += 360.0f;
    return degree;
}

int strengthOf(const engine::Vec2& d, float r) {
    if (r <= 0) return 0;
    // Strength grows with the square of the distance: an offset of 30 in a ring of 60 gives 25,
    // not 50.
    return static_cast<int>(d.lengthSquared() * 100.0f / (r * r));
}

engine::Vec2 clampToRing(const engine::Vec2& centre, const engine::Vec2& point, float r) {
    const engine::Vec2 d = point - centre;
    if (d.lengthSquared() <= r * r) return point;
    return centre + d.normalized() * r;
}

bool DoubleTap::press(int32_t tick, int32_t window, bool below) {
    // With a window of 20, presses at ticks 100 and 115 are a double tap, and the next press
    // starts a new pair.
    if (firstPending) {
        lastTick = tick;
        firstPending = false;
        return false;
    }
    const int32_t since = tick - lastTick;
    if (below ? since < window : since <= window) {
        firstPending = true;
        return true;
    }
    // A press that comes too late counts as the first of the next pair.
    lastTick = tick;
    return false;
}

void installReporting(UIBase* stick, int id, float (*degree)(UIBase*), int (*strength)(UIBase*)) {
    using CM = ControlManager;
    // The id is copied, since the callbacks run after this function has returned.
    auto report = [id](CM::ControlState state, bool on, int x, int y) {
        SingletonT<CM>::getInstance()->setJoyState(id, state, on, x, y);
    };
    stick->setTouchDoubleCallback(
        [=](UIBase* s) { report(CM::kDouble, true, static_cast<int>(degree(s)), strength(s)); });
    stick->setTouchEnterCallback([=](UIBase* s) {
        report(CM::kPressed, true, static_cast<int>(degree(s)), strength(s));
        report(CM::kHeld, true, static_cast<int>(degree(s)), strength(s));
    });
    stick->setTouchingCallback(
        [=](UIBase* s) { report(CM::kHeld, true, static_cast<int>(degree(s)), strength(s)); });
    stick->setTouchEndCallback([=](UIBase* s) {
        // Held applies at once and is zeroed, while the released pulse carries the stick's last
        // reading.
        report(CM::kHeld, false, 0, 0);
        report(CM::kReleased, true, static_cast<int>(degree(s)), strength(s));
    });
}

}  // namespace kx::joystick
