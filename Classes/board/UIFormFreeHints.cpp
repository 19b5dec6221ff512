/*
 * Wires a pop-up in two steps: the constructor sets the player flag and the switch, and
 * initWithVideo then picks the animation, the text and the video for one reward type. Widgets are
 * looked up by name at each use, and a missing one is logged and skipped, so the remaining
 * controls still work. Both buttons that close the form go through closeForm, which removes it by
 * name, so their callbacks need no pointer to it.
 */
#include "board/UIFormFreeHints.h"

#include <utility>

#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "playerdata/uiData.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

namespace {

constexpr const char* kTag = "UIFormFreeHints";
// Above whatever the layout puts into the animation's box.
constexpr int kAnimationZOrder = 11;

void closeForm() {
    kx::SingletonT<kx::UIManager>::getInstance()->removePopUpFormByName(UIFormFreeHints::kFormName);
}

}  // namespace

UIFormFreeHints::UIFormFreeHints(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    // Written before the switch is looked up, so the flag is true even when the form has no "bt3".
    kx::SingletonT<uiData>::getInstance()->DontShowFreeHints = true;
    kx::UIBase* toggle = findChildByName(getFormName(), "bt3");
    if (!toggle) {
        ENGINE_LOGW(kTag, "\"%s\" has no \"bt3\": no switch", getFormName().c_str());
        return;
    }
    // First touch: toggleCount is 0, so skip is false, "or6" shows, "or7" hides and the flag is
    // cleared. The second, at count 1, reverses all three. The parity is read before the count is
    // raised.
    toggle->setTouchEndCallback([this](kx::UIBase*) {
        // The flag starts true, so odd counts turn it back on.
        const bool skip = toggleCount % 2 != 0;
        setShown("or6", !skip);
        setShown("or7", skip);
        kx::SingletonT<uiData>::getInstance()->DontShowFreeHints = skip;
        ++toggleCount;
    });
}

UIFormFreeHints::~UIFormFreeHints() = default;

void UIFormFreeHints::initWithVideo(int rewardType) {
    const char* animation = rewardType == kRotatingCoinType ? "animation"
                            : rewardType == kHammerType     ? "hammer"
                                                            : nullptr;
    if (animation) {
        kx::UIBase* host = findChildByName(getFormName(), "or4");
        kx::Spine* spine = kx::Spine::create(kSkeleton, "");
        if (!host) {
            ENGINE_LOGW(kTag, "\"%s\" has no \"or4\": no animation", getFormName().c_str());
        } else if (!spine) {
            ENGINE_LOGW(kTag, "no skeleton \"%s\": no animation", kSkeleton);
        } else {
            // An unknown animation name is only logged; the skeleton is still added to its host
            // below.
            if (!spine->setAnimation(0, animation, true))
                ENGINE_LOGW(kTag, "skeleton \"%s\" has no animation \"%s\"", kSkeleton, animation);
            host->addChild(spine, kAnimationZOrder);
        }
        // The text is chosen even when the host or the skeleton is missing. Inside this branch the
        // type is one of the two known ones, so the else means the hammer.
        if (rewardType == kRotatingCoinType)
            showRotatingCoinText();
        else
            showHammerText();
    }

    if (kx::UIBase* watch = findChildByName(getFormName(), "bt1")) {
        watch->setTouchEndCallback([rewardType](kx::UIBase*) {
            closeForm();
            CorvanSDK::trackEvent("video_shown_to_tips");
            ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, rewardType);
        });
    } else {
        ENGINE_LOGW(kTag, "\"%s\" has no \"bt1\": no video", getFormName().c_str());
    }
    if (kx::UIBase* close = findChildByName(getFormName(), "bt2"))
        close->setTouchEndCallback([](kx::UIBase*) { closeForm(); });
    else
        ENGINE_LOGW(kTag, "\"%s\" has no \"bt2\": no close button", getFormName().c_str());
}

void UIFormFreeHints::showRotatingCoinText() {
    setShown("tb2", false);
    setShown("tb3", true);
}

void UIFormFreeHints::showHammerText() {
    setShown("tb2", true);
    setShown("tb3", false);
}

void UIFormFreeHints::setShown(const char* element, bool shown) {
    if (kx::UIBase* widget = findChildByName(getFormName(), element))
        widget->setVisible(shown);
    else
        ENGINE_LOGW(kTag, "\"%s\" has no \"%s\"", getFormName().c_str(), element);
}

}  // namespace qor
