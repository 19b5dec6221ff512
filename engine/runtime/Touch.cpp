#include "engine/runtime/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& designPoint, const Vec2& screenPoint) {
    _id = id;
    _prevPoint = _point;
    _point = designPoint;
    _screenPoint = screenPoint;
    // The first report is where the finger went down: no delta yet.
    if (!_startPointCaptured) {
        _startPoint = _point;
        _prevPoint = _point;
        _startPointCaptured = true;
    }
}

}  // namespace engine
