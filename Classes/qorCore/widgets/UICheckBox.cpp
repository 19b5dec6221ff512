/*
 * Shows a check box as up to three animation players and changes its state on a tap or from code.
 * State changes pass through the three-argument setChecked, which stores the state, updates the
 * looks, reports the change unless silent, and then runs the check or uncheck action. While that
 * action runs the box is busy and refuses presses. Building follows a fixed order, because the
 * looks, the action ids and the look mode must be in place before the first state is set.
 */
#include "qorCore/widgets/UICheckBox.h"

#include <cmath>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/BlockAnimation.h"

namespace kx {

namespace {
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotChecked,
    kSlotCheckAction,
    kSlotUncheckAction,
    kSlotUserTouch,
    kSlotLookMode,
    kSlotLanguage,
    kSlotSwallow,
};
// A tap whose box moved this far on either axis since the press (a list
// scrolled under the finger) is no tap.
constexpr float kTapSlop = 20.0f;

UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
}  // namespace

UICheckBox::UICheckBox(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UICheckBox::~UICheckBox() = default;

void UICheckBox::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    // The names first: every block read below goes through them.
    setUIElementName(formName, elementName);
    // The look mode is needed by showLooks when the first state is set below, and the language
    // flag by the players built next.
    _lookMode = readIntSlot(record, kSlotLookMode);
    _followLanguage = readIntSlot(record, kSlotLanguage) == 1;

    _normalLook = createBlockAniPlayer(this, UIManager::kAnimation1Id, _followLanguage);
    // The checked look is added at order 1, above the normal one at 0, so it covers the normal
    // look when both are visible. A player can be null, so later uses test each one.
    if (_normalLook) addChild(_normalLook, 0);
    _checkedLook = createBlockAniPlayer(this, UIManager::kAnimation2Id, _followLanguage);
    if (_checkedLook) addChild(_checkedLook, 1);
    _thirdLook = createBlockAniPlayer(this, UIManager::kAnimation3Id, _followLanguage);
    if (_thirdLook) {
        // Stays hidden until setSelect shows it.
        _thirdLook->setVisible(false);
        addChild(_thirdLook, 0);
    }

    initZOrderFromBlock();
    setLocalZOrder(getUIZOrder());
    initPlacementFromBlock();

    // Must follow the creation of the looks, because it also positions them. A slot value that
    // names no listed anchor falls into the centred default case.
    setAnchorType(static_cast<UIAnchorType>(readIntSlot(record, kSlotAnchor)));
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    // A missing slot must become -1, the one value that makes runStateAction do nothing.
    _checkActionId = hasSlot(record, kSlotCheckAction) ? readIntSlot(record, kSlotCheckAction) : -1;
    _uncheckActionId = hasSlot(record, kSlotUncheckAction) ? readIntSlot(record, kSlotUncheckAction) : -1;
    // Through the core even when unchecked: a box built unchecked plays its
    // uncheck action, as the editor's boxes always have.
    setChecked(readIntSlot(record, kSlotChecked) == 1, false, false);

    setEnableUserTouch(readIntSlot(record, kSlotUserTouch) == 1);
    initTouch(readIntSlot(record, kSlotSwallow) == 1);
    initHiddenFromBlock();
}

void UICheckBox::initTouch(bool swallow) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    setTouchListener(listener);
    // When this is on, a press the box accepts does not go on to the listeners behind it.
    listener->setSwallowTouches(swallow);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

// --- state -------------------------------------------------------------------

void UICheckBox::setChecked(bool checked) {
    // Setting the state the box already has does nothing: no report and no action.
    if (checked != _checked) setChecked(checked, false, false);
}

// Silences only the change handler; the check or uncheck action still runs.
void UICheckBox::setCheckedWithoutChangeCallFunc(bool checked) {
    if (checked != _checked) setChecked(checked, false, true);
}

// Reports and runs the action even when the state stays the same.
void UICheckBox::setCheckedForce(bool checked) { setChecked(checked, false, false); }

void UICheckBox::setChecked(bool checked, bool /*unused*/, bool silent) {
    // Guards each of the setters, so even the forced one has no effect on a box that is not
    // selectable.
    if (!_selectable) return;
    const engine::RefPtr<UIBase> keep(this);  // a handler may remove the box
    _checked = checked;
    showLooks();
    // The state and looks are already updated, so the handler sees the new state. The action below
    // reads _checked afresh, so if the handler flips the box back, the action matches the state it
    // left.
    if (!silent) onCheckChanged(this);
    runStateAction();
}

// A look mode other than these two leaves the visibility as it is, and the third look is not
// touched here.
void UICheckBox::showLooks() {
    if (_lookMode == kLookReplace) {
        if (_checkedLook) _checkedLook->setVisible(_checked);
        if (_normalLook) _normalLook->setVisible(!_checked);
    } else if (_lookMode == kLookOver) {
        if (_checkedLook) _checkedLook->setVisible(_checked);
        if (_normalLook) _normalLook->setVisible(true);
    }
}

void UICheckBox::runStateAction() {
    const int32_t id = _checked ? _checkActionId : _uncheckActionId;
    if (id == -1) return;
    // An id the library does not hold builds nothing; the sequence skips it
    // and the box is idle again on its first step.
    engine::FiniteTimeAction* action =
        SingletonT<CorvanActionDataManager>::getInstance()->getGameActionBy(id);
    // The busy flag is raised and dropped by steps of the sequence itself, so it spans the action
    // between them.
    engine::Sequence* sequence =
        engine::Sequence::create(engine::CallFunc::create([this] { _busy = true; }), action,
                                 engine::CallFunc::create([this] { _busy = false; }));
    sequence->setTag(kCheckActionTag);
    runAction(sequence);
}

// Both tests are needed. If the sequence is stopped halfway, its last step never runs and _busy
// stays true; the missing tagged action then shows that the box is idle.
bool UICheckBox::isBusy() const { return _busy && getActionByTag(kCheckActionTag) != nullptr; }

void UICheckBox::setSelect(bool selectable) {
    _selectable = selectable;
    if (_normalLook) _normalLook->setVisible(false);
    if (_checkedLook) _checkedLook->setVisible(false);
    if (_thirdLook) _thirdLook->setVisible(true);
}

void UICheckBox::setAnimationID(const AnimationID& id, int which) {
    // 0 replaces the normal look and 1 the checked one; other values are ignored. The same number
    // serves as the draw order below.
    if (which != 0 && which != 1) return;
    // A reference to the member pointer, so the assignment further down replaces the member
    // itself.
    AniPlayer*& look = which == 0 ? _normalLook : _checkedLook;
    if (look) {
        // Out of the current call: the old look may be the one drawing or
        // reporting right now. The queued removal keeps it alive until then.
        const engine::RefPtr<AniPlayer> old(look);
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [old] { old->removeFromParent(); });
    }
    look = AniPlayer::create(id);
    if (look) addChild(look, which);
}

// --- placement -----------------------------------------------------------------

void UICheckBox::setPosition(const engine::Vec2& position) {
    UIBase::setPosition(position);
    // setAnchorType sets its position through here too, so the laid-out place also becomes the
    // saved one.
    setSavedPosition(position);
}

void UICheckBox::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    const engine::Rect& block = getBlockRect();
    const float H = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    float x = block.origin.x, y = block.origin.y;
    const float w = block.size.width, h = block.size.height;
    // Under a parent with a block, the place is measured from that block's centre. With H 640, a
    // parent block of (100, 100, 200, 100) and a box at (150, 120), x becomes -50 and y becomes
    // 120 - 150 + 640 = 610. The top-left case then gives (-50, 30): left of the parent's centre
    // and above it. Adding H cancels the flip done below.
    if (auto* father = dynamic_cast<UIBase*>(getParent())) {
        const engine::Rect& p = father->getBlockRect();
        if (!(p == engine::Rect::ZERO)) {
            x = x - (p.origin.x + p.size.width / 2);
            y = y - (p.origin.y + p.size.height / 2) + H;
        }
    }
    setContentSize(engine::Size(w, h));
    engine::Vec2 position, offset;
    // Block y grows downward and node y upward, hence H - y. In each case position is the anchor
    // spot and position + offset is the block's centre. With H 640 and a block of (100, 50, 80,
    // 40), bottom right gives (180, 550) and offset (-40, 20), which meet at (140, 570).
    switch (type) {
        case kAnchorTopLeft:
            position = {x, H - y};
            offset = {w / 2, -h / 2};
            break;
        case kAnchorBottomLeft:
            position = {x, H - (y + h)};
            offset = {w / 2, h / 2};
            break;
        case kAnchorTopRight:
            position = {x + w, H - y};
            offset = {-w / 2, -h / 2};
            break;
        case kAnchorBottomRight:
            position = {x + w, H - (y + h)};
            offset = {-w / 2, h / 2};
            break;
        case kAnchorTopCenter:
            position = {x + w / 2, H - y};
            offset = {0, -h / 2};
            break;
        case kAnchorBottomCenter:
            position = {x + w / 2, H - (y + h)};
            offset = {0, h / 2};
            break;
        case kAnchorLeftCenter:
            position = {x, H - (y + h / 2)};
            offset = {w / 2, 0};
            break;
        case kAnchorRightCenter:
            position = {x + w, H - (y + h / 2)};
            offset = {-w / 2, 0};
            break;
        default:
            position = {x + w / 2, H - (y + h / 2)};
            offset = {0, 0};
            break;
    }
    setPosition(position);
    if (_normalLook) _normalLook->setPosition(offset);
    if (_checkedLook) _checkedLook->setPosition(offset);
}

// --- touch -----------------------------------------------------------------------

bool UICheckBox::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || !isShownWithAncestors() || !isTouchMaskAccepted() || touch->getId() != 0) return false;
    if (getActionByTag(kEnterActionTag) || getActionByTag(kOutActionTag)) return false;
    // Refusing while busy keeps quick taps from switching the box again in the middle of its
    // action.
    if (!getEnableUserTouch() || isBusy() || !_selectable) return false;
    if (!getTouchRectInWorldTransform().containsPoint(touch->getLocation())) return false;
    const engine::RefPtr<UIBase> keep(this);
    _pressed = true;
    // The reference point for the scroll test in onTouchEnded.
    _pressPosition = convertToWorldSpace(engine::Vec2::ZERO);
    if (getTouchEnterCallback()) getTouchEnterCallback()(this);
    return true;
}

// Moves change nothing; only the lift decides, so a finger that slides off and comes back can
// still tap.
void UICheckBox::onTouchMoved(engine::Touch*, engine::Event*) {}

void UICheckBox::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::RefPtr<UIBase> keep(this);
    const engine::Vec2 moved = convertToWorldSpace(engine::Vec2::ZERO) - _pressPosition;
    // The manager's flag waives the movement test. Otherwise each axis must stay under 20 points,
    // so a list scrolled by 25 turns the tap into a cancel.
    const bool stayed =
        ui()->getIgnoreScrollCheck() || (std::fabs(moved.x) < kTapSlop && std::fabs(moved.y) < kTapSlop);
    const bool tap = touch && getTouchRectInWorldTransform().containsPoint(touch->getLocation()) && stayed;
    if (tap) {
        // Runs before the state changes, so the handler still sees the old state; the toggle below
        // then reads whatever state the handler left.
        if (_pressed && getTouchEndCallback()) getTouchEndCallback()(this);
        if (_checkMode == kCheckToggle)
            setChecked(!_checked, false, false);
        else if (_checkMode == kCheckOnly && !_checked)
            setChecked(true, false, false);
    } else if (getTouchCancelCallback()) {
        getTouchCancelCallback()(this);
    }
    _pressed = false;
}

}  // namespace kx
