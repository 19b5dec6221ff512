#pragma once

#include <functional>

namespace kx {

// Turns the action records of the editor's library into engine actions: one
// creator per action type id, registered with the action data manager.
//
//   0-42  the engine's interval actions, compositions and eases;
//   43-61 instant calls back into the program (game actions, forms of the UI
//         manager, visibility, touch, sound and music); 53 removes its node.
//   59    has no creator, like every id above 61: such a record builds nothing.
//
// A creator builds nothing (null, logged) for a record it cannot make sense
// of: fewer parameters than it reads, a wrapper (2, 3, 28-42) without child,
// or a repeat-forever or ease (2, 28-42) over an instant child. The calls
// take their parameter values when the action is built (a clone of a
// prototype carries the same values) and resolve forms, elements and sounds
// by name when they run; what they do not find they leave alone.
//
// Reached through SingletonT<CorvanActionCreater>; main thread only.
class CorvanActionCreater {
public:
    // Registers every creator with SingletonT<CorvanActionDataManager>; a
    // second call registers them again, replacing the first ones.
    static void init();

    // Called by type 43 with its parameter, read each time such an action
    // runs (so one assigned after the build takes effect); empty: type 43
    // does nothing.
    std::function<void(int)> actionCallback;
};

}  // namespace kx
