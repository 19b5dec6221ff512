#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Camera.h"
#include "qorCore/component/camera/CameraEffects.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace kx {

class BaseObject;

// The framework's game camera: drives a perspective engine camera that
// follows an object or looks at a point inside the scene's limits, with
// zoom, shake and move callbacks. The zoom is the camera's depth: scale s
// puts it at the standard distance (design height / 1.1566) divided by s.
//
// Reached through SingletonT. This game never sets a camera: frame-clip
// sprites, the skeletal player and tile maps only compare the drawing camera
// with getCamera() (null). Without a camera the scale is 0, the offset zero
// and update() does nothing. The camera and the objects are plain pointers,
// not retained: clear() before the scene holding them goes.
class GameCameraManager {
public:
    using CameraScaleState = kx::CameraScaleState;
    enum CameraStaticLimitType { LimitXMin = 0, LimitXMax = 1, LimitYMax = 2, LimitYMin = 3 };
    enum FollowMode { FollowNone = 0, FollowObject = 1, FollowPoint = 2 };
    enum MoveMode { MoveNone = 0, MoveJump = 1, MoveEase = 2, MoveStep = 3 };
    enum ExtraLimitType { ExtraLimitNone = 0, ExtraLimitX = 1, ExtraLimitY = 2, ExtraLimitXY = 3 };

    // The camera's near plane: small but positive. A near plane of 0 gives a
    // singular projection, which the engine's unproject has to invert.
    static constexpr float kNearPlane = 1.0f;
    static constexpr float kFarPlane = 1000.0f;
    static constexpr float kFieldOfView = 60.0f;

    GameCameraManager() = default;

    // A new perspective camera under `parent` at (0, 0, standard distance)
    // with the camera flag, then the init callback. Nothing for a null parent.
    void init(engine::Node* parent, engine::CameraFlag flag);
    // The scene's default camera instead. Nothing for a null scene.
    void init(engine::Scene* scene);
    // Forgets the camera, the objects and the scene rectangle; zoom and
    // shake back to rest. Limits and callbacks stay.
    void clear();
    engine::Camera* getCamera() const { return _camera; }

    // -1 for a type outside 0-3; setting one is ignored.
    static void setCameraStaticLimit(CameraStaticLimitType type, int value);
    static int getCameraStaticLimit(CameraStaticLimitType type);

    // Per frame, only with a camera: shake and zoom steps, target, clamp,
    // move, report.
    void update();
    void doShakeLogic() { _shake.step(); }
    void doCameraScaleLogic();

    // Places the camera at the standard distance / scale and asks for a
    // position report. Nothing without a camera or for a scale <= 0.
    void setCameraScale(float scale);
    // The scale at once, no zoom running.
    void setCameraScaleTo(float scale);
    // Locked zoom entering ZoomIn (to `scale`) or Return directly; with
    // `remember` the target becomes the scale to return to after a lock.
    void setCameraScaleTo(CameraScaleState state, int frames, float scale, bool remember);
    // The same, locked on an object; a null object remembers the target.
    void setCameraScaleLockTo(BaseObject* object, CameraScaleState state, int frames, float scale);
    // Unlocked zoom: in, hold and return frames.
    void setCameraScaleTo(float scale, int inFrames, int holdFrames, int returnFrames);
    // Standard distance / the camera's depth; 0 without a camera.
    float getCameraScale() const;
    CameraScaleState getCameraScaleState() const { return _zoom.state; }
    float getScaleToReturnTo() const { return _lockReturnScale; }
    // Camera position minus half the design size / scale; zero without a
    // camera (where the scale is 0).
    engine::Vec2 getCameraOffset() const;
    // What the camera shows, y measured down from the top of the design
    // area; the zero rectangle without a camera.
    engine::Rect getCameraSceneRect();

    // y measured down from the top of the design area. An empty rectangle
    // (the initial one) clamps nothing.
    void setSceneRect(const engine::Rect& rect);
    const engine::Rect& getSceneRect() const { return _sceneRect; }
    void setExtraLimit(ExtraLimitType type, const engine::Rect& rect);

    void followObject(BaseObject* object);
    void lookAtPoint(const engine::Vec2& point);
    void stopFollowing() { _followMode = FollowNone; }
    int getFollowMode() const { return _followMode; }
    void setMoveMode(MoveMode mode) { _moveMode = mode; }
    // Values <= 0 are ignored (the ease divides by it).
    void setEaseDivisor(float divisor);
    void setMoveStep(float step);
    void setTargetOffset(const engine::Vec2& offset) { _targetOffset = offset; }

    void shakeAlternating(int x, int y) { _shake.startAlternating(x, y); }
    void shakeRandom(int amplitude, int frames) { _shake.startRandom(amplitude, frames); }
    engine::Vec2 getShakeOffset() const;

    void setScaleCallback(std::function<void(float)> callback) { _scaleCallback = std::move(callback); }
    void setInitCallback(std::function<void()> callback) { _initCallback = std::move(callback); }
    void setMoveCallback(std::function<void(GameCameraManager*)> callback) {
        _moveCallback = std::move(callback);
    }

private:
    void applyZoomStep();
    // The zoom starts from the camera's real scale.
    void syncZoomScale();
    // The range the target may take on each axis (x, y), from the scene
    // rectangle, the static limits and the extra limit.
    void targetRange(float lo[2], float hi[2]) const;
    void move(const engine::Vec2& target, const float lo[2], const float hi[2]);

    static int _staticLimits[4];

    std::function<void(float)> _scaleCallback;
    engine::Camera* _camera = nullptr;  // not retained
    float _standardDistance = 0;        // set with the camera
    int _followMode = FollowNone;
    engine::Vec2 _lookAtPoint;
    BaseObject* _followed = nullptr;
    int _moveMode = MoveNone;
    float _easeDivisor = 10.0f;
    float _moveStep = 10.0f;
    engine::Rect _sceneRect;
    CameraShake _shake;
    int _extraLimitType = ExtraLimitNone;
    engine::Rect _extraLimitRect;
    CameraZoom _zoom;
    engine::Vec2 _targetOffset;
    std::function<void()> _initCallback;
    engine::Rect _cameraSceneRect;
    bool _cameraSceneRectDirty = true;
    BaseObject* _scaleLockObject = nullptr;
    float _lockReturnScale = 1.0f;
    engine::Vec2 _lastReported;
    bool _forceReport = false;
    std::function<void(GameCameraManager*)> _moveCallback;
};

}  // namespace kx
