#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/JoyStickMath.h"

namespace engine {
class Event;
class EventListener;
class Touch;
}  // namespace engine

namespace kx {

// What the two on-screen sticks share: a ring of radius r (half the block's
// width) around the block's centre, a target the finger drags inside it,
// the touch handlers of both listening modes, the double-tap rule and the
// virtual-controller reports.
//
// The stick node stays where the form put it (its origin on the world
// origin when it was added); its pictures sit at the centre. The centre is
// in the stick's own space, so the several-fingers handlers read locations
// in that space and take a touch within r of the centre on either axis.
// The one-finger handlers compare the touch's GL location with the centre.
//
// Slots: 0 unread, 1 enter action, 2 out action,
// 3 virtual joystick id (-1: none).
class UIJoyStickBase : public UIBase {
public:
    // Starts listening (a fresh listener of the touch mode, no finger
    // tracked, tick 0) and updating; nothing when already active.
    void Active();
    // Stops listening and updating; nothing when not active.
    void InActive();
    bool isActive() const { return _active; }

    float getDegree() const { return joystick::degreeOf(_target - _centre); }
    int getStrength() const { return joystick::strengthOf(_target - _centre, _r); }
    engine::Vec2 getDirection() const { return (_target - _centre).normalized(); }

    // 1: all fingers at once (every stick of the UI data); other values:
    // one finger at a time, swallowed. An active stick switches listeners.
    void setTouchMode(int32_t mode);
    int32_t getTouchMode() const { return _touchMode; }

    const engine::Vec2& getTarget() const { return _target; }
    const engine::Vec2& getCentre() const { return _centre; }
    float getRadius() const { return _r; }
    bool isPressed() const { return _pressed; }
    int32_t getTick() const { return _tick; }
    int32_t getTrackedTouchID() const { return _trackedId; }
    int32_t getVirtualID() const { return _virtualId; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

protected:
    static constexpr int32_t kNoTouch = -1;

    UIJoyStickBase() = default;
    ~UIJoyStickBase() override;

    // The ring from the block: r = w / 2, the centre (x + w / 2, H - (y +
    // h / 2)) with the halves in whole numbers; the target on the centre.
    void initRing();
    // Content size (2r, 2r), slots 1 to 3 and, with a virtual id, the reports.
    void initSlots(const UISourceControlData& record);

    // Per stick: its update's schedule, its double-tap windows, and whether
    // a several-fingers touch may be taken now.
    virtual void startUpdate() = 0;
    virtual void stopUpdate() = 0;
    virtual int32_t doubleWindow(bool severalFingers) const = 0;
    virtual bool doubleWindowBelow() const = 0;
    virtual bool acceptsSeveralFingers() { return true; }
    // Right before a several-fingers touch presses the stick.
    virtual void onSeveralFingersTaken() {}

    void countTick() { ++_tick; }
    bool insideSquare(const engine::Vec2& nodePoint) const;

    float _r = 0;
    engine::Vec2 _target, _centre;
    bool _pressed = false;

private:
    void pressAt(const engine::Vec2& target, bool severalFingers);

    int32_t _trackedId = kNoTouch;
    bool _active = false;
    int32_t _touchMode = kTouchAllAtOnce;
    engine::EventListener* _listener = nullptr;  // owned by the dispatcher while active
    int32_t _tick = 0;
    joystick::DoubleTap _doubleTap;
    int32_t _virtualId = -1;
};

}  // namespace kx
