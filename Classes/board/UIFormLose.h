#pragma once

#include <cstdint>
#include <functional>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace kx {
class UIProgressBar;
}

namespace qor {

// The game-over forms the board opens when a classic game ends without a
// revive: "lose" for an ordinary end, "lose_new" for a new best score. Both
// offer play again, share and the platform's leaderboard; they start no game
// themselves and store nothing but the rate-prompt day. The opener calls
// initWithScore right after opening, then sets `playAgainCallback` (which
// closes the form and starts the next game); while it is empty the
// play-again buttons do nothing.

// "lose": the score counts up in "tb1" while the bar "tb5" fills to the
// score's share of the best score ("tb3"; "tb4" the points still missing),
// half a percent a frame, to the looping "sounds/score.mp3". "bt1" plays
// again at any time; "bt2" (play again), "bt3" (share) and "bt4"
// (leaderboard) pop in when the count-up ends.
class UIFormLose : public kx::CreateSimpleT<UIFormLose, kx::UICustomBase> {
public:
    static constexpr const char* kCountSound = "sounds/score.mp3";
    static constexpr float kPercentPerFrame = 0.5f;

    explicit UIFormLose(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormLose() override;
    // The count-up, once per frame from initWithScore until the bar is full.
    void update(float dt) override;
    // A form closed during the count-up takes its looping sound with it.
    void onExit() override;

    void initWithScore(int score, int best);
    void showAll();

    std::function<void(kx::UIBase*)> playAgainCallback;  // empty: play again does nothing

private:
    void finishCountUp();
    void showNumber(const char* element, int value);

    kx::UIProgressBar* scoreBar = nullptr;  // "tb5", a child of the form; null when absent
    float shownPercent = 0.0f;
    float targetPercent = 0.0f;  // 0 to 100
    int32_t rollingScore = 0;    // never above finalScore while it is not negative
    int32_t scoreStep = 0;       // score points per percent of the bar
    int32_t finalScore = 0;
    int _countSoundId = -1;  // the count-up's looping play; -1 once stopped
};

// "lose_new": the trophy skeleton "jiangbei_e" plays once in "or5" over the
// score in "tb1" to "sounds/gameover_best.mp3"; when it ends, "bt1" (play
// again), "bt3" (leaderboard) and "bt4" (share) pop in and, at most once a
// day in the first days of play, "rate_us" opens. "bt2" plays again at any
// time.
class UIFormLoseNew : public kx::CreateSimpleT<UIFormLoseNew, kx::UICustomBase> {
public:
    static constexpr const char* kBestSound = "sounds/gameover_best.mp3";
    static constexpr const char* kTrophySkeleton = "jiangbei_e";

    explicit UIFormLoseNew(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormLoseNew() override;

    void initWithScore(int score);
    void showAll();

    std::function<void(kx::UIBase*)> playAgainCallback;  // empty: play again does nothing

private:
    void onTrophyShown();
};

}  // namespace qor
