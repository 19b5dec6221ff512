#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something the dispatcher hands to listeners. Events are short-lived: the
// dispatcher's callers build them on the stack for one dispatch.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }

    // No listener after the current one sees this event (for a touch event:
    // neither the remaining touches nor the all-at-once listeners).
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }

    // The node of the scene-graph listener being called; null while a
    // fixed-priority listener is called and outside dispatch.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;  // not retained; the dispatcher retains it during the call
};

}  // namespace engine
