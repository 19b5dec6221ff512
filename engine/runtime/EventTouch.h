#pragma once

#include <vector>

#include "engine/runtime/Event.h"

namespace engine {

class Touch;

// One phase of one or more fingers.
class EventTouch : public Event {
public:
    // Fingers the view tracks at once; more are ignored.
    static constexpr int MAX_TOUCHES = 16;

    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _eventCode(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    // Not retained by the event: the view keeps its touches alive for the dispatch.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace engine
