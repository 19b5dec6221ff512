/*
 * Builds the two kinds of touch listener and keeps the list of touches that a one-by-one listener
 * has claimed. Claims are matched by the address of the Touch object, not by a pointer id, so a
 * claim is found only through the object that made it.
 */
#include "engine/runtime/EventListenerTouch.h"

#include <algorithm>

#include "engine/runtime/Touch.h"

namespace engine {

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, "__touch_one_by_one") {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // _claimedTouches is left out, so a copy made in mid-touch starts without claims.
    copy->_swallowTouches = _swallowTouches;
    copy->setEnabled(isEnabled());
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::any_of(_claimedTouches.begin(), _claimedTouches.end(),
                       [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Claiming twice adds nothing, so getClaimedTouchCount counts distinct touches and one unclaim
    // is enough.
    if (!hasClaimed(touch)) _claimedTouches.emplace_back(touch);
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // Does nothing for an unclaimed touch. Erasing drops the listener's reference, which may be
    // the last one, so a caller that still needs the touch must hold its own.
    _claimedTouches.erase(std::remove_if(_claimedTouches.begin(), _claimedTouches.end(),
                                         [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                          _claimedTouches.end());
}

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce()
    : EventListener(Type::TOUCH_ALL_AT_ONCE, "__touch_all_at_once") {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
