/*
 * Gives a scene node a touch area, enabled and pressed states and a managed size, as a base for
 * controls. A touch listener made in init forwards to virtual handlers, which update the
 * highlight, run the widget's callback and pass the event to the nearest widget ancestor. The
 * widget owns the listener for life, while its registration depends on touch being enabled and a
 * dispatcher being available. State changes go through updatePressState to hooks that subclasses
 * override for their look. Most methods that deal with touch or cloning need init to have made the
 * listener.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "Widget";
}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
    // The listener is null when init failed early. A registered one leaves the dispatcher before
    // the widget's reference is released, because its callbacks hold a raw pointer to this widget.
    if (_touchListener) {
        if (_touchListener->isRegistered())
            if (EventDispatcher* ed = getEventDispatcher()) ed->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

Widget* Widget::create() {
    auto* w = new Widget();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A widget is one thing on screen: tinting or fading it tints or fades
    // every picture it is drawn with.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // A second init (a subclass initialising its base again) keeps the
    // listener it has: a new one would leak the first and register twice.
    if (_touchListener) return true;
    _touchListener = EventListenerTouchOneByOne::create();
    // create hands out an autoreleased object, so the widget takes its own reference, which the
    // destructor gives back.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // The listener lives no longer than the widget (the destructor removes
    // it), so the raw `this` in its callbacks never dangles.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

// --- states ---------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Disabling forgets a press in progress, so enabling the widget again shows the normal look.
    if (!enabled) _highlighted = false;
    updatePressState();
}

void Widget::setHighlighted(bool highlighted) {
    // The hooks run only on a real change, so a finger moving about inside the widget does not
    // refresh the look on every move.
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    updatePressState();
}

void Widget::updatePressState() {
    // Disabled wins over highlighted: highlighting a disabled widget stores the flag but still
    // runs the disabled hook.
    if (!_enabled)
        onPressStateChangedToDisabled();
    else if (_highlighted)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else if (_touchListener->isRegistered()) {
        if (EventDispatcher* ed = getEventDispatcher()) ed->removeEventListener(_touchListener);
        // Once the listener is removed, the end of the touch can't be relied on to clear the
        // highlight, so it is cleared here.
        _highlighted = false;
        updatePressState();
    }
}

void Widget::registerListener() {
    // These tests make the method repeatable: setTouchEnabled and every onEnter can call it
    // without registering twice. Without a dispatcher nothing happens, and the next onEnter tries
    // again.
    if (!_touchEnabled || _touchListener->isRegistered()) return;
    if (EventDispatcher* ed = getEventDispatcher())
        ed->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::onEnter() {
    // Removing the widget with cleanup drops its listener; coming back on
    // stage with touch still enabled brings it back.
    registerListener();
    Node::onEnter();
}

void Widget::setSwallowTouches(bool swallow) { _touchListener->setSwallowTouches(swallow); }
bool Widget::isSwallowTouches() const { return _touchListener->isSwallowTouches(); }

// --- geometry -------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space takes care of scale and rotation: a 100x40 widget at scale
    // 2 is still tested against 0 to 100 and 0 to 40.
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isVisibleOnScreen() const {
    // One hidden ancestor is enough to hide the widget, so the whole chain up to the root is
    // checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::setContentSize(const Size& size) {
    Size clean(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
    if (clean != size) ENGINE_LOGW(kTag, "negative content size %gx%g taken as 0", size.width, size.height);
    // Remembers the size asked for, so that ignoreContentAdaptWithSize(false) can restore it.
    // While the size is ignored, a new one is still applied but not remembered.
    if (!_ignoreSize) _customSize = clean;
    Node::setContentSize(clean);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize == ignore) return;
    if (ignore) {
        _ignoreSize = true;
        // Goes to the node's setter directly, leaving _customSize as it was; onSizeChanged then
        // runs once below for either branch.
        Node::setContentSize(getVirtualRendererSize());
    } else {
        _ignoreSize = false;
        Node::setContentSize(_customSize);
    }
    onSizeChanged();
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Runs right before drawing, so a hidden widget puts this work off until it is shown.
    adaptRenderers();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Widget::onSizeChanged() {}

// --- touch ----------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch unclaimed, so this listener gets no move or end for it.
    if (!_enabled || !_touchEnabled || !isVisibleOnScreen()) return false;
    _touchBeganPosition = touch->getLocation();
    if (!hitTest(_touchBeganPosition)) return false;
    _touchMovePosition = _touchBeganPosition;
    // Reset for each accepted touch, or a takeover during an earlier drag would keep the press
    // look off in this one.
    _touchTakenOver = false;
    // The press look is set before the callbacks, so they see the widget already highlighted.
    setHighlighted(true);
    RefPtr<Widget> keep(this);  // the callback may remove the widget
    fireTouchEvent(TouchEventType::BEGAN);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // After the ancestors: once a scroll view took the drag over, the press
    // look stays off until the finger is lifted.
    setHighlighted(!_touchTakenOver && hitTest(_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    // The finger's place is recorded but not tested: ENDED is sent even when it lifts outside, and
    // a callback that cares must check.
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    RefPtr<Widget> keep(this);
    fireTouchEvent(TouchEventType::ENDED);
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    RefPtr<Widget> keep(this);
    fireTouchEvent(TouchEventType::CANCELED);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouchEvents) return;
    // Plain nodes on the way up are skipped and the event goes to the first widget found. By
    // default that one's interceptTouchEvent calls this method again with the same sender, so the
    // event climbs widget by widget until one has propagation off or handles it differently.
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            // The ancestor's handler may remove that ancestor, so it is held until the call
            // returns.
            RefPtr<Widget> keep(w);
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::takeTouchOver() {
    // The flag makes onTouchMoved keep the highlight off for the rest of the touch; clearing the
    // highlight alone would last only until the next move inside the widget.
    _touchTakenOver = true;
    setHighlighted(false);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    RefPtr<Widget> keep(this);  // the callback may remove the widget
    auto cb = _touchCallback;   // ... or replace itself
    cb(this, type);
}

// --- clone ----------------------------------------------------------------

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) {
        ENGINE_LOGE(kTag, "widget kind could not make a clone");
        return nullptr;
    }
    // Common properties come first, so a subclass can correct them in the second step, as Slider
    // does when it sets the size again after loading pictures. Neither step here copies child
    // nodes.
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    return copy;
}

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyProperties(Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setAnchorPoint(model->getAnchorPoint());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setPosition(model->getPosition());
    setLocalZOrder(model->getLocalZOrder());
    setGlobalZOrder(model->getGlobalZOrder());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setSkewX(model->getSkewX());
    setSkewY(model->getSkewY());
    setVisible(model->isVisible());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    // This runs onSizeChanged on the clone, so a subclass lays out its parts before its special
    // properties arrive.
    setContentSize(model->getContentSize());
    setSwallowTouches(model->isSwallowTouches());
    setTouchEnabled(model->isTouchEnabled());
    setEnabled(model->isEnabled());
    // The clone shares the model's handler but passes itself as the sender.
    _touchCallback = model->_touchCallback;
}

void Widget::copySpecialProperties(Widget*) {}

}  // namespace ui
}  // namespace engine
