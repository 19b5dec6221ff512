/*
 * Keeps a table of on flags per button and joystick that widgets write and game code polls. Levels
 * are written at once, while pulses pass through two queued steps, one that raises the flag and
 * one that clears it a frame later. Since the tables can be resized or the manager deactivated
 * between those steps, each step looks its entry up again by index and keeps no reference to it.
 */
#include "qorCore/widgets/ControlManager.h"

#include <functional>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace kx {

namespace {
// Inserts a key for each of the five states, so that reset, which walks the existing keys, reaches
// them all and a later lookup of a state finds its entry.
template <class Data>
Data freshEntry() {
    Data data;
    for (int s = ControlManager::kDouble; s <= ControlManager::kIdle; ++s)
        data[static_cast<ControlManager::ControlState>(s)];
    data[ControlManager::kIdle].on = true;
    return data;
}

bool isPulse(ControlManager::ControlState state) {
    return state == ControlManager::kDouble || state == ControlManager::kPressed ||
           state == ControlManager::kReleased;
}

void nextFrame(std::function<void()> step) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(step));
}
}  // namespace

// A zero or negative count leaves an empty table, so that every later report is ignored.
void ControlManager::initJoyControlCount(int count) {
    _joysticks.assign(count > 0 ? static_cast<size_t>(count) : 0, freshEntry<JoyControlData>());
}

void ControlManager::initButtonControlCount(int count) {
    _buttons.assign(count > 0 ? static_cast<size_t>(count) : 0, freshEntry<ButtonControlData>());
}

void ControlManager::setButtonState(int index, ControlState state, bool on) {
    if (!accepts(index, _buttons.size())) return;
    if (state == kHeld) {
        _buttons[static_cast<size_t>(index)][kHeld].on = on;
        // Switching held off does not bring idle back here; that happens when the released pulse
        // ends.
        if (on) _buttons[static_cast<size_t>(index)][kIdle].on = false;
        return;
    }
    if (!isPulse(state)) return;
    // Each step checks again when it runs: the table may have been resized
    // or the manager deactivated in between.
    nextFrame([this, index, state, on] {
        if (!accepts(index, _buttons.size())) return;
        ButtonControlData& entry = _buttons[static_cast<size_t>(index)];
        entry[state].on = on;
        // Reporting a pulse as off just clears its flag, so there is nothing to take down a frame
        // later.
        if (!on) return;
        entry[kIdle].on = false;
        nextFrame([this, index, state] {
            if (!accepts(index, _buttons.size())) return;
            ButtonControlData& later = _buttons[static_cast<size_t>(index)];
            // For a release reported in frame 10, released reads true in frame 11; in frame 12 it
            // clears, together with held, and idle returns. During frame 11 the button is thus not
            // yet idle.
            if (state == kReleased) {
                later[kHeld].on = false;
                later[kIdle].on = true;
            }
            later[state].on = false;
        });
    });
}

void ControlManager::setJoyState(int index, ControlState state, bool on, int x, int y) {
    if (!accepts(index, _joysticks.size())) return;
    if (state == kHeld) {
        _joysticks[static_cast<size_t>(index)][kHeld] = JoyBaseState{on, x, y};
        return;
    }
    if (!isPulse(state)) return;
    nextFrame([this, index, state, on, x, y] {
        if (!accepts(index, _joysticks.size())) return;
        // Direction and strength are those captured at the report, so the pulse shows the stick as
        // it was then, even if it has moved since.
        _joysticks[static_cast<size_t>(index)][state] = JoyBaseState{on, x, y};
        if (!on) return;
        nextFrame([this, index, state] {
            if (!accepts(index, _joysticks.size())) return;
            _joysticks[static_cast<size_t>(index)][state] = JoyBaseState{};
        });
    });
}

ControlManager::JoyBaseState ControlManager::getJoyState(int index, ControlState state) {
    if (index < 0 || static_cast<size_t>(index) >= _joysticks.size()) return JoyBaseState{};
    return _joysticks[static_cast<size_t>(index)][state];
}

ControlManager::ButtonBaseState ControlManager::getButtonState(int index, ControlState state) {
    if (index < 0 || static_cast<size_t>(index) >= _buttons.size()) return ButtonBaseState{};
    return _buttons[static_cast<size_t>(index)][state];
}

void ControlManager::setActivate(bool active) {
    // A pulse step still queued now does nothing if it runs while the manager is inactive, so it
    // cannot raise a flag after the reset.
    _active = active;
    if (!active) reset();
}

void ControlManager::reset() {
    for (JoyControlData& joy : _joysticks)
        for (auto& entry : joy) entry.second.on = entry.first == kIdle;
    for (ButtonControlData& button : _buttons)
        for (auto& entry : button) entry.second.on = entry.first == kIdle;
}

}  // namespace kx
