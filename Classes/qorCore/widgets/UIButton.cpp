/*
 * Turns touches into a press look and the widget's callbacks, through a one-finger or an
 * all-fingers listener chosen by the touch mode. The handlers and the tick share _pressed: an
 * accepted press sets it, sliding off, lifting or a cancel clears it, and the tick reads it to
 * report touching and hold. The tick also serves as the clock of the double-press rule, and is
 * scheduled once a callback that depends on it is set. _touchMode must be set before
 * initTouchListener, which reads it to pick the listener.
 */
#include "qorCore/widgets/UIButton.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/actions/ActionTransform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/ControlManager.h"

namespace kx {

namespace {
// The values are positions in the record, so order matters: the entries after kSlotPress count up
// from 4, which makes kSlotLanguage 10.
enum Slot : size_t {
    kSlotEnter = 1,
    kSlotOut = 2,
    kSlotPress = 3,
    kSlotRelease,
    kSlotTouchMode,
    kSlotVirtualButton,
    kSlotClick,
    kSlotSwallow,
    kSlotPressLook,
    kSlotLanguage,
};

UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
CorvanActionDataManager* actions() { return SingletonT<CorvanActionDataManager>::getInstance(); }

// The animation of a block's UI animation id and action, from its first
// frame; class -1 when the scene data does not know the stem.
AnimationID lookOf(int16_t uiAniId, int16_t action, AniPlayState state) {
    AnimationID id;
    // Two lookups: the block's UI animation id gives a file stem, and the stem gives the class id.
    id.classId = SingletonT<SceneCommonDataManager>::getInstance()->getClassIDByAniFileName(
        ui()->getAniFileNameByUIAniID(uiAniId));
    id.actionId = action;
    id.sequenceId = 0;
    id.playState = state;
    id.playType = AniPlayTypeForward;
    return id;
}
}  // namespace

UIButton::UIButton(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record) {
    initWith(formName, elementName, record, true);
}

UIButton::~UIButton() = default;

void UIButton::initWith(const std::string& formName, const std::string& elementName,
                        const UISourceControlData& record, bool standAlone) {
    // The slot is optional. A record needs at least 11 values to reach position 10; a shorter one
    // leaves the language setting alone.
    if (standAlone && record.values.size() > kSlotLanguage)
        setLanguagePictures(readIntSlot(record, kSlotLanguage) == 1);
    UIAniBox::initWith(formName, elementName, record, false);
    _touchMode = readIntSlot(record, kSlotTouchMode);
    _pressActionId = readIntSlot(record, kSlotPress);
    _releaseActionId = readIntSlot(record, kSlotRelease);
    // A missing slot must become -1, the one value onTouchEnded takes as no click action.
    _clickActionId = hasSlot(record, kSlotClick) ? readIntSlot(record, kSlotClick) : -1;
    if (standAlone && record.values.size() > kSlotPressLook) {
        _pressLookMode = readIntSlot(record, kSlotPressLook);
        // The shrink look needs no animations. The other modes take the block's first animation as
        // the normal look and its second as the pressed one.
        if (_pressLookMode != kPressShrink) {
            _normalAni = lookOf(getBlockData(UIManager::kAnimation1Id),
                                getBlockData(UIManager::kAnimation1Action), AniPlayStateLoop);
            _pressedAni =
                lookOf(getBlockData(UIManager::kAnimation2Id), getBlockData(UIManager::kAnimation2Action),
                       _pressLookMode == kPressAnimationOnce ? AniPlayStateOnce : AniPlayStateLoop);
        }
    }
    setCascadeColorAndOpacityEnabled(true);
    // This must follow the reading of _touchMode above, because the listener kind is fixed here.
    initTouchListener(readIntSlot(record, kSlotSwallow) == 1);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _virtualButtonId = hasSlot(record, kSlotVirtualButton) ? readIntSlot(record, kSlotVirtualButton) : -1;
    // Id 0 is a valid virtual button; only a negative id means none.
    if (_virtualButtonId >= 0) installVirtualButtonReports();
}

void UIButton::installVirtualButtonReports() {
    // The id is copied so that the lambdas hold the number and not the button.
    const int id = _virtualButtonId;
    auto report = [id](std::initializer_list<std::pair<ControlManager::ControlState, bool>> states) {
        ControlManager* pad = SingletonT<ControlManager>::getInstance();
        // States are applied in the order listed, so a release clears held before it sets
        // released.
        for (const auto& state : states) pad->setButtonState(id, state.first, state.second);
    };
    setTouchEnterCallback([report](UIBase*) { report({{ControlManager::kPressed, true}}); });
    setTouchingCallback([report](UIBase*) { report({{ControlManager::kHeld, true}}); });
    // End and cancel share one report, so a finger that slides off the button also lets the held
    // state go.
    const UITouchCallback released = [report](UIBase*) {
        report({{ControlManager::kHeld, false}, {ControlManager::kReleased, true}});
    };
    setTouchEndCallback(released);
    setTouchCancelCallback(released);
    setTouchDoubleCallback([report](UIBase*) { report({{ControlManager::kDouble, true}}); });
}

void UIButton::initWith(const std::string& fileStem, int32_t actionId, AniPlayState playState,
                        int32_t touchMode) {
    init();
    // No record is read here, so the button's own slot settings keep their defaults: the shrink
    // look, no press, release or click action, and no virtual button.
    setAnimationID(fileStem, actionId, 0, true, playState);
    _touchMode = touchMode;
    initTouchListener(true);
}

void UIButton::initWith(int32_t formIndex, int32_t elementIndex, int32_t touchMode) {
    UIAniBox::initWith(formIndex, elementIndex);
    _touchMode = touchMode;
    initTouchListener(true);
}

void UIButton::initTouchListener(bool swallow) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // This branch returns before `swallow` is used, so that setting affects the one-finger
    // listener only.
    if (_touchMode == kTouchAllAtOnce) {
        _multiListener = engine::EventListenerTouchAllAtOnce::create();
        _multiListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesBegan(t, e);
        };
        _multiListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesMoved(t, e);
        };
        _multiListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesEnded(t, e);
        };
        _multiListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesCancelled(t, e);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(_multiListener, this);
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The returned bool decides whether the button claims the touch. After a refusal, the moved,
    // ended and cancelled handlers are not called for it.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancel(t, e); };
    setTouchListener(listener);
    setSwallowTouches(swallow);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

// --- callbacks and the tick --------------------------------------------------

void UIButton::setTouchingCallback(UITouchCallback callback) {
    UIAniBox::setTouchingCallback(std::move(callback));
    scheduleTick();
}

void UIButton::setTouchDoubleCallback(UITouchCallback callback) {
    UIAniBox::setTouchDoubleCallback(std::move(callback));
    scheduleTick();
}

void UIButton::setTouchAndHoldCallback(UITouchCallback callback, float delay) {
    UIAniBox::setTouchAndHoldCallback(std::move(callback), delay);
    scheduleTick();
}

// The flag lets the three callback setters share one schedule; a second one would advance
// _tickCount twice as fast and halve the double-press window. Clearing a callback does not stop
// the tick, which then finds nothing to fire.
void UIButton::scheduleTick() {
    if (_updateScheduled) return;
    _updateScheduled = true;
    schedule([this](float dt) { update(dt); }, kTickInterval, kTickKey);
}

void UIButton::update(float dt) {
    const engine::RefPtr<UIBase> keep(this);  // a callback may close the form
    // Counted even while the button is up, because runDoubleTapRule measures the gap between two
    // presses in these ticks.
    ++_tickCount;
    if (!_pressed) {
        _holdTime = 0;
        _holdFired = false;
        return;
    }
    fire(getTouchingCallback());
    // Tested again because the touching callback may have ended the press.
    if (!_pressed || !getTouchAndHoldCallback()) return;
    _holdTime += dt;
    // With ticks of 0.05 s and a delay of 0.12 s, the hold fires on the third tick, at 0.15 s.
    // _holdFired then keeps later ticks of the same press from firing it again.
    if (_holdTime >= getHoldDelay() && !_holdFired) {
        _holdFired = true;
        fire(getTouchAndHoldCallback());
    }
}

void UIButton::setTouchEnable(bool enable) {
    if (_touchMode == kTouchAllAtOnce) {
        // The began, moved and ended handlers for several fingers read this flag. The cancelled
        // handler does not, so a system cancel still ends a press while touch is off.
        _multiTouchEnabled = enable;
        return;
    }
    UIAniBox::setTouchEnable(enable);
}

void UIButton::fire(const UITouchCallback& callback) {
    if (callback) callback(this);
}

// --- looks ---------------------------------------------------------------------

void UIButton::runPressLook() {
    // Stops every action on the button, not just the last look, so a press during the release
    // scale does not leave two scales running against each other. The press action takes
    // precedence, then the pressed animation, then the shrink.
    stopAllActions();
    if (_pressActionId >= 0) {
        // When the lookup gives null no look runs at all; there is no fall back to the shrink.
        if (engine::FiniteTimeAction* action = actions()->getGameActionBy(_pressActionId)) runAction(action);
    } else if (_pressLookMode == kPressAnimationOnce || _pressLookMode == kPressAnimationLoop) {
        if (getAniPlayer()) getAniPlayer()->resetAnimation(_pressedAni);
    } else {
        runAction(engine::ScaleTo::create(kPressLookSeconds, kPressedScale));
    }
}

void UIButton::runReleaseLook() {
    stopAllActions();
    // Chosen by the release id alone, whatever the press ran: a button with a press action but no
    // release action goes on to the branches below.
    if (_releaseActionId >= 0) {
        if (engine::FiniteTimeAction* action = actions()->getGameActionBy(_releaseActionId))
            runAction(action);
    } else if (_pressLookMode == kPressAnimationOnce || _pressLookMode == kPressAnimationLoop) {
        if (getAniPlayer()) getAniPlayer()->resetAnimation(_normalAni);
    } else {
        // The target is absolute, so the button ends at scale 1.0 whatever size it had before the
        // press.
        runAction(engine::ScaleTo::create(kPressLookSeconds, 1.0f));
    }
}

void UIButton::runDoubleTapRule() {
    if (!getTouchDoubleCallback()) return;
    // Traced: a press at tick 10 is stored as the first. A second at tick 13 is 3 ticks later, so
    // it fires and the next press starts a new pair; three quick presses therefore fire once. A
    // second at tick 15 is 5 ticks later, over the limit of 4, and becomes the new first. A gap of
    // exactly 4 still counts.
    if (_firstTapPending) {
        _lastTapTick = _tickCount;
        _firstTapPending = false;
    } else if (_tickCount - _lastTapTick > kDoubleTapTicks) {
        _lastTapTick = _tickCount;
    } else {
        _firstTapPending = true;
        fire(getTouchDoubleCallback());
    }
}

// --- one finger ------------------------------------------------------------------

bool UIButton::touchInside(const engine::Touch* touch) const {
    // A null touch counts as outside.
    return touch && getTouchRectInWorldTransform().containsPoint(touch->getLocation());
}

bool UIButton::isBusyWithEnterOrOut() const {
    return getActionByTag(kEnterActionTag) || getActionByTag(kOutActionTag);
}

// Taken in world space, so it changes when a parent scrolls even though the button's local
// position stays the same.
engine::Vec2 UIButton::worldOrigin() const { return convertToWorldSpace(engine::Vec2::ZERO); }

bool UIButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || !isShownWithAncestors() || !getEnableUserTouch() || !isTouchMaskAccepted()) return false;
    if (touch->getId() != 0 || ui()->getTouchLockCounter() > 0 || isBusyWithEnterOrOut()) return false;
    // Up to here nothing has been changed, so a refused touch leaves no trace.
    if (!touchInside(touch)) return false;
    const engine::RefPtr<UIBase> keep(this);
    _pressed = true;
    // Stored before the callback and the look run, since either may move or scale the button.
    _pressPosition = worldOrigin();
    fire(getTouchEnterCallback());
    runPressLook();
    runDoubleTapRule();
    return true;
}

void UIButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touchInside(touch)) return;
    const engine::RefPtr<UIBase> keep(this);
    if (_pressed) runReleaseLook();
    // Sliding back in does not press again: with _pressed false, lifting inside the button later
    // fires no end callback and no click action.
    _pressed = false;
    fire(getTouchCancelCallback());
}

void UIButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::RefPtr<UIBase> keep(this);
    if (_pressed) runReleaseLook();
    const engine::Vec2 moved = worldOrigin() - _pressPosition;
    // Each axis is judged alone: a shift of 15 by 15 points is still a click, while 20 on one axis
    // is not.
    const bool still = std::fabs(moved.x) < kClickMoveLimit && std::fabs(moved.y) < kClickMoveLimit;
    const bool click = touchInside(touch) && (ui()->getIgnoreScrollCheck() || still);
    if (click) {
        // The lock is tested again although onTouchBegan tested it, because it may have been
        // raised during the press.
        if (ui()->getTouchLockCounter() <= 0 && _pressed) {
            fire(getTouchEndCallback());
            if (_clickActionId != -1) actions()->runActionByNode(this, _clickActionId, -1);
            // Comes last, so the lock is 0 after a click whatever the end callback or the click
            // action did to it.
            ui()->setTouchLockCounter(0);
        }
    } else {
        fire(getTouchCancelCallback());
    }
    // Cleared only now, because the click test above still needs to know whether the press was
    // intact.
    _pressed = false;
}

void UIButton::onTouchCancel(engine::Touch*, engine::Event*) {
    const engine::RefPtr<UIBase> keep(this);
    if (_pressed) runReleaseLook();
    _pressed = false;
    fire(getTouchCancelCallback());
}

// --- several fingers ---------------------------------------------------------------

void UIButton::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isShownWithAncestors() || !_multiTouchEnabled || !getEnableUserTouch() || !isTouchMaskAccepted())
        return;
    // One press at a time: while a finger is tracked, further fingers are ignored.
    if (_trackedTouchId != kNoTouch) return;
    for (engine::Touch* touch : touches) {
        if (!touchInside(touch)) continue;
        const engine::RefPtr<UIBase> keep(this);
        _trackedTouchId = touch->getId();
        _pressed = true;
        // The look runs before the enter callback here, the reverse of the one-finger order.
        runPressLook();
        fire(getTouchEnterCallback());
        runDoubleTapRule();
        return;
    }
}

void UIButton::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isShownWithAncestors() || !_multiTouchEnabled || !getEnableUserTouch()) return;
    for (engine::Touch* touch : touches) {
        // The kNoTouch test keeps a touch with id -1 from matching while nothing is tracked.
        if (touch->getId() != _trackedTouchId || _trackedTouchId == kNoTouch || touchInside(touch)) continue;
        const engine::RefPtr<UIBase> keep(this);
        if (_pressed) runReleaseLook();
        _pressed = false;
        // Forgetting the finger means its later end is ignored, so no second callback follows the
        // cancel.
        _trackedTouchId = kNoTouch;
        fire(getTouchCancelCallback());
        return;
    }
}

void UIButton::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isShownWithAncestors() || !_multiTouchEnabled || !getEnableUserTouch()) return;
    for (engine::Touch* touch : touches) {
        if (touch->getId() != _trackedTouchId || _trackedTouchId == kNoTouch || !_pressed) continue;
        const engine::RefPtr<UIBase> keep(this);
        // The place where the finger lifts picks the callback, which runs while _pressed and the
        // tracked id are still set.
        fire(touchInside(touch) ? getTouchEndCallback() : getTouchCancelCallback());
        runReleaseLook();
        _pressed = false;
        _trackedTouchId = kNoTouch;
        return;
    }
}

void UIButton::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // No visibility or enabled test here, so a button hidden during a press still gives up its
    // finger. While an id stays tracked, onTouchesBegan takes no new press.
    for (engine::Touch* touch : touches) {
        if (touch->getId() != _trackedTouchId || _trackedTouchId == kNoTouch) continue;
        const engine::RefPtr<UIBase> keep(this);
        if (_pressed) runReleaseLook();
        _pressed = false;
        _trackedTouchId = kNoTouch;
        fire(getTouchCancelCallback());
        return;
    }
}

}  // namespace kx
