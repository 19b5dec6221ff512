#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/camera/CameraEffects.h"

namespace engine {
class Node;
}

namespace kx {

class BaseObject;

// The framework's look-at camera of scrolling scenes: it keeps a look-at
// point that follows a focus point or object, zooms a node and shakes, and
// reports each update through a callback. It moves nothing itself; the
// callback's owner reads the look-at point and the shake offsets.
//
// Reached through SingletonT. This game uses only the scene base's reset of
// the focus id and rectangle. Objects and the scaled node are plain
// pointers, not retained: whoever sets them clears them before they go.
class CameraManager {
public:
    using CameraScaleState = kx::CameraScaleState;
    using UpdateCallback = std::function<void(bool smooth)>;

    CameraManager();

    // Focus id 0 and the zero rectangle, as built (every scene's init).
    void resetFocus();
    void setFocusID(int id) { _focusId = id; }
    int getFocusID() const { return _focusId; }
    void setFocusRect(const engine::Rect& rect) { _focusRect = rect; }
    const engine::Rect& getFocusRect() const { return _focusRect; }

    void active();  // the counter goes back to 0
    void inactive() { _active = false; }
    bool isActive() const { return _active; }

    void setFocusPoint(const engine::Vec2& point, bool smooth);
    const engine::Vec2& getFocusPoint() const { return _focusPoint; }
    void setFocusObject(BaseObject* object) { _focusObject = object; }
    void setPriorityFocusObject(BaseObject* object) { _priorityFocusObject = object; }
    // Added to the focus object's x when following it.
    void setFocusXOffset(float offset) { _focusXOffset = offset; }
    // The node the zoom scales (null: the zoom only tracks its scale).
    void setScaleNode(engine::Node* node) { _scaleNode = node; }
    // Empty: nothing is called.
    void setUpdateCallback(UpdateCallback callback) { _updateCallback = std::move(callback); }

    // Looks at the point now, runs a zoom step and reports with `smooth`.
    void lookTo(const engine::Vec2& point, bool smooth);
    // A zoom step and a report.
    void updateCamera(bool smooth);
    // Per frame while active: a priority focus object is looked at (its
    // camera position, reported as smooth), else without a focus object the
    // focus point (reported with the smooth flag); with only a focus object
    // the look-at point is left to doLogicByFocusObj. Then a shake step.
    void doLogic();
    // While active, without a priority object and for the focus object only:
    // looks at (x + x offset, y - 50) of its position, zoom step, report.
    void doLogicByFocusObj(BaseObject* object);
    void doShakeLogic() { _shake.step(); }
    void doCameraScaleLogic();

    void setLimitByMap(bool limit) { _limitByMap = limit; }
    bool isLimitByMap() const { return _limitByMap; }
    const engine::Rect& getLimitRect() const { return _limitRect; }

    // Locked zoom entering ZoomIn (to `scale`) or Return directly.
    void setCameraScaleTo(CameraScaleState state, int frames, float scale);
    // Unlocked zoom: in, hold and return frames.
    void setCameraScaleTo(float scale, int inFrames, int holdFrames, int returnFrames);
    float getCameraScale() const { return _zoom.scale; }
    CameraScaleState getCameraScaleState() const { return _zoom.state; }

    void shakeAlternating(int x, int y) { _shake.startAlternating(x, y); }
    void shakeRandom(int amplitude, int frames) { _shake.startRandom(amplitude, frames); }
    engine::Vec2 getShakeOffset() const;

    // No actor is ever inside: always false.
    bool isInCameraRect(BaseObject* object) const;

    const engine::Vec2& getLookAtPoint() const { return _lookAt; }
    const engine::Size& getViewSize() const { return _viewSize; }
    int getCounter() const { return _counter; }

private:
    void applyZoomStep();
    void report(bool smooth);

    int _reserved[4] = {-1, -1, -1, -1};  // read by nothing
    int _focusId = 0;
    engine::Rect _focusRect;
    engine::Node* _scaleNode = nullptr;
    bool _smooth = true;
    bool _active = false;
    engine::Size _viewSize;
    engine::Vec2 _lookAt;
    engine::Rect _limitRect;
    bool _limitByMap = true;
    BaseObject* _focusObject = nullptr;
    BaseObject* _priorityFocusObject = nullptr;
    engine::Vec2 _focusPoint;
    float _focusXOffset = 0;
    int _counter = 0;
    UpdateCallback _updateCallback;
    CameraZoom _zoom;
    CameraShake _shake;
};

}  // namespace kx
