/*
 * Draws a skill's state on top of an inner push button. initWith builds the button first and hangs
 * the mask and the count label on it, so they move and hide with it; touch setters, size and
 * visibility are forwarded to the same button. Each frame, update lets the provider edit _state in
 * place, then compares it with the _shown fields and changes only what differs, so those fields
 * must be updated along with the display.
 */
#include "qorCore/widgets/UISkillButton.h"

#include <memory>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Label.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/BlockAnimation.h"
#include "qorCore/widgets/UIButton.h"

namespace kx {

namespace {
// The jump to 9 passes over slots the inner button reads itself; kSlotUnused keeps the colour at
// 11 and the mode at 12.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotFont = 9,
    kSlotUnused,
    kSlotColor,
    kSlotMode
};

bool sameAnimation(const AnimationID& a, const AnimationID& b) {
    return a.classId == b.classId && a.actionId == b.actionId && a.sequenceId == b.sequenceId &&
           a.selfUpdate == b.selfUpdate && a.playState == b.playState && a.playType == b.playType;
}
}  // namespace

UISkillButton::UISkillButton(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UISkillButton::~UISkillButton() = default;

void UISkillButton::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    _button = UIButton::create();
    _button->initWith(formName, elementName, record, false);
    addChild(_button);
    initZOrderFromBlock();
    _mask = createBlockAniPlayer(this, UIManager::kAnimation2Id, false);
    if (_mask) {
        _mask->setVisible(false);
        _button->addChild(_mask, 1);
    }
    // The inner button was set up from the same names and record as this widget. Zeroing both
    // positions keeps it at the widget's origin, so the block's offset is not applied twice.
    _button->setPosition(engine::Vec2::ZERO);
    _button->setSavedPosition(engine::Vec2::ZERO);
    const std::string& font = readStringSlot(record, kSlotFont);
    _countLabel =
        font.empty() ? nullptr : engine::Label::createWithBMFont(font, "", engine::TextHAlignment::LEFT);
    if (_countLabel) {
        // Unpacked from ARGB: 0x80FF4000 gives red 255, green 64, blue 0 and opacity 128.
        const uint32_t color = readUIntSlot(record, kSlotColor);
        _countLabel->setColor(engine::Color3B(static_cast<unsigned char>(color >> 16),
                                              static_cast<unsigned char>(color >> 8),
                                              static_cast<unsigned char>(color)));
        _countLabel->setOpacity(static_cast<unsigned char>(color >> 24));
        _countLabel->setVisible(false);
        _button->addChild(_countLabel, 1);
    }
    _displayMode = hasSlot(record, kSlotMode) ? readIntSlot(record, kSlotMode) : -1;
    scheduleUpdate();
    initPlacementFromBlock();
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
}

void UISkillButton::update(float) {
    const engine::RefPtr<UIBase> keep(this);  // the provider may close the form
    // _state is passed by reference and kept between frames, so fields the provider leaves alone
    // hold their last values.
    if (stateProvider) stateProvider(this, _state, _displayMode);
    const AnimationID& effect = _state.effect;
    if (effect.classId >= 0 && effect.actionId >= 0 && !sameAnimation(effect, _shownEffect))
        showEffect(effect);
    if (_state.ready != _shownReady) {
        _shownReady = _state.ready;
        if (_mask) _mask->setVisible(!_shownReady);
    }
    // A count going from 3 to 0 still rewrites the text, but the label is hidden; negative counts
    // hide it too.
    if (_state.count != _shownCount) {
        _shownCount = _state.count;
        if (_countLabel) {
            _countLabel->setString(std::to_string(_shownCount));
            _countLabel->setVisible(_shownCount > 0);
        }
    }
}

void UISkillButton::showEffect(const AnimationID& id) {
    // Stored before anything can fail, so update does not call again for the same id each frame.
    // If creation fails, only a different id leads to another attempt.
    _shownEffect = id;
    if (_effect) return;
    _effect = AniPlayer::create(id);
    if (!_effect) return;
    // Added next frame; the frame's pool would free it before that, so the
    // queued add holds it.
    const engine::RefPtr<AniPlayer> player(_effect);
    const std::weak_ptr<void> alive = lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive, player] {
        // The token is tested first because _button is read through this. If the widget is gone,
        // the add is skipped and the job's reference to the player is released with it.
        if (!alive.expired() && _button) _button->addChild(player.get(), 2);
    });
}

void UISkillButton::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    // The check covers calls made before initWith has created the button.
    if (_button) _button->setContentSize(size);
}

void UISkillButton::setVisible(bool visible) {
    if (_button) _button->setVisible(visible);
    UIBase::setVisible(visible);
}

void UISkillButton::setTouchEnterCallback(UITouchCallback callback) {
    _button->setTouchEnterCallback(std::move(callback));
}
void UISkillButton::setTouchingCallback(UITouchCallback callback) {
    _button->setTouchingCallback(std::move(callback));
}
void UISkillButton::setTouchEndCallback(UITouchCallback callback) {
    _button->setTouchEndCallback(std::move(callback));
}
void UISkillButton::setTouchDoubleCallback(UITouchCallback callback) {
    _button->setTouchDoubleCallback(std::move(callback));
}
void UISkillButton::setTouchCancelCallback(UITouchCallback callback) {
    _button->setTouchCancelCallback(std::move(callback));
}
// Only the inner button's switches change here and in the next method; the base class's versions
// are not called.
void UISkillButton::setTouchEnable(bool enable) { _button->setTouchEnable(enable); }
void UISkillButton::setEnableUserTouch(bool enable) { _button->setEnableUserTouch(enable); }

}  // namespace kx
