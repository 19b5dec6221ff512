#pragma once

#include <cstdint>

namespace engine {
class EventListenerTouchOneByOne;
}

namespace kx {

class UIBase;

// The touch of a box with a tap area (mode 1) or a modal area (mode 2), as
// the nine-slice box and the animation box have it. A tap area claims a
// touch that begins inside it while the box is opaque and reports the end
// only inside; a modal area claims every touch, reports every end and runs
// the outside action (id >= 0) for an end outside the box. Both swallow and
// need the box shown with its ancestors; `gateOnUserAndMask` also needs the
// user-touch flag and the touch-group mask. `mode` and `outsideActionId` are
// members of `box`, read at each touch; the listener goes with the box and
// is returned for the box to keep.
engine::EventListenerTouchOneByOne* addAreaTouchListener(UIBase* box, const int32_t& mode,
                                                         const int32_t& outsideActionId,
                                                         bool gateOnUserAndMask);

}  // namespace kx
