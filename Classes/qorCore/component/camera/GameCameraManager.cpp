/*
 * Drives a perspective camera from a per-frame update(): the shake and zoom advance first, then a
 * target is chosen, clamped to the limits and approached in the current move mode, and a changed
 * position is reported. The camera's depth is the one source of the scale, so the limits, the
 * offset and the visible rectangle are all computed from it. An init() must have found or made a
 * camera before update() has any effect. The zoom object keeps its own scale, which is matched to
 * the camera before a timed zoom starts.
 */
#include "qorCore/component/camera/GameCameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/object/BaseObject.h"

namespace kx {

namespace {
const engine::Size& designSize() { return SingletonT<GlobleConfig>::getInstance()->designSize; }

// The depth at which scale 1.0 shows the design area.
float standardDistanceNow() { return designSize().height / 1.1566f; }
}  // namespace

// -1 marks a limit as not set, so -1 itself cannot be used as a limit. The values belong to the
// class, and clear() leaves them.
int GameCameraManager::_staticLimits[4] = {-1, -1, -1, -1};

void GameCameraManager::init(engine::Node* parent, engine::CameraFlag flag) {
    if (!parent) return;
    const engine::Size& d = designSize();
    // Needed before the camera is placed: at exactly this depth the scale reads 1.0.
    _standardDistance = standardDistanceNow();
    engine::Camera* camera =
        engine::Camera::createPerspective(kFieldOfView, d.width / d.height, kNearPlane, kFarPlane);
    camera->setCameraFlag(flag);
    camera->setPosition3D(engine::Vec3(0, 0, _standardDistance));
    parent->addChild(camera);
    _camera = camera;
    _cameraSceneRectDirty = true;
    if (_initCallback) _initCallback();
}

void GameCameraManager::init(engine::Scene* scene) {
    if (!scene) return;
    engine::Camera* camera = engine::Camera::getDefaultCamera(scene);
    if (!camera) return;
    _standardDistance = standardDistanceNow();
    // The scene's camera stays where it is, so the first scale follows from its present depth and
    // need not be 1.0.
    _camera = camera;
    _cameraSceneRectDirty = true;
    if (_initCallback) _initCallback();
}

// The move mode, its divisor and step, the target offset, the static limits and the callbacks
// survive this, and a later init() goes on with them. The extra limit does not.
void GameCameraManager::clear() {
    _camera = nullptr;
    _followMode = FollowNone;
    _followed = nullptr;
    _scaleLockObject = nullptr;
    _lockReturnScale = 1.0f;
    _sceneRect = engine::Rect();
    _extraLimitType = ExtraLimitNone;
    _extraLimitRect = engine::Rect();
    _zoom = CameraZoom();
    _shake = CameraShake();
    _cameraSceneRect = engine::Rect();
    _cameraSceneRectDirty = true;
    _lastReported = engine::Vec2();
    _forceReport = false;
}

void GameCameraManager::setCameraStaticLimit(CameraStaticLimitType type, int value) {
    // The value is used as an array index, and a cast integer can lie outside the enum.
    if (type < 0 || type > 3) return;
    _staticLimits[type] = value;
}

int GameCameraManager::getCameraStaticLimit(CameraStaticLimitType type) {
    if (type < 0 || type > 3) return -1;
    return _staticLimits[type];
}

void GameCameraManager::setEaseDivisor(float divisor) {
    if (divisor > 0) _easeDivisor = divisor;
}

void GameCameraManager::setMoveStep(float step) {
    if (step > 0) _moveStep = step;
}

void GameCameraManager::setSceneRect(const engine::Rect& rect) {
    _sceneRect = rect;
    _cameraSceneRectDirty = true;
}

void GameCameraManager::setExtraLimit(ExtraLimitType type, const engine::Rect& rect) {
    _extraLimitType = type;
    _extraLimitRect = rect;
}

void GameCameraManager::followObject(BaseObject* object) {
    // With a null object the mode is set all the same, but update() then finds no target and
    // leaves the camera where it is.
    _followMode = FollowObject;
    _followed = object;
}

void GameCameraManager::lookAtPoint(const engine::Vec2& point) {
    _followMode = FollowPoint;
    _lookAtPoint = point;
}

engine::Vec2 GameCameraManager::getShakeOffset() const {
    return engine::Vec2(static_cast<float>(_shake.offsetX()), static_cast<float>(_shake.offsetY()));
}

void GameCameraManager::update() {
    if (!_camera) return;
    // Both steps come before the target: the shake offset is part of it, and the limits depend on
    // the scale the zoom has just set.
    _shake.step();
    applyZoomStep();

    bool hasTarget = true;
    engine::Vec2 target;
    // A scale lock object wins over the follow mode, which takes effect again once the lock object
    // is null.
    if (_scaleLockObject) {
        target = _scaleLockObject->getPosition();
    } else if (_followMode == FollowObject && _followed) {
        target = _followed->getPosition();
    } else if (_followMode == FollowPoint) {
        target = _lookAtPoint;
    } else {
        hasTarget = false;  // only a moved camera is reported
    }
    if (hasTarget) {
        // The shake is added before the clamp, so it cannot push the target past a limit.
        target = target + _targetOffset + getShakeOffset();
        float lo[2], hi[2];
        targetRange(lo, hi);
        // An empty range (a scene narrower than the view) ends at its maximum.
        target.x = std::min(std::max(target.x, lo[0]), hi[0]);
        target.y = std::min(std::max(target.y, lo[1]), hi[1]);
        move(target, lo, hi);
    }

    _cameraSceneRectDirty = true;
    engine::Vec2 position = _camera->getPosition();
    // The comparison covers x and y only. A zoom changes just the depth, so setCameraScale() sets
    // the flag to get its report.
    if (position != _lastReported || _forceReport) {
        _lastReported = position;
        // Cleared before the callback, so a scale set inside the callback is still reported by the
        // next update.
        _forceReport = false;
        if (_moveCallback) _moveCallback(this);
    }
}

// Each limit can only narrow the range, and an axis without limits stays infinite. Half the view
// is taken off at both ends so that the view's edge, not its centre, stops at the border: with a
// design width of 960, scale 2 and a scene from x 0 to 2000, the centre may go from 240 to 1760.
void GameCameraManager::targetRange(float lo[2], float hi[2]) const {
    const float inf = std::numeric_limits<float>::infinity();
    lo[0] = lo[1] = -inf;
    hi[0] = hi[1] = inf;
    const float s = getCameraScale();
    const engine::Size& d = designSize();
    const float hw = d.width / 2, hh = d.height / 2;
    // A rectangle with y measured down from the top of the design area.
    auto narrowBy = [&](const engine::Rect& r, bool x, bool y) {
        if (x) {
            lo[0] = std::max(lo[0], r.getMinX() + hw / s);
            hi[0] = std::min(hi[0], r.getMaxX() - hw / s);
        }
        // Turning y over swaps the ends: the rectangle's bottom gives the lower limit. For a
        // design height of 640, scale 2 and y from 100 to 500, the range is 640 - 500 + 160 = 300
        // to 640 - 100 - 160 = 380.
        if (y) {
            lo[1] = std::max(lo[1], d.height - r.getMaxY() + hh / s);
            hi[1] = std::min(hi[1], d.height - r.getMinY() - hh / s);
        }
    };
    if (_sceneRect.size.width > 0 && _sceneRect.size.height > 0) narrowBy(_sceneRect, true, true);
    if (_staticLimits[LimitXMin] != -1) lo[0] = std::max(lo[0], _staticLimits[LimitXMin] + hw / s);
    if (_staticLimits[LimitXMax] != -1) hi[0] = std::min(hi[0], _staticLimits[LimitXMax] - hw / s);
    // Kept as it stands, though it looks wrong: this limit multiplies the
    // half height by the scale where every other limit divides by it, and
    // scenes placed with it may rely on that.
    if (_staticLimits[LimitYMax] != -1) hi[1] = std::min(hi[1], _staticLimits[LimitYMax] + s * hh);
    if (_staticLimits[LimitYMin] != -1) lo[1] = std::max(lo[1], d.height - _staticLimits[LimitYMin] + hh / s);
    if (_extraLimitType != ExtraLimitNone)
        narrowBy(_extraLimitRect, _extraLimitType == ExtraLimitX || _extraLimitType == ExtraLimitXY,
                 _extraLimitType == ExtraLimitY || _extraLimitType == ExtraLimitXY);
}

void GameCameraManager::move(const engine::Vec2& target, const float lo[2], const float hi[2]) {
    engine::Vec2 p = _camera->getPosition();
    float pos[2] = {p.x, p.y};
    const float to[2] = {target.x, target.y};
    const float shake[2] = {static_cast<float>(_shake.offsetX()), static_cast<float>(_shake.offsetY())};
    const float s = getCameraScale();
    // A camera beyond the limit on an axis goes straight to the target.
    auto beyond = [&](int a) { return pos[a] < lo[a] || pos[a] > hi[a]; };
    // When the range is empty (lo above hi), every position counts as beyond it, so the ease and
    // step modes jump as well. MoveNone reaches the default and leaves the camera in place.
    switch (_moveMode) {
        case MoveJump:
            pos[0] = to[0];
            pos[1] = to[1];
            break;
        case MoveEase:
            for (int a = 0; a < 2; ++a) {
                float dist = to[a] - pos[a];
                // At scale 1 and divisor 10 a distance of 50 shrinks by 5, then by 4.5, and so on.
                // It would never quite reach the target, hence the snap below 1.
                if (beyond(a) || std::fabs(dist) < 1)
                    pos[a] = to[a];
                else
                    pos[a] += s * dist / _easeDivisor + shake[a];
            }
            break;
        case MoveStep: {
            bool jump = beyond(1);  // the y axis decides for both
            for (int a = 0; a < 2; ++a) {
                float dist = to[a] - pos[a];
                // Snapping within one step prevents swinging around the target: 35 away with a
                // step of 10 goes 10, 10, 10 and then the last 5.
                if (jump || std::fabs(dist) < _moveStep)
                    pos[a] = to[a];
                else
                    pos[a] += (dist > 0 ? _moveStep : -_moveStep) + shake[a];
            }
            break;
        }
        default:
            return;
    }
    _camera->setPosition(pos[0], pos[1]);
}

void GameCameraManager::setCameraScale(float scale) {
    // A scale of 0 would divide by zero, and a negative one would put the camera behind the scene
    // plane.
    if (!_camera || scale <= 0) return;
    _camera->setPositionZ(_standardDistance / scale);
    _forceReport = true;
    _cameraSceneRectDirty = true;
}

void GameCameraManager::setCameraScaleTo(float scale) {
    // Idle keeps a zoom in progress from overwriting this scale at its next step.
    _zoom.state = CameraScaleState::Idle;
    _zoom.scale = _zoom.target = scale;
    setCameraScale(scale);
}

void GameCameraManager::setCameraScaleTo(CameraScaleState state, int frames, float scale, bool remember) {
    // The zoom takes its start from its own scale, which is out of date if setCameraScale() was
    // called directly.
    syncZoomScale();
    // Only an accepted state is remembered. For Return the zoom ignores the scale and goes to 1.0,
    // yet the value is still stored here.
    if (_zoom.lockTo(state, frames, scale) && remember) _lockReturnScale = scale;
}

void GameCameraManager::setCameraScaleLockTo(BaseObject* object, CameraScaleState state, int frames,
                                             float scale) {
    _scaleLockObject = object;
    // A null object ends the lock, and only then does the scale become the one to return to.
    setCameraScaleTo(state, frames, scale, object == nullptr);
}

void GameCameraManager::setCameraScaleTo(float scale, int inFrames, int holdFrames, int returnFrames) {
    syncZoomScale();
    _zoom.zoomTo(scale, inFrames, holdFrames, returnFrames);
    // Applied now rather than at the next step, which will set the same scale and call the
    // callback once more.
    if (inFrames < 1) {
        setCameraScale(_zoom.scale);
        if (_scaleCallback) _scaleCallback(_zoom.scale);
    }
}

void GameCameraManager::doCameraScaleLogic() { applyZoomStep(); }

void GameCameraManager::applyZoomStep() {
    if (!_zoom.step()) return;
    setCameraScale(_zoom.scale);
    if (_scaleCallback) _scaleCallback(_zoom.scale);
}

void GameCameraManager::syncZoomScale() {
    // Without a camera the scale reads 0, which would make the zoom start from nothing, so the
    // zoom keeps its own value.
    if (_camera) _zoom.scale = getCameraScale();
}

float GameCameraManager::getCameraScale() const {
    if (!_camera) return 0;
    float depth = _camera->getPositionZ();
    // 0 also stands for a camera at or behind depth 0, so callers that divide by the scale test it
    // first.
    return depth > 0 ? _standardDistance / depth : 0;
}

engine::Vec2 GameCameraManager::getCameraOffset() const {
    float s = getCameraScale();
    if (!_camera || s <= 0) return engine::Vec2();
    const engine::Size& d = designSize();
    engine::Vec2 p = _camera->getPosition();
    // The view's lower left corner: at scale 2, a design width of 960 and a camera at x 480, it is
    // 480 - 240 = 240.
    return engine::Vec2(p.x - d.width / 2 / s, p.y - d.height / 2 / s);
}

engine::Rect GameCameraManager::getCameraSceneRect() {
    float s = getCameraScale();
    if (!_camera || s <= 0) return engine::Rect();
    // The rectangle is cached until update(), setCameraScale() or another setter marks it dirty. A
    // camera moved directly through getCamera() shows up here only after that.
    if (_cameraSceneRectDirty) {
        const engine::Size& d = designSize();
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        if (visible.width <= 0 || visible.height <= 0) visible = d;
        engine::Vec2 p = _camera->getPosition();
        _cameraSceneRect = engine::Rect(p.x - visible.width / 2 / s,
                                        d.height - (p.y + visible.height / 2 / s), d.width / s, d.height / s);
        _cameraSceneRectDirty = false;
    }
    return _cameraSceneRect;
}

}  // namespace kx
