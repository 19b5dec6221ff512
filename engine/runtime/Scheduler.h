#pragma once

#include <climits>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Drives everything that happens per frame on the main thread.
//
// One frame's `update(dt)` runs, in this order:
//   1. per-frame updates by priority (lower first; equal priorities in the
//      order they were scheduled),
//   2. keyed timers, target by target in the order the targets were first
//      scheduled, each target's timers in the order they were added.
// (The director steps the action manager right after this, so actions see
// the frame after every update and timer.) Paused targets are skipped. Schedules added during a frame first run in the
// next frame; schedules removed during a frame never run again, not even later
// in the same frame. A target stays alive (retained) while its own callback
// runs, so a callback may remove its own node.
//
// The main-thread queue (`performFunctionInMainThread`) is the only entry safe
// from other threads. The director runs it at the start of each frame: only
// what was queued before the frame began runs; work queued while the queue is
// being run waits for the next frame.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;

    // Advances one frame of `dt` seconds (scaled by the time scale).
    void update(float dt);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Per-frame update of a target; a second call for the same target changes
    // nothing if the priority is equal, else re-schedules it.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);

    // A keyed timer. interval 0 = every frame. `repeat` = calls after the first
    // (0 calls once, kRepeatForever never stops); `delay` before the first
    // call. Scheduling an existing key on the same target replaces its interval,
    // repeat and delay and keeps it in place.
    void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);  // timers and the update
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Thread-safe. Runs `fn` on the main thread at the start of the next frame.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs what was queued before this call (the director calls it first thing
    // in a frame).
    void runQueuedFunctions();
    size_t queuedFunctionCount() const;

private:
    struct Impl;
    Impl* _impl;
    float _timeScale = 1.0f;
};

}  // namespace engine
