// The end of a classic game: the test that no held piece fits anywhere, the
// grey of the lost board, the revive offer (a rewarded video that empties the
// whole board), the closing burst and the game-over form with the counters
// and events of a finished game.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/UIFormLose.h"
#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIAniBox.h"

namespace {

const char* const kTag = "GameLayer";
const char* const kOfferForm = "continue";
const char* const kReviveEvent = "ReviveCallback";
const char* const kCountdownSound = "sounds/countdown.mp3";
const char* const kReviveRewardSound = "sounds/hwin.mp3";
constexpr int kReviveRewardType = 5;
constexpr float kGreyRowStep = 0.1f;
constexpr float kReviveFade = 0.5f;
constexpr float kBurstRowStep = 0.15f;
// A revive is offered only above this score.
constexpr int kReviveMinScore = 500;

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

bool guideCompleted() { return kx::SingletonT<GuideManager>::getInstance()->isCompleted(); }

// The countdown of the offer: the player of its animation box "or4"; null
// (logged) when the form has none.
kx::AniPlayer* countdownOf(kx::UIBase* offer) {
    auto* box = dynamic_cast<kx::UIAniBox*>(offer->findChildByName(kOfferForm, "or4"));
    kx::AniPlayer* countdown = box ? box->getAniPlayer() : nullptr;
    if (!countdown)
        ENGINE_LOGW(kTag, "the form \"%s\" has no countdown \"or4\"; the offer waits for its buttons",
                    kOfferForm);
    return countdown;
}

// Holds the countdown where it is: its skeleton (or its clip player) stops
// updating and its end no longer closes the offer.
void holdCountdown(kx::AniPlayer* countdown) {
    if (!countdown) return;
    countdown->setPlayOverFunction(kx::AniPlayOverFunc());
    kx::BaseAniPlayer* inner = countdown->getPlayer();
    if (auto* skeletal = dynamic_cast<kx::SpineAniPlayer*>(inner)) {
        if (skeletal->getSkeleton()) skeletal->getSkeleton()->pause();
    } else if (inner) {
        inner->pause();
    }
}

void closeOffer() {
    ui()->removePopUpFormByName(kOfferForm);
    sound()->setLoopSoundStop(kCountdownSound);
}

kx::UIBase* offerButton(kx::UIBase* offer, const char* name) {
    kx::UIBase* button = offer->findChildByName(kOfferForm, name);
    if (!button) ENGINE_LOGW(kTag, "the form \"%s\" has no button \"%s\"", kOfferForm, name);
    return button;
}

// The game-over form's own set-up: its score (and best score) and the
// play-again callback its button runs.
void setUpLoseForm(kx::UIBase* form, int score, int best, std::function<void()> playAgain) {
    if (auto* lose = dynamic_cast<qor::UIFormLoseNew*>(form)) {
        lose->initWithScore(score);
        lose->playAgainCallback = [playAgain = std::move(playAgain)](kx::UIBase*) {
            if (playAgain) playAgain();
        };
    } else if (auto* lose = dynamic_cast<qor::UIFormLose*>(form)) {
        lose->initWithScore(score, best);
        lose->playAgainCallback = [playAgain = std::move(playAgain)](kx::UIBase*) {
            if (playAgain) playAgain();
        };
    }
}

}  // namespace

bool GameLayer::checkGameOver() {
    for (int k = 0; k < kHolderCount; ++k)
        if (_modes[k] && canFillToMapModeType(_modes[k]->getShapeId(), _modeRotations[k])) return false;

    // A rotating coin saves the game when a turn makes a piece fit: the place
    // is hinted and, past the guide, the coin is armed for the player.
    if (player()->RotatingCoin != 0) {
        for (int k = 0; k < kHolderCount; ++k) {
            if (!_modes[k]) continue;
            const int shapeId = _modes[k]->getShapeId();
            for (int turn = 0; turn < 4; ++turn) {
                const int rotation = (_modeRotations[k] + 90 * turn) % 360;
                std::vector<IntCoord> anchors;
                calculateCanFillToMapIntCoord(anchors, shapeId, rotation);
                if (anchors.empty()) continue;
                showLastOneTips(k, rotation);
                if (guideCompleted()) setUseRotating(true);
                return false;
            }
        }
    }

    for (int k = 0; k < kHolderCount; ++k)
        if (_modes[k]) return true;
    return false;
}

void GameLayer::showFail(std::function<void()> callback) {
    // Two drops settling close together both find the lost board; one fail
    // sequence (and one offer or form) is enough.
    if (_failRunning) return;
    _failRunning = true;
    for (int r = 0; r < static_cast<int>(_jewels.size()); ++r)
        for (ObjJewel* cell : _jewels[r])
            if (!cell->isEmpty()) cell->showGreyFadeIn(kGreyRowStep * static_cast<float>(r));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(uiData::engineRow * kGreyRowStep + kGreyRowStep),
                                 engine::CallFunc::create([callback = std::move(callback)] {
                                     if (callback) callback();
                                 })));
}

void GameLayer::doGameOverLogic() {
    if (_score > kReviveMinScore && !player()->continueOffered &&
        CorvanSDK::hasRewardAd(CorvanSDK::AD_GAME_PASSLEVEL)) {
        showReviveOffer();
        return;
    }
    showFailAfter([this] { popupLoseForm(); });
}

void GameLayer::showReviveOffer() {
    kx::UIBase* offer = ui()->popUpFormByName(kOfferForm, false);
    if (!offer) {
        ENGINE_LOGW(kTag, "the revive offer \"%s\" cannot be opened; the game ends", kOfferForm);
        showFailAfter([this] { popupLoseForm(); });
        return;
    }
    player()->continueOffered = true;
    const std::weak_ptr<void> self = lifeToken();
    kx::AniPlayer* countdown = countdownOf(offer);

    // The countdown running out and the decline both close the offer; its
    // close action then ends the game.
    if (countdown) countdown->setPlayOverFunction([](void*) { closeOffer(); });
    if (kx::UIBase* watch = offerButton(offer, "bt1")) {
        watch->setTouchEndCallback([offer](kx::UIBase*) {
            CorvanSDK::trackEvent("revived_click");
            player()->ReviveCount = 1;
            ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, kReviveRewardType);
            // The offer waits for the video's answer, or for the decline.
            holdCountdown(countdownOf(offer));
            sound()->setLoopSoundStop(kCountdownSound);
            sound()->playSound(kReviveRewardSound);
        });
    }
    if (kx::UIBase* decline = offerButton(offer, "bt2"))
        decline->setTouchEndCallback([](kx::UIBase*) { closeOffer(); });
    // Owned by the offer: the registration ends when it leaves the scene, so
    // a video watched after the decline revives nothing.
    ui()->registerUIRefreshFunctionWithName(kReviveEvent, offer, [this, self, offer] {
        if (self.expired()) return;
        revive();
        setAllTouchEnable(true);
        // Closing now leads back into the game, not to the game-over form.
        offer->setOnExitCallback(nullptr);
        ui()->removePopUpFormByName(kOfferForm);
    });
    offer->setOnExitCallback([this, self] {
        if (self.expired()) return;
        showFailAfter([this] { popupLoseForm(); });
    });
    sound()->playSound(kCountdownSound, true);
}

void GameLayer::revive() {
    int emptied = 0;
    for (std::vector<ObjJewel*>& row : _jewels) {
        for (ObjJewel* cell : row) {
            if (cell->isEmpty()) continue;
            ++emptied;
            cell->showGreyFadeOut(kReviveFade);
            // Empty at once, so the revived board takes drops; the picture
            // stays until the fade has run.
            cell->setKind(-1);
            runAction(engine::Sequence::create(engine::DelayTime::create(kReviveFade),
                                               engine::CallFunc::create([this, cell] {
                                                   // A block dropped there since keeps its cell and pictures.
                                                   if (cell->isEmpty()) {
                                                       cell->die();
                                                       cell->FadeAll();
                                                   }
                                                   playDieEffect(cell, cell->getShowColor());
                                               })));
        }
    }
    _isGameOver = false;
    _failRunning = false;
    addScore(emptied, true);
    checkModeGrey();
    saveGameData(false);
}

void GameLayer::showFailAfter(std::function<void()> callback) {
    kx::UIBase* anchor = hudControl("or24");
    playOnce("combo", "no_move", anchor ? anchor->getWorldPosition() : engine::Vec2::ZERO, 9, false, true);
    int rows = 0;
    for (std::vector<ObjJewel*>& row : _jewels) {
        bool occupied = false;
        for (ObjJewel* cell : row) occupied = occupied || !cell->isEmpty();
        if (!occupied) continue;
        ++rows;
        for (ObjJewel* cell : row) {
            if (cell->isEmpty()) continue;
            runAction(engine::Sequence::create(
                engine::DelayTime::create(kBurstRowStep * static_cast<float>(rows)),
                engine::CallFunc::create([this, cell] {
                    cell->die();
                    cell->FadeAll();
                    playOnce("effect_sanxiao_sp", "effect_sanxiao_hui", cell->getPosition(), 8, false, true);
                })));
        }
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kBurstRowStep * static_cast<float>(rows) + kBurstRowStep),
        engine::CallFunc::create([callback = std::move(callback)] {
            if (callback) callback();
        })));
}

void GameLayer::popupLoseForm() {
    uiData* data = player();
    const char* name = _newBest ? "lose_new" : "lose";
    std::function<void()> playAgain = losePlayAgainCallback(name);
    kx::UIBase* form = ui()->popUpFormByName(name, false);
    if (form) {
        setUpLoseForm(form, _score, _highestScore, playAgain);
    } else {
        ENGINE_LOGW(kTag, "the game-over form \"%s\" cannot be opened", name);
    }

    ++data->GameCounterOneDay;
    if (_newBest) ++data->AllGameCounter;
    CorvanSDK::trackEvent("gameOver");
    char info[160];
    std::snprintf(info, sizeof(info),
                  "score,%d,failType,%d,time,%d,revive,%d,useRatoteNum,%d,useHummerNum,%d", _score, 0,
                  data->GameTime, data->ReviveCount, data->useRatoteNum, data->useHummerNum);
    CorvanSDK::trackEvent("levelInfo", info);
    // Without a form the lost board would wait, touch off, for ever: the
    // next game starts at once.
    if (!form) playAgain();
}

std::function<void()> GameLayer::losePlayAgainCallback(const char* formName) {
    const std::string name = formName ? formName : "";
    const std::weak_ptr<void> hud = _form ? _form->lifeToken() : std::weak_ptr<void>();
    const std::weak_ptr<void> self = lifeToken();
    return [this, name, hud, self] {
        ui()->removePopUpFormByName(name);
        if (hud.expired() || self.expired()) return;
        hudPlayAgain();
    };
}

void GameLayer::registBible() {}
