#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace kx {

// The on-screen controls as a polled game-pad. Buttons and joysticks with a
// virtual id report here; game code asks, per id, whether the control was
// pressed, released or double-tapped (pulses, each visible during exactly one
// frame) or is held or idle (levels). The tables are sized by the game; a
// report for an id outside them is ignored.
//
// Pulses are deferred through the main-thread queue: a report made in frame
// N is seen during frame N + 1 and gone in frame N + 2. Main thread only.
class ControlManager {
public:
    enum ControlState : int32_t {
        kDouble = 0,    // pulse
        kPressed = 1,   // pulse
        kReleased = 2,  // pulse
        kHeld = 3,      // level
        kIdle = 4,      // level, true at rest
    };
    struct JoyBaseState {
        bool on = false;
        int32_t x = 0;  // a joystick's direction in degrees
        int32_t y = 0;  // its strength, 0 to 100
    };
    struct ButtonBaseState {
        bool on = false;
    };
    using JoyControlData = std::map<ControlState, JoyBaseState>;
    using ButtonControlData = std::map<ControlState, ButtonBaseState>;

    // Resize the table and make every entry fresh (entries 0-4 off, idle on).
    void initJoyControlCount(int count);
    void initButtonControlCount(int count);

    // Nothing while inactive or for an index outside the table; states other
    // than 0-3 are ignored. Held applies at once (a held button is not idle);
    // pulses as described above (a released button is idle again and no
    // longer held when its pulse ends).
    void setJoyState(int index, ControlState state, bool on, int x, int y);
    void setButtonState(int index, ControlState state, bool on);

    // An entry of the table; an index outside it reads an entry that is off
    // (nothing is added for it).
    JoyBaseState getJoyState(int index, ControlState state);
    ButtonBaseState getButtonState(int index, ControlState state);
    bool testJoyState(int index, ControlState state) { return getJoyState(index, state).on; }
    bool testButtonState(int index, ControlState state) { return getButtonState(index, state).on; }

    // Deactivating resets; reports are ignored until reactivated.
    void setActivate(bool active);
    bool isActive() const { return _active; }
    // Every entry's on flag becomes (state is idle); x and y are kept.
    void reset();

    size_t getJoyControlCount() const { return _joysticks.size(); }
    size_t getButtonControlCount() const { return _buttons.size(); }

private:
    bool accepts(int index, size_t size) const {
        return _active && index >= 0 && static_cast<size_t>(index) < size;
    }

    bool _active = true;
    std::vector<JoyControlData> _joysticks;
    std::vector<ButtonControlData> _buttons;
};

}  // namespace kx
