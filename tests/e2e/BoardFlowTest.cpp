// The classic board played through the library's real entry, the way a
// player meets it: the boot with the JVM and a loopback rank server, the
// cover, the fade and the game scene under its "battle" form, with the
// engine clock fixed (the boot seeds the C library's generator with its
// second, the producer's shuffle with its microsecond) and a seeded
// auto-player. Every touch goes through the GL view's dispatcher in screen
// points; every warning or error logged fails the test.
//
// The guided first game is played by touch to its end; whole games by the
// auto-player replay alike from one seed; a game lost above 500 points is
// revived by a video the Java stand-in answers, is lost again without a
// second offer and starts anew from the game-over form. The seeds keep every
// game under the 2,000 points that would open the daily challenge.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "board/GameLayer.h"
#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/UIFormGame.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelBase.h"
#include "tests/support/AutoPlayer.h"
#include "tests/support/PackBoot.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

namespace et = engine::testing;
using testsupport::AutoDrop;
using testsupport::AutoMove;
using testsupport::AutoPlayer;
using CellSet = std::set<std::pair<int, int>>;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }
engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

// The score that opens the daily challenge: no game of these seeds gets there.
constexpr int kChallengeScore = DailyChallengeSystem::kScorePerLevel;
// More than any game of the pack's strategy lasts.
constexpr int kMaxDrops = 400;

// The clear multiplier by full lines in one drop.
int multiplier(int lines) {
    static const int kTable[] = {0, 1, 1, 2, 3, 4, 5};
    return kTable[std::min(lines, 6)];
}

std::string topPopUp() {
    kx::UIBase* top = ui()->getTopPopUpForm();
    return top ? top->getFormName() : "";
}

// A finger down and up on the middle of the control's touch area: design
// points turned into the screen points a phone reports, handed to the view.
void tapAt(const engine::Vec2& design) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    const engine::Vec2 screen = view->designToScreen(design);
    et::touchesAtScreen(et::TouchPhase::Down, {{0, screen}});
    et::touchesAtScreen(et::TouchPhase::Up, {{0, screen}});
}

void tapOn(kx::UIBase* control) {
    ASSERT_NE(control, nullptr);
    const engine::Rect area = control->getTouchRectInWorldTransform();
    tapAt(engine::Vec2(area.getMidX(), area.getMidY()));
}

kx::UIBase* formControl(kx::UIBase* form, const char* name) {
    return form ? form->findChildByName(form->getFormName(), name) : nullptr;
}

class BoardFlow : public testsupport::PackBootTest {
protected:
    void TearDown() override {
        PackBootTest::TearDown();
        // A second install's store and folder go after the tear-down that
        // closed them.
        secondWritable.reset();
        secondSettings.reset();
    }

    // Boots to the game scene: the nine steps, the cover's bar, the fade.
    void bootToTheBoard() {
        bootNineSteps();
        if (HasFatalFailure()) return;
        et::step(100 + 30);
        ASSERT_NE(dynamic_cast<qor::GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        ASSERT_NE(hud(), nullptr);
        ASSERT_NE(board(), nullptr);
    }

    // The app installed anew on the same machine: everything torn down, a
    // fresh store and writable folder, set up again at the same instant.
    void reinstall() {
        expectNoProblems();
        PackBootTest::TearDown();
        secondWritable.emplace();
        secondSettings.emplace();
        clock.set(kStart);
        PackBootTest::SetUp();
    }

    static qor::UIFormGame* hud() { return ui()->getFormByName<qor::UIFormGame*>("battle", 0); }
    static GameLayer* board() { return hud() ? hud()->getGameLayer() : nullptr; }

    static std::string hudText(const char* label) {
        auto* found = dynamic_cast<kx::UILabelBase*>(formControl(hud(), label));
        return found ? found->getString() : std::string("(no label ") + label + ")";
    }

    static std::vector<char> occupancy(GameLayer* layer) {
        std::vector<char> cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) cells.push_back(layer->isEmptyCell(r, c) ? 0 : 1);
        return cells;
    }

    static CellSet hinted(GameLayer* layer) {
        CellSet cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (layer->getJewel(r, c)->getHintSprite()->isVisible()) cells.emplace(r, c);
        return cells;
    }

    static CellSet cellsOf(const AutoMove& move) {
        CellSet cells;
        for (const IntCoord& at : move.cells) cells.emplace(at.row, at.col);
        return cells;
    }

    // Frames (at most 5 s) until the form has left the stage, its out action
    // run; whether it did.
    static bool leftTheStage(kx::UIBase* form) {
        engine::RefPtr<kx::UIBase> held(form);
        stepUntil([&] { return !held || !held->getParent(); }, 5.0f);
        return !held || !held->getParent();
    }

    // Frames until `done` holds, at most `seconds` of game time; the frames
    // stepped.
    static int stepUntil(const std::function<bool()>& done, float seconds) {
        const int limit = et::framesFor(seconds);
        int frames = 0;
        while (!done() && frames < limit) {
            et::step(1);
            ++frames;
        }
        return frames;
    }

    // One drop by the auto-player, checked against the board before it: the
    // piece lands where it was aimed, the full lines of its squares empty,
    // and the score rises by the drop table at the combo the board reports.
    // None when no held piece fits.
    std::optional<AutoDrop> playCheckedDrop(AutoPlayer& autoPlayer) {
        GameLayer* layer = autoPlayer.layer();
        autoPlayer.settle();
        std::vector<char> expected = occupancy(layer);
        const int comboBefore = layer->getCombo();
        std::optional<AutoDrop> drop = autoPlayer.playOne();
        if (!drop) return drop;
        SCOPED_TRACE(drop->text());
        EXPECT_TRUE(drop->placed) << "the piece went back to its holder";
        EXPECT_EQ(drop->snapped, drop->move.anchor) << "the drag landed elsewhere";
        for (const IntCoord& at : drop->move.cells) expected[static_cast<size_t>(at.row * 10 + at.col)] = 1;
        // Full rows and columns (only the piece can have completed them).
        std::vector<char> after = expected;
        int lines = 0;
        for (int i = 0; i < 10; ++i) {
            bool row = true, col = true;
            for (int j = 0; j < 10; ++j) {
                row = row && expected[static_cast<size_t>(i * 10 + j)];
                col = col && expected[static_cast<size_t>(j * 10 + i)];
            }
            lines += (row ? 1 : 0) + (col ? 1 : 0);
            for (int j = 0; j < 10; ++j) {
                if (row) after[static_cast<size_t>(i * 10 + j)] = 0;
                if (col) after[static_cast<size_t>(j * 10 + i)] = 0;
            }
        }
        const int cleared = static_cast<int>(std::count(expected.begin(), expected.end(), 1) -
                                             std::count(after.begin(), after.end(), 1));
        EXPECT_EQ(occupancy(layer), after);
        EXPECT_EQ(drop->move.lines, lines);
        const int combo = lines > 0 ? comboBefore + 1 : 0;
        EXPECT_EQ(drop->comboAfter, combo);
        const int bonus = combo >= 2 ? 10 * combo - 10 : 0;
        const int points =
            static_cast<int>(drop->move.cells.size()) + (lines > 0 ? cleared * multiplier(lines) + bonus : 0);
        EXPECT_EQ(drop->scoreAfter - drop->scoreBefore, points);
        return drop;
    }

    // Drops until no held piece fits; the drops' log lines ("... turns 1").
    std::vector<std::string> playToTheEnd(AutoPlayer& autoPlayer) {
        std::vector<std::string> log;
        for (int n = 0; n < kMaxDrops; ++n) {
            std::optional<AutoDrop> drop = playCheckedDrop(autoPlayer);
            if (!drop) break;
            log.push_back(drop->text() +
                          (drop->move.turns ? " turns " + std::to_string(drop->move.turns) : ""));
            if (HasFailure()) break;
        }
        EXPECT_LT(static_cast<int>(log.size()), kMaxDrops) << "the game did not end";
        return log;
    }

    // What the end of a game shows once no held piece fits: over, touch off,
    // every held piece grey, no challenge notice, a score below the
    // challenge's.
    void expectTheGameOver(GameLayer* layer) {
        EXPECT_TRUE(layer->isGameOver());
        EXPECT_FALSE(layer->isTouchEnabled());
        for (int k = 0; k < GameLayer::kHolderCount; ++k) {
            if (ObjMode* piece = layer->getMode(k)) {
                for (const ObjJewel* square : piece->getJewels())
                    EXPECT_TRUE(square->getGreySprite()->isVisible());
            }
        }
        expectNoChallenge(layer->getScore());
    }

    void expectNoChallenge(int score) {
        EXPECT_LT(score, kChallengeScore);
        EXPECT_FALSE(player()->IsTodayChallengeOpen);
        EXPECT_FALSE(ui()->isPopUpFormExit("mrtz_guide"));
        kx::UIBase* button = formControl(hud(), "bt6");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible()) << "the challenge's button";
    }

    // The game-over form ("lose" or "lose_new") of a game already lost:
    // waited for, its restart button tapped; the new game's board.
    GameLayer* playAgainFromTheLoseForm() {
        const int frames = stepUntil(
            [] { return ui()->isPopUpFormExit("lose") || ui()->isPopUpFormExit("lose_new"); }, 8.0f);
        const std::string name = topPopUp();
        EXPECT_TRUE(name == "lose" || name == "lose_new") << name << " after " << frames << " frames";
        EXPECT_EQ(hudText("tb2"), std::to_string(board()->getScore())) << "the HUD shows the board's score";
        kx::UIBase* form = ui()->getTopPopUpForm();
        et::advance(0.5f);  // its entrance
        tapOn(formControl(form, name == "lose" ? "bt1" : "bt2"));
        EXPECT_TRUE(leftTheStage(form));
        return board();
    }

    static constexpr uint32_t kWholeGamesSeed = 11;
    static constexpr uint32_t kReviveSeed = 3;
    static constexpr int64_t kStartSeconds = 1781085600;  // 10 June 2026, 10:00 UTC
    static constexpr int64_t kStart = kStartSeconds * 1000000;
    et::ScopedClock clock{kStart};
    std::optional<engine::testing::TempWritablePath> secondWritable;
    std::optional<engine::testing::TempSettingsFile> secondSettings;
};

// --- the guided first game -----------------------------------------------------------

// A first start: the guide's three stages, each drop dragged onto the cells
// it hints (the turning stage's coin tapped, the piece turned by a tap), the
// guide stored as completed and its tips closed, then normal play on the
// same score to the game's end.
TEST_F(BoardFlow, TheGuidedFirstGameIsPlayedByTouchToItsEnd) {
    bootToTheBoard();
    if (HasFatalFailure()) return;
    GameLayer* layer = board();
    ASSERT_FALSE(guide()->isCompleted());
    GuideLayer* overlay = layer->getGuideController()->getGuideLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    AutoPlayer autoPlayer(layer, 1);

    // One guided drop: the only places the board offers are the step's, on
    // the cells it hints.
    auto guidedDrop = [&](int holder) {
        const qor::GuideStep step = guide()->getCurrentGuideStep();
        SCOPED_TRACE(step.tipText);
        const CellSet targets(step.targetCells.begin(), step.targetCells.end());
        EXPECT_EQ(hinted(layer), targets);
        const std::vector<AutoMove> moves = autoPlayer.legalMoves();
        ASSERT_FALSE(moves.empty());
        for (const AutoMove& m : moves) EXPECT_EQ(cellsOf(m), targets);
        EXPECT_EQ(moves.front().holder, holder);
        const int score = layer->getScore();
        autoPlayer.drag(moves.front());
        EXPECT_EQ(layer->getMode(holder), nullptr) << "placed";
        EXPECT_GT(layer->getScore(), score);
        stepUntil([&] { return !autoPlayer.busy() && !layer->isGuideBusy(); }, 5.0f);
    };

    // Stage one: a row; stage two, of the same kind: a column.
    guidedDrop(1);
    EXPECT_EQ(guide()->getStageIndex(), 1);
    guidedDrop(0);
    EXPECT_EQ(guide()->getStageIndex(), 2);

    // Stage three, a new kind: a fresh board from 0, the coin's button.
    ASSERT_TRUE(guide()->isNewKind());
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_EQ(guide()->getCurrentGuideStep().buttonName, "bt2");
    EXPECT_FALSE(layer->isTouchEnabled()) << "only the button answers";
    const int coins = player()->RotatingCoin;
    ASSERT_GT(coins, 0);
    tapOn(overlay->getControl("bt2"));
    et::step(2);
    EXPECT_TRUE(layer->isUseRotating());
    EXPECT_EQ(guide()->getStepIndex(), 1);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The piece fits only turned: a tap on it turns it a quarter.
    EXPECT_TRUE(autoPlayer.legalMoves().empty());
    tapAt(layer->getModePosition(2));
    et::advance(0.3f);
    EXPECT_EQ(layer->getModeRotation(2), 90);
    guidedDrop(2);
    EXPECT_EQ(player()->RotatingCoin, coins - 1) << "the turned piece spent the coin";

    // Completed and stored; its tips closed by their button.
    EXPECT_TRUE(guide()->isCompleted());
    settings.reopen();  // on the file, as a restart finds it
    EXPECT_TRUE(store()->getBoolForKey(GuideManager::kCompletedKey));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(topPopUp(), GuideController::kTipsForm);
    et::advance(0.5f);  // its entrance
    kx::UIBase* tips = ui()->getTopPopUpForm();
    tapOn(formControl(tips, "bt1"));
    EXPECT_TRUE(leftTheStage(tips));
    EXPECT_EQ(topPopUp(), "");

    // Normal play on the guide's score, to the end of the game.
    EXPECT_EQ(layer->getValidModeCount(), 3);
    EXPECT_EQ(occupancy(layer), std::vector<char>(100, 0));
    autoPlayer.setTurnsWithCoin(true);
    const std::vector<std::string> log = playToTheEnd(autoPlayer);
    EXPECT_GT(log.size(), 10u);
    expectTheGameOver(layer);
    et::advance(1.0f);
    EXPECT_EQ(hudText("tb2"), std::to_string(layer->getScore())) << "the HUD shows the board's score";
    expectNoProblems();
}

// --- whole games by the auto-player ------------------------------------------------------

// A returning player's games, with no video to offer: the first to its end,
// the game-over form's restart, the second to its end; then the same again
// on a new install at the same instant. Both runs log the same drops (each
// piece, turn, place and score) and the same ends.
TEST_F(BoardFlow, WholeGamesByTheAutoPlayerReplayAlikeFromOneSeed) {
    const auto run = [this] {
        std::vector<std::string> log;
        store()->setBoolForKey(GuideManager::kCompletedKey, true);
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setHasRewardAd", false);
        bootToTheBoard();
        if (HasFatalFailure()) return log;
        EXPECT_EQ(player()->HighestScore, 0) << "a new install";
        GameLayer* layer = board();
        for (int game = 0; game < 2 && layer; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            EXPECT_EQ(layer->getScore(), 0);
            AutoPlayer autoPlayer(layer, kWholeGamesSeed + static_cast<uint32_t>(game));
            autoPlayer.setTurnsWithCoin(true);
            const std::vector<std::string> drops = playToTheEnd(autoPlayer);
            EXPECT_GT(drops.size(), 10u);
            log.insert(log.end(), drops.begin(), drops.end());
            expectTheGameOver(layer);
            log.push_back("end: score " + std::to_string(layer->getScore()));
            const int score = layer->getScore();
            layer = playAgainFromTheLoseForm();
            EXPECT_EQ(player()->GameScore, 0) << "the new game's";
            EXPECT_EQ(hudText("tb2"), "0");
            EXPECT_GE(player()->HighestScore, score);
        }
        return log;
    };
    const std::vector<std::string> first = run();
    if (HasFatalFailure()) return;
    reinstall();
    const std::vector<std::string> second = run();
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 20u);
    expectNoProblems();
}

// --- game over, revive, the second game over, a new game -----------------------------------

// A game lost above 500 points: the offer "continue", its "bt1" asks for a
// video through the "video" form, the Java stand-in's answer comes back
// through the native result and the bridge's "ReviveCallback", which empties
// the board, and play goes on. The second game over of that game gets no
// offer: the grey, the closing burst row by row, the game-over form, whose
// restart starts a game from 0 that keeps the bombs and boxes the player had.
TEST_F(BoardFlow, AGameLostAboveFiveHundredIsRevivedByAVideoThenEndsAndANewGameKeepsTheProps) {
    store()->setBoolForKey(GuideManager::kCompletedKey, true);
    store()->setIntegerForKey("BombCount", 2);
    store()->setIntegerForKey("BoxCount", 3);
    // The stand-in answers the video request only when the test says so.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", false, false);
    bootToTheBoard();
    if (HasFatalFailure()) return;
    GameLayer* layer = board();
    ASSERT_EQ(player()->BombCount, 2);
    ASSERT_EQ(player()->BoxCount, 3);
    AutoPlayer autoPlayer(layer, kReviveSeed);
    autoPlayer.setTurnsWithCoin(true);

    // The first game over.
    playToTheEnd(autoPlayer);
    expectTheGameOver(layer);
    const int lostAt = layer->getScore();
    ASSERT_GT(lostAt, 500) << "the seed's first game";
    const int occupied = 100 - layer->getSpaceBlockCount();
    stepUntil([] { return ui()->isPopUpFormExit("continue"); }, 3.0f);
    ASSERT_EQ(topPopUp(), "continue");
    EXPECT_EQ(javaCalls("hasRewardAd(passlevel)"), 1);
    kx::UIBase* offer = ui()->getTopPopUpForm();
    et::advance(1.0f);
    tapOn(formControl(offer, "bt1"));
    EXPECT_EQ(javaCalls("trackEvent(revived_click,"), 1);
    EXPECT_EQ(topPopUp(), "video");
    // The video form leaves by its own action; then the video is asked for.
    EXPECT_TRUE(leftTheStage(ui()->getTopPopUpForm()));
    EXPECT_EQ(javaCalls("showRewardAd(passlevel,5)"), 1);
    et::advance(1.0f);
    EXPECT_EQ(topPopUp(), "continue") << "the offer waits for the answer";
    EXPECT_EQ(100 - layer->getSpaceBlockCount(), occupied);

    // Watched: the stand-in's answer on its own thread, the native's result
    // on the main thread, the bridge's event in the frame after.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "fireRewardResult", true, 5);
    ASSERT_TRUE(engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL));
    stepUntil([&] { return layer->getSpaceBlockCount() == 100; }, 0.5f);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100) << "revived: the board empties at once";
    EXPECT_EQ(javaCalls("trackEvent(round_revived,"), 1);
    EXPECT_EQ(layer->getScore(), lostAt + occupied) << "a point a cell";
    EXPECT_FALSE(layer->isGameOver());
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(leftTheStage(offer));
    EXPECT_EQ(topPopUp(), "");
    EXPECT_EQ(player()->ReviveCount, 1);

    // Play goes on, on the held pieces, to the second game over.
    const std::vector<std::string> after = playToTheEnd(autoPlayer);
    EXPECT_GT(after.size(), 3u);
    expectTheGameOver(layer);
    const int score = layer->getScore();
    int rows = 0;
    for (int r = 0; r < 10; ++r) {
        bool any = false;
        for (int c = 0; c < 10; ++c) any = any || !layer->isEmptyCell(r, c);
        rows += any ? 1 : 0;
    }
    // No offer: the grey (1.1 s), the burst of the occupied rows 0.15 s
    // apart, and the form 0.15 s after the last.
    bool offered = false;
    const int frames = stepUntil(
        [&] {
            offered = offered || ui()->isPopUpFormExit("continue");
            return ui()->isPopUpFormExit("lose") || ui()->isPopUpFormExit("lose_new");
        },
        8.0f);
    EXPECT_FALSE(offered);
    EXPECT_EQ(javaCalls("hasRewardAd(passlevel)"), 1) << "not asked again";
    EXPECT_NEAR(frames, et::framesFor(1.1f + 0.15f * static_cast<float>(rows) + 0.15f), 3);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_FALSE(layer->getJewel(r, c)->getMainSprite()->isVisible()) << "burst: " << r << ", " << c;
    EXPECT_EQ(topPopUp(), "lose_new") << "the revived game's score is a new best";
    EXPECT_EQ(player()->HighestScore, score);

    // Play again: a game from 0 with the bombs and boxes kept.
    layer = playAgainFromTheLoseForm();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_EQ(hudText("tb2"), "0");
    EXPECT_EQ(occupancy(layer), std::vector<char>(100, 0));
    EXPECT_EQ(layer->getValidModeCount(), 3);
    EXPECT_FALSE(player()->continueOffered);
    EXPECT_EQ(player()->BombCount, 2);
    EXPECT_EQ(player()->BoxCount, 3);
    EXPECT_EQ(store()->getIntegerForKey("BombCount"), 2);
    EXPECT_EQ(store()->getIntegerForKey("BoxCount"), 3);
    et::step(1);
    EXPECT_EQ(hudText("tb4"), "2") << "the bomb count";
    EXPECT_EQ(hudText("tb3"), "x3") << "the box count";
    AutoPlayer next(layer, kReviveSeed);
    std::optional<AutoDrop> drop = playCheckedDrop(next);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->scoreBefore, 0);
    expectNoChallenge(layer->getScore());
    expectNoProblems();
}

}  // namespace
