/*
 * Runs the cover as a plain frame counter. The constructor finds the bar and starts the per-frame
 * updates; update() then raises the count until the limit, where it stops itself and asks for the
 * next scene.
 */
#include "app/UIFormCover.h"

#include <utility>

#include "app/CommonTools.h"
#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "engine/runtime/Transition.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/widgets/UIProgressBar.h"

namespace qor {

namespace {
const char* const kTag = "UIFormCover";
}

UIFormCover::UIFormCover(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    ++kx::SingletonT<uiData>::getInstance()->LogOnTime;
    _loadingBar = dynamic_cast<kx::UIProgressBar*>(findChildByName(getFormName(), "tb1"));
    if (_loadingBar)
        _loadingBar->setVisible(true);
    else
        ENGINE_LOGW(kTag, "the form \"%s\" has no progress bar \"tb1\": the cover counts without it",
                    getFormName().c_str());
    scheduleUpdate();
}

UIFormCover::~UIFormCover() = default;

void UIFormCover::update(float /*dt*/) {
    ++_frameCount;
    // The count serves directly as the percentage because kFullCount is 100: the 37th update shows
    // 37.
    if (_loadingBar) _loadingBar->setPercent(static_cast<float>(_frameCount), true);
    if (_frameCount < kFullCount) return;
    // Stopping first keeps the sign-in and the scene change to one request each; a further update
    // would count 101 and ask again.
    unscheduleUpdate();
    if (!CorvanSDK::isGoogleLogin()) CorvanSDK::silentLoginGoogle(0);
    if (!CommonTools::replaceScene<engine::TransitionFade>(kNextGameState, kFadeSeconds))
        ENGINE_LOGW(kTag, "no scene for game state %d: the cover stays", kNextGameState);
}

}  // namespace qor
