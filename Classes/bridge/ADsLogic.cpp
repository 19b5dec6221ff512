/*
 * Carries a rewarded video from request to grant. showRewardAd opens a form and leaves a request
 * on its exit callback, CorvanSDK runs the video, and onRewardAdResult turns the outcome into
 * props or refresh events. The two halves share no state: the reward type passed out with the
 * request is what selects the grant on return, so both must agree on its numbers. init has to run
 * before a result arrives, or the handler is not installed.
 */
#include "bridge/ADsLogic.h"

#include <string>

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace {
const char* const kTag = "ADsLogic";
const char* const kVideoForm = "video";

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
void fire(const char* event) { ui()->callUIRefreshFunctionsWithName(event, true); }
}  // namespace

void ADsLogic::init() { CorvanSDK::onRewardAdResultCallback = &ADsLogic::onRewardAdResult; }

void ADsLogic::showRewardAd(const char* tag, int rewardType) {
    // Copied into a string because the exit callback runs after this call has returned, when the
    // caller's `tag` may be gone. A null `tag` becomes empty text.
    const std::string place = tag ? tag : "";
    kx::UIBase* form = ui()->popUpFormByName(kVideoForm, false);
    if (!form) {
        ENGINE_LOGW(kTag, "the \"%s\" form cannot be opened: requesting the video (type %d) at once",
                    kVideoForm, rewardType);
        CorvanSDK::showRewardAd(place.c_str(), rewardType);
        return;
    }
    form->setOnExitCallback([place, rewardType] { CorvanSDK::showRewardAd(place.c_str(), rewardType); });
}

void ADsLogic::onRewardAdResult(bool ok, int rewardType) {
    // A failed video fires no event, so a screen waiting for one hears nothing from here.
    if (!ok) return;
    switch (rewardType) {
        case 0:
            // The coin is added before the events fire, so a handler that reads the count finds
            // the new one.
            player()->addRotatingCoin(1, true);
            CorvanSDK::trackEvent("tipsStoreFreeVideo");
            fire("freeCoinAni");
            fire("RefreshShowVideo");
            break;
        case 1:
            player()->addBombCount(1, true);
            break;
        case 2:
            player()->addRotatingCoin(1, true);
            break;
        case 3:
            CorvanSDK::trackEvent("gift_ad_success");
            fire("RefreshScoreAward");
            break;
        case 5:
            CorvanSDK::trackEvent("round_revived");
            fire("ReviveCallback");
            break;
        case 6:
            player()->addHammerCount(1, true);
            break;
        case 7:
            fire("ChallengeTips");
            break;
        case 8:
            fire("GetChallengeAdAwardFirst");
            break;
        case 9:
            fire("GetChallengeAdAwardSecond");
            break;
        case 10:
            fire("GetChallengeAdAwardThird");
            break;
        default:  // 4 and unknown types: nothing to grant
            break;
    }
}
