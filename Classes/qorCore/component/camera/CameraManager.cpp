/*
 * Keeps a look-at point, passes zoom steps on to an optional node and tells a callback after each
 * update. Per frame doLogic() handles a priority object or the fixed point, while
 * doLogicByFocusObj() handles the plain focus object, so only one of them runs the zoom step.
 * Calling updateCamera() or doCameraScaleLogic() besides them makes a zoom run faster.
 */
#include "qorCore/component/camera/CameraManager.h"

#include "engine/scene/Node.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/object/BaseObject.h"

namespace kx {

CameraManager::CameraManager() {
    _viewSize = SingletonT<GlobleConfig>::getInstance()->designSize;
    _lookAt = engine::Vec2(_viewSize.width / 2, _viewSize.height / 2);
    _limitRect = engine::Rect(0, 0, _viewSize.width, _viewSize.height);
}

void CameraManager::resetFocus() {
    _focusId = 0;
    _focusRect = engine::Rect::ZERO;
}

void CameraManager::active() {
    _active = true;
    _counter = 0;
}

void CameraManager::setFocusPoint(const engine::Vec2& point, bool smooth) {
    _focusPoint = point;
    _smooth = smooth;
}

void CameraManager::lookTo(const engine::Vec2& point, bool smooth) {
    // Set before the report, since the callback's owner reads the point from here.
    _lookAt = point;
    applyZoomStep();
    report(smooth);
}

void CameraManager::updateCamera(bool smooth) {
    applyZoomStep();
    report(smooth);
}

void CameraManager::doLogic() {
    if (!_active) return;
    if (_priorityFocusObject) {
        lookTo(_priorityFocusObject->getObjectCameraPosition(), true);
    } else if (!_focusObject) {
        lookTo(_focusPoint, _smooth);
    }
    // Stepped after the report, so a callback run from this method still reads the shake offset
    // left by the previous step.
    _shake.step();
}

void CameraManager::doLogicByFocusObj(BaseObject* object) {
    if (!_active || _priorityFocusObject || !object || object != _focusObject) return;
    const engine::Vec2& p = object->getPosition();
    lookTo(engine::Vec2(p.x + _focusXOffset, p.y - 50), true);
}

void CameraManager::doCameraScaleLogic() { applyZoomStep(); }

void CameraManager::setCameraScaleTo(CameraScaleState state, int frames, float scale) {
    _zoom.lockTo(state, frames, scale);
}

void CameraManager::setCameraScaleTo(float scale, int inFrames, int holdFrames, int returnFrames) {
    _zoom.zoomTo(scale, inFrames, holdFrames, returnFrames);
    if (inFrames < 1 && _scaleNode) _scaleNode->setScale(_zoom.scale);
}

engine::Vec2 CameraManager::getShakeOffset() const {
    return engine::Vec2(static_cast<float>(_shake.offsetX()), static_cast<float>(_shake.offsetY()));
}

bool CameraManager::isInCameraRect(BaseObject*) const { return false; }

void CameraManager::applyZoomStep() {
    // The step comes first in the test: the zoom must advance even with no node to scale.
    if (_zoom.step() && _scaleNode) _scaleNode->setScale(_zoom.scale);
}

void CameraManager::report(bool smooth) {
    // Calling an empty std::function would throw.
    if (_updateCallback) _updateCallback(smooth);
}

}  // namespace kx
