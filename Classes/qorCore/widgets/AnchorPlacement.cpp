/*
 * Turns an anchor type into a point of the block rectangle with matching text alignment, and such
 * a point into a node position, measured from the parent widget's centre or, without a usable
 * parent rectangle, in design space.
 */
#include "qorCore/widgets/AnchorPlacement.h"

#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

AnchorPlacement anchorPlacementOf(int anchorType) {
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    switch (anchorType) {
        case 1:
            return {engine::Vec2(0, 1), H::LEFT, V::TOP};
        case 2:
            return {engine::Vec2(0, 0), H::LEFT, V::BOTTOM};
        case 3:
            return {engine::Vec2(1, 1), H::RIGHT, V::TOP};
        case 4:
            return {engine::Vec2(1, 0), H::RIGHT, V::BOTTOM};
        case 5:
            return {engine::Vec2(0.5f, 1), H::CENTER, V::TOP};
        case 6:
            return {engine::Vec2(0.5f, 0), H::CENTER, V::BOTTOM};
        case 7:
            return {engine::Vec2(0, 0.5f), H::LEFT, V::CENTER};
        case 8:
            return {engine::Vec2(1, 0.5f), H::RIGHT, V::CENTER};
        default:
            return {engine::Vec2(0.5f, 0.5f), H::CENTER, V::CENTER};
    }
}

engine::Vec2 anchorPositionOf(const UIBase& widget, const engine::Vec2& point) {
    const engine::Rect& r = widget.getBlockRect();
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const auto* father = dynamic_cast<const UIBase*>(widget.getParent());
    if (father && father->getBlockRect().size.width > 0 && father->getBlockRect().size.height > 0) {
        const engine::Rect& p = father->getBlockRect();
        // Rectangles run downward from their top left while positions run upward, hence the
        // subtraction of y. With a parent at (100, 100) sized 200 by 100 and a widget at (120,
        // 110) sized 40 by 20, point (0.5, 0.5) gives (-60, 30).
        return engine::Vec2((x - (p.origin.x + p.size.width / 2)) + point.x * w,
                            (p.origin.y + p.size.height / 2 - y) - (1 - point.y) * h);
    }
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // The same flip, over the design height: y 100 and h 40 in a height of 640 put point.y 0 at
    // 500 and point.y 1 at 540.
    return engine::Vec2(x + point.x * w, designHeight - (y + (1 - point.y) * h));
}

}  // namespace kx
