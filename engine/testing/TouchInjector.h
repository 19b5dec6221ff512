#pragma once

#include <vector>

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

// The same drag with time in it: `frames` frames are stepped before each of
// the `moves` moves, and the finger is lifted in the frame of the last move,
// so the moves have the speed a player's have (distance over frame time)
// and a release right after them flings.
void dragOverFrames(const Vec2& from, const Vec2& to, int moves, int frames = 1, int finger = 0);

// Several fingers in one report of the platform, in the given order: the
// all-at-once listeners get them together, and a handler that takes "the
// first touch of the batch" takes the first of these.
enum class TouchPhase { Down, Move, Up, Cancel };
struct FingerPoint {
    int finger = 0;
    Vec2 point;
};
void touches(TouchPhase phase, const std::vector<FingerPoint>& designPoints);
// As touches(), with the points in screen points (what the platform
// reports: origin top left, the frame's size), converted by the view.
void touchesAtScreen(TouchPhase phase, const std::vector<FingerPoint>& screenPoints);

// A key released, with the engine's key code (EventKeyboard::KEY_BACK is 6).
void keyRelease(int keyCode);

}  // namespace engine::testing
