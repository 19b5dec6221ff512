/*
 * Shows a joystick as a ring and a thumb animation and moves the thumb towards the target that the
 * base class's touch handlers set. The base class does the listening and calls back here for the
 * update schedule and the rules on taking touches. Construction must compute the ring first,
 * because the pictures are placed at its centre.
 */
#include "qorCore/widgets/UIJoyStick.h"

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/BlockAnimation.h"

namespace kx {

UIJoyStick::UIJoyStick(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIJoyStick::~UIJoyStick() = default;

void UIJoyStick::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    setBlockRect(SingletonT<UIManager>::getInstance()->getBlockRect(formName, elementName));
    initRing();
    _ring = createBlockAniPlayer(this, UIManager::kAnimation1Id, false);
    _thumb = createBlockAniPlayer(this, UIManager::kAnimation2Id, false);
    for (AniPlayer* player : {_ring, _thumb}) {
        if (!player) continue;
        player->setPosition(_centre);
        addChild(player);
    }
    // Active() calls this class's startUpdate, which is pure in the base, so it runs from this
    // constructor and not from the base's.
    Active();
    initSlots(record);
}

void UIJoyStick::startUpdate() { scheduleUpdate(); }

void UIJoyStick::stopUpdate() { unscheduleUpdate(); }

bool UIJoyStick::acceptsSeveralFingers() {
    return (SingletonT<UIManager>::getInstance()->getTouchMask() & 1) != 0;
}

void UIJoyStick::update(float) {
    countTick();
    for (engine::Node* thumb : {static_cast<engine::Node*>(_thumb), _secondThumb.get()}) {
        if (!thumb) continue;
        const engine::Vec2 position = thumb->getPosition();
        // Half of the remaining way per call: a thumb 40 away is 20 away after one frame and 10
        // after two.
        thumb->setPosition(position + (_target - position) * 0.5f);
    }
    if (_pressed && getTouchingCallback()) {
        // The callback may release the stick, so a reference is held while it runs.
        const engine::RefPtr<UIBase> keep(this);
        getTouchingCallback()(this);
    }
}

}  // namespace kx
