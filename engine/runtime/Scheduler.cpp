#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
const char* const kTag = "Scheduler";
}  // namespace

struct Scheduler::Impl {
    struct Target;

    struct UpdateEntry {
        Target* target;
        int priority;
        uint64_t seq;  // scheduling order; also tells entries added during a frame
        Callback callback;
        bool dead = false;
    };

    struct Timer {
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        unsigned int repeat = kRepeatForever;
        unsigned int calls = 0;
        double elapsed = 0;  // towards the next call; carries the remainder over
        bool delayDone = false;
        uint64_t seq = 0;  // of the last (re-)scheduling: one made during a frame waits for the next
        bool dead = false;
    };

    struct Target {
        Ref* target = nullptr;
        bool paused = false;
        UpdateEntry* update = nullptr;  // the live update entry, or null
        std::vector<std::unique_ptr<Timer>> timers;
        bool hasLiveTimers() const {
            for (const auto& t : timers)
                if (!t->dead) return true;
            return false;
        }
        bool empty() const { return update == nullptr && !hasLiveTimers(); }
    };

    // Sorted by (priority, seq); a list so entries inserted during a frame do
    // not disturb the iteration.
    std::list<UpdateEntry> updates;
    // In the order targets were first scheduled.
    std::vector<std::unique_ptr<Target>> targets;
    std::unordered_map<const Ref*, Target*> byRef;
    uint64_t nextSeq = 1;
    bool updating = false;
    bool needsCompaction = false;

    mutable std::mutex queueMutex;
    std::vector<std::function<void()>> queue;

    Target* find(const Ref* ref) const {
        auto it = byRef.find(ref);
        return it == byRef.end() ? nullptr : it->second;
    }

    Target* findOrAdd(Ref* ref, bool paused) {
        if (Target* t = find(ref)) {
            // A record left over from entries removed this frame carries no
            // pause state worth keeping.
            if (t->empty()) t->paused = paused;
            return t;
        }
        auto rec = std::make_unique<Target>();
        rec->target = ref;
        rec->paused = paused;
        Target* raw = rec.get();
        targets.push_back(std::move(rec));
        byRef[ref] = raw;
        return raw;
    }

    Timer* findTimer(Target* t, const std::string& key) const {
        if (!t) return nullptr;
        for (auto& timer : t->timers)
            if (!timer->dead && timer->key == key) return timer.get();
        return nullptr;
    }

    void killUpdate(Target* t) {
        if (!t || !t->update) return;
        t->update->dead = true;
        t->update->callback = nullptr;
        t->update = nullptr;
        needsCompaction = true;
    }

    void killTimer(Timer* timer) {
        timer->dead = true;
        needsCompaction = true;
    }

    // Drops dead entries and empty targets; never while a frame runs, so
    // nothing that an iteration holds goes away under it.
    void compact() {
        if (updating || !needsCompaction) return;
        needsCompaction = false;
        updates.remove_if([](const UpdateEntry& e) { return e.dead; });
        for (auto& t : targets) {
            auto& v = t->timers;
            v.erase(
                std::remove_if(v.begin(), v.end(), [](const std::unique_ptr<Timer>& tm) { return tm->dead; }),
                v.end());
        }
        auto it = std::remove_if(targets.begin(), targets.end(), [this](const std::unique_ptr<Target>& t) {
            if (!t->empty()) return false;
            byRef.erase(t->target);
            return true;
        });
        targets.erase(it, targets.end());
    }

    // Runs a callback with its target kept alive, so the callback may release
    // the last outside reference to it (a node removing itself).
    static void invoke(Ref* target, const Callback& cb, float dt) {
        target->retain();
        cb(dt);
        target->release();
    }

    // Adds the frame's dt to a timer and makes the calls that are due.
    void stepTimer(Target* t, Timer* timer, double dt, uint64_t frameSeq);
    // One call; false when it was the timer's last.
    bool fire(Target* t, Timer* timer, float arg);
};

void Scheduler::Impl::stepTimer(Target* t, Timer* timer, double dt, uint64_t frameSeq) {
    timer->elapsed += dt;
    // The callback may unschedule or re-schedule the timer, or pause its
    // target: then the catch-up of this frame stops.
    auto stillDue = [&] { return !timer->dead && timer->seq < frameSeq && !t->paused; };
    if (!timer->delayDone && timer->delay > 0) {
        if (timer->elapsed + kTimeEpsilon < timer->delay) return;
        // The interval counts from the delay's end; what the frame had past it
        // is kept for the catch-up below.
        timer->delayDone = true;
        timer->elapsed -= timer->delay;
        if (!fire(t, timer, static_cast<float>(timer->delay)) || !stillDue()) return;
        if (timer->interval <= 0) {
            timer->elapsed = 0;
            return;  // an every-frame timer runs once in the frame its delay ends
        }
    }
    if (timer->interval <= 0) {
        timer->elapsed = 0;
        fire(t, timer, static_cast<float>(dt));
        return;
    }
    // One call per whole interval, up to one second's worth in a frame.
    const double interval = timer->interval;
    const long maxCalls = std::max(1L, static_cast<long>(std::floor((1.0 + kTimeEpsilon) / interval)));
    for (long calls = 0; timer->elapsed + kTimeEpsilon >= interval; ++calls) {
        if (calls == maxCalls) {
            // A stalled frame: the ticks past the bound are dropped, the phase kept.
            timer->elapsed = std::fmod(timer->elapsed, interval);
            return;
        }
        // The remainder may go a hair below zero; kept, so ticks never drift.
        timer->elapsed -= interval;
        if (!fire(t, timer, static_cast<float>(interval)) || !stillDue()) return;
    }
}

bool Scheduler::Impl::fire(Target* t, Timer* timer, float arg) {
    ++timer->calls;
    // A timer past its last call is gone before the callback runs, so the
    // callback may schedule the same key again.
    bool last = timer->repeat != kRepeatForever && timer->calls > timer->repeat;
    Callback cb = timer->callback;  // the callback may replace or unschedule the timer
    if (last) killTimer(timer);
    invoke(t->target, cb, arg);
    return !last;
}

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() { delete _impl; }

void Scheduler::update(float rawDt) {
    if (_impl->updating) {
        ENGINE_LOGE(kTag, "update called from inside a scheduled callback; ignored");
        return;
    }
    const float dt = rawDt * _timeScale;
    Impl& d = *_impl;
    d.updating = true;
    const uint64_t frameSeq = d.nextSeq;  // anything at or after this was added during the frame

    for (auto it = d.updates.begin(); it != d.updates.end(); ++it) {
        Impl::UpdateEntry& e = *it;
        if (e.dead || e.seq >= frameSeq || e.target->paused) continue;
        Callback cb = e.callback;  // survives the entry being unscheduled by its own call
        Impl::invoke(e.target->target, cb, dt);
    }

    const size_t targetCount = d.targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Impl::Target* t = d.targets[i].get();
        if (t->paused) continue;
        // Timers added during the frame go to the end of the vector; the
        // count is taken now so they wait for the next frame.
        const size_t timerCount = t->timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            Impl::Timer* timer = t->timers[j].get();
            if (timer->dead || timer->seq >= frameSeq) continue;
            if (t->paused) break;  // paused by an earlier timer of the same target
            d.stepTimer(t, timer, dt, frameSeq);
        }
    }

    d.updating = false;
    d.compact();
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    if (!target || !callback) {
        ENGINE_LOGE(kTag, "scheduleUpdate without a target or callback; ignored");
        return;
    }
    Impl& d = *_impl;
    Impl::Target* t = d.findOrAdd(target, paused);
    if (t->update) {
        if (t->update->priority == priority) return;
        d.killUpdate(t);
    }
    Impl::UpdateEntry entry{t, priority, d.nextSeq++, std::move(callback)};
    auto pos = std::upper_bound(d.updates.begin(), d.updates.end(), priority,
                                [](int p, const Impl::UpdateEntry& e) { return p < e.priority; });
    auto it = d.updates.insert(pos, std::move(entry));
    t->update = &*it;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Impl& d = *_impl;
    d.killUpdate(d.find(target));
    d.compact();
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) {
        ENGINE_LOGE(kTag, "schedule '%s' without a target or callback; ignored", key.c_str());
        return;
    }
    if (interval < 0 || delay < 0 || std::isnan(interval) || std::isnan(delay)) {
        ENGINE_LOGW(kTag, "schedule '%s' with interval %f, delay %f: negative values count as 0", key.c_str(),
                    static_cast<double>(interval), static_cast<double>(delay));
        if (!(interval >= 0)) interval = 0;
        if (!(delay >= 0)) delay = 0;
    }
    Impl& d = *_impl;
    Impl::Target* t = d.findOrAdd(target, paused);
    Impl::Timer* timer = d.findTimer(t, key);
    if (!timer) {
        t->timers.push_back(std::make_unique<Impl::Timer>());
        timer = t->timers.back().get();
        timer->key = key;
    }
    // A replaced key starts like a new one: not in the frame it was replaced in.
    timer->seq = d.nextSeq++;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->calls = 0;
    timer->elapsed = 0;
    timer->delayDone = false;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Impl& d = *_impl;
    if (Impl::Timer* timer = d.findTimer(d.find(target), key)) d.killTimer(timer);
    d.compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Impl& d = *_impl;
    Impl::Target* t = d.find(target);
    if (!t) return;
    d.killUpdate(t);
    for (auto& timer : t->timers)
        if (!timer->dead) d.killTimer(timer.get());
    d.compact();
}

void Scheduler::unscheduleAll() {
    Impl& d = *_impl;
    for (auto& t : d.targets) {
        d.killUpdate(t.get());
        for (auto& timer : t->timers)
            if (!timer->dead) d.killTimer(timer.get());
    }
    d.compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return _impl->findTimer(_impl->find(target), key) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    Impl::Target* t = _impl->find(target);
    return t && t->update;
}

void Scheduler::pauseTarget(Ref* target) {
    if (Impl::Target* t = _impl->find(target)) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Impl::Target* t = _impl->find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    Impl::Target* t = _impl->find(target);
    return t && !t->empty() && t->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_impl->queueMutex);
    _impl->queue.push_back(std::move(fn));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(_impl->queueMutex);
        work.swap(_impl->queue);
    }
    // Runs outside the lock: the work may queue more, which waits for the next run.
    for (auto& fn : work) fn();
}

size_t Scheduler::queuedFunctionCount() const {
    std::lock_guard<std::mutex> lock(_impl->queueMutex);
    return _impl->queue.size();
}

}  // namespace engine
