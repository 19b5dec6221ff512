#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/Touch.h"
#include "engine/ui/Layout.h"

namespace engine {

class LayerColor;

namespace ui {

// A view onto an inner container that the player drags.
//
// Geometry: the view is the scroll view's content rectangle (W x H); the
// inner container is a Layout with its origin at its bottom left, at least
// as large as the view on both sides. It is in bounds while it covers the
// view: x in [W - width, 0] and y in [H - height, 0]. Its top edge lines up
// with the view's top when y = H - height (scrolled to the top) and its
// left edge with the view's left when x = 0.
//
// Children: addChild puts a node into the inner container; removeChild and
// removeAllChildren take them out of it. getChildren() of the scroll view
// itself lists the inner container (the scroll bars are protected children).
//
// Resizing: setInnerContainerSize keeps the container's top-left corner where
// it is in the view (so the rows at the top stay put while content grows at
// the bottom), then moves the container into bounds if that left it out.
// Resizing the view does the same with the container grown to the view.
//
// Touch: the scroll view's own one-by-one listener (scene-graph priority,
// swallowing unless setSwallowTouches(false)) claims touches that begin
// inside the view. A child widget that claims a touch hands it on
// (Widget::interceptTouchEvent): the scroll view treats it as its own drag
// once the finger has moved kChildFocusCancelOffset points from where it went
// down, and takes the touch over from the child (Widget::takeTouchOver). A
// touch that reaches the scroll view both ways is handled once. One finger at
// a time drags; a cancel ends the drag as a release does, and a drag whose
// touch ended unseen (its child removed mid-drag) gives way to the next.
//
// Drag: the container follows the finger along the direction. Past a bound
// it follows at half the finger's speed with bounce on, and stops at the
// bound without (a container already out of bounds, which only a snap
// allowed out of bounds leaves, may move back in but not further out).
// "Out of bounds" is what getHowMuchOutOfBoundary measures, which
// subclasses may redefine.
//
// Release: with inertia on, the speed of the last moves (their distance over
// the frames they took, by the frame clock: moves within one frame have no
// speed, and a finger held still for kInertiaMaxPause before lifting has
// none) starts an attenuated auto-scroll through startAttenuatingAutoScroll;
// otherwise, or without speed, a container out of bounds bounces back (with
// bounce on) over kBounceBackSeconds.
//
// Auto-scroll: startAutoScroll(delta, seconds, attenuated) moves the
// container by delta (flattened to the direction) over the frames of the
// given seconds, linearly or attenuated (1 - (1 - t)^5: it starts at five
// times the mean speed and slows to rest). Without bounce it stops at a
// bound; with bounce an attenuated scroll that leaves the bounds ends there
// and bounces back. 0 seconds or less moves at once. Every auto-scroll that
// reaches its end reports AUTOSCROLL_ENDED (12), the one of 0 seconds at once,
// a bounce back again when it ends; one stopped by a touch, a jump or a new
// auto-scroll reports nothing.
//
// Events (the numbers are kept; callers compare them): every change of the
// container's position, drags, auto-scrolls, jumps and resizes alike,
// reports CONTAINER_MOVED (9) after the move. SCROLLING (4) follows it for
// drags and auto-scrolls; SCROLL_TO_* when a move brings the container to
// that bound; BOUNCE_* when a bounce back starts from that side;
// SCROLLING_BEGAN (10) at the first move of a drag; SCROLLING_ENDED (11)
// when the container comes to rest after a drag (at the release, or at the
// end of the auto-scrolls it started).
//
// Clipping: on by default (the scissor of Layout), so the content shows only
// inside the view.
class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
        SCROLLING_BEGAN = 10,
        SCROLLING_ENDED = 11,
        AUTOSCROLL_ENDED = 12,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Points a handed-on touch moves before the scroll view takes it over.
    static constexpr float kChildFocusCancelOffset = 5.0f;
    static constexpr float kBounceBackSeconds = 0.3f;
    // A release this long after the last move has no speed.
    static constexpr float kInertiaMaxPause = 0.1f;
    // How fast inertia slows: a fling of speed v lasts v / kInertiaDeceleration
    // seconds (at most kInertiaMaxSeconds) and travels v x seconds / 5.
    static constexpr float kInertiaDeceleration = 2000.0f;
    static constexpr float kInertiaMaxSeconds = 2.0f;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    // NONE keeps the container still.
    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _innerContainer; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Places the container as given (no bounds), reporting CONTAINER_MOVED.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layout::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // --- jumps: at once, into bounds, any auto-scroll stopped -----------
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Percent 0 is the top (vertical) or the left (horizontal), 100 the other end.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // Places the container at `position`, moved into bounds.
    void jumpToDestination(const Vec2& position);

    // --- scrolls: auto-scrolls to the same places -----------------------
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);

    void startAutoScroll(const Vec2& delta, float seconds, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    // True from the first move of a drag until the finger is lifted.
    bool isScrolling() const { return _scrolling; }

    // --- scroll bar ---------------------------------------------------
    // A bar per scrolled axis along the right (vertical) and bottom
    // (horizontal) edges, its length the view's share of the content, its
    // place the scrolled share. Off by default.
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    // Distance of the bars from the bottom-right corner (x from the right
    // edge for the vertical bar, y from the bottom for the horizontal one).
    void setScrollBarPositionFromCorner(const Vec2& offset);
    const Vec2& getScrollBarPositionFromCorner() const { return _scrollBarCorner; }
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const { return _scrollBarWidth; }
    void setScrollBarColor(const Color3B& color);
    void setScrollBarOpacity(uint8_t opacity);
    // The bars (null while off or for an axis not scrolled).
    LayerColor* getVerticalScrollBar() const { return _verticalBar; }
    LayerColor* getHorizontalScrollBar() const { return _horizontalBar; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    // Leaving the stage ends a drag without a release (no inertia, no events).
    void onExit() override;

    // The bounds: the least and greatest container position.
    Vec2 getMinContainerPosition() const;
    Vec2 getMaxContainerPosition() const { return Vec2::ZERO; }

protected:
    ScrollView() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The drag, once per phase of the tracked touch (see the class comment).
    // Subclasses extend them; the base versions stay callable by qualified
    // name from any subclass.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // A fling: `deltaMove` is where the speed alone would carry the
    // container, `initialVelocity` the speed in points a second. The base
    // runs an attenuated auto-scroll of deltaMove over the speed's time.
    virtual void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
    // How far the container, moved by `addition`, would be out of bounds:
    // the move that would bring it back in (0 on an axis in bounds).
    virtual Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO);
    // The seconds a fling of this speed lasts (see kInertiaDeceleration).
    static float inertiaSeconds(float speed);

    // An auto-scroll that may leave the bounds (a snap allowed out of
    // bounds): not stopped at a bound, no bounce back after it.
    void startAutoScrollLeavingBounds(const Vec2& delta, float seconds, bool attenuated);
    // Moves the container by `delta` as a drag or auto-scroll does (events
    // 9 and 4, edge events, scroll bar).
    void moveInnerContainer(const Vec2& delta);
    // Starts a bounce back when out of bounds and bounce is on; whether it did.
    bool startBounceBackIfNeeded();
    Vec2 flattenVectorByDirection(const Vec2& v) const;
    Vec2 clampIntoBounds(const Vec2& position) const;
    void dispatchScrollEvent(EventType type);

    Direction _direction = Direction::BOTH;
    Layout* _innerContainer = nullptr;  // a child; created by init
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;

private:
    struct Move {
        Vec2 delta;
        uint64_t frame;  // the director's frame count when it came
    };

    void startAutoScrollImpl(const Vec2& delta, float seconds, bool attenuated, bool mayLeaveBounds,
                             bool bounceBack);
    void processAutoScrolling(float dt);
    void finishAutoScroll();
    void setContainerPosition(const Vec2& position, bool scrolling);
    void updateScrollBars();
    Vec2 limitDragDelta(const Vec2& delta);
    Vec2 releaseVelocity() const;
    bool tracks(const Touch* touch) const { return _touch.get() == touch; }
    void dispatchPress(Touch* touch);
    void endDragState();
    void dispatchMove(Touch* touch);
    void dispatchRelease(Touch* touch);

    // The drag: the touch being tracked (null between drags) and where it
    // was last handled, in world points.
    RefPtr<Touch> _touch;
    Vec2 _touchPressPoint;
    Vec2 _touchLastPoint;
    bool _scrolling = false;
    bool _restPending = false;     // SCROLLING_ENDED is due when the auto-scrolls stop
    std::vector<Move> _moves;      // the last few, for the release speed
    uint64_t _movesFromFrame = 0;  // the frame before the first of _moves

    bool _autoScrolling = false;
    Vec2 _autoScrollStart;
    Vec2 _autoScrollDelta;
    float _autoScrollSeconds = 0;
    double _autoScrollElapsed = 0;
    bool _autoScrollAttenuated = false;
    bool _autoScrollMayLeaveBounds = false;
    bool _autoScrollBounceBack = false;

    bool _scrollBarEnabled = false;
    Vec2 _scrollBarCorner{4, 4};
    float _scrollBarWidth = 4;
    Color3B _scrollBarColor{52, 65, 87};
    uint8_t _scrollBarOpacity = 102;
    LayerColor* _verticalBar = nullptr;    // a protected child while shown
    LayerColor* _horizontalBar = nullptr;  // a protected child while shown

    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
