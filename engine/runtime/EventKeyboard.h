#pragma once

#include "engine/runtime/Event.h"

namespace engine {

// A key pressed or released, with the engine's key code.
class EventKeyboard : public Event {
public:
    // The phone's back key; desktops map escape to it.
    static constexpr int KEY_BACK = 6;
    static constexpr int KEY_ESCAPE = KEY_BACK;

    EventKeyboard(int keyCode, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    int getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    int _keyCode;
    bool _isPressed;
};

}  // namespace engine
