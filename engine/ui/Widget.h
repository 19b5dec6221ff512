#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// Where a widget's picture comes from: a file (through the texture cache) or a
// sprite-frame name (through the sprite-frame cache).
enum class TextureResType { LOCAL = 0, PLIST = 1 };

// The common ground of the engine's own widgets: an enabled state, touch
// handling on the widget's own rectangle, and the hooks subclasses use to lay
// out their pictures and to be cloned.
//
// Touch: while touch is enabled the widget has a one-by-one listener on
// itself (scene-graph priority, swallowing by default). A touch is claimed
// when it begins inside the widget (hitTest) and the widget is enabled and
// visible with every ancestor; the widget is highlighted while the finger is
// inside it, until an ancestor takes the touch over (takeTouchOver). Subclasses react in
// onTouchBegan/Moved/Ended/Cancelled; the touch-event callback sees the same four phases.
//
// A claimed touch is also handed, phase by phase, to the nearest ancestor
// widget's interceptTouchEvent (propagation, on by default): a plain widget
// passes it further up, a scroll view takes it as a drag of its own, so a
// button in a list lets the list scroll.
//
// Drawing: adaptRenderers() runs each time the widget is visited while
// visible, before it and its children are drawn, so a widget whose content
// changed lays itself out once, lazily. Protected children (the pictures a
// widget makes for itself) draw among the ordinary ones by z order and
// arrival but are not in getChildren() and survive removeAllChildren().
//
// Clone: clone() makes a new instance through createCloneInstance() and hands
// it the model's common settings, then copySpecialProperties(model): a
// subclass overrides both so that a clone of it is of its own kind.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    // Safe to run again: the touch listener is made once and kept.
    bool init() override;
    ~Widget() override;

    // A disabled widget ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // Pressed look: set while a claimed finger is inside the widget.
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);

    // Whether a design point lies on the widget: its content rectangle,
    // edges included. Subclasses with another shape override it.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether the widget and every ancestor are visible.
    bool isVisibleOnScreen() const;

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    // Whether claimed touches are handed to the ancestors (see above).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    // A descendant's touch, one phase: the base hands it to the nearest
    // ancestor widget; scroll views take it.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Called by the ancestor that turned this widget's touch into its own
    // drag: the widget loses its highlight and does not get it back before
    // the next touch begins. Widgets that act on release check it.
    void takeTouchOver();
    bool isTouchTakenOver() const { return _touchTakenOver; }
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Lays the pictures out again for the new size.
    void setContentSize(const Size& size) override;

    // Size mode. Off (the default): the widget has the size it is given.
    // On: the size follows what the widget shows. Turning it on takes
    // getVirtualRendererSize() at once; while on, setContentSize still sets
    // the size (a widget sizing itself to its content) but does not count as
    // the given size; turning it off puts the last given size back.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    // The size of what the widget shows; the base shows nothing of its own
    // and answers its content size.
    virtual const Size& getVirtualRendererSize() const { return _contentSize; }
    const Size& getCustomSize() const { return _customSize; }

    // Lays the pictures out now when the widget wants to (see above).
    virtual void adaptRenderers() {}
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    using Node::addProtectedChild;
    using Node::getProtectedChildByTag;
    using Node::getProtectedChildren;
    using Node::removeAllProtectedChildren;
    using Node::removeAllProtectedChildrenWithCleanup;
    using Node::removeProtectedChild;

    // A new widget (auto-released) of the same kind with the same settings.
    Widget* clone();

    void onEnter() override;

protected:
    Widget();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Look changes of the enabled and highlighted states.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // Called after the content size changed: re-fit the pictures.
    virtual void onSizeChanged();

    virtual Widget* createCloneInstance();
    // The settings every widget has (geometry, colour, states, name, tag).
    virtual void copyProperties(Widget* model);
    // What only the subclass knows.
    virtual void copySpecialProperties(Widget* model);

    void fireTouchEvent(TouchEventType type);
    // Hands one phase of `sender`'s claimed touch to the nearest ancestor widget.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void updatePressState();

    bool _enabled = true;
    bool _touchEnabled = false;
    bool _highlighted = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _propagateTouchEvents = true;
    bool _touchTakenOver = false;  // see takeTouchOver; cleared when a touch begins
    bool _ignoreSize = false;
    Size _customSize;  // the last size given while the size mode was off

private:
    void registerListener();

    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained; registered while touch is enabled
    TouchCallback _touchCallback;
};

}  // namespace ui
}  // namespace engine
