/*
 * Moves a camera's eye over a sphere by turning progress into a radius and two angles. The values
 * given to create() stay unchanged while the action runs; startWithTarget() looks up the camera
 * interface that update() then needs to place the eye.
 */
#include "engine/actions/OrbitCamera.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera();
    a->initWithDuration(duration);
    a->_radius = radius;
    a->_deltaRadius = deltaRadius;
    a->_angleZ = angleZ;
    a->_deltaAngleZ = deltaAngleZ;
    a->_angleX = angleX;
    a->_deltaAngleX = deltaAngleX;
    a->autorelease();
    return a;
}

// Spherical to Cartesian: with radius 10, angles z = 90 and x = 0 give center + (10, 0, 0). At z =
// 0 the eye sits on the z axis whatever the x angle is.
Vec3 OrbitCamera::eyeAt(const Vec3& center, float radius, float angleZ, float angleX) {
    const float z = angleZ * kDegreesToRadians;
    const float x = angleX * kDegreesToRadians;
    return center + Vec3(std::sin(z) * std::cos(x), std::sin(z) * std::sin(x), std::cos(z)) * radius;
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A cast across to a sibling base, which works only if the object's class derives from both
    // Node and OrbitTarget. It is redone at each start, so a restart on another node drops the old
    // camera.
    _camera = dynamic_cast<OrbitTarget*>(target);
    if (!_camera && !_warned) {
        _warned = true;
        ENGINE_LOGW("actions", "OrbitCamera on a node that is not a camera does nothing");
    }
}

void OrbitCamera::update(float t) {
    if (!_target || !_camera) return;
    const float radius = _radius + _deltaRadius * t;
    const float angleZ = _angleZ + _deltaAngleZ * t;
    const float angleX = _angleX + _deltaAngleX * t;
    // The centre is read anew on each update, so the orbit follows a point that moves.
    _camera->setOrbitEye(eyeAt(_camera->getOrbitCenter(), radius, angleZ, angleX));
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
    return create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ, -_deltaAngleZ,
                  _angleX + _deltaAngleX, -_deltaAngleX);
}

}  // namespace engine
