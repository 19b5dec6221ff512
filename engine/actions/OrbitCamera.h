#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// What a camera node offers the orbit action: the point it looks at and a way
// to move its eye. A camera class implements this next to deriving from Node.
class OrbitTarget {
public:
    virtual ~OrbitTarget() = default;
    virtual Vec3 getOrbitCenter() const = 0;
    virtual void setOrbitEye(const Vec3& eye) = 0;
};

// Moves a camera's eye over a sphere around the point it looks at. Angles are
// in degrees: the z angle is measured from the z axis (0 looks straight down
// the axis), the x angle turns about it from the x axis. Radius, z angle and x
// angle each go linearly from their start to start + delta.
//
// On a target that is not a camera (no OrbitTarget) the action logs once and
// changes nothing; it still takes its duration.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    OrbitCamera* clone() const override;
    // The same orbit run back: starts where this one ends, deltas negated.
    OrbitCamera* reverse() const override;

    // The eye position for a radius and angles, around `center`.
    static Vec3 eyeAt(const Vec3& center, float radius, float angleZ, float angleX);

private:
    float _radius = 0, _deltaRadius = 0;
    float _angleZ = 0, _deltaAngleZ = 0;
    float _angleX = 0, _deltaAngleX = 0;
    OrbitTarget* _camera = nullptr;  // the target seen as a camera; null when it is none
    bool _warned = false;            // the "not a camera" line was logged
};

}  // namespace engine
