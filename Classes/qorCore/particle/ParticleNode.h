#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "qorCore/base/CreateT.h"

namespace kx {

// The base of particle groups, layers and emitters: a scene-graph node that
// remembers where creation put it (the origin a motion path's random start
// is drawn around) and the group it belongs to (the target of the events its
// emitters fire; a group is its own target).
class ParticleNode : public CreateT<ParticleNode, engine::Node> {
public:
    const engine::Vec3& getStartPosition() const { return _startPosition; }
    void setStartPosition(const engine::Vec3& position) { _startPosition = position; }
    // Not retained: the target is an ancestor (or the node itself), which
    // outlives it on stage.
    engine::Node* getEventTarget() const { return _eventTarget; }
    void setEventTarget(engine::Node* target) { _eventTarget = target; }

    ParticleNode() = default;

protected:
    engine::Vec3 _startPosition;
    engine::Node* _eventTarget = nullptr;
};

}  // namespace kx
