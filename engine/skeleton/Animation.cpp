/*
 * Keeps an ordered list of owned timelines together with a count of marks per property id, which
 * adding and removing a timeline keep in step. Posing and event collection walk the list in order,
 * so a later timeline is applied after an earlier one.
 */
#include "engine/skeleton/Animation.h"

namespace engine::skeleton {

Timeline* Animation::addTimeline(std::unique_ptr<Timeline> timeline) {
    if (!timeline) return nullptr;
    // The id has to be read before the move leaves `timeline` null.
    markProperty(timeline->getPropertyId());
    _timelines.push_back(std::move(timeline));
    return _timelines.back().get();
}

std::unique_ptr<Timeline> Animation::removeTimeline(size_t index) {
    if (index >= _timelines.size()) return nullptr;
    std::unique_ptr<Timeline> t = std::move(_timelines[index]);
    _timelines.erase(_timelines.begin() + static_cast<std::ptrdiff_t>(index));
    // With two timelines on one property the count goes from 2 to 1, and hasProperty stays true.
    unmarkProperty(t->getPropertyId());
    return t;
}

int Animation::indexOf(const Timeline* timeline) const {
    for (size_t i = 0; i < _timelines.size(); ++i)
        if (_timelines[i].get() == timeline) return static_cast<int>(i);
    return -1;
}

bool Animation::hasProperty(int propertyId) const {
    auto it = _properties.find(propertyId);
    return it != _properties.end() && it->second > 0;
}

void Animation::unmarkProperty(int propertyId) {
    auto it = _properties.find(propertyId);
    if (it == _properties.end()) return;
    if (--it->second <= 0) _properties.erase(it);
}

void Animation::apply(Skeleton& skeleton, float time) const {
    for (const auto& t : _timelines) t->apply(skeleton, time);
}

void Animation::collectEvents(float after, bool includeAfter, float upTo,
                              std::vector<const Event*>& out) const {
    // `out` is not cleared, so queueKeyEvents can gather both sides of a loop wrap with two calls.
    for (const auto& t : _timelines)
        if (t->getKind() == TimelineKind::EVENT)
            if (auto* events = dynamic_cast<const EventTimeline*>(t.get()))
                events->collect(after, includeAfter, upTo, out);
}

}  // namespace engine::skeleton
