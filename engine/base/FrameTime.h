#pragma once

namespace engine {

// Time within this much of a boundary counts as having reached it, for every
// clock the frames drive (actions, timers, transitions, sound and video
// positions). Frame deltas are floats and 1/60 s is not exact in binary; sums
// of them are kept in double and compared with this slack, so sixty frames of
// 1/60 s make one second and a 0.5 s wait ends on its 30th frame, not the 31st.
// It is far below a frame, so it never moves a deadline by a whole frame.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace engine
