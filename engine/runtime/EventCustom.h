#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace engine {

// An event identified by name, carrying an opaque pointer of the sender's.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}

    const std::string& getEventName() const { return _eventName; }
    // Not owned: valid for the dispatch only unless the sender says otherwise.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace engine
