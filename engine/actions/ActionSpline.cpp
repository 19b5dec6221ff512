/*
 * Moves a node along a smooth curve through a list of points. The inherited update asks pointAt
 * for the place on the curve and hands it to the position base class, as an absolute place or as
 * an offset from the start, depending on the relative flag. The "By" factories set that flag after
 * initialising, and the variants otherwise differ in tension and in how they reverse their points.
 * Factories refuse an empty list, which the reversing helpers rely on.
 */
#include "engine/actions/ActionSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The points of a relative path walked backwards: it starts where the forward
// path ends and retraces it.
std::vector<Vec2> reversedRelative(const std::vector<Vec2>& points) {
    // The list must not be empty. Each point is shifted by the same amount so that the new path
    // begins at the old first point: (0,0), (10,0), (10,5) becomes (0,0), (0,-5), (-10,-5).
    std::vector<Vec2> out;
    const Vec2 last = points.back();
    for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back(*it - last + points.front());
    return out;
}

std::vector<Vec2> reversedAbsolute(const std::vector<Vec2>& points) {
    return std::vector<Vec2>(points.rbegin(), points.rend());
}

}  // namespace

Vec2 CardinalSplineTo::pointAt(const std::vector<Vec2>& points, float tension, float t) {
    if (points.empty()) return Vec2();
    const int count = static_cast<int>(points.size());
    if (count == 1) return points[0];
    // The ends return the stored points themselves, free of rounding, and progress outside 0 to 1
    // stays at the nearer end.
    if (t >= 1.0f) return points.back();
    if (t <= 0.0f) return points.front();
    const float segment = 1.0f / static_cast<float>(count - 1);
    // With 5 points a segment is 0.25 long, so t = 0.6 falls in segment 2 at u = 0.4. The cap at
    // count - 2 guards against rounding that would push a t just below 1 into a segment past the
    // last.
    const int index = std::min(count - 2, static_cast<int>(t / segment));
    const float u = (t - segment * static_cast<float>(index)) / segment;
    // The first and last segments lack an outer neighbour, so the end point stands in for it.
    auto at = [&](int i) { return points[std::clamp(i, 0, count - 1)]; };
    const Vec2 p0 = at(index - 1), p1 = at(index), p2 = at(index + 1), p3 = at(index + 2);
    // Hermite form of the cardinal spline: tangents (1 - tension) / 2 x the
    // chord through the neighbours.
    const float s = (1 - tension) / 2;
    // The four weights add up to 1 for any tension, so shifting all points shifts the curve
    // unchanged. At u = 0.5 and tension 0 they are -0.0625, 0.5625, 0.5625 and -0.0625.
    const float u2 = u * u, u3 = u2 * u;
    const float b0 = s * (-u3 + 2 * u2 - u);
    const float b1 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
    const float b2 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
    const float b3 = s * (u3 - u2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

bool CardinalSplineTo::initWithPoints(float duration, const std::vector<Vec2>& points, float tension) {
    initWithDuration(duration);
    _points = points;
    _tension = tension;
    // The fields are set even when this is false; the factories test for an empty list before they
    // allocate.
    return !points.empty();
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) {
        ENGINE_LOGW("actions", "spline without points");
        return nullptr;
    }
    auto* a = new CardinalSplineTo();
    a->initWithPoints(duration, points, tension);
    a->autorelease();
    return a;
}

void CardinalSplineTo::update(float t) {
    if (!_target) return;
    const Vec2 p = pointAt(_points, _tension, t);
    if (_relative)
        placeRelative(Vec3(p.x, p.y, 0));
    else
        placeAbsolute(Vec3(p.x, p.y, 0));
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(_duration, _points, _tension); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return create(_duration, reversedAbsolute(_points), _tension);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) {
        ENGINE_LOGW("actions", "spline without points");
        return nullptr;
    }
    auto* a = new CardinalSplineBy();
    a->initWithPoints(duration, points, tension);
    // Makes the inherited update treat the points as offsets.
    a->_relative = true;
    a->autorelease();
    return a;
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(_duration, _points, _tension); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    return create(_duration, reversedRelative(_points), _tension);
}

CatmullRomTo* CatmullRomTo::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) {
        ENGINE_LOGW("actions", "spline without points");
        return nullptr;
    }
    auto* a = new CatmullRomTo();
    a->initWithPoints(duration, points, 0.0f);
    a->autorelease();
    return a;
}

CatmullRomTo* CatmullRomTo::clone() const { return create(_duration, _points); }

// Plain reversed order is enough here because the points are absolute; the relative form must also
// shift them.
CatmullRomTo* CatmullRomTo::reverse() const { return create(_duration, reversedAbsolute(_points)); }

CatmullRomBy* CatmullRomBy::create(float duration, const std::vector<Vec2>& points) {
    if (points.empty()) {
        ENGINE_LOGW("actions", "spline without points");
        return nullptr;
    }
    auto* a = new CatmullRomBy();
    a->initWithPoints(duration, points, 0.0f);
    a->_relative = true;
    a->autorelease();
    return a;
}

CatmullRomBy* CatmullRomBy::clone() const { return create(_duration, _points); }

CatmullRomBy* CatmullRomBy::reverse() const { return create(_duration, reversedRelative(_points)); }

}  // namespace engine
