/*
 * Declares a listener for events of one name, with a public callback that create sets and that may
 * be replaced later.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/runtime/EventListener.h"

namespace engine {

class EventCustom;

// Custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    // The name is the listener ID itself, so the two cannot differ.
    const std::string& getEventName() const { return getListenerID(); }

    EventListenerCustom* clone() override;

    std::function<void(EventCustom*)> onEvent;

protected:
    explicit EventListenerCustom(const std::string& eventName);
};

}  // namespace engine
