/*
 * Keeps an ordered row or column of widgets inside a scroll view's inner container and can make
 * scrolling come to rest on an item. Changes to items, direction, gravity or margin only set a
 * dirty flag; the positions are worked out later, when the renderers are adapted or when a query
 * or scroll needs item geometry. Destinations are positions of the inner container, found by
 * matching a point of an item with a point of the view. Both a released touch and an inertia
 * scroll pass through the same snapping calculation.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "ListView";
}  // namespace

ListView* ListView::create() {
    auto* l = new ListView();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

// Gives back the list's own reference to each item, the one taken when it was added.
ListView::~ListView() {
    for (Widget* w : _items) w->release();
}

// --- items ------------------------------------------------------------------

void ListView::addItem(Widget* item, int index) {
    if (!item) {
        ENGINE_LOGE(kTag, "a null item; ignored");
        return;
    }
    // The parent test also refuses a widget held by some other node, so an item is never listed
    // twice or shared between containers.
    if (getIndex(item) >= 0 || item->getParent()) {
        ENGINE_LOGE(kTag, "item '%s' already has a parent; ignored", item->getName().c_str());
        return;
    }
    // Out-of-range indexes are pulled to the nearest end: with three items, -5 inserts at 0 and 10
    // appends at 3.
    index = std::max(0, std::min(index, getItemCount()));
    // The list holds a reference apart from the container's, so the pointers in _items stay valid
    // even if the container lets go of a child.
    item->retain();
    _items.insert(_items.begin() + index, item);
    _innerContainer->addChild(item, item->getLocalZOrder(), item->getTag());
    _layoutDirty = true;
}

void ListView::pushBackCustomItem(Widget* item) { addItem(item, getItemCount()); }

void ListView::insertCustomItem(Widget* item, int index) { addItem(item, index); }

// Takes the item off the list and releases the list's reference, without touching the container.
// The item may die in the release, so callers that still need it hold their own reference. A
// widget that is not an item is ignored.
void ListView::dropItem(Widget* item) {
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) return;
    _items.erase(it);
    _layoutDirty = true;
    item->release();
}

void ListView::removeItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    // Keeps the item alive past dropItem's release until the container has removed it too.
    RefPtr<Widget> keep(item);
    dropItem(item);
    _innerContainer->removeChild(item, true);
}

// On an empty list this asks for index -1, which getItem answers with null, so nothing happens.
void ListView::removeLastItem() { removeItem(getItemCount() - 1); }

void ListView::removeAllItems() {
    while (!_items.empty()) removeLastItem();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return _items[static_cast<size_t>(index)];
}

int ListView::getIndex(const Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    // Widgets become items at the end of the list. The inner container is itself excluded, since
    // it would otherwise be added to itself; it goes to the base class like any child that is no
    // widget.
    if (auto* w = dynamic_cast<Widget*>(child); w && child != _innerContainer) {
        w->setLocalZOrder(localZOrder);
        w->setTag(tag);
        pushBackCustomItem(w);
        return;
    }
    ScrollView::addChild(child, localZOrder, tag);
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    // Passes on the tag the child already has, so adding by name does not change it.
    addChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* w = dynamic_cast<Widget*>(child)) {
        RefPtr<Widget> keep(w);
        // Has no effect for a widget that is not an item, so the base call below serves both
        // cases.
        dropItem(w);
        ScrollView::removeChild(child, cleanup);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    // The list's references go first, then the base class removes the children themselves.
    for (Widget* w : _items) w->release();
    _items.clear();
    _layoutDirty = true;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

void ListView::pruneItems() {
    // An item taken out of the container behind the list's back is no item.
    for (size_t i = _items.size(); i-- > 0;) {
        // Walking from the back keeps the indexes still to be visited valid after an erase.
        // Reading the parent is possible because the list's own reference keeps a removed item
        // alive.
        if (_items[i]->getParent() == _innerContainer) continue;
        _items[i]->release();
        _items.erase(_items.begin() + static_cast<long>(i));
    }
}

// --- layout -----------------------------------------------------------------

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    _layoutDirty = true;
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    _layoutDirty = true;
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    _layoutDirty = true;
}

void ListView::adaptRenderers() {
    ScrollView::adaptRenderers();
    // Several changes made before this point cost a single layout pass.
    ensureLayout();
}

void ListView::ensureLayout() {
    if (_layoutDirty) doLayout();
}

// Sums the item sizes along the direction, sizes the inner container to fit, then places the items
// one after another: left to right, or top to bottom. Items that have left the container are
// dropped first so they take up no room.
void ListView::doLayout() {
    pruneItems();
    // Cleared before the work rather than after it, so a change that marks the list dirty during
    // the pass is not lost.
    _layoutDirty = false;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    auto sizeOf = [](const Widget* w) {
        const Size& s = w->getContentSize();
        // Absolute scale, because a mirrored item with a negative scale still takes up positive
        // room.
        return Size(s.width * std::fabs(w->getScaleX()), s.height * std::fabs(w->getScaleY()));
    };
    float total = 0;
    for (const Widget* w : _items) total += horizontal ? sizeOf(w).width : sizeOf(w).height;
    // The margin goes between items only: three items 40 high with a margin of 10 need 120 + 20 =
    // 140.
    if (!_items.empty()) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    setInnerContainerSize(horizontal ? Size(total, _contentSize.height) : Size(_contentSize.width, total));
    // Read back instead of reusing the requested size, so that items are placed against the size
    // the container really has.
    const Size inner = getInnerContainerSize();

    // y grows upwards, so a vertical list starts at the top and works down. With an inner height
    // of 140, items 40 high and a margin of 10, the bottoms come out at 100, 50 and 0.
    float along = horizontal ? 0 : inner.height;  // the leading edge of the next item
    for (Widget* w : _items) {
        const Size s = sizeOf(w);
        const Vec2& ap = w->getAnchorPoint();
        float left = 0, bottom = 0;
        if (horizontal) {
            left = along;
            along += s.width + _itemsMargin;
            // Gravity acts across the direction. A value meant for the other direction, such as
            // LEFT here, falls to the default and centres the item.
            switch (_gravity) {
                case Gravity::TOP:
                    bottom = inner.height - s.height;
                    break;
                case Gravity::BOTTOM:
                    bottom = 0;
                    break;
                default:
                    bottom = (inner.height - s.height) / 2;
                    break;
            }
        } else {
            bottom = along - s.height;
            along = bottom - _itemsMargin;
            switch (_gravity) {
                case Gravity::LEFT:
                    left = 0;
                    break;
                case Gravity::RIGHT:
                    left = inner.width - s.width;
                    break;
                default:
                    left = (inner.width - s.width) / 2;
                    break;
            }
        }
        // A position refers to the anchor point, so the anchor's share of the size is added to the
        // corner. An 80 wide item with left at 60 and anchor 0.5 gets x = 100.
        w->setPosition(left + ap.x * s.width, bottom + ap.y * s.height);
    }
}

// --- item geometry ----------------------------------------------------------

Vec2 ListView::itemPointInContainer(const Widget* item, const Vec2& anchor) const {
    // The anchor is a fraction of the bounding box, not the item's own anchor point: (0.5, 1) is
    // the middle of its top edge.
    const Rect box = item->getBoundingBox();
    return Vec2(box.origin.x + box.size.width * anchor.x, box.origin.y + box.size.height * anchor.y);
}

Widget* ListView::closestTo(const Vec2& pointInContainer, const Vec2& itemAnchorPoint) const {
    Widget* best = nullptr;
    float bestDistance = 0;
    for (Widget* w : _items) {
        const float d = (itemPointInContainer(w, itemAnchorPoint) - pointInContainer).lengthSquared();
        // The strict comparison lets the earlier item win a tie. With no items the result stays
        // null.
        if (!best || d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    return best;
}

Widget* ListView::getClosestItemToPosition(const Vec2& positionInView, const Vec2& itemAnchorPoint) {
    ensureLayout();
    // Subtracting the container's position turns a view point into a container point: view y 150
    // with the container at -100 is 250 in the container.
    return closestTo(positionInView - getInnerContainerPosition(), itemAnchorPoint);
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView,
                                                        const Vec2& itemAnchorPoint) {
    const Vec2 point(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y);
    return getClosestItemToPosition(point, itemAnchorPoint);
}

Widget* ListView::getCenterItemInCurrentView() {
    return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

Vec2 ListView::calculateItemDestination(const Vec2& positionRatioInView, const Widget* item,
                                        const Vec2& itemAnchorPoint) const {
    const Vec2 viewPoint(_contentSize.width * positionRatioInView.x,
                         _contentSize.height * positionRatioInView.y);
    // The container position that brings the item's point onto the view's point. For a view 200
    // high, ratio 0.5 and an item point at y 250, it is 100 - 250 = -150.
    Vec2 dest = viewPoint - itemPointInContainer(item, itemAnchorPoint);
    const Vec2& now = getInnerContainerPosition();
    switch (_direction) {
        case Direction::VERTICAL:
            // Across the scroll direction the container stays where it is.
            dest.x = now.x;
            break;
        case Direction::HORIZONTAL:
            dest.y = now.y;
            break;
        case Direction::NONE:
            dest = now;
            break;
        case Direction::BOTH:
            break;
    }
    return dest;
}

Vec2 ListView::applyBounds(const Vec2& destination) const {
    return _magneticAllowedOutOfBoundary ? destination : clampIntoBounds(destination);
}

Vec2 ListView::getItemDestination(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    ensureLayout();
    const Widget* item = getItem(index);
    // An index without an item gives the current position, which means no movement.
    if (!item) return getInnerContainerPosition();
    return applyBounds(calculateItemDestination(positionRatioInView, item, itemAnchorPoint));
}

void ListView::jumpToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    if (!getItem(index)) return;
    const Vec2 dest = getItemDestination(index, positionRatioInView, itemAnchorPoint);
    // A scroll still running would otherwise carry the container away from the position set next.
    stopAutoScroll();
    setInnerContainerPosition(dest);
}

void ListView::scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    scrollToItem(index, positionRatioInView, itemAnchorPoint, _scrollDuration);
}

void ListView::scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float seconds) {
    if (!getItem(index)) return;
    const Vec2 delta =
        getItemDestination(index, positionRatioInView, itemAnchorPoint) - getInnerContainerPosition();
    // Must agree with applyBounds, which leaves the destination unclamped under the same flag.
    if (_magneticAllowedOutOfBoundary)
        startAutoScrollLeavingBounds(delta, seconds, true);
    else
        startAutoScroll(delta, seconds, true);
}

// --- magnetic snapping ------------------------------------------------------

Vec2 ListView::magneticAnchor(MagneticType type) const {
    switch (type) {
        case MagneticType::CENTER:
            return Vec2(0.5f, 0.5f);
        case MagneticType::BOTH_END:
            // Gives only the leading end, left or top; magneticDelta tries the trailing end
            // itself.
            return _direction == Direction::HORIZONTAL ? Vec2(0, 0.5f) : Vec2(0.5f, 1);
        case MagneticType::LEFT:
            return Vec2(0, 0.5f);
        case MagneticType::RIGHT:
            return Vec2(1, 0.5f);
        case MagneticType::TOP:
            return Vec2(0.5f, 1);
        case MagneticType::BOTTOM:
            return Vec2(0.5f, 0);
        case MagneticType::NONE:
            break;
    }
    return Vec2::ZERO;
}

// Changes a planned move so that it ends with an item snapped to the view. With CENTER in a
// vertical view 200 high, the container at y -100 and a delta of 30, the move would end at -70,
// putting container point 170 at the view's centre. If the closest item centre is 160, the
// destination becomes 100 - 160 = -60 and the returned delta 40, bounds permitting.
Vec2 ListView::magneticDelta(const Vec2& delta) {
    if (_magneticType == MagneticType::NONE || _items.empty()) return delta;
    ensureLayout();
    const Vec2 start = getInnerContainerPosition();
    const Vec2 moved = start + flattenVectorByDirection(delta);
    auto snapFor = [&](const Vec2& anchor) {
        const Vec2 viewPoint(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
        const Widget* item = closestTo(viewPoint - moved, anchor);
        // The destination keeps the moved position across the direction.
        Vec2 dest = viewPoint - itemPointInContainer(item, anchor);
        if (_direction == Direction::VERTICAL) dest.x = moved.x;
        if (_direction == Direction::HORIZONTAL) dest.y = moved.y;
        return applyBounds(dest);
    };
    Vec2 dest = snapFor(magneticAnchor(_magneticType));
    if (_magneticType == MagneticType::BOTH_END) {
        const Vec2 trailing = snapFor(_direction == Direction::HORIZONTAL ? Vec2(1, 0.5f) : Vec2(0.5f, 0));
        // Both ends are measured from where the move would have stopped, and the smaller
        // correction wins; a tie keeps the leading end.
        if ((trailing - moved).lengthSquared() < (dest - moved).lengthSquared()) dest = trailing;
    }
    return dest - start;
}

void ListView::startMagneticScroll() {
    // A zero delta asks for the correction from the current position alone.
    const Vec2 delta = magneticDelta(Vec2::ZERO);
    if (_magneticAllowedOutOfBoundary)
        startAutoScrollLeavingBounds(delta, _scrollDuration, true);
    else
        startAutoScroll(delta, _scrollDuration, true);
}

void ListView::handleReleaseLogic(Touch* touch) {
    ScrollView::handleReleaseLogic(touch);
    // Snaps only when the base class's release handling left no scroll running, so a scroll it
    // started is not replaced.
    if (!isAutoScrolling() && _magneticType != MagneticType::NONE && !_items.empty()) startMagneticScroll();
}

void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    if (_magneticType == MagneticType::NONE || _items.empty()) {
        ScrollView::startAttenuatingAutoScroll(deltaMove, initialVelocity);
        return;
    }
    const Vec2 delta = magneticDelta(deltaMove);
    // The time depends on the release velocity, not on the snapped distance, so snapping alters
    // how far the list travels but not for how long.
    const float seconds = inertiaSeconds(initialVelocity.length());
    if (_magneticAllowedOutOfBoundary)
        startAutoScrollLeavingBounds(delta, seconds, true);
    else
        startAutoScroll(delta, seconds, true);
}

// --- clone ------------------------------------------------------------------

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* l = dynamic_cast<ListView*>(model);
    if (!l) return;
    _gravity = l->_gravity;
    _itemsMargin = l->_itemsMargin;
    _magneticType = l->_magneticType;
    _magneticAllowedOutOfBoundary = l->_magneticAllowedOutOfBoundary;
    _scrollDuration = l->_scrollDuration;
    // The fields above were written without their setters, so the new layout has to be requested
    // here.
    _layoutDirty = true;
}

}  // namespace ui
}  // namespace engine
