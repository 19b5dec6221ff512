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
// inside it. Subclasses react in onTouchBegan/Moved/Ended/Cancelled; the
// touch-event callback sees the same four phases.
//
// Clone: clone() makes a new instance through createCloneInstance() and hands
// it the model's common settings, then copySpecialProperties(model): a
// subclass overrides both so that a clone of it is of its own kind.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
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
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Lays the pictures out again for the new size.
    void setContentSize(const Size& size) override;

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
    void updatePressState();

    bool _enabled = true;
    bool _touchEnabled = false;
    bool _highlighted = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;

private:
    void registerListener();

    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained; registered while touch is enabled
    TouchCallback _touchCallback;
};

}  // namespace ui
}  // namespace engine
