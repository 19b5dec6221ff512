// The board layer's calls into the HUD form that owns it.
#include "board/GameLayer.h"
#include "board/UIFormGame.h"
#include "engine/base/Log.h"

void GameLayer::hudPlayAgain() {
    if (auto* hud = dynamic_cast<qor::UIFormGame*>(_form)) {
        hud->playAgain();
        return;
    }
    // A layer on a plain form (no HUD) has nobody to start a new game.
    ENGINE_LOGI("GameLayer", "no HUD form: the lost board stays as it is");
}
