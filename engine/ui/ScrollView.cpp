/*
 * Moves an inner container behind a clipping view, by finger, by timed scroll or by jump. Touches
 * come from the view's own handlers or, for touches on children, through interceptTouchEvent; both
 * end in dispatchPress, dispatchMove and dispatchRelease, which follow one touch at a time. A
 * release turns the recent moves into a fling, a bounce back or rest. Position changes pass
 * through setContainerPosition, which updates the scroll bars and sends the events. Positions run
 * from getMinContainerPosition up to zero: the lowest y shows the top of the content, y = 0 its
 * bottom. Listeners may stop, restart or release the view, so state is rechecked after dispatches.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "ScrollView";
// One key for each timed scroll of a view, so stopAutoScroll can unschedule whichever is running.
const char* const kAutoScrollKey = "engine.scrollview.autoscroll";
constexpr size_t kVelocityMoves = 5;  // the moves the release speed is taken from
constexpr int kScrollBarZ = 1000;     // above everything the view holds
}  // namespace

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    // Guarded so that a second init keeps the container and what it holds.
    if (!_innerContainer) {
        _innerContainer = Layout::create();
        _innerContainer->setCascadeColorEnabled(true);
        _innerContainer->setCascadeOpacityEnabled(true);
        // Calls the Layout version by name: this class's own addChild sends children into the
        // container and ignores the container itself.
        Layout::addChild(_innerContainer, 1, INVALID_TAG);
    }
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() = default;

// --- children ---------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (child == _innerContainer) return;
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == _innerContainer) return;
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == _innerContainer) {
        ENGINE_LOGW(kTag, "the inner container stays with its scroll view");
        return;
    }
    _innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

// --- geometry ---------------------------------------------------------------

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    updateScrollBars();
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

// The lowest position the container may take, with zero as the highest. A view 300x400 over a
// container 300x1000 gives (0, -600). On an axis where the container is no larger than the view
// the result is 0, which leaves a single valid position.
Vec2 ScrollView::getMinContainerPosition() const {
    const Size& inner = getInnerContainerSize();
    return Vec2(std::min(0.0f, _contentSize.width - inner.width),
                std::min(0.0f, _contentSize.height - inner.height));
}

Vec2 ScrollView::clampIntoBounds(const Vec2& p) const {
    const Vec2 lo = getMinContainerPosition();
    // The minimum is never above zero, so the range cannot be empty and the order of the two
    // clamps does not matter.
    return Vec2(std::max(lo.x, std::min(0.0f, p.x)), std::max(lo.y, std::min(0.0f, p.y)));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The container is never smaller than the view, even when a smaller size is asked for.
    Size clean(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // Copies, not references: both getters return the container's own values, which the calls
    // below change.
    const Size old = getInnerContainerSize();
    const Vec2 pos = getInnerContainerPosition();
    _innerContainer->setContentSize(clean);
    // The top-left corner stays where it was in the view.
    Vec2 kept(pos.x, pos.y + old.height - clean.height);
    setInnerContainerPosition(clampIntoBounds(kept));
    // Needed although moving the container updates the bars too: an unchanged position returns
    // early there, while the new size still alters their length.
    updateScrollBars();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { setContainerPosition(position, false); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // A size change that comes before init has made the container has nothing to fit.
    if (!_innerContainer) return;
    // Passing the present size again applies the new view size to it: the container grows if it is
    // now too small, and its position is brought back into bounds.
    setInnerContainerSize(getInnerContainerSize());
}

// Drops the part of a vector the view may not scroll along. NONE yields zero, which makes
// handleMoveLogic ignore a drag and a timed scroll stay in place.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& v) const {
    switch (_direction) {
        case Direction::VERTICAL:
            return Vec2(0, v.y);
        case Direction::HORIZONTAL:
            return Vec2(v.x, 0);
        case Direction::BOTH:
            return v;
        case Direction::NONE:
            break;
    }
    return Vec2::ZERO;
}

// Returns the move that would bring the container, shifted by the addition, back into bounds; zero
// means it is inside. With a lowest y of -600, a position of -650 gives 50 (past the top) and a
// position of 30 gives -30 (past the bottom). Callers rely on these signs to tell the ends apart.
Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition) {
    const Vec2 p = getInnerContainerPosition() + addition;
    const Vec2 lo = getMinContainerPosition();
    Vec2 out;
    if (p.x > 0)
        out.x = -p.x;
    else if (p.x < lo.x)
        out.x = lo.x - p.x;
    if (p.y > 0)
        out.y = -p.y;
    else if (p.y < lo.y)
        out.y = lo.y - p.y;
    return out;
}

// Jumps pass false and send CONTAINER_MOVED alone; drags and timed scrolls pass true and add
// SCROLLING and the edge events. An unchanged position sends nothing.
void ScrollView::setContainerPosition(const Vec2& position, bool scrolling) {
    const Vec2 before = getInnerContainerPosition();
    if (position == before) return;
    _innerContainer->setPosition(position);
    updateScrollBars();
    RefPtr<ScrollView> keep(this);  // a listener may remove the view
    dispatchScrollEvent(EventType::CONTAINER_MOVED);
    if (!scrolling) return;
    dispatchScrollEvent(EventType::SCROLLING);
    // Each edge event fires on the step that reaches the bound, not while the container rests on
    // it or moves beyond it. With a lowest y of -600, going from -590 to -605 sends SCROLL_TO_TOP,
    // and going on to -610 does not.
    const Vec2 lo = getMinContainerPosition();
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    if (vertical && position.y <= lo.y && before.y > lo.y) dispatchScrollEvent(EventType::SCROLL_TO_TOP);
    if (vertical && position.y >= 0 && before.y < 0) dispatchScrollEvent(EventType::SCROLL_TO_BOTTOM);
    if (horizontal && position.x >= 0 && before.x < 0) dispatchScrollEvent(EventType::SCROLL_TO_LEFT);
    if (horizontal && position.x <= lo.x && before.x > lo.x) dispatchScrollEvent(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::moveInnerContainer(const Vec2& delta) {
    setContainerPosition(getInnerContainerPosition() + delta, true);
}

void ScrollView::dispatchScrollEvent(EventType type) {
    if (!_eventCallback) return;
    auto cb = _eventCallback;  // the callback may replace itself
    cb(this, type);
}

// --- jumps and scrolls ------------------------------------------------------

void ScrollView::jumpToDestination(const Vec2& position) {
    // A running scroll works out its position from its own start, so without this its next frame
    // would undo the jump.
    stopAutoScroll();
    setInnerContainerPosition(clampIntoBounds(position));
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

// Percent counts from the top, while y is lowest there, hence the 1 - percent / 100. With a lowest
// y of -600, 0 percent gives -600, 25 gives -450 and 100 gives 0. Values outside 0..100 end at the
// nearer bound through the clamp in jumpToDestination.
void ScrollView::jumpToPercentVertical(float percent) {
    const Vec2 lo = getMinContainerPosition();
    jumpToDestination(Vec2(getInnerContainerPosition().x, lo.y * (1 - percent / 100)));
}

// Needs no reversal, unlike the vertical case: x = 0 is the left end and the lowest x the right
// end.
void ScrollView::jumpToPercentHorizontal(float percent) {
    const Vec2 lo = getMinContainerPosition();
    jumpToDestination(Vec2(lo.x * percent / 100, getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    const Vec2 lo = getMinContainerPosition();
    jumpToDestination(Vec2(lo.x * percent.x / 100, lo.y * (1 - percent.y / 100)));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const Vec2 lo = getMinContainerPosition();
    const Vec2 p = getInnerContainerPosition();
    // A timed scroll takes a distance, not a target, so the present position is subtracted. The
    // target is not clamped here; processAutoScrolling deals with the bounds on the way.
    startAutoScroll(Vec2(0, lo.y * (1 - percent / 100) - p.y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 lo = getMinContainerPosition();
    const Vec2 p = getInnerContainerPosition();
    startAutoScroll(Vec2(lo.x * percent / 100 - p.x, 0), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    const Vec2 lo = getMinContainerPosition();
    const Vec2 target(lo.x * percent.x / 100, lo.y * (1 - percent.y / 100));
    startAutoScroll(target - getInnerContainerPosition(), seconds, attenuated);
}

// --- auto-scroll ------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& delta, float seconds, bool attenuated) {
    startAutoScrollImpl(delta, seconds, attenuated, false, false);
}

void ScrollView::startAutoScrollLeavingBounds(const Vec2& delta, float seconds, bool attenuated) {
    startAutoScrollImpl(delta, seconds, attenuated, true, false);
}

// Sets up each timed scroll, including flings and bounces. The position is later computed from the
// start, delta and elapsed time stored here, so all of them must be in place before the first call
// of processAutoScrolling.
void ScrollView::startAutoScrollImpl(const Vec2& delta, float seconds, bool attenuated, bool mayLeaveBounds,
                                     bool bounceBack) {
    stopAutoScroll();
    _autoScrolling = true;
    _autoScrollStart = getInnerContainerPosition();
    _autoScrollDelta = flattenVectorByDirection(delta);
    // An infinite or NaN duration counts as zero, so the scroll arrives at once instead of never
    // ending.
    _autoScrollSeconds = std::isfinite(seconds) ? seconds : 0;
    _autoScrollElapsed = 0;
    _autoScrollAttenuated = attenuated;
    // A bounce begins out of bounds, so it has to be exempt from the bounds check: otherwise its
    // first frame, still outside, would end it and start another.
    _autoScrollMayLeaveBounds = mayLeaveBounds || bounceBack;
    _autoScrollBounceBack = bounceBack;
    if (_autoScrollSeconds <= 0) {
        // With no time to spend, the container lands and the events go out before this call
        // returns.
        processAutoScrolling(0);
        return;
    }
    schedule([this](float dt) { processAutoScrolling(dt); }, kAutoScrollKey);
}

// Ends the scroll where it is and sends no event; AUTOSCROLL_ENDED comes from finishAutoScroll
// only.
void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::processAutoScrolling(float dt) {
    if (!_autoScrolling) return;
    // Keeps the view alive to the end of this function, since the events sent on the way may make
    // a listener release it.
    RefPtr<ScrollView> keep(this);
    _autoScrollElapsed += dt;
    // Summed in double with the frame clocks' slack, so a 0.9 s scroll ends
    // on its 54th frame.
    const double left = _autoScrollSeconds - _autoScrollElapsed;
    const float t = left <= kTimeEpsilon ? 1.0f : static_cast<float>(_autoScrollElapsed / _autoScrollSeconds);
    // The attenuated curve starts fast and flattens out: at half the time it has covered 1 - 0.5^5
    // = 0.96875 of the distance. At t = 1 both curves give exactly 1, so the full delta is
    // reached.
    const float eased = _autoScrollAttenuated ? 1 - std::pow(1 - t, 5.0f) : t;
    const Vec2 current = getInnerContainerPosition();
    // The step leads from the present position to the one due now, rather than adding up earlier
    // steps, so rounding does not build up over the frames.
    Vec2 step = _autoScrollStart + _autoScrollDelta * eased - current;
    bool ended = t >= 1;
    if (!_autoScrollMayLeaveBounds) {
        // Without bouncing, the step is cut at the bound and the scroll ends there. With bouncing,
        // an attenuated scroll takes its step past the bound and then ends, while a linear one
        // runs its full time; in both cases finishAutoScroll brings the container back.
        if (!_bounceEnabled) {
            const Vec2 limited = limitDragDelta(step);
            if (!(limited == step)) ended = true;  // stopped at a bound
            step = limited;
        } else if (_autoScrollAttenuated && !(getHowMuchOutOfBoundary(step) == Vec2::ZERO)) {
            ended = true;  // a fling off the end: it bounces back from there
        }
    }
    moveInnerContainer(step);
    if (!_autoScrolling) return;  // a listener stopped or replaced it
    if (!ended) return;
    finishAutoScroll();
    // A drag's SCROLLING_ENDED is held back until its fling and any bounce are over. It goes out
    // when finishAutoScroll started nothing new, a release is still waiting for it and no finger
    // is down.
    if (!_autoScrolling && _restPending && !_touch) {
        _restPending = false;
        dispatchScrollEvent(EventType::SCROLLING_ENDED);
    }
}

void ScrollView::finishAutoScroll() {
    // Read first, because a listener that starts another scroll below overwrites the flag.
    const bool mayBounce = !_autoScrollMayLeaveBounds;
    // Stopped before the event goes out, so that _autoScrolling afterwards tells whether the
    // listener started a scroll of its own.
    stopAutoScroll();
    dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
    if (_autoScrolling || !mayBounce) return;  // the listener started another
    startBounceBackIfNeeded();
}
// Starts the way back when the container rests out of bounds on an axis it may scroll along, and
// returns whether it did; handleReleaseLogic uses that to put off SCROLLING_ENDED.
bool ScrollView::startBounceBackIfNeeded() {
    if (!_bounceEnabled) return false;
    const Vec2 out = flattenVectorByDirection(getHowMuchOutOfBoundary());
    if (out == Vec2::ZERO) return false;
    // The signs are those of the correction: a negative y means the container has to come down, so
    // it was past the bottom.
    if (out.y < 0) dispatchScrollEvent(EventType::BOUNCE_BOTTOM);
    if (out.y > 0) dispatchScrollEvent(EventType::BOUNCE_TOP);
    if (out.x < 0) dispatchScrollEvent(EventType::BOUNCE_LEFT);
    if (out.x > 0) dispatchScrollEvent(EventType::BOUNCE_RIGHT);
    startAutoScrollImpl(out, kBounceBackSeconds, true, true, true);
    return true;
}

// The time a fling lasts grows with its speed up to a fixed maximum. The negated comparison also
// turns NaN into zero.
float ScrollView::inertiaSeconds(float speed) {
    if (!(speed > 0)) return 0;
    return std::min(kInertiaMaxSeconds, speed / kInertiaDeceleration);
}

// The virtual step between a release and its fling: a subclass can replace the distance here and
// leave the rest of the release handling as it is.
void ScrollView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
    startAutoScroll(deltaMove, inertiaSeconds(initialVelocity.length()), true);
}

// --- drag -------------------------------------------------------------------

Vec2 ScrollView::limitDragDelta(const Vec2& delta) {
    Vec2 d = delta;
    const Vec2 outNow = getHowMuchOutOfBoundary();
    const Vec2 outAfter = getHowMuchOutOfBoundary(d);
    auto limit = [](float& move, float now, float after) {
        if (after == 0) return;
        if (now == 0)
            move += after;  // up to the bound
        else if (std::fabs(after) > std::fabs(now))
            move = 0;  // already out: back in only
    };
    limit(d.x, outNow.x, outAfter.x);
    limit(d.y, outNow.y, outAfter.y);
    return d;
}

void ScrollView::handlePressLogic(Touch* touch) {
    // A finger put down catches the content in mid-scroll.
    stopAutoScroll();
    _touchPressPoint = _touchLastPoint = touch->getLocation();
    _moves.clear();
    // The press frame starts the time span that releaseVelocity divides by, until older moves are
    // dropped from the list.
    _movesFromFrame = Director::getInstance()->getTotalFrames();
    _scrolling = false;
    _restPending = false;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    const Vec2 now = touch->getLocation();
    // Both points are converted before subtracting, so the drag is measured in the view's own
    // space even when the view is scaled or rotated on screen.
    Vec2 delta = convertToNodeSpace(now) - convertToNodeSpace(_touchLastPoint);
    _touchLastPoint = now;
    delta = flattenVectorByDirection(delta);
    if (delta == Vec2::ZERO) return;
    if (_bounceEnabled) {
        // Past a bound the content follows at half the finger's speed.
        const Vec2 out = getHowMuchOutOfBoundary(delta);
        if (out.x != 0) delta.x *= 0.5f;
        if (out.y != 0) delta.y *= 0.5f;
    } else {
        delta = limitDragDelta(delta);
    }
    // The move is recorded after damping or limiting, so a fling continues at the speed of the
    // content, not of the finger. Moves cut to zero at a bound are recorded as well and slow the
    // release speed.
    _moves.push_back(Move{delta, Director::getInstance()->getTotalFrames()});
    if (_moves.size() > kVelocityMoves) {
        // The dropped move's frame becomes the start of the span. After a press in frame 10 and
        // moves in frames 11 to 16, the move of frame 11 goes and the remaining five cover frames
        // 11 to 16.
        _movesFromFrame = _moves.front().frame;
        _moves.erase(_moves.begin());
    }
    if (delta == Vec2::ZERO) return;
    RefPtr<ScrollView> keep(this);
    // The drag counts as begun with the first move that shifts the content, not with the press.
    if (!_scrolling) {
        _scrolling = true;
        dispatchScrollEvent(EventType::SCROLLING_BEGAN);
    }
    moveInnerContainer(delta);
}

// Returns the average speed over the recorded moves, in points per second. Five moves adding up to
// 100 points over 5 frames of 1/60 s give 1200. The current frame's length stands for all of them.
Vec2 ScrollView::releaseVelocity() const {
    if (_moves.empty()) return Vec2::ZERO;
    Director* director = Director::getInstance();
    const float frameSeconds = director->getDeltaTime();
    if (!(frameSeconds > 0)) return Vec2::ZERO;
    const uint64_t nowFrame = director->getTotalFrames();
    // A finger that held still for a while before lifting leaves no fling behind, however fast it
    // moved earlier.
    if (static_cast<float>(nowFrame - _moves.back().frame) * frameSeconds > kInertiaMaxPause)
        return Vec2::ZERO;
    // The moves counted span from the frame of what came before the first
    // of them (the press or an older move) to the last one.
    Vec2 sum;
    for (const Move& m : _moves) sum += m.delta;
    const float seconds = static_cast<float>(_moves.back().frame - _movesFromFrame) * frameSeconds;
    // Moves made in the same frame as the press span no time, and dividing by zero must not
    // happen.
    if (!(seconds > 0)) return Vec2::ZERO;
    return sum / seconds;
}

// Decides what follows a drag: a fling if there is speed left, else a bounce if the container is
// out of bounds, else rest.
void ScrollView::handleReleaseLogic(Touch*) {
    RefPtr<ScrollView> keep(this);
    const bool wasScrolling = _scrolling;
    _scrolling = false;
    const Vec2 velocity = _inertiaEnabled ? releaseVelocity() : Vec2::ZERO;
    _moves.clear();
    if (!(velocity == Vec2::ZERO)) {
        // Set before the scroll starts, because processAutoScrolling reads it when the scroll
        // ends.
        _restPending = wasScrolling;
        const float seconds = inertiaSeconds(velocity.length());
        // The attenuated curve starts at five times its average speed, so a distance of velocity *
        // seconds / 5 makes the fling begin at the finger's release speed. At 1000 points per
        // second over one second it covers 200 points.
        startAttenuatingAutoScroll(velocity * (seconds / 5), velocity);
        // If no scroll is running after the call, as when a subclass starts none, the bounce check
        // below still has its turn.
        if (_autoScrolling) return;
    }
    if (startBounceBackIfNeeded()) {
        _restPending = wasScrolling;
        return;
    }
    if (wasScrolling && !_autoScrolling) dispatchScrollEvent(EventType::SCROLLING_ENDED);
}

// --- touch routing ----------------------------------------------------------

void ScrollView::dispatchPress(Touch* touch) {
    // A touch only this view still holds has ended without telling it (the
    // child that claimed it went away mid-drag): it drags no more.
    if (_touch && _touch->getReferenceCount() == 1) endDragState();
    if (_touch) return;  // one finger drags; the same touch may come twice
    _touch.reset(touch);
    handlePressLogic(touch);
}

void ScrollView::dispatchMove(Touch* touch) {
    // The same move can arrive both through the touch handlers and through interceptTouchEvent;
    // the second finds the last point already there and is dropped.
    if (!tracks(touch) || touch->getLocation() == _touchLastPoint) return;
    handleMoveLogic(touch);
    // A subclass that handles the move itself keeps the base's record of
    // the last point right too.
    _touchLastPoint = touch->getLocation();
}

void ScrollView::dispatchRelease(Touch* touch) {
    if (!tracks(touch)) return;
    // Holds the touch through the handler, since clearing _touch may give up the last reference to
    // it.
    RefPtr<Touch> keepTouch(touch);
    // Cleared before the handler runs: processAutoScrolling sends SCROLLING_ENDED only when no
    // touch is held.
    _touch.reset();
    handleReleaseLogic(touch);
}

// Forgets the drag without flinging, bouncing or sending an event.
void ScrollView::endDragState() {
    _touch.reset();
    _scrolling = false;
    _restPending = false;
    _moves.clear();
}

void ScrollView::onExit() {
    // Off stage the drag's touch never comes back here.
    endDragState();
    Layout::onExit();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    dispatchPress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Keeps the view alive for dispatchMove in case a handler called by Layout releases it; the
    // end and cancel handlers below do the same.
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    dispatchMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    dispatchRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    dispatchRelease(touch);
}

// Lets a drag begin on a child. The view follows the touch from the press, leaves small movements
// to the child, and takes the touch over once it has moved far enough.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    RefPtr<ScrollView> keep(this);
    switch (event) {
        case TouchEventType::BEGAN:
            // The touch was claimed by a child, so the view checks for itself that it is enabled,
            // visible and under the finger.
            if (_enabled && _touchEnabled && isVisibleOnScreen() && hitTest(touch->getLocation()))
                dispatchPress(touch);
            break;
        case TouchEventType::MOVED:
            if (!tracks(touch)) break;
            // The distance counts only until the view scrolls; after that the drag goes on even if
            // the finger returns to where it was pressed. The moves held back here leave
            // _touchLastPoint at the press, so the first move let through carries the whole
            // distance since then.
            if (sender != this && !_scrolling &&
                touch->getLocation().distance(_touchPressPoint) <= kChildFocusCancelOffset)
                break;
            if (sender != this && sender) sender->takeTouchOver();
            dispatchMove(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            dispatchRelease(touch);
            break;
    }
    // Reached from each case above, so Layout sees the event whether or not this view follows the
    // touch.
    Layout::interceptTouchEvent(event, sender, touch);
}

// --- scroll bars ------------------------------------------------------------

void ScrollView::setScrollBarEnabled(bool enabled) {
    _scrollBarEnabled = enabled;
    updateScrollBars();
}

void ScrollView::setScrollBarPositionFromCorner(const Vec2& offset) {
    _scrollBarCorner = offset;
    updateScrollBars();
}

void ScrollView::setScrollBarWidth(float width) {
    _scrollBarWidth = std::max(0.0f, width);
    updateScrollBars();
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    _scrollBarColor = color;
    updateScrollBars();
}

void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    _scrollBarOpacity = opacity;
    updateScrollBars();
}

// Creates or removes the bars as the direction and the enabled flag ask, then sizes and places
// them for the present container. It is called after changes of position, size or style.
void ScrollView::updateScrollBars() {
    if (!_innerContainer) return;
    const bool vertical =
        _scrollBarEnabled && (_direction == Direction::VERTICAL || _direction == Direction::BOTH);
    const bool horizontal =
        _scrollBarEnabled && (_direction == Direction::HORIZONTAL || _direction == Direction::BOTH);
    // Takes the pointer by reference so that the member itself is set on creation and cleared on
    // removal, and never points to a removed bar.
    auto ensure = [this](LayerColor*& bar, bool wanted) {
        if (!wanted) {
            if (bar) removeProtectedChild(bar);
            bar = nullptr;
            return;
        }
        if (!bar) {
            bar = LayerColor::create(Color4B::WHITE);
            // A protected child belongs to the view and not to the container, so the bar stays in
            // place while the content moves.
            addProtectedChild(bar, kScrollBarZ);
        }
        bar->setColor(_scrollBarColor);
        bar->setOpacity(_scrollBarOpacity);
    };
    ensure(_verticalBar, vertical);
    ensure(_horizontalBar, horizontal);
    const Size& inner = getInnerContainerSize();
    const Vec2 pos = getInnerContainerPosition();
    const Vec2 lo = getMinContainerPosition();
    if (_verticalBar) {
        // The bar's length is to the track as the view is to the container, but not less than its
        // width. For a view 400 high, a container 1000 high and no corner offset, the track is 400
        // and the length 160. At y = -450 of -600, scrolled is 0.25 and the bar sits at 240 * 0.75
        // = 180 from the bottom.
        const float track = std::max(0.0f, _contentSize.height - 2 * _scrollBarCorner.y);
        const float share = inner.height > 0 ? std::min(1.0f, _contentSize.height / inner.height) : 1.0f;
        const float length = std::max(_scrollBarWidth, track * share);
        // 0 at the top, 1 at the bottom.
        const float scrolled = lo.y < 0 ? std::max(0.0f, std::min(1.0f, 1 - pos.y / lo.y)) : 0.0f;
        _verticalBar->changeWidthAndHeight(_scrollBarWidth, length);
        _verticalBar->setPosition(_contentSize.width - _scrollBarCorner.x - _scrollBarWidth,
                                  _scrollBarCorner.y + (track - length) * (1 - scrolled));
    }
    if (_horizontalBar) {
        const float track = std::max(0.0f, _contentSize.width - 2 * _scrollBarCorner.x);
        const float share = inner.width > 0 ? std::min(1.0f, _contentSize.width / inner.width) : 1.0f;
        const float length = std::max(_scrollBarWidth, track * share);
        const float scrolled = lo.x < 0 ? std::max(0.0f, std::min(1.0f, pos.x / lo.x)) : 0.0f;
        _horizontalBar->changeWidthAndHeight(length, _scrollBarWidth);
        _horizontalBar->setPosition(_scrollBarCorner.x + (track - length) * scrolled, _scrollBarCorner.y);
    }
}

// --- clone ------------------------------------------------------------------

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* s = dynamic_cast<ScrollView*>(model);
    if (!s) return;
    setDirection(s->_direction);
    // Size before position: setting the size moves and clamps the container, which would overwrite
    // a position copied earlier.
    setInnerContainerSize(s->getInnerContainerSize());
    setInnerContainerPosition(s->getInnerContainerPosition());
    _bounceEnabled = s->_bounceEnabled;
    _inertiaEnabled = s->_inertiaEnabled;
    _scrollBarCorner = s->_scrollBarCorner;
    _scrollBarWidth = s->_scrollBarWidth;
    _scrollBarColor = s->_scrollBarColor;
    _scrollBarOpacity = s->_scrollBarOpacity;
    // Follows the plain assignments above, as it is the call that rebuilds the bars with the
    // copied corner, width, colour and opacity.
    setScrollBarEnabled(s->_scrollBarEnabled);
    // Copied last, so the moves made above are not reported to the model's listener.
    _eventCallback = s->_eventCallback;
}

}  // namespace ui
}  // namespace engine
