#pragma once

// What the one-box award bar does on the battle scene when its count first
// passes its box, for tests until the bars are built: with "IsTeached" false
// and the game not over, the prop tutorial of the first held piece, then
// "IsTeached" set and saved, and "ShowHummerUI" fired (deferred), which
// brings up the HUD's hammer group. Nothing once the tutorial was shown.
#include "board/UIFormGame.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIManager.h"

namespace testsupport {

// True when it started the tutorial.
inline bool reachFirstAwardBox(qor::UIFormGame* hud) {
    uiData* data = kx::SingletonT<uiData>::getInstance();
    if (data->IsTeached || hud->isGameOver()) return false;
    const bool started =
        kx::SingletonT<kx::TeachManager>::getInstance()->runTeachByIndex(hud->findModeVail());
    data->IsTeached = true;
    data->saveUserData();
    kx::SingletonT<kx::UIManager>::getInstance()->callUIRefreshFunctionsWithName("ShowHummerUI", true);
    return started;
}

}  // namespace testsupport
