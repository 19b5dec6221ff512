#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/ListView.h"

namespace kx {

// The engine list with what the framework's lists need on top:
//
// Drag ownership: one list at a time scrolls with a finger. A move is
// handled only while no list owns the drag or this one does; the first list
// that starts scrolling owns it until the finger is lifted or cancelled, or
// the owner leaves the stage or is destroyed. A horizontal page strip and
// the vertical lists inside it therefore never scroll together. The
// interception of a child's touch follows the same rule: while another list
// owns the drag this one neither moves nor takes the child's touch over.
//
// Release: with listMagneticEnabled the engine list's snapping runs.
// Otherwise the plain scroll-view release runs and then, unless it started an
// auto-scroll, a list with items and a magnetic type scrolls (over the scroll
// duration) to the item whose point of the type's anchor is nearest to the
// view's point of that anchor: 1 (0.5, 0.5), 2 (0, 1), 3 (0, 0.5),
// 4 (1, 0.5), 5 (0.5, 1), 6 (0.5, 0).
//
// Fling: without listMagneticEnabled a plain attenuated scroll; with it but
// without a time function the engine list's fling. With both, the fling
// lasts attenuatingTimeFunc(speed) seconds and is corrected to come to rest
// on an item: with magneticStepLimit below 1, on the item nearest where the
// fling would leave the view's anchor point (only when it stays in bounds);
// with a limit of 1 or more, on the item picked by the fling's direction,
// at most `limit` items from the one under the anchor now. The picked item
// lands with its own point of the view's anchor on that anchor (a page
// centred in a centring strip).
//
// Out of bounds: with outOfBoundaryAllowance above 0, a horizontal
// overshoot of up to that many points does not count (a page strip may be
// pulled that far past its end without resistance), and vertical never does.
class CustomListView : public engine::ui::ListView {
public:
    using AttenuatingTimeFunc = std::function<float(float)>;

    static CustomListView* create();
    bool init() override;
    ~CustomListView() override;

    // Stores the function and turns listMagneticEnabled on.
    virtual void setAttenuatingAutoScrollTimeFunc(AttenuatingTimeFunc func);

    // The container position that brings item `index` (clamped into the
    // items) to the anchors, after laying out; (0, 0) without items.
    engine::Vec2 getDestPositionByIndex(int index, const engine::Vec2& anchor,
                                        const engine::Vec2& itemAnchor);
    // An auto-scroll by destination - container position.
    void startAutoScrollToDestination(const engine::Vec2& destination, float seconds, bool attenuated);
    // The index of the item whose point at `itemAnchor` is nearest (squared
    // distance, the first in list order on a tie) to `point`, a point in the
    // inner container; -1 without items.
    int getClosestItemToPositionByTraverse(const engine::Vec2& point, const engine::Vec2& itemAnchor);

    void interceptTouchEvent(TouchEventType event, engine::ui::Widget* sender, engine::Touch* touch) override;
    void onExit() override;

    // The view anchor of a magnetic type (the release table; 0 and others
    // give the centre).
    static engine::Vec2 magneticTypeAnchor(MagneticType type);

    bool listMagneticEnabled = false;
    AttenuatingTimeFunc attenuatingTimeFunc;  // empty: no fling of our own
    int32_t magneticStepLimit = -1;           // 1 or more: a fling moves at most this many items
    int32_t outOfBoundaryAllowance = 0;       // points of horizontal overshoot that do not count

    // The list that owns the current drag; null between drags.
    static CustomListView* scrollingListView_;

protected:
    CustomListView() = default;

    void handlePressLogic(engine::Touch* touch) override;
    void handleMoveLogic(engine::Touch* touch) override;
    void handleReleaseLogic(engine::Touch* touch) override;
    void startAttenuatingAutoScroll(const engine::Vec2& deltaMove,
                                    const engine::Vec2& initialVelocity) override;
    engine::Vec2 getHowMuchOutOfBoundary(const engine::Vec2& addition = engine::Vec2::ZERO) override;

private:
    // The item's point at `anchor`, in the inner container.
    static engine::Vec2 itemPoint(const engine::ui::Widget* item, const engine::Vec2& anchor);
    // The view's point at `anchor` in the inner container, the container moved by `delta`.
    engine::Vec2 viewPointInContainer(const engine::Vec2& anchor, const engine::Vec2& delta) const;
    // The delta that lands item `index`'s point of `anchor` on the view's.
    engine::Vec2 deltaLanding(int index, const engine::Vec2& anchor) const;
    engine::Vec2 flingAnchor(const engine::Vec2& delta) const;
    void releaseOwnership();
};

}  // namespace kx
