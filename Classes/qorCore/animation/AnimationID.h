#pragma once

#include <cstdint>

namespace kx {

// How a player runs an animation: 0 loop, 1 once, 2 frozen.
enum AniPlayState : int32_t { AniPlayStateLoop = 0, AniPlayStateOnce = 1, AniPlayStateFrozen = 2 };
// Which way a clip runs: 0 forward, 1 backward.
enum AniPlayType : int32_t { AniPlayTypeForward = 0, AniPlayTypeBackward = 1 };

// Names one editor animation: the class (its file stem comes from the scene
// common data), the action and the starting sequence, and how to play it.
struct AnimationID {
    int32_t classId = 0;
    int32_t actionId = 0;
    int32_t sequenceId = 0;
    bool selfUpdate = true;
    AniPlayState playState = AniPlayStateLoop;
    AniPlayType playType = AniPlayTypeForward;
};

}  // namespace kx
