#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

// A scroll view that lines its items up along its direction (vertical by
// default: the first item at the top; horizontal: the first at the left),
// with a margin between neighbours, and grows its inner container to hold
// them (at least the view). Items are widgets, retained by the list while
// they are its items; each is placed by its anchor point, so any anchor
// works. Any widget added with addChild becomes an item; other nodes go into
// the inner container unmanaged.
//
// Layout is lazy: changes of the items, the margin, the gravity or the
// direction mark the list, which lays out before it is drawn (adaptRenderers)
// and before any of its item geometry is used; doLayout() lays out now.
// Laying out places every item and sizes the container to them, keeping the
// container's top-left corner (see ScrollView::setInnerContainerSize); a
// caller that places items or sizes the container itself (a list recycling
// a few cells over many rows) calls doLayout() after its changes of items
// and before its own placing, so no later lazy layout undoes it.
//
// Gravity places items across the direction. The numbers are kept (data
// passes them unchanged): a value of the other axis's kind centres items.
//
// Magnetic snapping: with a magnetic type other than NONE, a release that
// leaves the list at rest scrolls, over the scroll duration, so that the item
// closest to the type's anchor point in the view has its own point of that
// anchor there, and a fling is lengthened or shortened to come to rest so.
// Anchors (view and item alike): CENTER (0.5, 0.5), LEFT (0, 0.5), RIGHT
// (1, 0.5), TOP (0.5, 1), BOTTOM (0.5, 0); BOTH_END takes the leading end
// (TOP or LEFT) or the trailing one (BOTTOM or RIGHT), whichever item needs
// the shorter move. Unless magnetic scrolling is allowed out of bounds, the
// destination is moved into bounds first (the first item cannot be centred
// when that would show space before it); jumps and scrolls to an item follow
// the same flag.
class ListView : public ScrollView {
public:
    enum class Gravity {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
    };
    enum class MagneticType { NONE = 0, CENTER = 1, BOTH_END = 2, LEFT = 3, RIGHT = 4, TOP = 5, BOTTOM = 6 };

    static constexpr float kDefaultScrollDuration = 0.3f;

    static ListView* create();
    bool init() override;
    ~ListView() override;

    // --- items ----------------------------------------------------------
    void pushBackCustomItem(Widget* item);
    // An index past the end appends; a negative one inserts first.
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    // Null outside 0 .. count-1.
    Widget* getItem(int index) const;
    const std::vector<Widget*>& getItems() const { return _items; }
    int getItemCount() const { return static_cast<int>(_items.size()); }
    // -1 for a widget that is not an item.
    int getIndex(const Widget* item) const;

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using ScrollView::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // --- layout ---------------------------------------------------------
    void setDirection(Direction direction) override;
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void doLayout();
    void requestDoLayout() { _layoutDirty = true; }
    void adaptRenderers() override;

    // --- snapping and scrolling to items -------------------------------
    void setMagneticType(MagneticType type) { _magneticType = type; }
    MagneticType getMagneticType() const { return _magneticType; }
    void setMagneticAllowedOutOfBoundary(bool allowed) { _magneticAllowedOutOfBoundary = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
    // The seconds of a magnetic snap and the default of scrollToItem.
    void setScrollDuration(float seconds) { _scrollDuration = seconds; }
    float getScrollDuration() const { return _scrollDuration; }

    // Places the container so that the item's point at `itemAnchorPoint`
    // (fractions of its size) sits at the view's point at
    // `positionRatioInView` (fractions of the view). Nothing for a bad index.
    void jumpToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void scrollToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float seconds);
    // The container position that jumpToItem would take (bounds as the
    // magnetic flag says); the current position for a bad index.
    Vec2 getItemDestination(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);

    // The item whose point at `itemAnchorPoint` is nearest to `positionInView`
    // (a point in the view's space), the first in list order on a tie; null
    // without items.
    Widget* getClosestItemToPosition(const Vec2& positionInView, const Vec2& itemAnchorPoint);
    // The same for the view point at `positionRatioInView`.
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView,
                                                  const Vec2& itemAnchorPoint);
    Widget* getCenterItemInCurrentView();

protected:
    ListView() = default;

    void handleReleaseLogic(Touch* touch) override;
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The view anchor of the magnetic type (BOTH_END: the leading end).
    Vec2 magneticAnchor(MagneticType type) const;
    // Where the container goes so that `item`'s anchor point lands on the
    // view point (no bounds applied).
    Vec2 calculateItemDestination(const Vec2& positionRatioInView, const Widget* item,
                                  const Vec2& itemAnchorPoint) const;
    // The delta that snaps the container, moved by `delta` first, by the
    // magnetic type; bounds as the flag says.
    Vec2 magneticDelta(const Vec2& delta);
    void startMagneticScroll();

private:
    void addItem(Widget* item, int index);
    void dropItem(Widget* item);
    void pruneItems();
    void ensureLayout();
    Vec2 itemPointInContainer(const Widget* item, const Vec2& anchor) const;
    Widget* closestTo(const Vec2& pointInContainer, const Vec2& itemAnchorPoint) const;
    Vec2 applyBounds(const Vec2& destination) const;

    std::vector<Widget*> _items;  // retained while they are items
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
    bool _layoutDirty = true;
    MagneticType _magneticType = MagneticType::NONE;
    bool _magneticAllowedOutOfBoundary = true;
    float _scrollDuration = kDefaultScrollDuration;
};

}  // namespace ui
}  // namespace engine
