#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TouchScript.h"

namespace engine {
class Scene;
}

// A tutorial started before a frame (--teach N@F).
struct TeachStart {
    long frame = 0;
    int teach = 0;
};

// What the runner does between frames, and for how long: the platform's
// side of the frame loop.
struct FramePlan {
    long frames = 120;
    long backgroundAt = -1, foregroundAt = -1;  // -1: never
    std::vector<long> backAt;                   // one back-key release per entry, before that frame
    std::vector<ScriptedTouch> touches;         // in script order
    std::vector<TeachStart> teaches;            // in option order
    bool fixedClock = false;
    int64_t clockSeconds = 0;  // with fixedClock: the engine clock's epoch second at frame 0
};

struct FrameLoopResult {
    long framesRun = 0;
    bool directorEnded = false;
};

// The frame loop of the host program. Before frame F, in this order: the
// application goes to the background or comes back (--background-at,
// --foreground-at), the back key is released (EventKeyboard::KEY_BACK,
// through the GL view's keyboard path) once per --back-at F, the touches
// of frame F arrive through the GL view in script order, converted from
// design to screen points by the view's design policy, and each --teach N@F
// starts tutorial N on whatever scene runs (what the game's award bars
// call). With a fixed clock the engine clock reads the epoch second plus the
// frame time run so far (1/60 s a frame). Then the director runs the frame,
// and the loop reports, as `print` lines:
//   "frame F: to the background", "frame F: back to the foreground",
//   "frame F: back key released",
//   "frame F: teach N not started: WHY" (before the frame),
//   "frame F: scene NAME"           (the running scene changed in the frame),
//   "frame F: top pop-up NAME"      (the top pop-up form of the UI manager
//   "frame F: top pop-up none"       after the frame differs from the one
//                                    after the frame before; none: the stack
//                                    is empty),
//   "frame F: teach N step S (type T)"
//                                   (the tutorial manager entered step S of
//                                    teach N, of source type T, in the frame
//                                    or, for a start, before it),
//   "frame F: teach end"            (the tutorial that ran is over),
//   "director ended"                (the director's end took effect in the
//                                    frame; the loop stops there).
// `afterFrame(F)` runs after the scene line and before the pop-up and
// tutorial checks; false stops the loop after it. The tutorial lines come
// from the manager's teach and step indexes read after every frame, so a step
// entered and left within one frame is not reported.
FrameLoopResult runFrameLoop(const FramePlan& plan, const std::function<bool(long frame)>& afterFrame,
                             const std::function<void(const std::string&)>& print);

// The scene's class name as the runner prints it; "(none)" for null.
std::string sceneName(const engine::Scene* scene);

// "S s since the epoch, local YYYY-MM-DD HH:MM:SS" for the engine clock now.
std::string describeClock();
