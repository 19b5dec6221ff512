#pragma once

#include <cstdint>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The pop-up "free_hints": a free prop for watching a rewarded video. "bt1"
// watches, "bt2" closes, "bt3" is the "do not show again" switch whose marks
// "or6" (off) and "or7" (on) follow the player data's "DontShowFreeHints".
//
// Opening the form sets that flag (in memory; the next save of the player
// data stores it), so a player who never touches the switch is not asked
// again: the HUD then requests the video straight away.
class UIFormFreeHints : public kx::CreateSimpleT<UIFormFreeHints, kx::UICustomBase> {
public:
    static constexpr const char* kFormName = "free_hints";
    static constexpr const char* kSkeleton = "free";
    static constexpr int kRotatingCoinType = 2;
    static constexpr int kHammerType = 6;

    explicit UIFormFreeHints(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormFreeHints() override;

    // Fills the form for a reward type (2 the rotating coin, 6 the hammer;
    // another type shows no animation and leaves the texts as laid out) and
    // arms "bt1" to ask for a video of that type. Called once, right after
    // the form is opened.
    void initWithVideo(int rewardType);
    void showRotatingCoinText();
    void showHammerText();

private:
    void setShown(const char* element, bool shown);

    int32_t toggleCount = 0;  // touches on the switch; the first one turns the flag off
};

}  // namespace qor
