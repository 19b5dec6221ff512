/*
 * Draws a container widget and, when clipping is on, puts the drawing of its whole subtree between
 * a scissor-begin and a scissor-end command. The scissor rectangle is the upright box around the
 * four transformed corners of the content rectangle. Drawing computes it from the transform being
 * visited, while the public getter uses the stored one.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    auto* l = new Layout();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // A container's origin is its bottom-left corner: items are placed in
    // its space from there.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

Rect Layout::getClippingRect() const { return worldRect(getModelViewTransform()); }

// Takes the extremes of all four corners because under rotation any of them can be the outermost.
// A 100 by 50 layout turned 90 degrees counterclockwise about its origin gives x from -50 to 0 and
// y from 0 to 100.
Rect Layout::worldRect(const Mat4& m) const {
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 c[4] = {m.transformPoint(Vec2(0, 0)), m.transformPoint(Vec2(w, 0)),
                       m.transformPoint(Vec2(0, h)), m.transformPoint(Vec2(w, h))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_clippingEnabled || !renderer) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // This frame's world transform, which the visit below computes again.
    renderer->addScissorClipBegin(_globalZOrder, worldRect(transform(parentTransform)));
    Widget::visit(renderer, parentTransform, parentFlags);
    // Pairs with the begin above; the early returns add neither command, so the two stay balanced.
    renderer->addScissorClipEnd();
}

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copySpecialProperties(Widget* model) {
    if (auto* l = dynamic_cast<Layout*>(model)) _clippingEnabled = l->_clippingEnabled;
}

}  // namespace ui
}  // namespace engine
