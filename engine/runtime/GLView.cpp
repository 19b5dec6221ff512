/*
 * Maps a pixel frame to design points and turns platform touch and key reports into engine events.
 * Both size setters end in updateDesignResolutionSize, which derives the design size, the scales
 * and the viewport together; the conversions and the visible area read only these results. Touch
 * reports pass through one helper that converts each point before handing the batch to the
 * director's dispatcher, so the mapping in force at that moment decides the location.
 */
#include "engine/runtime/GLView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventKeyboard.h"

namespace engine {

namespace {
const char* const kTag = "GLView";
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView();
    view->_viewName = viewName;
    const Size& frame = defaultFrameSize();
    // With an unusable default size the view keeps the 720 x 1280 its members start with.
    if (frame.width > 0 && frame.height > 0) {
        view->_frameSize = frame;
        view->updateDesignResolutionSize();
    }
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = create(viewName);
    // Only the size of the rect counts; its origin is ignored. If the size is refused, the view
    // keeps the frame size create gave it.
    view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { RenderBackend::setContextAttrs(attrs); }
GLContextAttrs GLView::getGLContextAttrs() { return RenderBackend::getContextAttrs(); }

void GLView::setFrameSize(float width, float height) {
    // A zero side would lead to a zero scale, which screenToDesign divides by. The negated
    // comparison also refuses NaN.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        ENGINE_LOGE(kTag, "frame size %gx%g is not usable; kept %gx%g", width, height, _frameSize.width,
                    _frameSize.height);
        return;
    }
    _frameSize = Size(width, height);
    updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        ENGINE_LOGE(kTag, "design size %gx%g is not usable; ignored", width, height);
        return;
    }
    if (policy == ResolutionPolicy::UNKNOWN) {
        ENGINE_LOGE(kTag, "design resolution needs a policy; ignored");
        return;
    }
    // Kept apart from the adjusted result, so each frame resize starts again from the size asked
    // for and FIXED_* adjustments do not pile up.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    if (_policy == ResolutionPolicy::UNKNOWN) {
        // No design resolution yet: one design point per pixel.
        _designResolutionSize = _frameSize;
        _scaleX = _scaleY = 1;
        _viewPortRect = Rect(0, 0, _frameSize.width, _frameSize.height);
        return;
    }
    Size design = _requestedDesignSize;
    float sx = _frameSize.width / design.width;
    float sy = _frameSize.height / design.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            // Example: a 360 x 320 design in a 720 x 1280 frame has factors 2 and 4. Taking 4
            // gives a 1440 x 1280 viewport at x = -360, so 360 pixels are cut off on each side.
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // With the same numbers the factor is 2: a 720 x 640 viewport at y = 320, with equal
            // borders above and below.
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // Rounded up so the design rectangle always covers the whole frame;
            // worked out in double so float noise cannot add a point.
            sx = sy;
            // Example: design height 1000 in a 720 x 1280 frame gives 562.5, rounded up to 563. At
            // scale 1.28 that is 720.64 pixels wide, so the viewport starts at x = -0.32.
            design.width = static_cast<float>(
                std::ceil(static_cast<double>(_frameSize.width) * design.height / _frameSize.height));
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            design.height = static_cast<float>(
                std::ceil(static_cast<double>(_frameSize.height) * design.width / _frameSize.width));
            break;
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    _designResolutionSize = design;
    _scaleX = sx;
    _scaleY = sy;
    // Centred in the frame: borders (SHOW_ALL) or cut-offs (NO_BORDER, and the
    // fraction of a point the FIXED_* rounding adds) are split evenly.
    float w = design.width * sx, h = design.height * sy;
    _viewPortRect = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    // For the 360 x 320 example at scale 4 the visible part is 180 x 320, with its origin at (90,
    // 0). Other policies report the whole design rectangle, even when FIXED_* rounding hides a
    // fraction of a point.
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_designResolutionSize.width - visible.width) / 2,
                    (_designResolutionSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::screenToDesign(const Vec2& screen) const {
    // The viewport is centred, so its distance from the top equals its origin's y.
    float x = (screen.x - _viewPortRect.origin.x) / _scaleX;
    float yDown = (screen.y - _viewPortRect.origin.y) / _scaleY;
    // Not clamped: a point on a border lands outside the design rectangle. In the SHOW_ALL
    // example, screen y = 0 gives yDown = -160 and a design y of 480, above the height of 320.
    return Vec2(x, _designResolutionSize.height - yDown);
}

// Exact inverse of screenToDesign apart from float rounding; a change to one must be mirrored in
// the other.
Vec2 GLView::designToScreen(const Vec2& design) const {
    float x = design.x * _scaleX + _viewPortRect.origin.x;
    float y = (_designResolutionSize.height - design.y) * _scaleY + _viewPortRect.origin.y;
    return Vec2(x, y);
}

namespace {

void forwardTouches(const GLView* view, EventTouch::EventCode code, int num, const intptr_t ids[],
                    const float xs[], const float ys[]) {
    if (num <= 0) return;
    if (!ids || !xs || !ys) {
        ENGINE_LOGE(kTag, "touch report without arrays; ignored");
        return;
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    const float designHeight = view->getDesignResolutionSize().height;
    std::vector<EventDispatcher::TouchPoint> points;
    points.reserve(static_cast<size_t>(num));
    for (int i = 0; i < num; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            ENGINE_LOGW(kTag, "pointer %ld at a non-finite point; ignored", static_cast<long>(ids[i]));
            // Only this pointer is dropped; the rest of the report still goes out. If none is
            // left, the dispatcher gets an empty list.
            continue;
        }
        EventDispatcher::TouchPoint p;
        p.pointerId = ids[i];
        p.location = view->screenToDesign(Vec2(xs[i], ys[i]));
        // The view's own frame: design units, origin top left, y down.
        p.locationInView = Vec2(p.location.x, designHeight - p.location.y);
        points.push_back(p);
    }
    dispatcher->handleTouches(code, points);
}

}  // namespace

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    forwardTouches(this, EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}

void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    forwardTouches(this, EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    forwardTouches(this, EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    forwardTouches(this, EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleKeyReleased(int keyCode) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    // The event lives on the stack and is gone once the dispatch returns, so a listener must not
    // keep the pointer.
    EventKeyboard event(keyCode, false);
    dispatcher->dispatchEvent(&event);
}

}  // namespace engine
