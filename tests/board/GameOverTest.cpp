// The end of a classic game on the board: the test that no held piece fits
// (hand, rotations, rotating coins, guide), the grey of the lost board, the
// closing burst, the game-over form with its counters and events, and a
// restored board that is already lost.
#include <gtest/gtest.h>

#include "tests/board/GameOverFixture.h"

namespace boardtest {
namespace {

using GameOver = GameOverTest;

TEST_F(GameOver, TheTestAsksEveryHolderAtItsTurnThenEveryTurnWhileACoinIsOwned) {
    // On the board with one free run down column 6: shape 4 (three across)
    // fits only turned, shape 0 (one square) and shape 3 (two down) fit as
    // they are, shape 26 (three by three) never.
    struct Hand {
        int holder, shape, rotation;
    };
    struct Case {
        const char* name;
        std::vector<Hand> hand;
        int coins;
        bool over;
        bool hinted;  // the free run's cells hint the turned place
        bool armed;
    };
    const Case cases[] = {
        {"no piece held", {}, 3, false, false, false},
        {"a piece that fits", {{0, 0, 0}}, 0, false, false, false},
        {"a piece that fits only turned, no coin", {{0, 4, 0}}, 0, true, false, false},
        {"a piece already turned to fit", {{1, 4, 90}}, 0, false, false, false},
        {"a piece that fits only turned, one coin", {{0, 4, 0}}, 1, false, true, true},
        {"turned from 180", {{2, 4, 180}}, 1, false, true, true},
        {"holder 3 counts", {{3, 0, 0}}, 0, false, false, false},
        {"only holder 3 lost", {{3, 26, 0}}, 0, true, false, false},
        {"a fitting piece beside a lost one", {{0, 26, 0}, {2, 3, 0}}, 0, false, false, false},
        {"nothing fits at any turn", {{0, 26, 0}, {1, 26, 90}}, 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clearAllModes();
        layer->clearAllJewels();
        layer->setUseRotating(false);
        occupyAllBut(freeColumn());
        for (const Hand& h : c.hand) {
            layer->produceNewMode(h.holder, h.shape, false);
            layer->setModeRotation(h.holder, h.rotation);
        }
        player()->RotatingCoin = c.coins;
        EXPECT_EQ(layer->checkGameOver(), c.over);
        int hints = 0;
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col) hints += layer->getJewel(r, col)->getHintSprite()->isVisible();
        EXPECT_EQ(hints, c.hinted ? 3 : 0);
        if (c.hinted) {
            for (const IntCoord& at : freeColumn())
                EXPECT_TRUE(layer->getJewel(at)->getHintSprite()->isVisible());
        }
        EXPECT_EQ(layer->isUseRotating(), c.armed);
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col) layer->getJewel(r, col)->getHintSprite()->setVisible(false);
    }
    // An empty board with every holder empty is not over either.
    layer->clearAllModes();
    layer->clearAllJewels();
    EXPECT_FALSE(layer->checkGameOver());
}

TEST_F(GameOver, DuringTheGuideTheStepsAnchorsDecideAndTheCoinIsNotArmed) {
    qor::GuideStep step;
    step.targetCells = {{2, 6}};
    qor::GuideData stage;
    stage.steps = {step};
    stage.modeIds = {4};
    useGuide({stage});
    ASSERT_FALSE(guide()->isCompleted());
    loseBoard();
    player()->RotatingCoin = 0;
    EXPECT_TRUE(layer->checkGameOver());
    // Turned at the step's anchor: a 270 turn lays the piece down column 6
    // from (2, 6), which is hinted; the coin stays for the guide to arm.
    player()->RotatingCoin = 1;
    EXPECT_FALSE(layer->checkGameOver());
    for (const IntCoord& at : freeColumn()) EXPECT_TRUE(layer->getJewel(at)->getHintSprite()->isVisible());
    EXPECT_FALSE(layer->isUseRotating());
    // The piece fitting elsewhere does not count while the guide allows only
    // its anchor.
    layer->getJewel(2, 6)->setKind(0);
    layer->getJewel(5, 6)->setKind(-1);
    EXPECT_TRUE(layer->checkGameOver());
}

TEST_F(GameOver, TheLostBoardGreysRowByRowAndCallsBackAfterOnePointOneSeconds) {
    layer->clearAllModes();
    layer->clearAllJewels();
    occupy(0, 0);
    occupy(5, 3);
    occupy(9, 9);
    int calls = 0;
    layer->showFail([&calls] { ++calls; });
    EXPECT_FALSE(layer->getJewel(4, 4)->getGreySprite()->isVisible()) << "empty cells stay as they are";
    et::step(1);
    EXPECT_EQ(layer->getJewel(0, 0)->getGreySprite()->getOpacity(), 255) << "row 0 at once";
    EXPECT_LT(layer->getJewel(9, 9)->getGreySprite()->getOpacity(), 10);
    et::advance(0.5f);
    EXPECT_EQ(layer->getJewel(5, 3)->getGreySprite()->getOpacity(), 255) << "row 5 over 0.5 s";
    EXPECT_LT(layer->getJewel(9, 9)->getGreySprite()->getOpacity(), 255);
    et::advance(0.4f);
    EXPECT_EQ(layer->getJewel(9, 9)->getGreySprite()->getOpacity(), 255) << "row 9 over 0.9 s";
    EXPECT_EQ(calls, 0);
    et::advance(0.15f);
    EXPECT_EQ(calls, 0) << "1.05 s";
    et::advance(0.1f);
    EXPECT_EQ(calls, 1) << "1.15 s";
    et::advance(2.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameOver, TheClosingBurstEmptiesTheOccupiedRowsInTurnThenCallsBack) {
    struct Case {
        const char* name;
        std::vector<int> rows;  // rows holding blocks (cells 0 and 9 of each)
        float callback;         // seconds
    };
    const Case cases[] = {
        {"an empty board", {}, 0.15f},
        {"three rows, gaps between", {2, 3, 7}, 0.6f},
        {"every row", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->removeFromParent();
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
        for (int r : c.rows) {
            occupy(r, 0);
            occupy(r, 9);
        }
        int calls = 0;
        layer->showFailAfter([&calls] { ++calls; });
        EXPECT_EQ(spines(9), std::vector<std::string>{"no_move"});
        EXPECT_EQ(spines(8), std::vector<std::string>{});
        int stepped = 0;
        auto stepTo = [&stepped](float seconds) {
            et::step(et::framesFor(seconds) - stepped);
            stepped = et::framesFor(seconds);
        };
        // The k-th occupied row bursts at k x 0.15 s.
        for (size_t k = 0; k < c.rows.size(); ++k) {
            const int row = c.rows[k];
            const float at = 0.15f * static_cast<float>(k + 1);
            stepTo(at - 0.05f);
            EXPECT_EQ(layer->getJewel(row, 0)->getKind(), 0) << "row " << row << " before " << at;
            stepTo(at + 0.05f);
            EXPECT_TRUE(layer->getJewel(row, 9)->isEmpty()) << "row " << row << " after " << at;
            EXPECT_FALSE(layer->getJewel(row, 9)->getMainSprite()->isVisible());
            EXPECT_GE(spines(8).size(), 2u) << "one burst per cell of the row";
        }
        stepTo(c.callback - 0.05f);
        EXPECT_EQ(calls, 0);
        stepTo(c.callback + 0.05f);
        EXPECT_EQ(calls, 1);
        for (const std::string& burst : spines(8)) EXPECT_EQ(burst, "effect_sanxiao_hui");
    }
}

TEST_F(GameOver, TheGameOverFormFollowsTheNewBestFlagAndCountsTheGame) {
    struct Case {
        const char* name;
        bool newBest;
        const char* form;
        int allGames;
    };
    for (const Case& c :
         {Case{"below the best", false, "lose", 7}, Case{"a new best", true, "lose_new", 8}}) {
        SCOPED_TRACE(c.name);
        layer->removeFromParent();
        player()->HighestScore = 100;
        player()->GameScore = 90;
        player()->AllGameCounter = 7;
        player()->GameCounterOneDay = 2;
        player()->GameTime = 75;
        player()->ReviveCount = 1;
        player()->useRatoteNum = 3;
        player()->useHummerNum = 4;
        build();
        clearJavaCalls();
        layer->addScore(c.newBest ? 20 : 5, false);
        ASSERT_EQ(layer->isNewBest(), c.newBest);
        layer->popupLoseForm();
        EXPECT_TRUE(isOpen(c.form));
        EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
        EXPECT_EQ(player()->GameCounterOneDay, 3);
        EXPECT_EQ(player()->AllGameCounter, c.allGames);
        const std::string score = std::to_string(layer->getScore());
        EXPECT_EQ(events("gameOver"), std::vector<std::string>{"default,default"});
        EXPECT_EQ(events("levelInfo"), std::vector<std::string>{"score," + score +
                                                                ",failType,0,time,75,revive,1,useRatoteNum,3,"
                                                                "useHummerNum,4"});
        ui()->removeAllPopUpForm();
        et::step(1);
    }
}

TEST_F(GameOver, TheFormsPlayAgainClosesItAndOutlivesTheHud) {
    layer->popupLoseForm();
    ASSERT_TRUE(isOpen("lose"));
    layer->losePlayAgainCallback("lose")();
    EXPECT_FALSE(isOpen("lose"));
    et::step(1);
    EXPECT_EQ(ui()->getPopUpFormCount(), 0u);

    // The HUD (and its layer with it) gone: the button only closes the form.
    layer->popupLoseForm();
    std::function<void()> playAgain = layer->losePlayAgainCallback("lose");
    form->removeFromParent();
    form = nullptr;
    layer = nullptr;
    et::step(1);
    playAgain();
    EXPECT_FALSE(isOpen("lose"));
    et::step(1);
}

TEST_F(GameOver, ADropThatLeavesNothingThatFitsEndsTheGameThroughTheGreyAndTheBurst) {
    layer->clearAllModes();
    layer->clearAllJewels();
    occupyAllBut({{0, 0}, {0, 1}, {1, 0}});
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 26, false);  // three by three: fits nowhere
    // The single square onto (0, 0); the three by three stays held.
    const engine::Vec2 to = layer->convertToJewelPos(0, 0) - engine::Vec2(0, layer->getLift());
    et::touchDown(layer->getModePosition(0));
    et::step(8);
    et::touchMove(to);
    et::step(1);
    et::touchUp(to);
    EXPECT_TRUE(layer->isGameOver());
    EXPECT_EQ(layer->getSpaceBlockCount(), 2) << "no line completed";
    EXPECT_NEAR(stepUntil([this] { return !layer->isDropInProgress(); }, 1.0f), et::framesFor(0.032f), 1);
    EXPECT_FALSE(touchOn()) << "from the settling on";
    EXPECT_EQ(events("playTime"), std::vector<std::string>{"time," + std::to_string(player()->GameTime)});
    EXPECT_TRUE(layer->getJewel(9, 9)->getGreySprite()->isVisible());
    // 1.1 s of grey, then (no revive below 500 points) the burst of ten rows.
    // One point is a new best here: the form is "lose_new".
    const int frames = stepUntil([] { return isOpen("lose_new"); }, 4.0f);
    EXPECT_NEAR(frames, et::framesFor(1.1f + 1.65f), 3);
    EXPECT_FALSE(isOpen("continue"));
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    EXPECT_FALSE(touchOn()) << "the game-over form takes it from here";
    EXPECT_EQ(javaCallCount("hasRewardAd(passlevel)"), 0) << "not asked at 1 point";
}

TEST_F(GameOver, TwoSettlingsOfOneLostBoardStartOneFailSequence) {
    loseBoard();
    layer->setScore(800);
    settleLost();
    layer->afterFillToMap();
    stepUntil([] { return isOpen("continue"); }, 2.0f);
    et::advance(0.5f);
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
    EXPECT_EQ(javaCallCount("hasRewardAd(passlevel)"), 1);
}

// Stands in for the HUD's new game on a lost board: the layer leaves its
// parent inside its own enter handler and a fresh layer takes its place.
class LeavesWhenLost : public GameLayer {
public:
    static LeavesWhenLost* create(kx::UIBase* form) {
        auto* layer = new LeavesWhenLost();
        layer->init(form, false);
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        GameLayer::onEnter();
        if (!checkGameOver()) return;
        entered = true;
        engine::Node* parent = getParent();
        player()->reset();
        removeFromParent();
        parent->addChild(GameLayer::create(getForm(), false), 1000);
    }
    static inline bool entered = false;
};

TEST_F(GameOver, ARestoredLostBoardLeavesInItsOwnEnterHandler) {
    loseBoard();
    layer->saveGameData(false);
    restart();
    LeavesWhenLost::entered = false;
    // The layer is in the form before the form enters the scene: it enters
    // from its parent's list of children and leaves that list meanwhile.
    form = ui()->createFormByName("battle", false);
    LeavesWhenLost* lost = LeavesWhenLost::create(form);
    const std::weak_ptr<void> alive = lost->lifeToken();
    form->addChild(lost, 1000);
    world->scene->addChild(form);
    EXPECT_TRUE(LeavesWhenLost::entered);
    EXPECT_EQ(lost->getParent(), nullptr);
    et::step(2);
    EXPECT_TRUE(alive.expired());
    GameLayer* fresh = nullptr;
    for (engine::Node* child : form->getChildren())
        if (auto* l = dynamic_cast<GameLayer*>(child)) fresh = l;
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isRunning());
    EXPECT_FALSE(fresh->checkGameOver());
    EXPECT_EQ(fresh->getSpaceBlockCount(), 100);
    EXPECT_EQ(fresh->getValidModeCount(), 3);
}

}  // namespace
}  // namespace boardtest
