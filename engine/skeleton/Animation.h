#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine::skeleton {

// A named set of timelines with a duration. Both may change at run time
// (timelines added or removed, the duration set); the animation state reads
// them at every apply.
//
// The animation keeps a count per property id of the timelines that drive it,
// so "does this animation animate that property" is one lookup.
class Animation {
public:
    Animation(std::string name, float duration) : _name(std::move(name)), _duration(duration) {}
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }
    // Appends the timeline and marks its property; returns it (null for null).
    Timeline* addTimeline(std::unique_ptr<Timeline> timeline);
    // Removes the timeline at `index` (later ones move down one place) and
    // its property mark; null for an index out of range.
    std::unique_ptr<Timeline> removeTimeline(size_t index);
    // Index of the timeline, or -1.
    int indexOf(const Timeline* timeline) const;

    // Whether a timeline marked this property id.
    bool hasProperty(int propertyId) const;
    // Marks (or drops one mark of) a property without adding a timeline.
    void markProperty(int propertyId) { ++_properties[propertyId]; }
    void unmarkProperty(int propertyId);

    // Poses the skeleton at `time` seconds (no events).
    void apply(Skeleton& skeleton, float time) const;
    // Events of its event timelines timed in (after, upTo] ([after, upTo]
    // when `includeAfter`), in timeline then key order.
    void collectEvents(float after, bool includeAfter, float upTo, std::vector<const Event*>& out) const;

private:
    std::string _name;
    float _duration;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::unordered_map<int, int> _properties;  // property id -> number of marks
};

}  // namespace engine::skeleton
