/*
 * Turns touches into the press state and target of an on-screen stick, from which its angle and
 * strength are computed. A derived class calls initRing, then Active, then initSlots; Active
 * registers one listener for the current touch mode and starts the derived class's update. Both
 * sets of handlers press through pressAt and return the target to the centre on release. Callbacks
 * run inside the handlers, which hold a reference to the stick because game code may release it
 * there.
 */
#include "qorCore/widgets/UIJoyStickBase.h"

#include <cmath>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace kx {

namespace {
enum Slot : size_t { kSlotEnter = 1, kSlotOut = 2, kSlotVirtualId = 3 };

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

float degreeOfStick(UIBase* stick) { return static_cast<UIJoyStickBase*>(stick)->getDegree(); }
int strengthOfStick(UIBase* stick) { return static_cast<UIJoyStickBase*>(stick)->getStrength(); }
}  // namespace

UIJoyStickBase::~UIJoyStickBase() = default;

void UIJoyStickBase::initRing() {
    const engine::Rect& block = getBlockRect();
    const float H = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // The centre uses halves cut to whole numbers, the radius does not. A 201 x 101 block at (100,
    // 50) with H = 720 gives r = 100.5 and the centre (200, 620); H minus y turns the block's
    // downward y into the engine's upward one.
    const int halfW = static_cast<int>(block.size.width / 2);
    const int halfH = static_cast<int>(block.size.height / 2);
    _r = block.size.width / 2;
    _centre = engine::Vec2(block.origin.x + static_cast<float>(halfW),
                           H - (block.origin.y + static_cast<float>(halfH)));
    _target = _centre;
}

void UIJoyStickBase::initSlots(const UISourceControlData& record) {
    // Needs _r, so initRing must have run before.
    setContentSize(engine::Size(2 * _r, 2 * _r));
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _virtualId = hasSlot(record, kSlotVirtualId) ? readIntSlot(record, kSlotVirtualId) : -1;
    // Any negative id means no reports, not only -1.
    if (_virtualId >= 0) joystick::installReporting(this, _virtualId, degreeOfStick, strengthOfStick);
}

void UIJoyStickBase::Active() {
    if (_active) return;
    _active = true;
    // A finger tracked by an earlier listener is forgotten; otherwise onTouchesBegan would refuse
    // new ones.
    _trackedId = kNoTouch;
    _tick = 0;
    if (_touchMode == kTouchAllAtOnce) {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesBegan(t, e);
        };
        listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesMoved(t, e);
        };
        listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesEnded(t, e);
        };
        _listener = listener;
    } else {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        _listener = listener;
    }
    dispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    // A stick switched off and on again must move its thumb again.
    startUpdate();
}

void UIJoyStickBase::InActive() {
    if (!_active) return;
    _active = false;
    stopUpdate();
    if (_listener) dispatcher()->removeEventListener(_listener);
    // The dispatcher owned the listener, so the pointer must not be used after the removal.
    _listener = nullptr;
}

void UIJoyStickBase::setTouchMode(int32_t mode) {
    if (mode == _touchMode) return;
    const bool wasActive = _active;
    // The listener's kind is fixed in Active, so the stick is stopped under the old mode and
    // started under the new one. That restart also sets the tick back to 0.
    InActive();
    _touchMode = mode;
    if (wasActive) Active();
}

bool UIJoyStickBase::insideSquare(const engine::Vec2& p) const {
    // Corners count: with r = 100 a point 90 off on both axes is inside, though it lies about 127
    // from the centre.
    return std::fabs(p.x - _centre.x) <= _r && std::fabs(p.y - _centre.y) <= _r;
}

// Target and press state are set before the callbacks, so these read the new angle and strength.
// The caller must hold a reference to the stick.
void UIJoyStickBase::pressAt(const engine::Vec2& target, bool severalFingers) {
    _pressed = true;
    _target = target;
    if (getTouchEnterCallback()) getTouchEnterCallback()(this);
    // A tap is recorded only while a double-tap callback is set, because press is not called
    // otherwise.
    if (getTouchDoubleCallback() &&
        _doubleTap.press(_tick, doubleWindow(severalFingers), doubleWindowBelow()))
        getTouchDoubleCallback()(this);
}

// --- one finger ------------------------------------------------------------------

bool UIJoyStickBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_active || !touch) return false;
    const engine::Vec2 location = touch->getLocation();
    // Here the area is the circle, edge included; comparing squares saves the root.
    if ((location - _centre).lengthSquared() > _r * _r) return false;
    const engine::RefPtr<UIBase> keep(this);
    pressAt(location, false);
    return true;
}

void UIJoyStickBase::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch) _target = joystick::clampToRing(_centre, touch->getLocation(), _r);
}

void UIJoyStickBase::onTouchEnded(engine::Touch*, engine::Event*) {
    const engine::RefPtr<UIBase> keep(this);
    // The stick is already centred and released when the end callback runs, so angle and strength
    // no longer tell where the finger was.
    _target = _centre;
    _pressed = false;
    if (getTouchEndCallback()) getTouchEndCallback()(this);
}

// --- several fingers ---------------------------------------------------------------

void UIJoyStickBase::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!_active) return;
    const engine::RefPtr<UIBase> keep(this);
    for (engine::Touch* touch : touches) {
        // One finger at a time: once one is tracked, the rest of the batch is ignored.
        if (_trackedId != kNoTouch) return;
        const engine::Vec2 location = convertToNodeSpace(touch->getLocation());
        // A touch that is not taken leaves the later ones in the batch their chance.
        if (!insideSquare(location) || !acceptsSeveralFingers()) continue;
        _trackedId = touch->getId();
        onSeveralFingersTaken();
        pressAt(location, true);
    }
}

void UIJoyStickBase::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touch->getId() != _trackedId || !_pressed) continue;
        _target = joystick::clampToRing(_centre, convertToNodeSpace(touch->getLocation()), _r);
    }
}

void UIJoyStickBase::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    const engine::RefPtr<UIBase> keep(this);
    for (engine::Touch* touch : touches) {
        if (_trackedId == kNoTouch || touch->getId() != _trackedId) continue;
        // Unlike in onTouchEnded, the callback runs before the reset and still reads the last
        // target and the pressed state.
        if (getTouchEndCallback()) getTouchEndCallback()(this);
        _trackedId = kNoTouch;
        _target = _centre;
        _pressed = false;
    }
}

}  // namespace kx
