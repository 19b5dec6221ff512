#pragma once

#include <vector>

#include "engine/actions/ActionTransform.h"

namespace engine {

// Moves the target through a list of points on a cardinal spline: the curve
// passes through every point, leaving each with a tangent of (1 - tension) / 2
// times the chord between its neighbours; tension 0 is the Catmull-Rom curve,
// 1 runs along straight segments, slowing at every point. Each segment between two points gets an equal share
// of the duration. The first point is where the curve starts: the "To" form puts the target on it at once,
// the "By" form starts from the target's position plus the first point (usually (0, 0)).
class CardinalSplineTo : public PositionAction {
public:
    // Null (logged) for an empty point list.
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    // The same curve through the points in reverse order.
    CardinalSplineTo* reverse() const override;

    const std::vector<Vec2>& getPoints() const { return _points; }
    float getTension() const { return _tension; }

    // The point at progress t in [0, 1] of the spline through `points`.
    static Vec2 pointAt(const std::vector<Vec2>& points, float tension, float t);

protected:
    CardinalSplineTo() = default;
    bool initWithPoints(float duration, const std::vector<Vec2>& points, float tension);

    std::vector<Vec2> _points;
    float _tension = 0;
    bool _relative = false;  // points are offsets from the start position
};

// The same with points relative to the target's start position.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    CardinalSplineBy* clone() const override;
    // The same path walked back from where it ends.
    CardinalSplineBy* reverse() const override;
};

// Cardinal splines of tension 0: the Catmull-Rom curve.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, const std::vector<Vec2>& points);
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

class CatmullRomBy : public CardinalSplineTo {
public:
    static CatmullRomBy* create(float duration, const std::vector<Vec2>& points);
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

}  // namespace engine
