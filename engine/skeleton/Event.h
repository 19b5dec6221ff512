#pragma once

#include <string>

namespace engine::skeleton {

// A named event as the skeleton defines it; keys of animations fire it.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;  // empty: no sound
    float volume = 1;
    float balance = 0;
};

// One fired key of an event timeline. A value type: everything a listener may
// want is copied in, so a copy stays valid after the skeleton data is gone
// (only `data` points into the skeleton data).
struct Event {
    float time = 0;  // seconds into the animation
    const EventData* data = nullptr;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1;
    float balance = 0;
};

}  // namespace engine::skeleton
