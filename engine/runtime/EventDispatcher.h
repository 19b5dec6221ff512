#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventTouch.h"

namespace engine {

class Node;
class EventListener;
class Event;
class Touch;

// Dispatches touches, keys and custom events to listeners.
//
// Order: fixed priorities below 0 (lower first), then the scene-graph
// listeners, the node drawn on top first (higher global z first, then reverse
// visit order, which follows local z and arrival order), then fixed priorities
// above 0. Equal places go by registration order. Listeners of one node go in
// registration order.
//
// A listener is skipped while disabled, while its node is paused, and while its
// node is not running (off stage). Scene-graph listeners are ordered in the
// tree of the director's running scene; a running node in another tree comes
// after all of it. Invisible nodes still get events: widgets decide for
// themselves whether they react while hidden.
//
// The order of each kind of listener is kept from one event to the next and
// worked out again only after a listener is added or removed, the draw order
// of the scene graph changes (Node::drawOrderVersion: a child added, removed or
// reordered, a local or global z set) or another scene runs; pausing,
// enabling and visibility are checked on every event instead.
//
// Changes during a dispatch: the order is fixed when a dispatch starts, so a
// listener added meanwhile takes part from the next event on; a listener
// removed meanwhile gets nothing more, not even the rest of the current event.
// A listener and its node are retained while a callback of theirs runs.
//
// Touch phases and the one-by-one / all-at-once rules are described with
// EventListenerTouchOneByOne.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Registers a listener ordered by the scene graph: the node drawn on top
    // gets the event first. The dispatcher retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a listener by number: lower first; scene-graph listeners sit at
    // priority 0, between the negative and the positive ones. 0 is not allowed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom-event listener with fixed priority 1; returns it.
    EventListener* addCustomEventListener(const std::string& eventName,
                                          const std::function<void(Event*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Node hooks: listeners of a node off stage do not receive events.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // A disabled dispatcher drops every event (transitions disable it). Fingers
    // are still tracked meanwhile, so ids stay right; a finger lifted while
    // disabled just loses its claims.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    // Registered listeners (tests and tools).
    size_t getListenerCount() const;

    // --- fingers ----------------------------------------------------------
    // One finger as the view reports it: the platform's pointer id, the design
    // point (y up) and the point in the view (design units, y down).
    struct TouchPoint {
        intptr_t pointerId = 0;
        Vec2 location;
        Vec2 locationInView;
    };
    // The view's entry. A new pointer gets the lowest free touch id from 0,
    // kept while the finger is down and freed when it ends or is cancelled.
    // Points of unknown pointers (moves, ends) and pointers already down (a
    // second begin) are ignored with a log line.
    void handleTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    // Cancels every finger that is down: claimants get onTouchCancelled, the
    // ids are freed, and the finger's later reports are ignored. The director
    // calls it when the running scene changes, the application when it goes
    // to the background.
    void cancelAllTouches();
    // Fingers down now.
    size_t getActiveTouchCount() const;

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
