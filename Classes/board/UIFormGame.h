#pragma once

#include <functional>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

class GameLayer;
namespace kx {
class Spine;
class UIButton;
class UILabelFNT;
class UILabelTTF;
}  // namespace kx

namespace qor {

// The HUD form "battle", the main form of the battle scene. It owns the board
// layer of the current game (a child at z 1000, replaced by a fresh layer for
// every new game), shows the score and the best score (the board writes both
// labels), the four prop buttons with their counts, the free-hammer red
// point, the pause button and the notice of a newly opened daily-challenge
// level. Counts follow the player data through the named refresh events its
// setters fire; the form owns those registrations (one per name) and they
// end when it leaves the scene. The use of a prop is handed to the board.
//
// The score-award bars are not built yet: the form keeps only the bar type,
// shows no bar, and the box button stops after picking its item.
class UIFormGame : public kx::CreateSimpleT<UIFormGame, kx::UICustomBase> {
public:
    static constexpr int kGameLayerZOrder = 1000;
    static constexpr int kGlowZOrder = 21;
    static constexpr float kGlowScale = 0.7f;
    // The free-hammer period of the form "hammer_vip", in seconds.
    static constexpr int kFreeHammerSeconds = 300;
    // Levels of the daily challenge the notice announces.
    static constexpr int kChallengeLevels = 5;
    static constexpr const char* kChallengePollKey = "updateDailyChallngeBtn";

    explicit UIFormGame(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormGame() override;

    // The base's entering, then a board layer for the saved game at z 1000.
    void onEnter() override;
    // The free-hammer poll; scheduled only while the red point waits.
    void update(float dt) override;

    // A new game: the saved game cleared, the old layer replaced by a new
    // one from score 0, the one-box bar type from 0.
    void playAgain();
    // The award bar of `type` (1 one box, 2 two boxes; others nothing) at
    // `score`; setProgressType removes the current bar first.
    void initProgressType(int type, int score);
    void setProgressType(int type, int score);
    // "tb1" shows `score` (counting up to it when `roll`), then `callback`.
    void sethHighestScoreText(int score, std::function<void()> callback, bool roll);
    // User touch of the prop buttons "bt2" to "bt5".
    void setAllTouchEnable(bool enable);
    int findModeVail();
    bool isGameOver();
    void showBombBtn();
    // No tile of their own to show.
    void hideGuideTile() {}
    void showGuideTile() {}
    // No effect of its own: the continuation runs at once.
    void playHolderUnlockEffect(std::function<void()> callback);

    void initRotatingCoinUI();
    void initBombUI();
    void initBoxUI();
    void initHammerUI();
    // The glow over a prop button: there while `count` >= 1.
    void setRotatingCoinState(int count, kx::UIBase* button);
    void setHammerState(int count, kx::UIBase* button);
    // The daily-challenge notice poll: announces the next open level while
    // no pop-up form is open.
    void updateDailyChallngeBtn(float dt);

    // The HUD's copy of which prop the player armed; the board writes them
    // too.
    bool isRotatingCoinArmed = false;
    bool isBombArmed = false;

    GameLayer* getGameLayer() const { return gameLayer; }
    int getProgressType() const { return progressType; }
    kx::Spine* getRotatingCoinGlow() const { return rotatingCoinGlow; }
    kx::Spine* getHammerGlow() const { return hammerGlow; }
    bool isHammerUISetUp() const { return hammerUISetUp; }

private:
    // Keeps the prop toggles in step with the board's own disarming.
    void followArmedProps();
    // The form's control `name`; null (logged) when the form lacks it.
    kx::UIBase* control(const char* name);
    template <class T>
    T* controlAs(const char* name);
    void setVisible(const char* name, bool visible);
    // Redraws the count UI of a prop from the player data.
    void refreshRotatingCoinUI();
    void refreshBombUI();
    void refreshBoxUI();
    void refreshHammerUI();
    void onBoxTouched();
    void checkHammerRedPoint();
    // The pause form's restart.
    void restartFromPause();
    void registerRefresh(const char* name, std::function<void()> handler);
    // Adds a glow to `button`'s parent, or removes `glow`, as `count` asks.
    void updateGlow(kx::Spine*& glow, int count, kx::UIBase* button);

    GameLayer* gameLayer = nullptr;  // child of the form; null before the form enters the scene
    kx::UILabelFNT* scoreLabel = nullptr;
    kx::UILabelFNT* highestScoreLabel = nullptr;
    kx::UILabelTTF* rotatingCoinLabel = nullptr;
    kx::UILabelTTF* bombLabel = nullptr;
    kx::UILabelTTF* hammerLabel = nullptr;  // set once the hammer UI is set up
    kx::UILabelFNT* boxLabel = nullptr;
    int progressType = 0;  // 1 while the one-box bar is shown, 2 the two-box bar
    // Children of the buttons' parents; null while no glow is shown.
    kx::Spine* rotatingCoinGlow = nullptr;
    kx::Spine* hammerGlow = nullptr;
    kx::UIButton* dailyChallengeBtn = nullptr;
    bool hammerUISetUp = false;
};

}  // namespace qor
