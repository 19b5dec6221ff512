/*
 * Extends the engine list with a single drag owner shared by all lists, snapping after a release,
 * and flings corrected to rest on an item. Touch handlers consult the shared owner before passing
 * an event to the base class. Snapping works in inner container coordinates: a view point is
 * converted into the container, the nearest item is searched there, and the result becomes a
 * container movement. Item positions are valid only after layout, so the search lays the list out
 * first.
 */
#include "qorCore/widgets/CustomListView.h"

#include <cstdlib>

#include "engine/runtime/Touch.h"

namespace kx {

using engine::Vec2;
using engine::ui::Widget;

CustomListView* CustomListView::scrollingListView_ = nullptr;

CustomListView* CustomListView::create() {
    auto* list = new CustomListView();
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool CustomListView::init() { return ListView::init(); }

CustomListView::~CustomListView() { releaseOwnership(); }

void CustomListView::releaseOwnership() {
    // Another list may own the drag by now, and its ownership must survive this one leaving.
    if (scrollingListView_ == this) scrollingListView_ = nullptr;
}

void CustomListView::onExit() {
    // The drag's release never comes back off stage.
    releaseOwnership();
    ListView::onExit();
}

void CustomListView::setAttenuatingAutoScrollTimeFunc(AttenuatingTimeFunc func) {
    attenuatingTimeFunc = std::move(func);
    listMagneticEnabled = true;
}

Vec2 CustomListView::magneticTypeAnchor(MagneticType type) {
    switch (type) {
        case MagneticType::BOTH_END:
            return Vec2(0, 1);
        case MagneticType::LEFT:
            return Vec2(0, 0.5f);
        case MagneticType::RIGHT:
            return Vec2(1, 0.5f);
        case MagneticType::TOP:
            return Vec2(0.5f, 1);
        case MagneticType::BOTTOM:
            return Vec2(0.5f, 0);
        default:
            return Vec2(0.5f, 0.5f);
    }
}

// The position refers to the item's own anchor, so the difference of the anchors is scaled by the
// size. An item at (10, 20) with anchor (0, 0) and size 100 by 40 has its centre at (60, 40).
Vec2 CustomListView::itemPoint(const Widget* item, const Vec2& anchor) {
    const engine::Size& s = item->getContentSize();
    const Vec2 a = item->getAnchorPoint();
    return item->getPosition() + Vec2((anchor.x - a.x) * s.width, (anchor.y - a.y) * s.height);
}

Vec2 CustomListView::viewPointInContainer(const Vec2& anchor, const Vec2& delta) const {
    const engine::Size& view = getContentSize();
    const Vec2 c = getInnerContainerPosition() + delta;
    // Subtracting the container position changes from view to container coordinates: a view 200
    // high over a container at y -300 has its top edge at 500 in the container.
    return Vec2(view.width * anchor.x - c.x, view.height * anchor.y - c.y);
}

Vec2 CustomListView::deltaLanding(int index, const Vec2& anchor) const {
    const Widget* item = getItem(index);
    if (!item) return Vec2::ZERO;
    const engine::Size& view = getContentSize();
    const Vec2 p = itemPoint(item, anchor);
    const Vec2 destination(view.width * anchor.x - p.x, view.height * anchor.y - p.y);
    // Flattening drops the part across the scroll direction, so a vertical list is not shifted
    // sideways by an item's x.
    return flattenVectorByDirection(destination - getInnerContainerPosition());
}

int CustomListView::getClosestItemToPositionByTraverse(const Vec2& point, const Vec2& itemAnchor) {
    doLayout();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < getItemCount(); ++i) {
        const Vec2 d = itemPoint(getItem(i), itemAnchor) - point;
        const float distance = d.x * d.x + d.y * d.y;
        // The strict comparison keeps the first item on a tie, and squared distances order the
        // same way as real ones without a root.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Vec2 CustomListView::getDestPositionByIndex(int index, const Vec2& anchor, const Vec2& itemAnchor) {
    if (getItemCount() == 0) return Vec2::ZERO;
    if (index < 0) index = 0;
    if (index >= getItemCount()) index = getItemCount() - 1;
    doLayout();
    return getItemDestination(index, anchor, itemAnchor);
}

void CustomListView::startAutoScrollToDestination(const Vec2& destination, float seconds, bool attenuated) {
    // The engine's auto-scroll takes a movement, not a target, so the current container position
    // is subtracted.
    startAutoScroll(destination - getInnerContainerPosition(), seconds, attenuated);
}

void CustomListView::interceptTouchEvent(TouchEventType event, Widget* sender, engine::Touch* touch) {
    if (event == TouchEventType::MOVED && scrollingListView_ && scrollingListView_ != this) {
        // Another list scrolls with this finger: pass the move on upward
        // without taking the child's touch.
        Widget::interceptTouchEvent(event, sender, touch);
        return;
    }
    ListView::interceptTouchEvent(event, sender, touch);
}

void CustomListView::handlePressLogic(engine::Touch* touch) { ListView::handlePressLogic(touch); }

void CustomListView::handleMoveLogic(engine::Touch* touch) {
    if (scrollingListView_ && scrollingListView_ != this) return;
    ListView::handleMoveLogic(touch);
    // Ownership is claimed after the base class has handled the move, because that is what decides
    // whether the list starts to scroll. A finger that has not set a list scrolling leaves the
    // drag open to others.
    if (!scrollingListView_ && isScrolling()) scrollingListView_ = this;
}

void CustomListView::handleReleaseLogic(engine::Touch* touch) {
    // A cancel comes here too.
    scrollingListView_ = nullptr;
    // Keeps the list alive through the base release, as its members are still read afterwards.
    engine::RefPtr<CustomListView> keep(this);
    if (listMagneticEnabled) {
        ListView::handleReleaseLogic(touch);
        return;
    }
    // Calls the scroll view's release directly, passing over the engine list's own, because the
    // snapping is done below.
    ScrollView::handleReleaseLogic(touch);
    // A running auto-scroll, such as a fling just started, must not be replaced by the snap.
    if (isAutoScrolling() || getItemCount() == 0 || getMagneticType() == MagneticType::NONE) return;
    const Vec2 anchor = magneticTypeAnchor(getMagneticType());
    const int index = getClosestItemToPositionByTraverse(viewPointInContainer(anchor, Vec2::ZERO), anchor);
    if (index >= 0) scrollToItem(index, anchor, anchor);
}

Vec2 CustomListView::flingAnchor(const Vec2& delta) const {
    if (getDirection() == Direction::VERTICAL) return delta.y <= 0 ? Vec2(0.5f, 1) : Vec2(0.5f, 0);
    if (getDirection() == Direction::HORIZONTAL) return delta.x > 0 ? Vec2(0, 0.5f) : Vec2(1, 0.5f);
    return Vec2(0, 1);
}

void CustomListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    if (!listMagneticEnabled) {
        ScrollView::startAttenuatingAutoScroll(deltaMove, initialVelocity);
        return;
    }
    if (!attenuatingTimeFunc) {
        ListView::startAttenuatingAutoScroll(deltaMove, initialVelocity);
        return;
    }
    Vec2 delta = flattenVectorByDirection(deltaMove);
    const bool snaps = getItemCount() > 0 && getMagneticType() != MagneticType::NONE;
    if (snaps && magneticStepLimit < 1) {
        // A fling that would leave the bounds keeps its full movement. The test uses this class's
        // override, so an overshoot within the allowance still counts as in bounds and is snapped.
        if (getHowMuchOutOfBoundary(delta) == Vec2::ZERO) {
            Vec2 anchor = magneticTypeAnchor(getMagneticType());
            if (getMagneticType() == MagneticType::BOTH_END) {
                if (getDirection() == Direction::VERTICAL)
                    anchor = delta.y > 0 ? Vec2(0.5f, 0) : Vec2(0.5f, 1);
                else if (getDirection() == Direction::HORIZONTAL)
                    anchor = delta.x <= 0 ? Vec2(1, 0.5f) : Vec2(0, 0.5f);
                else
                    anchor = Vec2(0, 1);
            }
            const int target =
                getClosestItemToPositionByTraverse(viewPointInContainer(anchor, delta), anchor);
            delta = deltaLanding(target, anchor);
        }
    } else if (snaps) {
        const Vec2 pick = flingAnchor(delta);
        const Vec2 anchor = magneticTypeAnchor(getMagneticType());
        // Current and target are searched with the same item point, so that their difference is a
        // true count of items moved.
        const int current =
            getClosestItemToPositionByTraverse(viewPointInContainer(anchor, Vec2::ZERO), pick);
        int target = getClosestItemToPositionByTraverse(viewPointInContainer(anchor, delta), pick);
        // With a limit of 1 and current item 2, a target of 5 becomes 3 and a target of 0 becomes
        // 1.
        if (std::abs(target - current) > magneticStepLimit)
            target = current + (target > current ? magneticStepLimit : -magneticStepLimit);
        delta = deltaLanding(target, anchor);
    }
    // The duration depends on the speed before the correction, so a fling shortened to a nearer
    // item still takes the time of the original one.
    startAutoScroll(delta, attenuatingTimeFunc(initialVelocity.length()), true);
}

Vec2 CustomListView::getHowMuchOutOfBoundary(const Vec2& addition) {
    Vec2 out = ListView::getHowMuchOutOfBoundary(addition);
    if (outOfBoundaryAllowance <= 0) return out;
    const float allowance = static_cast<float>(outOfBoundaryAllowance);
    float x = 0;
    // With an allowance of 50, an overshoot of 80 counts as 30, one of -80 as -30, and one of 30
    // as none.
    if (out.x > allowance) x = out.x - allowance;
    if (out.x < -allowance) x = out.x + allowance;
    return Vec2(x, 0);
}

}  // namespace kx
