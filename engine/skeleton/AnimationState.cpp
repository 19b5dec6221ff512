/*
 * Moves track entries through time, poses a skeleton from them and reports what happened to
 * listeners. Update decides on switches and track ends from the time last applied, not the time
 * reached, so it needs an apply between updates to make progress. Whatever either of them, or a
 * set, add or clear call, has to report goes into one queue that is delivered last, when the
 * tracks are consistent again. Entries that leave a track are parked until a later update, which
 * keeps pointers already handed out valid.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

namespace {
constexpr const char* kTag = "skeleton";
uint64_t g_nextEntryId = 1;  // main thread only, like everything of the state
}  // namespace

const char* eventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::START:
            return "start";
        case EventKind::INTERRUPT:
            return "interrupt";
        case EventKind::END:
            return "end";
        case EventKind::COMPLETE:
            return "complete";
        case EventKind::DISPOSE:
            return "dispose";
        case EventKind::EVENT:
            return "event";
    }
    return "unknown";
}

// --- TrackEntry -------------------------------------------------------------

Animation* TrackEntry::getAnimation() const { return _stateAlive.expired() ? nullptr : _animation; }

// Looping from 1 to 3, a track time of 5 gives fmod(5, 2) = 1 and so animation time 2; a track
// time of -0.5 wraps to 1.5 and gives 2.5.
float TrackEntry::getAnimationTime() const {
    if (_loop) {
        const float duration = _animationEnd - _animationStart;
        // Also keeps fmod from dividing by zero, which would give NaN.
        if (duration <= 0) return _animationStart;
        float t = std::fmod(_trackTime, duration);
        if (t < 0) t += duration;
        return _animationStart + t;
    }
    return std::max(_animationStart, std::min(_animationStart + _trackTime, _animationEnd));
}

void TrackEntry::setListener(EventKind kind, EntryListener listener) {
    if (_disposed) return;  // nothing would ever call it
    _listeners[static_cast<size_t>(kind)] = std::move(listener);
}

// --- AnimationState ---------------------------------------------------------

AnimationState::AnimationState(SkeletonData* data) : _data(data), _alive(std::make_shared<int>(0)) {}

AnimationState::~AnimationState() {
    // Nothing is delivered from a destructor: whoever listens may be half gone.
    for (auto& t : _tracks)
        for (TrackEntry* e = t.get(); e; e = e->_next.get()) detach(e);
    for (auto& e : _retired) detach(e.get());
    _queue.clear();
}

// Someone's RefPtr may keep the entry alive after the state, so it must hold no pointers to
// replaced animations and no listeners with their captures.
void AnimationState::detach(TrackEntry* entry) {
    entry->_disposed = true;
    entry->_replaced.clear();
    for (auto& l : entry->_listeners) l = nullptr;
}

RefPtr<TrackEntry> AnimationState::newEntry(int track, Animation* animation, bool loop) {
    auto* raw = new TrackEntry();
    RefPtr<TrackEntry> entry(raw);
    raw->release();  // the RefPtr holds the only reference
    raw->_id = g_nextEntryId++;
    raw->_trackIndex = track;
    raw->_animation = animation;
    // Only a weak reference: it expires with the state, and getAnimation then answers null instead
    // of a pointer that may dangle.
    raw->_stateAlive = _alive;
    raw->_animationName = animation->getName();
    raw->_loop = loop;
    raw->_trackEnd = FLT_MAX;
    // Taken once: a later setDuration on the animation does not change this entry's end.
    raw->_animationEnd = animation->getDuration();
    return entry;
}

bool AnimationState::checkTrack(int track, const char* what) {
    if (track >= 0 && track < kMaxTracks) return true;
    ENGINE_LOGW(kTag, "%s: track %d is out of range (0..%d)", what, track, kMaxTracks - 1);
    return false;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    Animation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        ENGINE_LOGW(kTag, "setAnimation: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return setAnimation(track, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int track, Animation* animation, bool loop) {
    if (!animation) {
        ENGINE_LOGW(kTag, "setAnimation: no animation given");
        return nullptr;
    }
    if (!checkTrack(track, "setAnimation")) return nullptr;
    // Slots below a new track stay null: track 3 on an empty state makes 4 slots, 3 of them empty.
    if (_tracks.size() <= static_cast<size_t>(track)) _tracks.resize(static_cast<size_t>(track) + 1);
    RefPtr<TrackEntry> entry = newEntry(track, animation, loop);
    setCurrent(track, entry, true);
    drain();
    return entry.get();  // still held: by the track, or by _retired if a listener replaced it
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    Animation* animation = _data ? _data->findAnimation(name) : nullptr;
    if (!animation) {
        ENGINE_LOGW(kTag, "addAnimation: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return addAnimation(track, animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, Animation* animation, bool loop, float delay) {
    if (!animation) {
        ENGINE_LOGW(kTag, "addAnimation: no animation given");
        return nullptr;
    }
    if (!checkTrack(track, "addAnimation")) return nullptr;
    if (_tracks.size() <= static_cast<size_t>(track)) _tracks.resize(static_cast<size_t>(track) + 1);
    RefPtr<TrackEntry> entry = newEntry(track, animation, loop);
    TrackEntry* last = _tracks[static_cast<size_t>(track)].get();
    if (!last) {
        entry->_delay = std::max(0.0f, delay);
        // START is queued now even when a positive delay still has to run out.
        setCurrent(track, entry, false);
        drain();
        return entry.get();
    }
    while (last->_next) last = last->_next.get();
    // Turns "from the end of the last entry" into a delay from its start. With a duration of 2 and
    // 5 seconds played, a loop gives 2 * (1 + 2) = 6, the end of the current loop; a single play
    // gives max(2, 5) = 5, which is now. A delay of -0.5 makes these 5.5 and 4.5.
    if (delay <= 0) {
        const float duration = last->_animationEnd - last->_animationStart;
        const float played = std::max(0.0f, last->_trackTime);
        if (duration > 0)
            delay +=
                last->_loop ? duration * (1 + std::floor(played / duration)) : std::max(duration, played);
        else
            delay += played;
        delay = std::max(0.0f, delay);
    }
    // Nothing is queued for delivery here; START follows when update makes the entry current.
    entry->_delay = delay;
    last->_next = entry;
    return entry.get();
}

void AnimationState::setCurrent(int track, const RefPtr<TrackEntry>& entry, bool interrupt) {
    // Holds the old entry while its slot is overwritten below.
    RefPtr<TrackEntry> old = _tracks[static_cast<size_t>(track)];
    if (old) {
        // An entry replaced before it was ever applied passes on what it
        // would have had to undo.
        if (old->_trackLast < 0) entry->_replaced = old->_replaced;
        // If A was applied and B is replaced by C before any apply, C ends up with A and B in its
        // list, so what A posed can still be undone.
        entry->_replaced.push_back(old->_animation);
        if (interrupt) queue(EventKind::INTERRUPT, old.get());
        retire(old.get());
    }
    _tracks[static_cast<size_t>(track)] = entry;
    queue(EventKind::START, entry.get());
}

// The entries queued behind this one are disposed of before it, so their DISPOSE comes between its
// END and its own DISPOSE.
void AnimationState::retire(TrackEntry* entry) {
    queue(EventKind::END, entry);
    disposeQueue(entry);
    queue(EventKind::DISPOSE, entry);
    _retired.emplace_back(entry);
}

void AnimationState::disposeQueue(TrackEntry* entry) {
    RefPtr<TrackEntry> next = entry->_next;
    entry->_next.reset();
    while (next) {
        queue(EventKind::DISPOSE, next.get());
        _retired.push_back(next);
        // Must be taken before the link is reset, which may drop the last reference to the entry
        // after.
        RefPtr<TrackEntry> after = next->_next;
        next->_next.reset();
        next = after;
    }
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    RefPtr<TrackEntry> entry = _tracks[static_cast<size_t>(track)];
    if (!entry) return;
    // The slot is emptied before delivery, so a listener to END already finds no current entry
    // here.
    _tracks[static_cast<size_t>(track)].reset();
    retire(entry.get());
    drain();
}

void AnimationState::clearTracks() {
    for (auto& t : _tracks) {
        if (!t) continue;
        RefPtr<TrackEntry> entry = t;
        t.reset();
        retire(entry.get());
    }
    // Delivered only after the loop: a listener may add a track, and resizing _tracks would
    // invalidate the iteration.
    drain();
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].get();
}

void AnimationState::update(float delta) {
    // Not from inside a delivery: the call that is delivering may still
    // hand out one of these.
    if (!_draining) _retired.clear();
    delta *= _timeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        RefPtr<TrackEntry> e = _tracks[i];
        if (!e) continue;
        float d = delta * e->_timeScale;
        if (e->_delay > 0) {
            e->_delay -= d;
            if (e->_delay > 0) continue;
            // The part of the step left after the delay is played at once: a delay of 0.1 and a
            // step of 0.25 leave 0.15.
            d = -e->_delay;
            e->_delay = 0;
        }
        RefPtr<TrackEntry> next = e->_next;
        if (next) {
            // Compares the time last applied, so the outgoing entry has posed and reported its
            // keys up to the switch point before it leaves.
            if (e->_trackLast >= 0 && e->_trackLast >= next->_delay) {
                // The time past the switch point, in seconds, goes to the next entry.
                const float over = e->_trackLast - next->_delay;
                // The delay was counted on the outgoing entry's time; left in place, it would be
                // waited out a second time once this entry is current.
                next->_delay = 0;
                // `over` is in the old entry's track time, so dividing by its time scale gives
                // seconds. With 0.2 over at scale 2 and a delta of 0.1, the next entry starts at
                // 0.1 + 0.1 = 0.2, times its own scale.
                next->_trackTime +=
                    (e->_timeScale == 0 ? 0 : over / e->_timeScale + delta) * next->_timeScale;
                e->_trackTime += d;
                // Unlink before setCurrent: it retires the old entry, and retiring disposes of
                // everything still linked behind it.
                e->_next.reset();
                setCurrent(static_cast<int>(i), next, false);
                continue;
            }
        } else if (e->_trackLast >= 0 && e->_trackLast >= e->_trackEnd) {
            // As _trackLast is -1 before the first apply, even a track end of 0 lets the entry
            // pose once.
            _tracks[i].reset();
            retire(e.get());
            continue;
        }
        e->_trackTime += d;
    }
    drain();
}

void AnimationState::apply(Skeleton& skeleton) {
    // Undo first, for every track: a track above may undo what a track
    // below poses now.
    for (auto& t : _tracks) {
        // A delayed entry keeps its list, so the old pose stays until the delay has run out.
        if (!t || t->_delay > 0 || t->_replaced.empty()) continue;
        for (const Animation* replaced : t->_replaced)
            for (const auto& timeline : replaced->getTimelines())
                if (!t->_animation->hasProperty(timeline->getPropertyId()))
                    timeline->setToSetupPose(skeleton);
        // Cleared so that the undo happens once, at the first apply, and not in every frame.
        t->_replaced.clear();
    }
    for (size_t i = 0; i < _tracks.size(); ++i) {
        RefPtr<TrackEntry> e = _tracks[i];
        if (!e || e->_delay > 0) continue;
        const float time = e->getAnimationTime();
        e->_animation->apply(skeleton, time);
        // Has to run before the two assignments below: it reads the previous apply's times to know
        // which keys were passed.
        queueKeyEvents(e.get(), time);
        e->_animationLast = time;
        e->_trackLast = e->_trackTime;
    }
    drain();
}

// Collects the keys passed since the last apply and queues them around COMPLETE. `wrapAt` splits
// _fired into keys before the loop end and keys after it; without a wrap all of them come before.
void AnimationState::queueKeyEvents(TrackEntry* e, float time) {
    const bool first = e->_trackLast < 0;
    if (!first && e->_trackTime < e->_trackLast) return;  // playing backwards
    const float start = e->_animationStart, end = e->_animationEnd, duration = end - start;
    const float after = first ? start : e->_animationLast;
    _fired.clear();
    bool complete = false;
    size_t wrapAt = std::string::npos;
    if (e->_loop && duration > 0) {
        // With a duration of 2, going from 1.5 to 2.5 raises the loop count from 0 to 1: keys in
        // (1.5, 2] are queued, then COMPLETE, then keys in [0, 0.5].
        const float loopsBefore = first ? 0 : std::floor(e->_trackLast / duration);
        if (std::floor(e->_trackTime / duration) > loopsBefore) {
            complete = true;
            e->_animation->collectEvents(after, first, end, _fired);
            wrapAt = _fired.size();
            e->_animation->collectEvents(start, true, time, _fired);
        } else {
            e->_animation->collectEvents(after, first, time, _fired);
        }
    } else if (e->_loop) {
        // A loop of no length ends at every apply.
        complete = true;
        // Keys at the start fire on the first apply only, while COMPLETE repeats.
        if (first) e->_animation->collectEvents(start, true, start, _fired);
    } else {
        e->_animation->collectEvents(after, first, time, _fired);
        // The time is held at the end, so on the next apply _animationLast equals `end` and a
        // single play does not complete again.
        complete = time >= end && (first || e->_animationLast < end);
    }
    if (wrapAt == std::string::npos) wrapAt = _fired.size();
    for (size_t i = 0; i < wrapAt; ++i) queue(EventKind::EVENT, e, _fired[i]);
    if (complete) {
        // Counted when queued, so listeners to keys delivered ahead of COMPLETE already see
        // isComplete() true.
        ++e->_completions;
        queue(EventKind::COMPLETE, e);
    }
    for (size_t i = wrapAt; i < _fired.size(); ++i) queue(EventKind::EVENT, e, _fired[i]);
}

void AnimationState::queue(EventKind kind, TrackEntry* entry, const Event* event) {
    // Copies the event and holds the entry, so both outlast whatever earlier listeners in the same
    // delivery remove.
    _queue.push_back(Pending{kind, RefPtr<TrackEntry>(entry), event != nullptr, event ? *event : Event()});
}

void AnimationState::drain() {
    if (_draining) return;  // the outer delivery loop picks up what was added
    // Runs on every way out, also when a listener throws; otherwise _draining would stay set and
    // nothing would be delivered again.
    struct Guard {
        AnimationState* s;
        ~Guard() {
            s->_queue.clear();
            s->_draining = false;
        }
    } guard{this};
    _draining = true;
    // The size is read anew each round, so events added by listeners are delivered in this same
    // loop.
    for (size_t i = 0; i < _queue.size(); ++i) {
        Pending& p = _queue[i];
        TrackEntry* e = p.entry.get();
        const Event* event = p.hasEvent ? &p.event : nullptr;
        // Set before the listeners run, so they see the entry as disposed and setListener on it
        // does nothing.
        if (p.kind == EventKind::DISPOSE) e->_disposed = true;
        // Copies: a listener may replace or clear itself.
        if (EntryListener own = e->_listeners[static_cast<size_t>(p.kind)]) own(e, event);
        if (StateListener all = _listener) all(p.kind, e, event);
        // Dropping them frees their captures, which would otherwise keep the entry alive for good
        // if one holds a RefPtr to it.
        if (p.kind == EventKind::DISPOSE)
            for (auto& l : e->_listeners) l = nullptr;
    }
}

}  // namespace engine::skeleton
