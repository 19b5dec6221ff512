#include "engine/testing/TouchInjector.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"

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

enum class Phase { Down, Move, Up, Cancel };

void inject(Phase phase, const Vec2& designPoint, int finger) {
    GLView* v = view();
    if (!v) return;
    Vec2 screen = v->designToScreen(designPoint);
    intptr_t ids[1] = {finger};
    float xs[1] = {screen.x};
    float ys[1] = {screen.y};
    switch (phase) {
        case Phase::Down:
            v->handleTouchesBegin(1, ids, xs, ys);
            break;
        case Phase::Move:
            v->handleTouchesMove(1, ids, xs, ys);
            break;
        case Phase::Up:
            v->handleTouchesEnd(1, ids, xs, ys);
            break;
        case Phase::Cancel:
            v->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}

}  // namespace

void touchDown(const Vec2& designPoint, int finger) { inject(Phase::Down, designPoint, finger); }
void touchMove(const Vec2& designPoint, int finger) { inject(Phase::Move, designPoint, finger); }
void touchUp(const Vec2& designPoint, int finger) { inject(Phase::Up, designPoint, finger); }
void touchCancel(const Vec2& designPoint, int finger) { inject(Phase::Cancel, designPoint, finger); }

void tap(const Vec2& designPoint, int finger) {
    touchDown(designPoint, finger);
    touchUp(designPoint, finger);
}

void drag(const Vec2& from, const Vec2& to, int steps, int finger) {
    touchDown(from, finger);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, finger);
    }
    touchUp(to, finger);
}

void keyRelease(int keyCode) {
    if (GLView* v = view()) v->handleKeyReleased(keyCode);
}

}  // namespace engine::testing
