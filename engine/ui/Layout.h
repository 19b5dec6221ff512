#pragma once

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// The plain container widget: the cell a list holds an item in, the page of
// a page strip. It is a widget with a size, touch (off until enabled;
// swallowing when on unless told otherwise) and colour and opacity that
// cascade to what it holds; it lays nothing out by itself.
//
// Clipping: with clipping enabled, the layout and everything under it is
// drawn only inside its content rectangle, by a scissor rectangle (the
// bounding box of the content rectangle in the world, so a rotated layout
// clips to its axis-aligned box). Nested clipping layouts intersect.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    // The clip rectangle in world (design) points, as the last visit saw it.
    Rect getClippingRect() const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Layout() = default;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    Rect worldRect(const Mat4& nodeToWorld) const;
    bool _clippingEnabled = false;
};

}  // namespace ui
}  // namespace engine
