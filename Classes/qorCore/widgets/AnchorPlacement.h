#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/LabelLayout.h"

namespace kx {

class UIBase;

// Which point of its block rectangle a text widget stands on, and how its
// text aligns there, by anchor type: 1-8 are the corners and edge middles,
// 0 and every other value the centre.
struct AnchorPlacement {
    engine::Vec2 point;  // (0, 0) bottom left .. (1, 1) top right
    engine::TextHAlignment hAlignment = engine::TextHAlignment::CENTER;
    engine::TextVAlignment vAlignment = engine::TextVAlignment::CENTER;
};
AnchorPlacement anchorPlacementOf(int anchorType);

// Where `widget` stands for the point (ax, ay) of its block rectangle: in
// design space from the top-left editor rectangle, or, when its parent is a
// widget with a non-empty rectangle, relative to that rectangle's centre.
engine::Vec2 anchorPositionOf(const UIBase& widget, const engine::Vec2& point);

}  // namespace kx
