#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Base of every listener. A listener belongs to at most one dispatcher at a
// time; the dispatcher keeps its registration data here (priority, node,
// pause state) so that a dispatch needs no lookups.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // Which events reach the listener: one id per type, the event name for
    // custom listeners.
    const std::string& getListenerID() const { return _listenerID; }

    // A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    // A copy with the same callbacks and settings, not registered.
    virtual EventListener* clone() = 0;

    bool isRegistered() const { return _isRegistered; }
    // Set while the listener's node is paused (off stage or paused by the game).
    bool isPaused() const { return _isPaused; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }
    // The node ordering a scene-graph listener; null for fixed-priority ones
    // and once the listener is removed. Not retained.
    Node* getSceneGraphPriority() const { return _node; }

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}
    void setListenerID(std::string id) { _listenerID = std::move(id); }
    // Called when the dispatcher lets go of the listener.
    virtual void onUnregistered() {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerID;
    bool _isEnabled = true;

    // Registration data, owned by the dispatcher.
    bool _isRegistered = false;
    bool _isPaused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;           // not retained; _nodeAlive tells whether it still exists
    std::weak_ptr<void> _nodeAlive;  // expires with the node
    uint64_t _arrival = 0;           // registration order, ties between equal priorities
};

}  // namespace engine
