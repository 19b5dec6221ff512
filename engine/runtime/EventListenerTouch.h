#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/Touch.h"

namespace engine {

class Event;

// Touches one finger at a time. onTouchBegan returns true to claim the touch:
// only claimants see its moves, its end and its cancel. Without onTouchBegan
// the listener never claims anything.
//
// Swallowing: after a listener's callback for a touch returns, if the listener
// claims that touch and swallows (the flag as it is now, so a callback may
// switch it for its own touch), listeners below it do not see this phase of
// the touch and the all-at-once listeners do not get it. So a listener that
// claimed a touch without swallowing lets the listeners below claim it too, and
// switching swallowing on later keeps the later phases from them.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    // Whether the listener claims the touch now.
    bool hasClaimed(const Touch* touch) const;
    size_t getClaimedTouchCount() const { return _claimedTouches.size(); }

    EventListenerTouchOneByOne* clone() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne();
    void onUnregistered() override { _claimedTouches.clear(); }

private:
    friend class EventDispatcher;
    void claim(Touch* touch);
    void unclaim(const Touch* touch);

    bool _swallowTouches = false;
    // Retained, so that an ended touch's address cannot come back as a new
    // finger while a stale claim is still held.
    std::vector<RefPtr<Touch>> _claimedTouches;
};

// Every touch that no one-by-one listener swallowed, all fingers of one phase
// together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    EventListenerTouchAllAtOnce* clone() override;

    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce();
};

}  // namespace engine
