#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace kx {
class UIBase;
}

namespace qor {

// The game's own teach source type: where the framework's tap highlight
// lights a rect written in the data, this one lights a live control, named
// by form and element, and its hole, finger and tap target follow that
// control wherever it is on screen. Its tip sits at an offset from the
// screen's centre and may carry an animated character and a skip button
// that ends the whole tutorial.
constexpr int kTeachControlHighlight = 6;
// Frames of a step during which every touch is dropped (a touch that begins
// while the step's frame count is at most this).
constexpr int kControlHighlightGateFrames = 20;
// The name of the skip button in the tip.
constexpr const char* kTeachSkipName = "skip";

// Registers the control-highlight type (6) with the tutorial manager; boot
// runs it right after the framework's types.
void registerUICustomizeTeachType();

// What a step points at, found afresh on each use.
struct TeachTarget {
    kx::UIBase* control = nullptr;  // null: no such form or control now
    engine::Vec2 centre;            // where the control is drawn: its local origin in the scene
    engine::Rect rect;              // the control's layout size centred on `centre`, in the scene

    bool holds(const engine::Vec2& scenePoint) const { return control && rect.containsPoint(scenePoint); }
};

// The control `controlName` of the form `formName`: the main form of that
// name in layer 0, or else the topmost pop-up of that name. The size is the
// control's block rectangle, or its content size for a control laid out
// without one.
TeachTarget findTeachTarget(const std::string& formName, const std::string& controlName);

}  // namespace qor
