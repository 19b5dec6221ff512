#include "app/CoverScene.h"

#include "app/SceneSetUp.h"
#include "engine/runtime/EventKeyboard.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

CoverScene::~CoverScene() = default;

bool CoverScene::init() {
    kx::BaseScene::init();
    setUpGameScene(this, "cover",
                   [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); });
    return true;
}

void CoverScene::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    if (keyCode != engine::EventKeyboard::KEY_BACK) return;
    kx::UIManager* ui = kx::SingletonT<kx::UIManager>::getInstance();
    if (!ui->isPopUpFormExit()) {
        ui->popUpFormByName("gameexit", false);
        return;
    }
    kx::UIBase* top = ui->getTopPopUpForm();
    if (!top) return;
    const std::string& name = top->getFormName();
    if (name == "video") return;  // the video request waits for it to leave by itself
    if (name == "rank") {
        ui->removeAllPopUpForm();
        return;
    }
    // No touch gate here: a second press restarts the one out action (the
    // form stops its running out action first), so it still closes one form.
    top->runOutAction();
}

}  // namespace qor
