/*
 * Places a box against an edge, a corner or the centre of the screen or of its father. The
 * constructor reads the position type and the vertical ratio from the record; the placing itself
 * waits for reLocate, which runs before the enter action, when the parent is known. Under a form
 * root, reLocate works in screen pixels and converts to design points; under any other father it
 * asks pointInFather for a place kept on screen. Both paths yield a world point for the box's
 * centre, from which position, saved position and block rectangle are set together.
 */
#include "qorCore/widgets/UIRelativeBox.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace kx {

namespace {
const char* const kTag = "UIRelativeBox";
enum Slot : size_t { kSlotEnter = 0, kSlotOut, kSlotType, kSlotVerticalPercent };

// The screen in pixels and how pixels map to design points: with show-all
// the design rectangle is the whole usable screen (the viewport, from its
// own corner); otherwise the frame, offset by where the viewport lands.
struct ScreenArea {
    float fw, fh, ox, oy, sx, sy;
};
ScreenArea screenArea(const engine::GLView* view) {
    const engine::Rect& port = view->getViewPortRect();
    // The braces zero the offsets, which the show-all branch leaves untouched.
    ScreenArea a{};
    a.sx = view->getScaleX();
    a.sy = view->getScaleY();
    if (view->getResolutionPolicy() == engine::ResolutionPolicy::SHOW_ALL) {
        a.fw = port.size.width;
        a.fh = port.size.height;
    } else {
        a.fw = view->getFrameSize().width;
        a.fh = view->getFrameSize().height;
        a.ox = port.origin.x;
        a.oy = port.origin.y;
    }
    return a;
}
}  // namespace

UIRelativeBox::UIRelativeBox(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIRelativeBox::~UIRelativeBox() = default;

void UIRelativeBox::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    setType(static_cast<PositionType>(readIntSlot(record, kSlotType)));
    // Without the slot the ratio keeps its initial value; a slot of 50 gives 0.5.
    if (hasSlot(record, kSlotVerticalPercent))
        _verticalRatio = readFloatSlot(record, kSlotVerticalPercent) / 100.0f;
    initHiddenFromBlock();
}

void UIRelativeBox::beforeRunEnterAction() {
    // Relocating first means the base's step already finds the box at its new position.
    reLocate();
    UIBase::beforeRunEnterAction();
}

void UIRelativeBox::reLocate() {
    auto* father = dynamic_cast<UIBase*>(getParent());
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // A box without a parent, or whose parent is not a UIBase, stays where it is.
    if (!father || !view) return;
    const ScreenArea a = screenArea(view);
    // Both scales are divisors below, so a 0 has to be caught before any of them is used.
    if (a.sx == 0 || a.sy == 0) {
        ENGINE_LOGW(kTag, "\"%s\": the view's scale is 0; the box stays where it is",
                    getElementName().c_str());
        return;
    }
    const float w = getBlockRect().size.width, h = getBlockRect().size.height;
    // Half the box in pixels: block sizes are design points, so a width of 100 at scale 2 gives
    // 100. At a frame width of 1000 a right-aligned centre is then pixel 900, which is 450 in
    // design points when the offset is 0.
    const float hw = w * a.sx / 2, hh = h * a.sy / 2;
    engine::Vec2 world;
    if (father->isFormRoot()) {
        float x = 0, y = 0;
        switch (_positionType) {
            case kCenter:
                x = a.fw / 2, y = a.fh / 2;
                break;
            case kTopLeft:
                x = hw, y = a.fh - hh;
                break;
            case kBottomLeft:
                x = hw, y = hh;
                break;
            case kTopRight:
                x = a.fw - hw, y = a.fh - hh;
                break;
            case kBottomRight:
                x = a.fw - hw, y = hh;
                break;
            case kTopCenter:
                x = a.fw / 2, y = a.fh - hh;
                break;
            case kBottomCenter:
                x = a.fw / 2, y = hh;
                break;
            case kLeftCenter:
                x = hw, y = a.fh / 2;
                break;
            case kRightCenter:
                x = a.fw - hw, y = a.fh / 2;
                break;
        }
        const float cy = father->convertToWorldSpace(getPosition()).y;
        const float targetY = (y - a.oy) / a.sy;
        // The ratio acts on y alone; x always goes the whole way. With the box at 300, a target of
        // 500 and a ratio of 0.5, y becomes 400; 0 keeps the height and 1 reaches the target.
        world = engine::Vec2((x - a.ox) / a.sx, cy + _verticalRatio * (targetY - cy));
    } else {
        // The range of centres that keeps the whole box on screen, in design points. A width of
        // 100 at scale 2 in a frame of 1000 with no offset gives 50 to 450 for x.
        const engine::Vec2 min((hw - a.ox) / a.sx, (hh - a.oy) / a.sy);
        const engine::Vec2 max((a.fw - hw - a.ox) / a.sx, (a.fh - hh - a.oy) / a.sy);
        world = pointInFather(father, min, max);
    }
    const engine::Vec2 local = father->convertToNodeSpace(world);
    setPosition(local);
    setSavedPosition(local);
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // Uses the world point, not the local one, and turns y back to counting from the top: at a
    // design height of 640, a centre at 520 and a height of 40 give 100.
    setBlockRect(engine::Rect(world.x - w / 2, designHeight - world.y - h / 2, w, h));
}

engine::Vec2 UIRelativeBox::pointInFather(const UIBase* father, const engine::Vec2& min,
                                          const engine::Vec2& max) const {
    const engine::Node* grand = father->getParent();
    // The father's position is in its own parent's space, hence the conversion through the
    // grandparent; without one it is taken as it stands.
    const engine::Vec2 c = grand ? grand->convertToWorldSpace(father->getPosition()) : father->getPosition();
    // Half the size difference is the shift that makes the edges flush: a father 300 wide and a
    // box 100 wide give 100. It is negative for a box larger than its father.
    const float dx = (father->getBlockRect().size.width - getBlockRect().size.width) / 2;
    const float dy = (father->getBlockRect().size.height - getBlockRect().size.height) / 2;
    engine::Vec2 p = c;
    switch (_positionType) {
        case kTopLeft:
            // Clamping works only towards the side the box is aligned to. With the father's centre
            // at 60, a shift of 100 and a minimum of 50, x would be -40 and becomes 50.
            p = engine::Vec2(std::max(c.x - dx, min.x), std::min(c.y + dy, max.y));
            break;
        case kBottomLeft:
            p = engine::Vec2(std::max(c.x - dx, min.x), std::max(c.y - dy, min.y));
            break;
        case kTopRight:
            p = engine::Vec2(std::min(c.x + dx, max.x), std::min(c.y + dy, max.y));
            break;
        case kBottomRight:
            p = engine::Vec2(std::min(c.x + dx, max.x), std::max(c.y - dy, min.y));
            break;
        case kTopCenter:
            // The side types change one coordinate; the other stays at the father's centre and is
            // not clamped.
            p.y = std::min(c.y + dy, max.y);
            break;
        case kBottomCenter:
            p.y = std::max(c.y - dy, min.y);
            break;
        case kLeftCenter:
            p.x = std::max(c.x - dx, min.x);
            break;
        case kRightCenter:
            p.x = std::min(c.x + dx, max.x);
            break;
        default:
            break;  // the centre (and unknown types): the father's centre, never clamped
    }
    return p;
}

}  // namespace kx
