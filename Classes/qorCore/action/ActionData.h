#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class FiniteTimeAction;
}

namespace kx {

// One action type of the editor's library: its name (for reading the data
// only) and the kind of each of its parameters, in parameter order.
struct SourceActionType {
    // How a parameter value is stored and which pool keeps it:
    //   1 int32 -> int pool          2 int16 -> int pool (sign-extended)
    //   3 int32 / 100 -> float pool  4 two int32 -> Vec2 pool
    //   5 two int32 / 100 -> Vec2    6 three int32 -> Vec3 pool
    //   7 string -> string pool      other: nothing stored, nothing read
    enum BaseElementType : int {
        ElementInt32 = 1,
        ElementInt16 = 2,
        ElementHundredths = 3,
        ElementVec2 = 4,
        ElementVec2Hundredths = 5,
        ElementVec3 = 6,
        ElementString = 7,
    };
    std::string name;
    std::vector<BaseElementType> kinds;
};

// One action record: a type and its parameters, and the records it composes.
struct ActionData {
    int32_t type = -1;  // -1: no action
    // Set only on the root record of a game action that has an action tree.
    bool present = false;
    // Per parameter, an index into the pool of the parameter's kind; 0 for a
    // parameter that was not read.
    std::vector<int32_t> params;
    std::vector<ActionData> children;  // file order
};

// One game action: the initial state it puts its node in, and its tree.
struct ControlActionData {
    bool hasInitData = false;
    engine::Vec2 position;  // points, added to the node's position
    engine::Vec2 scale{1, 1};
    engine::Vec3 rotation;  // degrees about x, y and z
    engine::Color4B color = engine::Color4B::WHITE;
    ActionData root;  // type -1 when the entry has no tree
};

// A game action id; -1 is the invalid id.
enum GameActionID : int32_t { InvalidGameActionID = -1 };

}  // namespace kx

// Builds the engine action of one action type from its record and the
// already built actions of its children (those that built nothing are left
// out); returns null when it builds nothing. The result may be autoreleased.
using ActionCreaterFunc = std::function<engine::FiniteTimeAction*(
    const kx::ActionData& record, const std::vector<engine::FiniteTimeAction*>& children)>;

// Receives the engine action built for a game action and returns the action
// to run instead. It is also called with null when the id builds nothing, so
// a wrapper may make an action from nothing; a wrapper that only decorates
// must pass null through.
using ActionWrapFunc = std::function<engine::FiniteTimeAction*(engine::FiniteTimeAction* action)>;
