// The HUD's board, score labels, free-hammer red point, challenge notice,
// new games and refresh registrations.
#include <string>
#include <vector>

#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/hud/HudFixture.h"

namespace hudtest {
namespace {

using HudForm = HudTest;

kx::UILabelFNT* label(qor::UIFormGame* hud, const char* name) {
    // Gives null both when the form has no such control and when the control is of another type.
    // The tests use the result unchecked, so pass only names of FNT labels.
    return dynamic_cast<kx::UILabelFNT*>(hud->findChildByName("battle", name));
}

// The board layers among the form's children.
std::vector<GameLayer*> boardLayers(qor::UIFormGame* hud) {
    // Collected from the children rather than through getGameLayer, so the tests can catch a
    // leftover second board or a form pointing at a layer that is not on stage.
    std::vector<GameLayer*> layers;
    for (engine::Node* child : hud->getChildren())
        if (auto* layer = dynamic_cast<GameLayer*>(child)) layers.push_back(layer);
    return layers;
}

bool updateScheduled(qor::UIFormGame* hud) {
    // Tells whether the form's per-frame update is registered. The red point tests use it to see
    // that polling runs only while the point is still waited for.
    return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(hud);
}

// --- the board and the score labels ------------------------------------------------------

TEST_F(HudForm, EnteringBuildsOneBoardAtZ1000ThatWritesTheScoreLabels) {
    player()->GameScore = 56;
    player()->HighestScore = 1234;
    player()->GridData.assign(uiData::kGridCells, -1);
    // Every other cell is -1, which is empty. Index 95 is the cell checked below as (9, 5), that
    // is 9 * 10 + 5, and it holds 2 | 256 = 258.
    player()->GridData[95] = 2 | (1 << 8);
    player()->ModeData = {0, 1, 2, -1};
    enterHud();
    const std::vector<GameLayer*> layers = boardLayers(hud);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(hud->getGameLayer(), layers[0]);
    EXPECT_EQ(layers[0]->getLocalZOrder(), qor::UIFormGame::kGameLayerZOrder);
    EXPECT_EQ(layers[0]->getForm(), hud);
    EXPECT_EQ(label(hud, "tb2")->getString(), "56");
    EXPECT_EQ(label(hud, "tb1")->getString(), "1234");
    EXPECT_EQ(layers[0]->getScore(), 56);
    EXPECT_FALSE(layers[0]->isEmptyCell(9, 5)) << "the saved board is restored";
    for (int k = 0; k < 3; ++k) EXPECT_NE(layers[0]->getMode(k), nullptr) << k;
    EXPECT_EQ(hud->findModeVail(), layers[0]->findModeVail());
    EXPECT_FALSE(hud->isGameOver());
}

TEST_F(HudForm, TheBestScoreTextCountsUpThenCallsBack) {
    enterHud();
    int calls = 0;
    // With true the label reaches the number over several frames: not yet 40 after one step, 40
    // within 21, with a single callback. With false, as below, the new number is there after one
    // frame.
    hud->sethHighestScoreText(
        40, [&calls] { ++calls; }, true);
    et::step(1);
    EXPECT_NE(label(hud, "tb1")->getString(), "40") << "counting up";
    et::step(20);
    EXPECT_EQ(label(hud, "tb1")->getString(), "40");
    EXPECT_EQ(calls, 1);
    hud->sethHighestScoreText(
        7, [&calls] { ++calls; }, false);
    et::step(1);
    EXPECT_EQ(label(hud, "tb1")->getString(), "7");
}

TEST_F(HudForm, TheHolderUnlockEffectContinuesAtOnce) {
    enterHud();
    bool continued = false;
    hud->playHolderUnlockEffect([&continued] { continued = true; });
    // No frame is stepped between the call and this check, so the callback has to run inside
    // playHolderUnlockEffect itself.
    EXPECT_TRUE(continued);
}

// --- the free-hammer red point ---------------------------------------------------------------

TEST_F(HudForm, TheRedPointShowsOnceThePeriodHasPassed) {
    player()->IsTeached = true;
    const int64_t now = engine::Clock::nowSecondsInt();

    // The point appears once 300 seconds have passed since the start time. The test clock stands
    // still unless advanced, so now - 300 is exactly on the limit and now - 299 is one second
    // short, however many frames run.
    player()->VipHammerStartTime = static_cast<int>(now - 300);
    enterHud();
    EXPECT_TRUE(shown("or48")) << "300 s: at once";
    EXPECT_FALSE(updateScheduled(hud));

    // A new period starts (the free-hammer form fires the event after a grant).
    player()->VipHammerStartTime = static_cast<int>(now - 299);
    // The event makes the form judge the start time again: at 299 seconds it hides the point and
    // begins polling in its update.
    ui()->callUIRefreshFunctionsWithName("RefreshHammerRedPoint", false);
    EXPECT_FALSE(shown("or48")) << "299 s: not yet";
    EXPECT_TRUE(updateScheduled(hud));
    et::step(30);
    EXPECT_FALSE(shown("or48")) << "the frames alone move no wall clock";
    // 299 + 1 = 300, so the next update shows the point and unschedules itself.
    world->clock.advanceSeconds(1.0);
    et::step(1);
    EXPECT_TRUE(shown("or48")) << "one second later, without any event";
    EXPECT_FALSE(updateScheduled(hud)) << "the poll stops once shown";
}

TEST_F(HudForm, TheRedPointWaitsFromTheStartAt299Seconds) {
    player()->IsTeached = true;
    player()->VipHammerStartTime = static_cast<int>(engine::Clock::nowSecondsInt() - 299);
    enterHud();
    EXPECT_FALSE(shown("or48"));
    // 299.5 seconds is still short of the limit; the second half second brings it to 300.
    world->clock.advanceSeconds(0.5);
    et::step(1);
    EXPECT_FALSE(shown("or48"));
    world->clock.advanceSeconds(0.5);
    et::step(1);
    EXPECT_TRUE(shown("or48"));
}

// --- the daily-challenge notice --------------------------------------------------------------

TEST_F(HudForm, TheNoticeWaitsForTheLastPopUpToClose) {
    player()->GameScore = 0;
    enterHud();
    EXPECT_FALSE(shown("bt6")) << "the challenge is shut";
    EXPECT_TRUE(hud->isScheduled(qor::UIFormGame::kChallengePollKey));

    // Two pop-ups are opened so that closing one of them leaves the other holding the notice back.
    ui()->popUpFormByName("option", false);
    ui()->popUpFormByName("video", false);
    // The game passes the challenge's score in the middle of a game.
    player()->GameScore = 2000;
    et::step(5);
    EXPECT_TRUE(challenge()->isOpen) << "the poll unlocked the challenge";
    EXPECT_EQ(challenge()->getLevel(), 0) << "held while pop-ups are open";
    EXPECT_FALSE(shown("bt6"));

    ui()->removePopUpFormByName("video");
    et::step(3);
    EXPECT_EQ(challenge()->getLevel(), 0) << "one pop-up is still open";
    ui()->removePopUpFormByName("option");
    et::step(1);
    // With the last pop-up gone, a single frame is enough for the poll to raise the level from 0
    // to 1, show the button and open the notice.
    EXPECT_EQ(challenge()->getLevel(), 1);
    EXPECT_TRUE(shown("bt6"));
    EXPECT_EQ(topPopUp(), "mrtz_guide");
    et::step(3);
    EXPECT_EQ(challenge()->getLevel(), 1) << "level 2 is not open yet";
    // The notice is itself a pop-up, and the later polls must not stack a second one on it.
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
}

TEST_F(HudForm, TheNoticeStopsAfterTheFifthLevel) {
    challenge()->isOpen = true;
    challenge()->totalScore = 10000;
    for (bool& done : challenge()->isGameDone) done = true;
    // Three levels count as announced, and the score and done flags above leave the remaining two
    // open. The level then goes 3 to 4 during enterHud, and 4 to 5 once that notice is closed.
    challenge()->level = 3;
    enterHud();
    ASSERT_TRUE(hud->isScheduled(qor::UIFormGame::kChallengePollKey));
    EXPECT_EQ(challenge()->getLevel(), 4);
    ui()->removePopUpFormByName("mrtz_guide");
    et::step(1);
    EXPECT_EQ(challenge()->getLevel(), 5);
    // Level 5 is the last one, so the poll removes itself instead of running for the rest of the
    // game.
    EXPECT_FALSE(hud->isScheduled(qor::UIFormGame::kChallengePollKey));
}

TEST_F(HudForm, AnOpenChallengeWithFiveLevelsAnnouncedHasNoPoll) {
    challenge()->isOpen = true;
    challenge()->totalScore = 10000;
    // Nothing is left to announce, so entering must not schedule the poll at all, while the
    // challenge button still shows.
    challenge()->level = 5;
    enterHud();
    EXPECT_FALSE(hud->isScheduled(qor::UIFormGame::kChallengePollKey));
    EXPECT_TRUE(shown("bt6"));
}

// --- new games ---------------------------------------------------------------------------------

// After a drop that scored, with props in hand.
void playSomething(qor::UIFormGame* hud) {
    // Fills cell (0, 0) and sets a score of 37, then saves, so a new game has both visible state
    // and stored data to clear. The tests look for exactly these traces.
    GameLayer* layer = hud->getGameLayer();
    layer->getJewel(0, 0)->setKind(0);
    layer->getJewel(0, 0)->getMainSprite()->setVisible(true);
    layer->setScore(37);
    layer->saveGameData(false);
}

TEST_F(HudForm, PlayAgainReplacesTheBoardByAFreshOneAndKeepsTheProps) {
    player()->BombCount = 3;
    player()->BoxCount = 2;
    player()->RotatingCoin = 4;
    player()->AwardProgress = 2;
    enterHud();
    EXPECT_EQ(hud->getProgressType(), 2);
    playSomething(hud);
    // This reference keeps the replaced board alive, so its parent can still be read. It also
    // keeps its address from being reused, without which comparing old and new pointers would
    // prove nothing.
    engine::RefPtr<GameLayer> old(hud->getGameLayer());

    hud->playAgain();
    EXPECT_EQ(old->getParent(), nullptr) << "the old board is gone";
    const std::vector<GameLayer*> layers = boardLayers(hud);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NE(layers[0], old.get());
    EXPECT_EQ(hud->getGameLayer(), layers[0]);
    EXPECT_EQ(layers[0]->getLocalZOrder(), qor::UIFormGame::kGameLayerZOrder);
    EXPECT_TRUE(layers[0]->isRunning());
    EXPECT_EQ(layers[0]->getScore(), 0);
    EXPECT_TRUE(layers[0]->isEmptyCell(0, 0));
    EXPECT_EQ(player()->GameScore, 0);
    // The bar started at type 2 from AwardProgress, so 1 shows that the new game reset it, unlike
    // the three prop counts checked below.
    EXPECT_EQ(hud->getProgressType(), 1) << "the one-box bar from 0, whatever was shown";
    EXPECT_EQ(player()->AwardProgress, 1);
    EXPECT_EQ(player()->BombCount, 3);
    EXPECT_EQ(player()->BoxCount, 2);
    EXPECT_EQ(player()->RotatingCoin, 4);
    et::step(1);
    EXPECT_EQ(label(hud, "tb2")->getString(), "0");
}

TEST_F(HudForm, TheRestartEventStartsANewGame) {
    enterHud();
    playSomething(hud);
    engine::RefPtr<GameLayer> old(hud->getGameLayer());
    ui()->callUIRefreshFunctionsWithName("restartGame", true);
    et::step(1);
    ASSERT_EQ(boardLayers(hud).size(), 1u);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_NE(hud->getGameLayer(), old.get());
    EXPECT_EQ(hud->getGameLayer()->getScore(), 0);
}

TEST_F(HudForm, ThePauseFormsRestartCountsTheGameAndStartsANewOne) {
    enterHud();
    playSomething(hud);
    // These four values differ from one another, so the levelInfo line checked below shows each
    // one landing in its own field.
    player()->GameTime = 12;
    player()->ReviveCount = 1;
    player()->useRatoteNum = 2;
    player()->useHummerNum = 3;
    const int gamesToday = player()->GameCounterOneDay;
    engine::RefPtr<GameLayer> old(hud->getGameLayer());

    tap("bt1");
    ASSERT_EQ(topPopUp(), "option");
    // Tapping sooner would be ignored and the restart would never be reached.
    et::step(30);  // its buttons take touches once it has entered
    kx::UIBase* option = ui()->getTopPopUpForm();
    // The HUD has a bt1 as well, the one tapped above. The fixture's tap looks names up in the
    // battle form, so this button is found and tapped by hand.
    kx::UIBase* restart = option->findChildByName("option", "bt1");
    ASSERT_NE(restart, nullptr);
    et::tap(restart->getWorldPosition());
    EXPECT_EQ(javaCallCount("trackEvent(pause_click_restart,default,default)"), 1);
    // javaCallCount compares whole lines, so the order and spelling of the fields must match
    // exactly. A count of 1 also rules out a doubled report.
    EXPECT_EQ(javaCallCount("trackEvent(levelInfo,score,37,failType,1,time,12,revive,1,useRatoteNum,2,"
                            "useHummerNum,3)"),
              1);
    EXPECT_EQ(player()->GameCounterOneDay, gamesToday + 1);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(hud->getGameLayer()->getScore(), 0);
    et::step(1);
    EXPECT_EQ(topPopUp(), "") << "the pause form closed";
}

// A restored board that is already lost starts a new game while its layer
// is being added: the form must name the layer that stays, whichever it is.
TEST_F(HudForm, TheFormNamesTheLayerOnStageAfterEntering) {
    // With no free cell, none of the three pieces in ModeData can be placed, so the restored game
    // is lost as soon as it is checked.
    player()->GridData.assign(uiData::kGridCells, 0);  // a full board
    player()->ModeData = {0, 1, 2, -1};
    player()->GameScore = 10;
    enterHud();
    const std::vector<GameLayer*> layers = boardLayers(hud);
    // Exactly one layer may remain: two would mean the lost board was left behind when the new
    // game replaced it.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(hud->getGameLayer(), layers[0]);
    EXPECT_TRUE(layers[0]->isRunning());
}

// --- refresh registrations ------------------------------------------------------------------------

TEST_F(HudForm, TheFormHoldsOneRegistrationPerNameUntilItLeavesTheScene) {
    player()->IsTeached = true;
    const std::vector<std::string> names = {"RefreshRotatingCoin",   "UseRotatingCoinCallBack",
                                            "RefreshBombCount",      "UseBombCallBack",
                                            "RefreshBoxCount",       "RefreshHammerCount",
                                            "RefreshHammerRedPoint", "restartGame",
                                            "BackToCover",           "ShowHummerUI"};
    enterHud();
    // Fired before counting, so a handler that registered itself again when run would show up as a
    // count of 2.
    ui()->callUIRefreshFunctionsWithName("ShowHummerUI", false);
    for (const std::string& name : names) EXPECT_EQ(ui()->getUIRefreshFunctionCount(name), 1u) << name;

    // Leaving the parent could destroy the form, and it is still queried after that, so the test
    // holds a reference of its own.
    engine::RefPtr<qor::UIFormGame> form(hud);
    hud->removeFromParent();
    for (const std::string& name : names) EXPECT_EQ(ui()->getUIRefreshFunctionCount(name), 0u) << name;
    // Events fired now reach nothing of the form.
    GameLayer* layer = form->getGameLayer();
    // A registration that survived would let restartGame swap the board. The unchanged layer
    // pointer below shows that the event did not reach the form.
    player()->setRotatingCoin(0);
    ui()->callUIRefreshFunctionsWithName("restartGame", false);
    et::step(1);
    EXPECT_EQ(form->getGameLayer(), layer);
    // The fixture's pointer does not own the form, which may die with the reference above when the
    // test ends.
    hud = nullptr;
}

}  // namespace
}  // namespace hudtest
