/*
 * Builds listeners for custom events, storing the event name as the listener ID so that the name
 * alone picks the events that reach them.
 */
#include "engine/runtime/EventListenerCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName)
    : EventListener(Type::CUSTOM, eventName) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onEvent = callback;
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() {
    auto* copy = create(getEventName(), onEvent);
    // create always returns an enabled listener, so the flag has to be copied separately.
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
