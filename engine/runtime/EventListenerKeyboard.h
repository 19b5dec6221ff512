#pragma once

#include <functional>

#include "engine/runtime/EventListener.h"

namespace engine {

class Event;

// Key presses and releases, with the engine's key codes (EventKeyboard).
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    EventListenerKeyboard* clone() override;

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard();
};

}  // namespace engine
