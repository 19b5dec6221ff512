/*
 * Builds the board screen and routes its key releases. The lambda given to the set-up call leads
 * to onKeyReleased, which splits three ways: keys other than back go to QuillfenBible, back with a
 * pop-up open is decided by that form's name, and back with none open may reach CorvanSDK.
 */
#include "app/GameScene.h"

#include <initializer_list>
#include <string>

#include "app/CommonTools.h"
#include "app/SceneSetUp.h"
#include "board/GuideManager.h"
#include "board/QuillfenBible.h"
#include "bridge/CorvanSDK.h"
#include "engine/runtime/EventKeyboard.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

namespace {
// Compares the text, not the pointers, because the left side is a std::string.
bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}
}  // namespace

GameScene::~GameScene() = default;

bool GameScene::init() {
    kx::BaseScene::init();
    setUpGameScene(this, "battle",
                   [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); });
    CommonTools::addScreenTouchSpineEffect(this, getEventDispatcher());
    return true;
}

void GameScene::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    if (keyCode != engine::EventKeyboard::KEY_BACK) {
        QuillfenBible::use(keyCode, this);
        return;
    }
    kx::UIManager* ui = kx::SingletonT<kx::UIManager>::getInstance();
    if (ui->isPopUpFormExit()) {
        kx::UIBase* top = ui->getTopPopUpForm();
        if (!top || !top->isTouchEnable()) return;
        const std::string name = top->getFormName();
        // Forms that decide for themselves how they end.
        if (isOneOf(name, {"lose", "lose_new", "video", "daily", "daily_vip", "gift_bt", "mrtz_gift"}))
            return;
        // This form and "cover" stay open beneath the question; repeating the press then meets the
        // question as the top form.
        if (name == "mrtz") {
            ui->popUpFormByName("mrtz_quit", false);
        } else if (name == "cover") {
            ui->popUpFormByName("gameexit", false);
        } else if (isOneOf(name, {"mrtz_list", "mrtz_quit", "mrtz_guide"})) {
            ui->removePopUpFormByName(name);
        } else {
            // Untouchable while it leaves, so a second press finds it gated.
            top->runOutAction();
            top->setTouchEnable(false);
        }
        return;
    }
    kx::UIBase* battle = ui->getFormByName<kx::UIBase*>("battle", 0);
    // The form lookup may give null, so it is tested first; an untouchable board or an unfinished
    // guide drops the press.
    if (battle && battle->isTouchEnable() && kx::SingletonT<GuideManager>::getInstance()->isCompleted())
        CorvanSDK::onQuit();
}

}  // namespace qor
