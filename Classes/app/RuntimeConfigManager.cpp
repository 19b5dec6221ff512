#include "app/RuntimeConfigManager.h"

#include "app/CoverScene.h"
#include "app/DailyChallengeScene.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/UIFormCover.h"
#include "bridge/UIFormVideo.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/ui/UIControlCreaters.h"

namespace qor {

namespace {
template <class T>
kx::GameStateManager::SceneFactory sceneFactory() {
    return []() -> engine::Scene* { return T::create(); };
}
}  // namespace

void RuntimeConfigManager::registerUI() {
    // The framework's own table: the game's widget classes are the defaults.
    kx::registerUIDefaultCreater();

    // One row per form class, in the order of the form table.
    registUIFormCreate<UIFormCover>("cover");
    registUIFormCreate<UIFormVideo>("video");
}

void RuntimeConfigManager::registerCustomizeUI() {}

void RuntimeConfigManager::registerScenes() {
    kx::GameStateManager* states = kx::SingletonT<kx::GameStateManager>::getInstance();
    states->regiterGameState(2, sceneFactory<CoverScene>());
    states->regiterGameState(4, sceneFactory<GameScene>());
    states->regiterGameState(3, sceneFactory<MainScene>());
    states->regiterGameState(6, sceneFactory<DailyChallengeScene>());
}

}  // namespace qor
