#include "app/RuntimeConfigManager.h"

#include "app/CoverScene.h"
#include "app/DailyChallengeScene.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/UICustomizeTeachType.h"
#include "app/UIFormCover.h"
#include "app/UIFormGameExit.h"
#include "app/UIFormMainMenu.h"
#include "app/UIFormOption.h"
#include "app/UIFormPlayerId.h"
#include "app/UIFormRateus.h"
#include "board/UIFormFreeHints.h"
#include "board/UIFormGame.h"
#include "board/UIFormLose.h"
#include "bridge/UIFormVideo.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIDefaultTeachType.h"
#include "rankboard/UIFormRankBoard.h"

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
    // The framework's teach types (0, 1, 2, 4, 3), then the game's own (6).
    kx::registerUIDefaultTeachType();
    registerUICustomizeTeachType();

    // One row per form class, in this order of names: cover, battle, map,
    // lose, lose_new, option, rank, player_id, gameexit, video, rate_us,
    // gift_bt, gift_bt_1, free_hints, daily, daily_vip, hammer_vip, mrtz,
    // mrtz_list, mrtz_gift, mrtz_guide, mrtz_quit, fm1. A name gets its row
    // when its class exists; until then its form is built plain.
    registUIFormCreate<UIFormCover>("cover");
    registUIFormCreate<UIFormGame>("battle");
    registUIFormCreate<UIFormMainMenu>("map");
    registUIFormCreate<UIFormLose>("lose");
    registUIFormCreate<UIFormLoseNew>("lose_new");
    registUIFormCreate<UIFormOption>("option");
    registUIFormCreate<UIFormRankBoard>("rank");
    registUIFormCreate<UIFormPlayerId>("player_id");
    registUIFormCreate<UIFormGameExit>("gameexit");
    registUIFormCreate<UIFormVideo>("video");
    registUIFormCreate<UIFormRateus>("rate_us");
    registUIFormCreate<UIFormFreeHints>("free_hints");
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
