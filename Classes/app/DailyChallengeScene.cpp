/*
 * Builds the challenge screen and answers its back key. The set-up call receives a lambda that
 * forwards key releases to onKeyReleased, which asks the UI manager for the top pop-up and acts on
 * its name.
 */
#include "app/DailyChallengeScene.h"

#include <string>

#include "app/CommonTools.h"
#include "app/SceneSetUp.h"
#include "engine/runtime/EventKeyboard.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

DailyChallengeScene::~DailyChallengeScene() = default;

bool DailyChallengeScene::init() {
    kx::BaseScene::init();
    setUpGameScene(this, "mrtz",
                   [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); });
    CommonTools::addScreenTouchSpineEffect(this, getEventDispatcher());
    return true;
}

void DailyChallengeScene::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    if (keyCode != engine::EventKeyboard::KEY_BACK) return;
    kx::UIManager* ui = kx::SingletonT<kx::UIManager>::getInstance();
    if (!ui->isPopUpFormExit()) {
        ui->popUpFormByName("mrtz_quit", false);
        return;
    }
    kx::UIBase* top = ui->getTopPopUpForm();
    // While the top form has its touch off, a back press does nothing.
    if (!top || !top->isTouchEnable()) return;
    // Held as a copy, so the string passed to the removal does not depend on the form being
    // removed.
    const std::string name = top->getFormName();
    // "mrtz_gift" and every other form stay: they end by their own buttons.
    if (name == "mrtz_guide" || name == "mrtz_list" || name == "mrtz_quit") ui->removePopUpFormByName(name);
}

}  // namespace qor
