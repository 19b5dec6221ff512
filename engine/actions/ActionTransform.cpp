/*
 * Animates a node's position, scale, rotation and skew over time. Starting an action records the
 * node's current value, and each update computes the new value from that record and the progress,
 * so rounding does not build up from step to step. Position actions go through a shared placing
 * routine that also keeps movement made by others, while scale, rotation and skew overwrite what
 * they find. Variants with an absolute goal work out their difference at the start, and those with
 * a relative goal work out their end there or in update. For this the base start must run first.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// This overload hides the float version inside this namespace, hence the qualified calls.
Vec3 lerpExact(const Vec3& from, const Vec3& to, float t) {
    return {engine::lerpExact(from.x, to.x, t), engine::lerpExact(from.y, to.y, t),
            engine::lerpExact(from.z, to.z, t)};
}

Vec2 bezier(const Vec2& c1, const Vec2& c2, const Vec2& end, float t) {
    // The curve starts at the origin, so its first term is zero.
    const float u = 1 - t;
    // At t = 0.5 the weights are 0.375 for each control point and 0.125 for the end; at t = 1 only
    // the end remains.
    return c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + end * (t * t * t);
}

// Returning nullptr_t lets one helper serve reverse methods of different pointer types. Callers of
// those must expect null.
std::nullptr_t noReverse(const char* name) {
    ENGINE_LOGW("actions", "%s has no reverse", name);
    return nullptr;
}

}  // namespace

// --- PositionAction ---------------------------------------------------------

void PositionAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart takes the present position as its new origin and forgets offsets gathered in the
    // run before.
    _startPosition = _previousPosition = target->getPosition3D();
    _externalOffset = Vec3();
}

void PositionAction::placeAbsolute(const Vec3& absolute) {
    const Vec3 current = _target->getPosition3D();
    // Whatever moved the node since the last placement is added to a running offset, so several
    // position actions can share a node. If this action left x at 10 and finds 13, the offset
    // grows by 3, and a request for 20 places the node at 23.
    _externalOffset = _externalOffset + (current - _previousPosition);
    Vec3 p = absolute + _externalOffset;
    // A 2D action leaves depth to others, whatever z its caller passed in.
    if (!_is3D) p.z = current.z;
    if (_is3D)
        _target->setPosition3D(p);
    else
        _target->setPosition(Vec2(p.x, p.y));
    // Read back from the node, so that a difference between the value asked for and the value
    // reported does not count as outside movement next time.
    _previousPosition = _target->getPosition3D();
}

void PositionAction::placeRelative(const Vec3& relative) { placeAbsolute(_startPosition + relative); }

// --- MoveBy / MoveTo --------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = create(duration, Vec3(delta.x, delta.y, 0));
    // The Vec3 overload turned the flag on; clearing it keeps the action from writing z.
    a->_is3D = false;
    return a;
}

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_is3D = true;
    a->autorelease();
    return a;
}

void MoveBy::update(float t) {
    if (_target) placeRelative(_delta * t);
}

MoveBy* MoveBy::clone() const {
    MoveBy* a = MoveBy::create(_duration, _delta);
    // The Vec3 overload marks the copy as 3D, so the flag must be copied afterwards, or the clone
    // of a 2D move would start writing z.
    a->_is3D = _is3D;
    return a;
}

MoveBy* MoveBy::reverse() const {
    MoveBy* a = MoveBy::create(_duration, _delta * -1.0f);
    a->_is3D = _is3D;
    return a;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = create(duration, Vec3(position.x, position.y, 0));
    a->_is3D = false;
    return a;
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    a->_is3D = true;
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    PositionAction::startWithTarget(target);
    // Depends on the start position, so it is computed anew at each start, after the base has
    // recorded it. From x = 10 to x = 30 the delta is 20, and t = 0.5 gives 20.
    _delta = _end - _startPosition;
}

void MoveTo::update(float t) {
    if (!_target) return;
    // Start plus delta may miss the goal by a rounding error, so the last step uses the goal
    // itself. Outside movement is still added on top.
    if (t == 1.0f)
        placeAbsolute(_end);
    else
        placeRelative(_delta * t);
}

MoveTo* MoveTo::clone() const {
    MoveTo* a = MoveTo::create(_duration, _end);
    a->_is3D = _is3D;
    return a;
}

// The goal alone does not tell where the move began, so callers get null.
MoveTo* MoveTo::reverse() const { return noReverse("MoveTo"); }

// --- JumpBy / JumpTo --------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_height = height;
    if (jumps < 0) {
        ENGINE_LOGW("actions", "JumpBy with %d jumps taken as 0", jumps);
        jumps = 0;
    }
    a->_jumps = jumps;
    a->autorelease();
    return a;
}

void JumpBy::update(float t) {
    if (!_target) return;
    // With 3 jumps, t = 0.5 gives 1.5, so phase 0.5 and the top of the second jump. At t = 1 the
    // phase is 0, which puts the node on the ground. With 0 jumps the phase stays 0 and the path
    // is a straight line.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // One parabola per jump, 0 at both ends and `height` in the middle.
    const float hop = _height * 4 * phase * (1 - phase);
    placeRelative(Vec3(_delta.x * t, _delta.y * t + hop, 0));
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

// Only the travel is negated; the height keeps its sign, so the way back hops in the same
// direction.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->_end = position;
    a->_height = height;
    if (jumps < 0) {
        ENGINE_LOGW("actions", "JumpTo with %d jumps taken as 0", jumps);
        jumps = 0;
    }
    a->_jumps = jumps;
    a->autorelease();
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // JumpBy's update reads the delta, so it has to be set before the first step.
    _delta = Vec2(_end.x - _startPosition.x, _end.y - _startPosition.y);
}

void JumpTo::update(float t) {
    if (!_target) return;
    if (t == 1.0f)
        placeAbsolute(Vec3(_end.x, _end.y, 0));
    else
        JumpBy::update(t);
}

// Copies the goal and not the delta, which belongs to the node this action was started on.
JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _end, _height, _jumps); }

JumpTo* JumpTo::reverse() const { return noReverse("JumpTo"); }

// --- BezierBy / BezierTo ----------------------------------------------------

BezierBy* BezierBy::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->_control1 = control1;
    a->_control2 = control2;
    a->_end = end;
    a->autorelease();
    return a;
}

void BezierBy::update(float t) {
    if (!_target) return;
    const Vec2 p = bezier(_control1, _control2, _end, t);
    placeRelative(Vec3(p.x, p.y, 0));
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _control1, _control2, _end); }

BezierBy* BezierBy::reverse() const {
    // Offsets are now measured from the old end, and the control points swap places. Controls
    // (0,10) and (10,10) with end (10,0) become (0,10) and (-10,10) with end (-10,0); halfway,
    // both curves pass through the same point.
    return BezierBy::create(_duration, _control2 - _end, _control1 - _end, -_end);
}

BezierTo* BezierTo::create(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    auto* a = new BezierTo();
    a->initWithDuration(duration);
    // Kept apart from the relative points that BezierBy's update reads, so each start can derive
    // those afresh and a clone can copy the original goal.
    a->_absolute1 = control1;
    a->_absolute2 = control2;
    a->_absoluteEnd = end;
    a->autorelease();
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 start(_startPosition.x, _startPosition.y);
    _control1 = _absolute1 - start;
    _control2 = _absolute2 - start;
    _end = _absoluteEnd - start;
}

void BezierTo::update(float t) {
    if (!_target) return;
    if (t == 1.0f)
        placeAbsolute(Vec3(_absoluteEnd.x, _absoluteEnd.y, 0));
    else
        BezierBy::update(t);
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(_duration, _absolute1, _absolute2, _absoluteEnd);
}

BezierTo* BezierTo::reverse() const { return noReverse("BezierTo"); }

// --- ScaleTo / ScaleBy ------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = create(duration, scaleX, scaleY, 1.0f);
    // The z of 1 passed above is only a filler: with the flag off, update never writes it.
    a->_withZ = false;
    return a;
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_end = Vec3(scaleX, scaleY, scaleZ);
    a->autorelease();
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = Vec3(target->getScaleX(), target->getScaleY(), target->getScaleZ());
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Takes no account of scale changes made by others during the run; the next update overwrites
    // them.
    const Vec3 s = lerpExact(_start, _end, t);
    _target->setScaleX(s.x);
    _target->setScaleY(s.y);
    if (_withZ) _target->setScaleZ(s.z);
}

ScaleTo* ScaleTo::clone() const {
    ScaleTo* a = ScaleTo::create(_duration, _end.x, _end.y, _end.z);
    a->_withZ = _withZ;
    return a;
}

ScaleTo* ScaleTo::reverse() const { return noReverse("ScaleTo"); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* a = create(duration, factorX, factorY, 1.0f);
    a->_withZ = false;
    return a;
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY, float factorZ) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_factor = Vec3(factorX, factorY, factorZ);
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Sets the end that the inherited update aims for: a start of 2 with factor 1.5 ends at 3. A
    // second start multiplies the scale found then.
    _end = Vec3(_start.x * _factor.x, _start.y * _factor.y, _start.z * _factor.z);
}

ScaleBy* ScaleBy::clone() const {
    ScaleBy* a = ScaleBy::create(_duration, _factor.x, _factor.y, _factor.z);
    a->_withZ = _withZ;
    return a;
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal to undo it. The z factor matters only if this action writes
    // z.
    if (_factor.x == 0 || _factor.y == 0 || (_withZ && _factor.z == 0)) return noReverse("ScaleBy by 0");
    // A factor of 4 reverses to 0.25.
    ScaleBy* a = ScaleBy::create(_duration, 1 / _factor.x, 1 / _factor.y, _withZ ? 1 / _factor.z : 1.0f);
    a->_withZ = _withZ;
    return a;
}

// --- RotateTo / RotateBy ----------------------------------------------------

float RotateTo::shortestTurn(float from, float to) {
    // The remainder keeps its sign and lies strictly between -360 and 360, so one correction is
    // enough. From 350 to 10 it is -340, which becomes 20; from 10 to 350 it is 340, which becomes
    // -20. Exact half turns keep their direction.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = create(duration, Vec3(0, 0, degrees));
    a->_is3D = false;
    return a;
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_end = degrees;
    a->_is3D = true;
    a->autorelease();
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation3D();
    // A 2D rotation has no turn about x and y, so their start values pass through unchanged.
    _turn = Vec3(_is3D ? shortestTurn(_start.x, _end.x) : 0, _is3D ? shortestTurn(_start.y, _end.y) : 0,
                 shortestTurn(_start.z, _end.z));
}

void RotateTo::update(float t) {
    if (!_target) return;
    // The last step sets the angle as it was asked for. Going from 350 to 10 the angle climbs
    // towards 370 and then becomes 10, which looks the same on screen.
    const Vec3 r = t == 1.0f ? (_is3D ? _end : Vec3(_start.x, _start.y, _end.z)) : _start + _turn * t;
    if (_is3D)
        _target->setRotation3D(r);
    else
        _target->setRotation(r.z);
}

RotateTo* RotateTo::clone() const {
    RotateTo* a = RotateTo::create(_duration, _end);
    a->_is3D = _is3D;
    return a;
}

RotateTo* RotateTo::reverse() const { return noReverse("RotateTo"); }

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* a = create(duration, Vec3(0, 0, degrees));
    a->_is3D = false;
    return a;
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_delta = degrees;
    a->_is3D = true;
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (!_target) return;
    // Unlike RotateTo, the delta is not shortened, so 720 degrees makes two full turns.
    const Vec3 r = lerpExact(_start, _start + _delta, t);
    if (_is3D)
        _target->setRotation3D(r);
    else
        _target->setRotation(r.z);
}

RotateBy* RotateBy::clone() const {
    RotateBy* a = RotateBy::create(_duration, _delta);
    // Restores the flag that the Vec3 overload set; without this, a 2D clone would write all three
    // axes.
    a->_is3D = _is3D;
    return a;
}

RotateBy* RotateBy::reverse() const {
    RotateBy* a = RotateBy::create(_duration, _delta * -1.0f);
    a->_is3D = _is3D;
    return a;
}

// --- SkewTo / SkewBy --------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* a = new SkewTo();
    a->initWithDuration(duration);
    a->_end = Vec2(skewX, skewY);
    a->autorelease();
    return a;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so an action later in a sequence picks up the skew
    // left by those before it.
    _start = Vec2(target->getSkewX(), target->getSkewY());
}

void SkewTo::update(float t) {
    if (!_target) return;
    _target->setSkewX(engine::lerpExact(_start.x, _end.x, t));
    _target->setSkewY(engine::lerpExact(_start.y, _end.y, t));
}

SkewTo* SkewTo::clone() const { return SkewTo::create(_duration, _end.x, _end.y); }

SkewTo* SkewTo::reverse() const { return noReverse("SkewTo"); }

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    auto* a = new SkewBy();
    a->initWithDuration(duration);
    a->_delta = Vec2(deltaX, deltaY);
    a->autorelease();
    return a;
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Must follow the base start, which records the skew it adds to; the inherited update then
    // runs towards this end.
    _end = _start + _delta;
}

SkewBy* SkewBy::clone() const { return SkewBy::create(_duration, _delta.x, _delta.y); }

// Negation is enough because the delta is added to the skew found at the start: after +30, a
// reverse of -30 returns to the earlier value.
SkewBy* SkewBy::reverse() const { return SkewBy::create(_duration, -_delta.x, -_delta.y); }

}  // namespace engine
