#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Base of the actions that move their target along a path relative to where
// it was when they started. Moves made by anything else while one runs (a
// second move in a spawn, game code) are kept and added on, so motions stack
// instead of fighting over the position.
class PositionAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;

protected:
    // Puts the target at start + `relative` + what others moved it by.
    void placeRelative(const Vec3& relative);
    // Puts the target at `absolute` + what others moved it by (exact at the end
    // of a "To" action).
    void placeAbsolute(const Vec3& absolute);

    bool _is3D = false;  // 3D actions also drive the z position
    Vec3 _startPosition;
    Vec3 _previousPosition;  // where this action last put the target
    Vec3 _externalOffset;    // sum of the moves made by others since the start
};

class MoveBy : public PositionAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

private:
    Vec3 _delta;
};

class MoveTo : public PositionAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // null (logged): no defined reverse

private:
    Vec3 _end;
    Vec3 _delta;  // end - start, taken at start
};

// Hops `jumps` times (parabolic arcs of `height` points) while moving by `delta`.
class JumpBy : public PositionAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;  // 0 or more; negative input is taken as 0
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // null (logged)

private:
    Vec2 _end;
};

// A cubic Bezier curve from the start through two control points to an end
// point, all relative to the start.
class BezierBy : public PositionAction {
public:
    static BezierBy* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;  // the same curve walked back from the end

protected:
    Vec2 _control1, _control2, _end;
};

// The same with absolute control and end points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // null (logged)

private:
    Vec2 _absolute1, _absolute2, _absoluteEnd;
};

// Scale actions: the uniform form sets x, y and z; the (x, y) form leaves z.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null (logged)

protected:
    Vec3 _start, _end;
    bool _withZ = true;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    static ScaleBy* create(float duration, float factorX, float factorY, float factorZ);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // The inverse factors; null (logged) when a factor is 0.
    ScaleBy* reverse() const override;

private:
    Vec3 _factor;
};

// Rotation to an angle in degrees, taking the shorter way round; it ends with
// the angle exactly as asked (the same orientation as start + the short way).
// The 3D form treats each axis alike.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null (logged)

    // The signed turn from `from` to `to` of at most 180 degrees either way.
    static float shortestTurn(float from, float to);

private:
    bool _is3D = false;
    Vec3 _end, _start, _turn;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    bool _is3D = false;
    Vec3 _delta, _start;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;
    SkewTo* reverse() const override;  // null (logged)

protected:
    Vec2 _start, _end;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

private:
    Vec2 _delta;
};

}  // namespace engine
