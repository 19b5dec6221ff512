#pragma once

// Rewarded videos: a form or the board asks for a video of a reward type; the
// request reaches the SDK once the "video" form has left the stage; the SDK's
// result (through the native `rr`, on the main thread) grants the reward of
// that type or fires the refresh event the asking screen waits for.
//
// Types: 0 a rotating coin with "tipsStoreFreeVideo", "freeCoinAni" and
// "RefreshShowVideo"; 1 a bomb; 2 a rotating coin; 3 "gift_ad_success" and
// "RefreshScoreAward" (the reward forms); 4 nothing; 5 "round_revived" and
// "ReviveCallback"; 6 a hammer; 7 "ChallengeTips"; 8-10
// "GetChallengeAdAwardFirst", "...Second", "...Third" (the challenge's hint
// and video boxes). The props go to the player data (`uiData`), whose adders
// save and fire their own refresh events; the forms and the challenge listen
// to the events. A false result or another type grants
// nothing. A reward rests on the SDK's watched flag alone.
class ADsLogic {
public:
    // Installs the result handler as CorvanSDK::onRewardAdResultCallback
    // (nothing else: the ad-shown holder stays empty).
    static void init();
    // Pops "video" and requests the video (tag, type) when that form leaves
    // the stage. When the form cannot be built the video is requested at
    // once (one line). A second request while one waits is not refused.
    static void showRewardAd(const char* tag, int rewardType);
    // The result handler.
    static void onRewardAdResult(bool ok, int rewardType);

    ADsLogic() = delete;
};
