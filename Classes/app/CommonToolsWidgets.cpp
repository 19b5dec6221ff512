// The common helpers that reach into widgets: an animation box's player and
// a button's enabling.
#include "app/CommonTools.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UIAniBox.h"

kx::AniPlayer* CommonTools::getAnimation(kx::UIBase* control) {
    // A dynamic_cast of null gives null, so a null control and a control of another type leave by
    // the same path.
    auto* box = dynamic_cast<kx::UIAniBox*>(control);
    return box ? box->getAniPlayer() : nullptr;
}

kx::AniPlayer* CommonTools::changeAnimation(kx::UIBase* control, const kx::AnimationID& id) {
    // Tested before the control is looked at: an id with action -1 returns null and the box keeps
    // its animation.
    if (id.classId < 0 || id.actionId < 0) return nullptr;
    kx::AniPlayer* player = getAnimation(control);
    if (player) player->resetAnimation(id);
    return player;
}

kx::AniPlayer* CommonTools::changeAniAction(kx::UIBase* control, int actionId) {
    kx::AniPlayer* player = getAnimation(control);
    // Needs the inner player as well; without one no action is set, yet the outer player is still
    // returned.
    if (player && player->getPlayer()) player->getPlayer()->setActionID(actionId, true, 0);
    return player;
}

void CommonTools::setBtnEnable(kx::UIBase* button, bool enable) {
    if (!button) return;
    button->setVisible(enable);
    button->setEnableUserTouch(enable);
}
