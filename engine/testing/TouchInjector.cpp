/*
 * Turns test calls into the touch reports a platform would hand to the view. The single-finger
 * helpers go through inject() to touches(), which converts design points to screen points;
 * touchesAtScreen() skips that conversion, and both end in injectScreen(), which picks the view's
 * handler for the phase. Calls take effect at once, and dragOverFrames() is the one that runs
 * frames.
 */
#include "engine/testing/TouchInjector.h"

#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/FrameDriver.h"

namespace engine::testing {

namespace {

GLView* view() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        ENGINE_LOGI("TouchInjector", "no view set; using a default headless view");
        director->setOpenGLView(GLView::create("test"));
    }
    return director->getOpenGLView();
}

// The view takes parallel arrays, so entry i of ids, xs and ys describes one finger and the
// caller's order is kept. An empty list sends nothing, though view() has by then installed a
// default view if there was none.
void injectScreen(TouchPhase phase, const std::vector<FingerPoint>& screenPoints) {
    GLView* v = view();
    if (!v || screenPoints.empty()) return;
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const FingerPoint& f : screenPoints) {
        ids.push_back(f.finger);
        xs.push_back(f.point.x);
        ys.push_back(f.point.y);
    }
    const int n = static_cast<int>(ids.size());
    switch (phase) {
        case TouchPhase::Down:
            v->handleTouchesBegin(n, ids.data(), xs.data(), ys.data());
            break;
        case TouchPhase::Move:
            v->handleTouchesMove(n, ids.data(), xs.data(), ys.data());
            break;
        case TouchPhase::Up:
            v->handleTouchesEnd(n, ids.data(), xs.data(), ys.data());
            break;
        case TouchPhase::Cancel:
            v->handleTouchesCancel(n, ids.data(), xs.data(), ys.data());
            break;
    }
}

void inject(TouchPhase phase, const Vec2& designPoint, int finger) {
    touches(phase, {{finger, designPoint}});
}

}  // namespace

void touches(TouchPhase phase, const std::vector<FingerPoint>& designPoints) {
    GLView* v = view();
    if (!v) return;
    // Works on a copy, as the caller's design points are const and must stay in design space.
    std::vector<FingerPoint> screen = designPoints;
    for (FingerPoint& f : screen) f.point = v->designToScreen(f.point);
    injectScreen(phase, screen);
}

void touchesAtScreen(TouchPhase phase, const std::vector<FingerPoint>& screenPoints) {
    injectScreen(phase, screenPoints);
}

void touchDown(const Vec2& designPoint, int finger) { inject(TouchPhase::Down, designPoint, finger); }
void touchMove(const Vec2& designPoint, int finger) { inject(TouchPhase::Move, designPoint, finger); }
void touchUp(const Vec2& designPoint, int finger) { inject(TouchPhase::Up, designPoint, finger); }
void touchCancel(const Vec2& designPoint, int finger) { inject(TouchPhase::Cancel, designPoint, finger); }

void tap(const Vec2& designPoint, int finger) {
    touchDown(designPoint, finger);
    touchUp(designPoint, finger);
}

void drag(const Vec2& from, const Vec2& to, int steps, int finger) {
    touchDown(from, finger);
    if (steps < 1) steps = 1;
    // i starts at 1 because the touch down already reported `from`. With 4 steps from (0, 0) to
    // (100, 0) the moves are at x = 25, 50, 75 and 100; a step count below 1 gives one move,
    // straight to `to`.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, finger);
    }
    touchUp(to, finger);
}

void dragOverFrames(const Vec2& from, const Vec2& to, int moves, int frames, int finger) {
    touchDown(from, finger);
    if (moves < 1) moves = 1;
    for (int i = 1; i <= moves; ++i) {
        // Frames run before the move, not after it, so none falls between the last move and the
        // release. With 3 moves and 2 frames each, 6 frames run in all.
        step(frames);
        float t = static_cast<float>(i) / static_cast<float>(moves);
        touchMove(from + (to - from) * t, finger);
    }
    touchUp(to, finger);
}

void keyRelease(int keyCode) {
    if (GLView* v = view()) v->handleKeyReleased(keyCode);
}

}  // namespace engine::testing
