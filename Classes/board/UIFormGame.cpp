/*
 * Runs the HUD around one board layer: it shows the prop counts held in the player data, turns
 * button touches into calls on the board and swaps the board for a new one on restart. The
 * constructor fills the controls and registers named refresh handlers that redraw single parts of
 * the HUD; onEnter then creates the board. Whether a prop is armed is held in a flag here and
 * passed to the board, and a callback from the board writes changes back into the flags. Button
 * handlers check gameLayer, which is null before the first onEnter and when creation fails.
 */
#include "board/UIFormGame.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GameLayer.h"
#include "board/UIFormFreeHints.h"
#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "playerdata/uiData.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "rundata/RunDataManager.h"
#include "rundata/RunDataTables.h"

namespace qor {

namespace {

const char* const kTag = "UIFormGame";
const char* const kGlowSkeleton = "daojuguang";
// Reward types of the rewarded videos the prop buttons ask for.
constexpr int kBombVideo = 1;
constexpr int kRotatingCoinVideo = 2;

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
DailyChallengeSystem* challenge() { return DailyChallengeSystem::getinstance(); }

// Opens a pop-up form by name; a form the UI data lacks opens nothing.
kx::UIBase* openPopUp(const char* name) {
    kx::UIBase* form = ui()->popUpFormByName(name, false);
    if (!form) ENGINE_LOGI(kTag, "the pop-up form \"%s\" cannot be opened", name);
    return form;
}

}  // namespace

UIFormGame::UIFormGame(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    uiData* data = player();

    initRotatingCoinUI();
    initBombUI();
    initBoxUI();
    // An untaught player gets no hammer set-up here; the "ShowHummerUI" handler below shows "or37"
    // and does it later.
    if (data->IsTeached)
        initHammerUI();
    else
        setVisible("or37", false);

    scoreLabel = controlAs<kx::UILabelFNT>("tb2");
    initProgressType(data->AwardProgress, data->AwardScore);
    highestScoreLabel = controlAs<kx::UILabelFNT>("tb1");

    if (kx::UIBase* pause = control("bt1")) {
        pause->setTouchEnterCallback([](kx::UIBase*) {
            kx::SingletonT<kx::SoundManager>::getInstance()->playSound("sounds/button_push.mp3", false, 1.0f);
        });
        // The callbacks below hold a raw `this`, and the inner one sits on another form. The weak
        // token lets that one find out whether this form is still alive before it touches a
        // member.
        const std::weak_ptr<void> alive = lifeToken();
        pause->setTouchEndCallback([this, alive](kx::UIBase*) {
            kx::UIBase* option = openPopUp("option");
            // This "bt1" is the restart button of the "option" form, not the pause button of the
            // same name on this form. Its callback is set each time pause is touched.
            kx::UIBase* restart = option ? option->findChildByName(option->getFormName(), "bt1") : nullptr;
            if (!restart) return;
            // The pause form may outlive this form only by a frame of a scene
            // switch; the restart then has no game to restart.
            restart->setTouchEndCallback([this, alive](kx::UIBase*) {
                if (!alive.expired()) restartFromPause();
            });
        });
    }

    registerRefresh("restartGame", [this] { playAgain(); });
    registerRefresh("BackToCover", [] { ui()->removePopUpFormByName("rank"); });
    // Can run for a form whose hammer is already set up: the label is looked up again, the touch
    // callback is set again and the refresh names keep their first handler.
    registerRefresh("ShowHummerUI", [this] {
        setVisible("or37", true);
        initHammerUI();
    });

    dailyChallengeBtn = controlAs<kx::UIButton>("bt6");
    auto poll = [this](float dt) { updateDailyChallngeBtn(dt); };
    // Three cases: a closed challenge hides the button and polls for the opening; an open one with
    // levels left polls for the next level; an open one at kChallengeLevels needs no poll, as no
    // level is left to add.
    if (!challenge()->isOpenChallenge()) {
        if (dailyChallengeBtn) dailyChallengeBtn->setVisible(false);
        schedule(poll, kChallengePollKey);
    }
    // A second schedule of the key replaces the first.
    if (challenge()->getLevel() < kChallengeLevels && challenge()->isOpenChallenge())
        schedule(poll, kChallengePollKey);
}

UIFormGame::~UIFormGame() = default;

void UIFormGame::onEnter() {
    kx::UICustomBase::onEnter();
    // One board per form: a form that enters again keeps the game it has.
    if (gameLayer && gameLayer->getParent() == this) return;
    // Named before it is added: a restored board that is already lost starts
    // a new game inside addChild, and the field must then name that game's
    // layer.
    gameLayer = GameLayer::create(this, false);
    // When creation fails the field stays null, so the next onEnter tries again.
    if (gameLayer) {
        followArmedProps();
        addChild(gameLayer, kGameLayerZOrder);
    }
}

// Needs a non-null gameLayer and belongs before addChild, because the board can already act while
// it is being added. Each new layer needs its own call, since the callback is stored on the layer
// and not on the form.
void UIFormGame::followArmedProps() {
    // The board disarms a prop on its own (a turn spent, the bomb armed over
    // the coin): the buttons' toggles follow it, while this form lives.
    const std::weak_ptr<void> alive = lifeToken();
    // Only copies the board's state into the flags. It does not call setUseRotating or setUseBomb,
    // so a change made by the board is not sent back to it.
    gameLayer->setArmedMirror([this, alive](bool rotatingArmed, bool bombArmed) {
        if (alive.expired()) return;
        isRotatingCoinArmed = rotatingArmed;
        isBombArmed = bombArmed;
    });
}

// --- controls ---------------------------------------------------------------

kx::UIBase* UIFormGame::control(const char* name) {
    kx::UIBase* found = findChildByName(getFormName(), name);
    if (!found) ENGINE_LOGW(kTag, "the form \"%s\" has no control \"%s\"", getFormName().c_str(), name);
    return found;
}

// Returns null both for a missing control and for one of another type; control logs the first case
// and the warning below the second. Callers test the result before using it.
template <class T>
T* UIFormGame::controlAs(const char* name) {
    kx::UIBase* found = control(name);
    T* typed = dynamic_cast<T*>(found);
    if (found && !typed)
        ENGINE_LOGW(kTag, "the control \"%s\" of the form \"%s\" is not of the kind the HUD uses", name,
                    getFormName().c_str());
    return typed;
}

void UIFormGame::setVisible(const char* name, bool visible) {
    if (kx::UIBase* found = control(name)) found->setVisible(visible);
}

void UIFormGame::registerRefresh(const char* name, std::function<void()> handler) {
    // The registry keeps an owner's first handler: a set-up run twice keeps
    // one registration per name.
    ui()->registerUIRefreshFunctionWithName(name, this, std::move(handler));
}

// --- rotating coin ------------------------------------------------------------

void UIFormGame::initRotatingCoinUI() {
    rotatingCoinLabel = controlAs<kx::UILabelTTF>("tb5");
    refreshRotatingCoinUI();
    if (kx::UIBase* button = control("bt4")) {
        button->setTouchEndCallback([this](kx::UIBase*) {
            uiData* data = player();
            // With a coin, touches alternate between arming and disarming. Without one,
            // DontShowFreeHints decides: true requests the video at once, false opens the form
            // that offers it.
            if (data->RotatingCoin >= 1) {
                // Arming spends nothing: the coin goes with the turn.
                isRotatingCoinArmed = !isRotatingCoinArmed;
                if (gameLayer) gameLayer->setUseRotating(isRotatingCoinArmed);
            } else if (data->DontShowFreeHints) {
                CorvanSDK::trackEvent("video_shown_to_tips");
                ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, kRotatingCoinVideo);
            } else {
                // The free-hints form offers a coin for a video.
                if (auto* hints = dynamic_cast<UIFormFreeHints*>(openPopUp("free_hints")))
                    hints->initWithVideo(UIFormFreeHints::kRotatingCoinType);
            }
        });
    }
    registerRefresh("RefreshRotatingCoin", [this] { refreshRotatingCoinUI(); });
    // Clears the board's state and the button's flag together. If the flag stayed true, the next
    // touch would flip it to false and disarm again instead of arming.
    registerRefresh("UseRotatingCoinCallBack", [this] {
        if (gameLayer) gameLayer->setUseRotating(false);
        isRotatingCoinArmed = false;
    });
}

// One threshold drives all the parts: at 0 the number, "or44" and the glow go while "or46" and
// "or23" show; at 1 or more it is the reverse. It can be run repeatedly, as updateGlow keeps a
// glow that already exists.
void UIFormGame::refreshRotatingCoinUI() {
    const int count = player()->RotatingCoin;
    if (rotatingCoinLabel) {
        rotatingCoinLabel->setString(count);
        rotatingCoinLabel->setVisible(count > 0);
    }
    setVisible("or44", count > 0);
    setVisible("or46", count < 1);
    setVisible("or23", count < 1);
    setRotatingCoinState(count, control("bt4"));
}

// --- bomb ---------------------------------------------------------------------

void UIFormGame::initBombUI() {
    bombLabel = controlAs<kx::UILabelTTF>("tb4");
    refreshBombUI();
    // The button is hidden until the player is taught, but its touch callback is set below
    // regardless, so showBombBtn only has to make it visible.
    setVisible("bt3", player()->IsTeached);
    if (kx::UIBase* button = control("bt3")) {
        button->setTouchEndCallback([this](kx::UIBase*) {
            if (player()->BombCount > 0) {
                isBombArmed = !isBombArmed;
                if (gameLayer) gameLayer->setUseBomb(isBombArmed);
            } else {
                // Unlike the coin button, this one requests its video without looking at
                // DontShowFreeHints.
                ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, kBombVideo);
            }
        });
    }
    registerRefresh("RefreshBombCount", [this] { refreshBombUI(); });
    registerRefresh("UseBombCallBack", [this] {
        if (gameLayer) gameLayer->setUseBomb(false);
        isBombArmed = false;
    });
}

void UIFormGame::refreshBombUI() {
    const int count = player()->BombCount;
    if (bombLabel) bombLabel->setString(count);
    setVisible("or22", count < 1);
}

// --- box ----------------------------------------------------------------------

void UIFormGame::initBoxUI() {
    boxLabel = controlAs<kx::UILabelFNT>("tb3");
    refreshBoxUI();
    if (kx::UIBase* button = control("bt2"))
        button->setTouchEndCallback([this](kx::UIBase*) { onBoxTouched(); });
    registerRefresh("RefreshBoxCount", [this] { refreshBoxUI(); });
}

void UIFormGame::refreshBoxUI() {
    const int count = player()->BoxCount;
    setVisible("or13", count > 0);
    if (boxLabel) {
        char text[16];
        // The longest 32-bit count, a minus sign and ten digits, takes 13 bytes with the "x" and
        // the terminator, so 16 are enough.
        std::snprintf(text, sizeof(text), "x%d", count);
        boxLabel->setString(std::string(text));
    }
    setVisible("bt2", count > 0);
}

void UIFormGame::onBoxTouched() {
    // The button's visibility reflects the last refresh, so the count is read again at the touch.
    if (player()->BoxCount < 1) return;
    const RDItem* table = kx::SingletonT<RunDataManager>::getInstance()->getTable<RDItem>();
    const std::vector<Item> items = table ? table->items : std::vector<Item>();
    // An empty table has no item to draw (a modulo by zero): nothing opens.
    if (items.empty()) {
        ENGINE_LOGW(kTag, "the item table is empty: the box has nothing to give");
        return;
    }
    // The form opens before the draw, so a form that cannot be opened ends the touch without
    // drawing an item.
    if (!openPopUp("gift_bt")) return;
    // The remainder is a valid index for a non-empty table: with 3 items, a random 7 gives 1, the
    // second item. The cast makes both operands unsigned.
    const Item& item = items[static_cast<size_t>(std::rand()) % items.size()];
    // The gift form shows the item and opens the box by video; it has no
    // class that takes the item yet.
    ENGINE_LOGI(kTag, "box opened on item type %d", item.type);
}

// --- hammer -------------------------------------------------------------------

void UIFormGame::initHammerUI() {
    hammerUISetUp = true;
    hammerLabel = controlAs<kx::UILabelTTF>("tb11");
    refreshHammerUI();
    if (kx::UIBase* button = control("bt5")) {
        button->setTouchEndCallback([this](kx::UIBase*) {
            // With hammers the board strikes with one per touch (no toggle).
            if (player()->HammerCount >= 1) {
                if (gameLayer) gameLayer->setUseHummer();
            } else {
                openPopUp("hammer_vip");
            }
        });
    }
    registerRefresh("RefreshHammerCount", [this] { refreshHammerUI(); });
    setVisible("or48", false);
    checkHammerRedPoint();
    registerRefresh("RefreshHammerRedPoint", [this] { checkHammerRedPoint(); });
}

void UIFormGame::refreshHammerUI() {
    const int count = player()->HammerCount;
    if (hammerLabel) {
        hammerLabel->setString(count);
        hammerLabel->setVisible(count > 0);
    }
    setVisible("or43", count > 0);
    setVisible("or45", count < 1);
    setVisible("or36", count < 1);
    setHammerState(count, control("bt5"));
}

namespace {
// A start time later than the clock gives a negative result, which counts as still waiting in both
// callers.
int64_t secondsSinceFreeHammerStart() {
    return engine::Clock::nowSecondsInt() - static_cast<int64_t>(player()->VipHammerStartTime);
}
}  // namespace

// Shows "or48" at once when the wait is over; otherwise hides it and lets update watch the clock
// frame by frame. A refresh after a new start time therefore begins the wait again.
void UIFormGame::checkHammerRedPoint() {
    if (secondsSinceFreeHammerStart() >= kFreeHammerSeconds) {
        setVisible("or48", true);
        return;
    }
    setVisible("or48", false);
    scheduleUpdate();
}

// Compares clock times instead of adding up frame times, so the wait does not depend on the frame
// rate. It stops itself once the mark is shown.
void UIFormGame::update(float /*dt*/) {
    if (secondsSinceFreeHammerStart() < kFreeHammerSeconds) return;
    setVisible("or48", true);
    unscheduleUpdate();
}

// --- glows --------------------------------------------------------------------

void UIFormGame::setRotatingCoinState(int count, kx::UIBase* button) {
    updateGlow(rotatingCoinGlow, count, button);
}

void UIFormGame::setHammerState(int count, kx::UIBase* button) { updateGlow(hammerGlow, count, button); }

// The glow is passed as a reference to the pointer, so the coin and the hammer share this code
// while each keeps its own field. A count going from 3 to 2 leaves the running glow alone; going
// to 0 removes it; going back to 1 builds a new one. After a failure the field stays null, so the
// next refresh tries again.
void UIFormGame::updateGlow(kx::Spine*& glow, int count, kx::UIBase* button) {
    if (count < 1) {
        if (glow) glow->removeFromParent();
        // Cleared along with the removal: a pointer left here would make the check below take the
        // glow as still present, and none would be built when the count rises.
        glow = nullptr;
        return;
    }
    if (glow || !button || !button->getParent()) return;
    kx::Spine* made = kx::Spine::create(kGlowSkeleton, "");
    if (!made) {
        ENGINE_LOGW(kTag, "no skeleton \"%s\": the prop button shows no glow", kGlowSkeleton);
        return;
    }
    if (!made->setAnimation(0, kGlowSkeleton, true)) {
        ENGINE_LOGW(kTag, "skeleton \"%s\" has no animation \"%s\": no glow", kGlowSkeleton, kGlowSkeleton);
        return;
    }
    made->setScale(kGlowScale);
    // The position is in the coordinates of the button's parent, so the glow is added to that same
    // parent and not to the button.
    made->setPosition(button->getPosition());
    button->getParent()->addChild(made, kGlowZOrder);
    glow = made;
}

// --- award bar ------------------------------------------------------------------

void UIFormGame::initProgressType(int type, int /*score*/) {
    // Types other than 1 and 2 are ignored: with 3, both progressType and the stored AwardProgress
    // keep their values.
    if (type != 1 && type != 2) return;
    progressType = type;
    player()->AwardProgress = type;
}

void UIFormGame::setProgressType(int type, int score) {
    // No bar exists yet to remove or to feed the carried points.
    initProgressType(type, score);
}

// --- operations of the board -----------------------------------------------------

void UIFormGame::sethHighestScoreText(int score, std::function<void()> callback, bool roll) {
    // Without the label nothing can signal the end of the roll, so the callback runs at once and a
    // caller waiting for it still goes on.
    if (!highestScoreLabel) {
        if (callback) callback();
        return;
    }
    highestScoreLabel->finishDelay = 0;
    // Set before setString, so the callback is in place however soon the label finishes. An empty
    // callback also replaces one left from an earlier call.
    highestScoreLabel->finishedCallback = std::move(callback);
    highestScoreLabel->setString(score, roll);
}

// Covers the box, bomb, coin and hammer buttons; the pause button "bt1" and the challenge button
// "bt6" keep their touch state.
void UIFormGame::setAllTouchEnable(bool enable) {
    for (const char* name : {"bt2", "bt3", "bt4", "bt5"})
        if (kx::UIBase* button = control(name)) button->setEnableUserTouch(enable);
}

// Without a board the answer is 0 here, and false in isGameOver below.
int UIFormGame::findModeVail() { return gameLayer ? gameLayer->findModeVail() : 0; }

bool UIFormGame::isGameOver() { return gameLayer && gameLayer->isGameOver(); }

void UIFormGame::showBombBtn() { setVisible("bt3", true); }

// Plays nothing: the callback runs before this returns, so callers must be ready for it to happen
// inside their own call.
void UIFormGame::playHolderUnlockEffect(std::function<void()> callback) {
    if (callback) callback();
}

// --- daily challenge ------------------------------------------------------------------

void UIFormGame::updateDailyChallngeBtn(float /*dt*/) {
    // Acts when the challenge is open, the level after the current one is open and no pop-up is
    // up; otherwise the next poll tries again. One call adds at most one level: at level 2 with
    // level 3 open, it moves to 3 and opens the guide.
    DailyChallengeSystem* system = challenge();
    if (!system->isOpenChallenge() || !system->getIsGameOpen(system->getLevel() + 1) ||
        ui()->isPopUpFormExit())
        return;
    system->addLevel();
    if (dailyChallengeBtn) dailyChallengeBtn->setVisible(true);
    openPopUp("mrtz_guide");
    // The poll ends at the last level. The test is for equality, which works because levels are
    // added one at a time.
    if (system->getLevel() == kChallengeLevels) unschedule(kChallengePollKey);
}

// --- new game ----------------------------------------------------------------------

void UIFormGame::restartFromPause() {
    uiData* data = player();
    CorvanSDK::trackEvent("pause_click_restart");
    char label[160];
    // The event text is built before playAgain, which resets the player data these numbers come
    // from. Six int values fit: the fixed text takes 58 characters and the numbers at most 56.
    std::snprintf(label, sizeof(label),
                  "score,%d,failType,%d,time,%d,revive,%d,useRatoteNum,%d,useHummerNum,%d", data->GameScore,
                  1, data->GameTime, data->ReviveCount, data->useRatoteNum, data->useHummerNum);
    CorvanSDK::trackEvent("levelInfo", label);
    // In memory: stored with the next save.
    ++data->GameCounterOneDay;
    ui()->removePopUpFormByName("option");
    playAgain();
}

// Shared by the "restartGame" handler and the pause restart. The order matters: the old board goes
// first, the field is cleared so it does not name a removed layer, and the player data is reset
// before the new board is created from it.
void UIFormGame::playAgain() {
    // The bar in use would restart from 0 here; no bar exists yet.
    if (gameLayer) gameLayer->removeFromParent();
    gameLayer = nullptr;
    player()->reset();
    // Named before it is added, as on entering.
    gameLayer = GameLayer::create(this, true);
    if (gameLayer) {
        followArmedProps();
        addChild(gameLayer, kGameLayerZOrder);
    }
    // Reads AwardProgress after the reset, so the bar type follows the new game's data.
    setProgressType(player()->AwardProgress, 0);
}

}  // namespace qor
