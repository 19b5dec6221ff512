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
// the frame after every update and timer.) Paused targets are skipped. Schedules added during a frame first
// run in the next frame; schedules removed during a frame never run again, not even later in the same frame.
// A target stays alive (retained) while its own callback runs, so a callback may remove its own node.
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

    // Per-frame update of a target, called with the frame's (scaled) dt. A
    // second call for the same target changes nothing if the priority is
    // equal, else re-schedules it (last among its new priority).
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);

    // A keyed timer. interval 0 = every frame. `repeat` = calls after the first
    // (0 calls once, kRepeatForever never stops); `delay` before the first
    // call. Scheduling an existing key on the same target replaces its
    // callback, interval, repeat and delay, starts its count afresh and keeps
    // it in place. A target that has no schedule yet starts `paused` or not; one
    // that has keeps its pause state.
    //
    // Timing: the frame's dt (scaled) adds to the timer's elapsed time while
    // its target is not paused, starting with the first frame after the call
    // (a key re-scheduled during a frame, even from its own callback, waits for
    // the next frame like a new one). With a delay the first call comes in the
    // frame the elapsed time reaches the delay, and gets the delay. From then
    // on (and without a delay from the start) the timer is called once for
    // each whole interval elapsed, the remainder carried over, and each call
    // gets the interval: a timer shorter than the frame is called several
    // times in one frame (a 0.01 s timer at 60 frames a second is called 100
    // times in 60 frames), so counts kept by ticks follow the clock. The
    // catch-up of one frame is bounded to one second's worth of intervals;
    // ticks past it (a stalled frame) are dropped and the phase kept. An
    // interval of 0 is called once a frame with the frame's dt. Calls stop
    // for the frame as soon as the callback unschedules or re-schedules the
    // timer or pauses its target, and after the last of `repeat`.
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

    // Pause the target's update and timers; no effect on a target with no
    // schedule (nodes pass `paused` when they schedule while off stage).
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
