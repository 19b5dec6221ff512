#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class EventListener;
class Event;

// Dispatches touches, keys and custom events to listeners.
// (The listener kinds, priorities and the dispatch rules are documented with
// their implementation.)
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

    // A disabled dispatcher drops every event (transitions disable it).
    void setEnabled(bool enabled);
    bool isEnabled() const;

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace engine
