#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch: the design rectangle fills the frame, aspect lost
    NO_BORDER,     // fill: scale by the larger factor, parts are cut off
    SHOW_ALL,      // fit: scale by the smaller factor, borders remain
    FIXED_HEIGHT,  // design height kept; the design width follows the frame's aspect
    FIXED_WIDTH,   // design width kept; the design height follows the frame's aspect
    UNKNOWN,
};

// The window the game draws into. Here it is headless: a frame size in pixels
// and the design-resolution mapping from screen points to design points (the
// renderer sizes its framebuffer and viewport from it).
//
// One space: the design size after the policy (getDesignResolutionSize, the
// director's win size) is what the scene is drawn in and what touch locations
// are measured in, so a finger on the screen point where a node is drawn gets
// that node's world coordinates. Touches enter through handleTouches*, in
// screen points (pixels, y down, origin top left, as a phone reports them),
// and reach the event dispatcher as design points (y up) with the point in
// the view (design units, y down).
class GLView : public Ref {
public:
    // A headless view of the default frame size.
    static GLView* create(const std::string& viewName);
    // The frame size `create` gives a new view: the platform glue sets it to
    // its surface's size before the game launches (720 x 1280 until then).
    static void setDefaultFrameSize(float width, float height) { defaultFrameSize() = Size(width, height); }
    static Size& defaultFrameSize() {
        static Size size{720, 1280};
        return size;
    }
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    // The window's buffers, handed to the render backend, which builds the
    // window's framebuffer from them (see RenderBackend::setContextAttrs).
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }
    void setViewName(const std::string& name) { _viewName = name; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (FIXED_* adjust one side to the frame).
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the design rectangle that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    // Where the design rectangle lands in the frame, in pixels.
    const Rect& getViewPortRect() const { return _viewPortRect; }

    // Screen point (pixels, y down) -> design point (y up).
    Vec2 screenToDesign(const Vec2& screen) const;
    Vec2 designToScreen(const Vec2& design) const;

    // Touch injection, screen points. ids are the platform's pointer ids.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // Key released, with the engine's key code (the back key is 6).
    void handleKeyReleased(int keyCode);

protected:
    GLView() = default;
    void updateDesignResolutionSize();

    std::string _viewName;
    Size _frameSize{720, 1280};
    Size _designResolutionSize{720, 1280};
    Size _requestedDesignSize{720, 1280};
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewPortRect{0, 0, 720, 1280};
};

}  // namespace engine
