#pragma once

#include "engine/actions/Action.h"
#include "engine/base/FrameTime.h"

namespace engine {

// An action that runs over a duration.
//
// Timing: an action's clock starts at the beginning of the first frame that
// steps it, so every step, the first included, adds that frame's dt. With the
// manager's rule that an action added during its update is first stepped in
// the next frame, this makes time add up exactly along chains: an action run
// from input or test code between frames, or from a call inside another action
// in frame N, is at elapsed k * dt after its k-th step, so a 0.5 s action at
// 60 frames per second is done on its 30th step (and a delay, then a call that
// starts a 0.4 s action, takes 0.5 s + 0.4 s of frames, no frame lost per hop).
// An action run from a scheduler callback of frame N is stepped in the same
// frame N and counts that frame too, like the timer that fired in it.
// The step that reaches the duration applies progress exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return static_cast<float>(_elapsed); }
    double getElapsedSeconds() const { return _elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    // A negative duration (bad data) is logged and taken as 0.
    bool initWithDuration(float duration);

    double _elapsed = 0;    // seconds since the first step; double so long runs do not drift
    bool _stepped = false;  // set by the first step after a start
};

// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;  // a delay of the same length
    void update(float) override {}
};

// Linear interpolation that lands exactly on `to` at t = 1, so a "To" action
// leaves its property at the value asked for, not one rounding away.
inline float lerpExact(float from, float to, float t) { return t == 1.0f ? to : from + (to - from) * t; }

}  // namespace engine
