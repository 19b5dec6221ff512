/*
 * Builds keyboard listeners, which all share one fixed listener ID.
 */
#include "engine/runtime/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD, "__keyboard") {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    // Nothing else is carried over from the base: the copy starts unregistered, unpaused and with
    // priority 0.
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
