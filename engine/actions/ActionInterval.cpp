/*
 * Turns frame times into progress: each step adds dt to the elapsed time, then passes elapsed over
 * duration to update. A start resets the clock and the flag that isDone reads.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    // Negated so that NaN, which fails every comparison, is caught along with negatives.
    if (!(duration >= 0)) {
        ENGINE_LOGW("actions", "negative or invalid duration %f taken as 0", static_cast<double>(duration));
        duration = 0;
    }
    _duration = duration;
    return true;
}

// Without the stepped flag, an action of duration 0 would be done before its first step ever
// called update.
bool ActionInterval::isDone() const { return !_endless && _stepped && _elapsed + kTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _stepped = false;
}

void ActionInterval::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    float t = 1.0f;
    if (_endless) {
        // Progress counts passes without end; one of no duration is a pass per step.
        if (_duration > 0) t = static_cast<float>(_elapsed / _duration);
    } else if (!isDone()) {
        // Not done after a step means the duration is above 0, so this never divides by zero.
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    }
    update(t);
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }

DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

}  // namespace engine
