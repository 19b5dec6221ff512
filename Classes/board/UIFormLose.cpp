#include "board/UIFormLose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "bridge/CorvanSDK.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "playerdata/DayNumber.h"
#include "playerdata/uiData.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelBase.h"
#include "qorCore/widgets/UIProgressBar.h"

namespace qor {

namespace {

constexpr const char* kTag = "UIFormLose";
// The leaderboard the platform shows; the platform side knows it by this name.
constexpr const char* kLeaderBoard = "全球排行";
constexpr float kPopInSeconds = 0.5f;

kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

// A count in int32, whatever the double: truncated toward zero, saturated at
// the ends of the range (a tiny share of a huge best score gives a huge step).
int32_t saturated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

kx::UIBase* element(kx::UIBase* form, const char* name) {
    kx::UIBase* widget = form->findChildByName(form->getFormName(), name);
    if (!widget) ENGINE_LOGW(kTag, "\"%s\" has no \"%s\"", form->getFormName().c_str(), name);
    return widget;
}

void onTouchEnd(kx::UIBase* form, const char* name, kx::UITouchCallback callback) {
    if (kx::UIBase* widget = element(form, name)) widget->setTouchEndCallback(std::move(callback));
}

void share(kx::UIBase*) { CorvanSDK::share(); }
void showLeaderBoard(kx::UIBase*) { CorvanSDK::showGoogleLeaderBoard(kLeaderBoard); }

// Shown from nothing, grown to full size.
void popIn(kx::UIBase* form, const char* name) {
    kx::UIBase* widget = element(form, name);
    if (!widget) return;
    widget->setVisible(true);
    widget->setScale(0.0f);
    widget->runAction(engine::ScaleTo::create(kPopInSeconds, 1.0f));
}

}  // namespace

// --- lose ---------------------------------------------------------------------

UIFormLose::UIFormLose(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    auto playAgain = [this](kx::UIBase* button) {
        if (playAgainCallback) playAgainCallback(button);
    };
    onTouchEnd(this, "bt1", playAgain);
    onTouchEnd(this, "bt2", playAgain);
    onTouchEnd(this, "bt3", share);
    onTouchEnd(this, "bt4", showLeaderBoard);
    _countSoundId = sound()->playSound(kCountSound, true, 1.0f);
}

UIFormLose::~UIFormLose() = default;

void UIFormLose::initWithScore(int score, int best) {
    showNumber("tb1", rollingScore);
    showNumber("tb3", best);
    showNumber("tb4", saturated(static_cast<double>(best) - score));

    scoreBar = dynamic_cast<kx::UIProgressBar*>(element(this, "tb5"));
    if (scoreBar) scoreBar->setVisible(true);

    targetPercent =
        best == 0 ? 100.0f : static_cast<float>(std::min(static_cast<double>(score) / best * 100.0, 100.0));
    scoreStep = targetPercent == 0.0f ? 0 : saturated(score / static_cast<double>(targetPercent));
    finalScore = score;
    scheduleUpdate();
}

void UIFormLose::update(float) {
    if (shownPercent < targetPercent) {
        // The last step stops at the target: a share below half a percent
        // does not flash a fuller bar for a frame.
        shownPercent = std::min(shownPercent + kPercentPerFrame, targetPercent);
        if (scoreBar) scoreBar->setPercent(shownPercent, false);
        rollingScore = saturated(scoreStep * static_cast<double>(kPercentPerFrame) + rollingScore);
        // The truncated step overshoots a small score against a large best
        // (1 of 1,000 would show 5 before it settles on 1).
        if (finalScore >= 0) rollingScore = std::min(rollingScore, finalScore);
        showNumber("tb1", rollingScore);
        return;
    }
    finishCountUp();
}

void UIFormLose::finishCountUp() {
    if (scoreBar) scoreBar->setPercent(targetPercent, false);
    showNumber("tb1", finalScore);
    showAll();
    sound()->setLoopSoundStop(kCountSound);
    _countSoundId = -1;
    unscheduleUpdate();
}

void UIFormLose::onExit() {
    // Played again before the count-up ended: the loop would run on into the
    // next game. Only this form's own play is stopped.
    if (_countSoundId >= 0 && sound()->getLoopSoundId(kCountSound) == _countSoundId)
        sound()->setLoopSoundStop(kCountSound);
    _countSoundId = -1;
    kx::UICustomBase::onExit();
}

void UIFormLose::showAll() {
    popIn(this, "bt2");
    popIn(this, "bt3");
    popIn(this, "bt4");
}

void UIFormLose::showNumber(const char* name, int value) {
    if (auto* label = dynamic_cast<kx::UILabelBase*>(element(this, name))) label->setString(value);
}

// --- lose_new -------------------------------------------------------------------

UIFormLoseNew::UIFormLoseNew(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    auto playAgain = [this](kx::UIBase* button) {
        if (playAgainCallback) playAgainCallback(button);
    };
    onTouchEnd(this, "bt1", playAgain);
    onTouchEnd(this, "bt2", playAgain);
    onTouchEnd(this, "bt3", showLeaderBoard);
    onTouchEnd(this, "bt4", share);
    sound()->playSound(kBestSound, false, 1.0f);
}

UIFormLoseNew::~UIFormLoseNew() = default;

void UIFormLoseNew::initWithScore(int score) {
    kx::UIBase* host = element(this, "or5");
    kx::Spine* trophy = kx::Spine::create(kTrophySkeleton, "");
    bool playing = false;
    if (!trophy) {
        ENGINE_LOGW(kTag, "no skeleton \"%s\": the buttons show at once", kTrophySkeleton);
    } else if (!trophy->setAnimation(0, "animation", false)) {
        ENGINE_LOGW(kTag, "skeleton \"%s\" has no \"animation\": the buttons show at once", kTrophySkeleton);
    } else if (host) {
        host->addChild(trophy);
        playing = true;
    }

    if (auto* label = dynamic_cast<kx::UILabelBase*>(element(this, "tb1"))) label->setString(score);

    // Nothing would ever complete: what waits for the trophy runs now.
    if (!playing) {
        onTrophyShown();
        return;
    }
    trophy->setCompleteListener([this](kx::Spine::TrackEntry*) { onTrophyShown(); });
}

void UIFormLoseNew::onTrophyShown() {
    showAll();
    uiData* player = kx::SingletonT<uiData>::getInstance();
    if (!player->canPopupRateForm()) return;
    if (!kx::SingletonT<kx::UIManager>::getInstance()->popUpFormByName("rate_us", false)) {
        ENGINE_LOGW(kTag, "no \"rate_us\" form: no rate prompt");
        return;
    }
    // In memory: the player data's next save stores it.
    player->PopUpRateFormDay = dayNumber();
}

void UIFormLoseNew::showAll() {
    popIn(this, "bt1");
    popIn(this, "bt3");
    popIn(this, "bt4");
}

}  // namespace qor
