#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Event.h"

namespace engine::skeleton {

class AnimationState;
class Skeleton;
class SkeletonData;

// What a listener is told about.
enum class EventKind { START = 0, INTERRUPT, END, COMPLETE, DISPOSE, EVENT };
const char* eventKindName(EventKind kind);

class TrackEntry;
// `event` is set for EventKind::EVENT only; it points at a copy that lives
// until the listener returns (copy the Event to keep it).
using EntryListener = std::function<void(TrackEntry* entry, const Event* event)>;
using StateListener = std::function<void(EventKind kind, TrackEntry* entry, const Event* event)>;

// One animation played on a track.
//
// Lifetime: an entry is reference counted. The state holds it from the call
// that made it (setAnimation, addAnimation) until its dispose event has been
// delivered, and keeps it at least until the start of its next update after
// that (not counting updates made from inside a listener), so the pointer a
// setAnimation call returns stays valid until then even when a listener
// replaced the entry at once. Anyone who keeps an
// entry longer (a callback deferred to the next frame) retains it, e.g. in a
// RefPtr. A disposed entry stays readable: its name, track, loop flag and
// times keep their last values; it takes part in nothing any more, and
// getAnimation() is null once the state that played it is gone (the
// animation may have gone with it).
class TrackEntry : public Ref {
public:
    // Unique in the process, never reused.
    uint64_t getId() const { return _id; }
    int getTrackIndex() const { return _trackIndex; }
    Animation* getAnimation() const;
    // A copy of the animation's name when the entry was made.
    const std::string& getAnimationName() const { return _animationName; }

    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds (of this entry's track time) before it starts. For a queued
    // entry, counted from the start of the entry before it.
    float getDelay() const { return _delay; }
    void setDelay(float delay) { _delay = delay; }
    // Seconds played, scaled by the time scales; grows past the animation's
    // end (a looping entry's loops, or the hold after a single play).
    float getTrackTime() const { return _trackTime; }
    void setTrackTime(float time) { _trackTime = time; }
    // The entry ends (end, then dispose) once it was applied at or past this
    // track time. Unlimited by default: a single play holds its last pose.
    float getTrackEnd() const { return _trackEnd; }
    void setTrackEnd(float time) { _trackEnd = time; }
    // The part of the animation played (the whole by default).
    float getAnimationStart() const { return _animationStart; }
    void setAnimationStart(float time) { _animationStart = time; }
    float getAnimationEnd() const { return _animationEnd; }
    void setAnimationEnd(float time) { _animationEnd = time; }
    // Animation time of the last apply; -1 before the first.
    float getAnimationLast() const { return _animationLast; }
    // Multiplies the state's time scale for this entry. Negative plays
    // backwards: the pose follows, but no key events or completions fire.
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    // The animation time the track time stands for: wrapped into [start,
    // end) while looping, else held at the end.
    float getAnimationTime() const;

    // The entry queued after this one, or null.
    TrackEntry* getNext() const { return _next.get(); }
    // Whether it completed at least once.
    bool isComplete() const { return _completions > 0; }
    int getCompletionCount() const { return _completions; }
    bool isDisposed() const { return _disposed; }

    // Listeners of this entry alone, one per kind (an empty function clears
    // it). They run before the state's listener; all are dropped after the
    // dispose event.
    void setListener(EventKind kind, EntryListener listener);
    const EntryListener& getListener(EventKind kind) const { return _listeners[static_cast<size_t>(kind)]; }

private:
    friend class AnimationState;
    TrackEntry() = default;

    uint64_t _id = 0;
    int _trackIndex = 0;
    Animation* _animation = nullptr;
    std::weak_ptr<void> _stateAlive;  // expires with the state
    std::string _animationName;
    bool _loop = false;
    float _delay = 0;
    float _trackTime = 0;
    float _trackLast = -1;  // track time of the last apply; -1 before the first
    float _trackEnd = 0;
    float _animationStart = 0, _animationEnd = 0;
    float _animationLast = -1;
    float _timeScale = 1;
    int _completions = 0;
    bool _disposed = false;
    RefPtr<TrackEntry> _next;
    // Animations this entry replaced before it was first applied: what they
    // posed and this one does not goes back to the setup pose then.
    std::vector<const Animation*> _replaced;
    std::array<EntryListener, 6> _listeners;
};

// Plays animations on tracks and poses a skeleton with them.
//
// Tracks are applied in index order, each over the ones below it; an entry
// replaces the properties its animation keys. There is no cross-fading: a
// new animation takes over at once, and whatever the animation it replaced
// posed and it does not key goes back to the setup pose at its first apply.
//
// Per frame: update(dt), then apply(skeleton). update moves time on, starts
// queued entries and ends finished ones; apply poses the skeleton and fires
// key events and completions. A queued entry starts in the first update
// after the entry before it was applied at or past the queued one's start,
// with the time past that point carried over; so the entry before it always
// reports its last events and completion first.
//
// Listener events, in the order they are delivered:
//   START      when an entry becomes the track's current one (inside
//              setAnimation / addAnimation on an empty track, or the update
//              that starts a queued entry);
//   EVENT      for each key of an event timeline passed by an apply, in time
//              order; the first apply includes keys at the start time;
//   COMPLETE   when an apply passes the animation's end: once for a single
//              play, at every loop end while looping (once per apply, however
//              many loops a long step crosses). Keys before a loop end come
//              before its COMPLETE, keys after the wrap after it;
//   INTERRUPT  when setAnimation replaces a playing entry;
//   END        when an entry leaves its track (replaced, cleared, or past its
//              track end); then
//   DISPOSE    for it, and for queued entries dropped without playing (those
//              get DISPOSE alone).
// Events are queued and delivered at the end of the call that raised them;
// listeners may call back into the state (set, add, clear, even update and
// apply): what that raises is delivered after what was already queued, in
// the same delivery loop. A listener must not destroy the state itself.
class AnimationState {
public:
    // The data (which must outlive the state) resolves animation names.
    explicit AnimationState(SkeletonData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    SkeletonData* getData() const { return _data; }

    void update(float delta);
    void apply(Skeleton& skeleton);

    // Null (with a log line) for an unknown animation or a bad track index.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, Animation* animation, bool loop);
    // Queues after the last entry of the track. A delay above 0 counts from
    // the start of that entry; 0 or below counts from its end (the end of
    // its current loop while looping; now when a single play is already
    // past its end). On an empty track the entry starts at once, after the
    // delay when it is positive.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int track, Animation* animation, bool loop, float delay);
    // The pose stays as it is.
    void clearTrack(int track);
    void clearTracks();

    // The track's current entry, or null.
    TrackEntry* getCurrent(int track) const;
    size_t getTrackCount() const { return _tracks.size(); }

    // Multiplies every entry's own time scale.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Told about every event of every entry (after the entry's own listener).
    void setListener(StateListener listener) { _listener = std::move(listener); }

    static constexpr int kMaxTracks = 64;

private:
    struct Pending {
        EventKind kind;
        RefPtr<TrackEntry> entry;
        bool hasEvent = false;
        Event event;
    };

    RefPtr<TrackEntry> newEntry(int track, Animation* animation, bool loop);
    bool checkTrack(int track, const char* what);
    // Makes `entry` the track's current one; the one it replaces ends.
    void setCurrent(int track, const RefPtr<TrackEntry>& entry, bool interrupt);
    // Queues END and DISPOSE for a departing entry, DISPOSE for its queue.
    void retire(TrackEntry* entry);
    void disposeQueue(TrackEntry* entry);
    void queue(EventKind kind, TrackEntry* entry, const Event* event = nullptr);
    void queueKeyEvents(TrackEntry* entry, float animationTime);
    void drain();
    void detach(TrackEntry* entry);

    SkeletonData* _data;
    std::vector<RefPtr<TrackEntry>> _tracks;
    // Entries retired since the last update: kept so that returned pointers
    // stay valid a while (see TrackEntry).
    std::vector<RefPtr<TrackEntry>> _retired;
    float _timeScale = 1;
    StateListener _listener;
    std::deque<Pending> _queue;  // references stay valid while listeners add to it
    bool _draining = false;
    std::vector<const Event*> _fired;  // scratch of queueKeyEvents
    std::shared_ptr<void> _alive;
};

}  // namespace engine::skeleton
