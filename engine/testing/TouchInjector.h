#pragma once

#include "engine/base/Geometry.h"

// Player input for tests and tools, through the same path as the platform's:
// design points are converted to screen points by the director's view and
// handed to GLView::handleTouches*, which converts them back and dispatches.
// A director without a view gets the default headless view first.
//
// `finger` is the platform's pointer id; the touch id listeners see is the
// lowest free one, so one finger at a time always reads as id 0.
namespace engine::testing {

void touchDown(const Vec2& designPoint, int finger = 0);
void touchMove(const Vec2& designPoint, int finger = 0);
void touchUp(const Vec2& designPoint, int finger = 0);
// The system takes the finger away (a call comes in, the app loses focus).
void touchCancel(const Vec2& designPoint, int finger = 0);

// Down and up at the same point, no frame in between.
void tap(const Vec2& designPoint, int finger = 0);
// Down at `from`, `steps` moves along the straight line (the last one at `to`),
// up at `to`; no frame in between: step frames yourself for timed behaviour.
void drag(const Vec2& from, const Vec2& to, int steps = 4, int finger = 0);

// A key released, with the engine's key code (EventKeyboard::KEY_BACK is 6).
void keyRelease(int keyCode);

}  // namespace engine::testing
