#pragma once

#include <cstdint>

namespace engine {
class ActionInterval;
}

namespace kx {

// The editor's ease types: 0 none (the action itself), 1-30 the standard
// curves in the editor's order (back, bounce, circle, cubic, elastic with
// period 0.3, exponential, quadratic, quartic, quintic, sine; each in, in-out,
// out). Null for a null action or a type outside 0-30.
engine::ActionInterval* createEaseAction(int32_t easeType, engine::ActionInterval* action);

}  // namespace kx
