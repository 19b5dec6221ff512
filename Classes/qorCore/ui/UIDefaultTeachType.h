#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace kx {

// The framework's teach source types, by id.
enum UIDefaultTeachSourceType : int32_t {
    kTeachTapHighlight = 0,   // a lit rect that a tap completes (or a frame count, or a simulated tap)
    kTeachDragHighlight = 1,  // a drag from a lit source rect into a lit target rect
    kTeachTimedPause = 2,     // waits some frames, with an action on the mask at each end
    kTeachMaskAction = 3,     // runs an action on the mask, then goes on
    kTeachMaskFade = 4,       // makes the mask if needed, runs an action on it, then goes on
};

// Registers the behaviours of source types 0, 1, 2, 4 and 3, in that order,
// with the tutorial manager. Each reads its step's values by position from
// the tutorial data; the positions are listed in the source file.
void registerUIDefaultTeachType();

// Frames of a tap-highlight step during which every touch is dropped (a
// touch that begins while the step's frame count is at most this).
constexpr int kTeachTapGateFrames = 60;
// The pointer id of the simulated taps: one no platform reports, so a finger
// held down meanwhile is neither taken for it nor ended by it.
constexpr intptr_t kTeachSimulatedTapPointer = 0x7eac4;

// A tap at the scene point through the GL view's touch entry (in screen
// points): the begin now, the end at the same point in the next frame.
void simulateTeachTap(const engine::Vec2& scenePoint);

}  // namespace kx
