#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen. Locations are design points (origin bottom left,
// y up); screen points are what the platform reported (y down).
class Touch : public Ref {
public:
    Touch() = default;

    // The id the dispatcher hands out: the lowest id not in use, from 0.
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    Vec2 getLocationInView() const { return _screenPoint; }

    // Set by the view as the platform reports the finger.
    void setTouchInfo(int id, const Vec2& designPoint, const Vec2& screenPoint);

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint, _point, _prevPoint, _screenPoint;
};

}  // namespace engine
