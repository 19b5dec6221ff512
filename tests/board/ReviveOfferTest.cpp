// The revive offer of a lost board: when it comes, its countdown and its two
// buttons, the rewarded video through the JVM's SDK stand-in and the bridge,
// the revive that empties the board, and the second game over of a game.
#include <gtest/gtest.h>

#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "qorCore/widgets/UIButton.h"
#include "tests/board/GameOverFixture.h"

namespace boardtest {
namespace {

class ReviveOffer : public GameOverTest {
protected:
    // The board lost at `score` points, through the grey to the offer.
    void loseAt(int score) {
        loseBoard();
        layer->setScore(score);
        settleLost();
        stepUntil([] { return isOpen("continue"); }, 1.2f);
        ASSERT_TRUE(isOpen("continue"));
    }
    // The "video" form leaving as its own out action makes it, the request,
    // the stand-in's answer and the bridge's event.
    void videoFormLeaves() {
        ASSERT_TRUE(isOpen("video"));
        ui()->removePopUpFormByName("video");
        et::step(1);  // the form leaves; the video is asked for
        awaitJava();
        et::step(1);  // the native's result on the main thread
        et::step(1);  // its deferred event
    }
};

TEST_F(ReviveOffer, ItComesAboveFiveHundredPointsOncePerGameWhileAVideoIsReady) {
    struct Case {
        int score;
        bool videoReady;
        bool offeredBefore;
        bool offer;
        int asked;  // calls of hasRewardAd
    };
    const Case cases[] = {
        {500, true, false, false, 0},
        {501, true, false, true, 1},
        {501, false, false, false, 1},
        {5000, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + (c.videoReady ? " ready" : " no video") +
                     (c.offeredBefore ? " offered before" : ""));
        layer->removeFromParent();
        player()->continueOffered = c.offeredBefore;
        build();
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setHasRewardAd", c.videoReady);
        clearJavaCalls();
        loseBoard();
        layer->setScore(c.score);
        layer->doGameOverLogic();
        EXPECT_EQ(isOpen("continue"), c.offer);
        EXPECT_EQ(player()->continueOffered, c.offer || c.offeredBefore);
        EXPECT_EQ(javaCallCount("hasRewardAd(passlevel)"), c.asked);
        EXPECT_EQ(countdownLooping(), c.offer);
        if (!c.offer) {
            // Straight to the closing burst of the ten rows and the form.
            EXPECT_NEAR(stepUntil([] { return isOpen("lose"); }, 3.0f), et::framesFor(1.65f), 2);
        }
        ui()->removeAllPopUpForm();
        sound()->setLoopSoundStop(kCountdownSound);
        et::step(1);
    }
}

TEST_F(ReviveOffer, TheCountdownRunningOutEndsTheGame) {
    loseAt(800);
    ASSERT_NE(countdown(), nullptr);
    ASSERT_EQ(countdown()->getPlayerType(), kx::BaseAniPlayer::kPlayerSkeletal);
    EXPECT_TRUE(countdownLooping());
    EXPECT_FALSE(touchOn());
    const int frames = stepUntil([] { return !isOpen("continue"); }, 8.0f);
    EXPECT_NEAR(frames, et::framesFor(5.0f), 3) << "the countdown skeleton runs 5 s";
    EXPECT_FALSE(countdownLooping());
    // The offer's close action: the burst, then the form.
    EXPECT_NEAR(stepUntil([] { return isOpen("lose"); }, 3.0f), et::framesFor(1.65f), 3);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
    EXPECT_TRUE(player()->continueOffered);
    EXPECT_EQ(player()->ReviveCount, 0);
    EXPECT_EQ(events("revived_click"), std::vector<std::string>{});
}

TEST_F(ReviveOffer, DecliningEndsTheGameTheSameWay) {
    loseAt(800);
    et::advance(1.0f);
    tapOffer("bt2");
    EXPECT_FALSE(isOpen("continue"));
    EXPECT_FALSE(countdownLooping());
    EXPECT_NEAR(stepUntil([] { return isOpen("lose"); }, 3.0f), et::framesFor(1.65f), 3);
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,5)"), 0);
}

TEST_F(ReviveOffer, AWatchedVideoEmptiesTheBoardAndTheGamePlaysOn) {
    loseAt(800);
    const int squares = 97;
    et::advance(1.0f);
    const int hwin = engine::AudioEngine::getPlayCount("sounds/hwin.mp3");
    tapOffer("bt1");
    EXPECT_EQ(events("revived_click"), std::vector<std::string>{"default,default"});
    EXPECT_EQ(player()->ReviveCount, 1);
    EXPECT_FALSE(countdownLooping());
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/hwin.mp3") - hwin, 1);
    auto* skeletal = dynamic_cast<kx::SpineAniPlayer*>(countdown()->getPlayer());
    ASSERT_NE(skeletal, nullptr);
    EXPECT_FALSE(countdown()->getPlayer()->getPlayOverFunction()) << "its end no longer closes the offer";
    EXPECT_TRUE(isOpen("video")) << "the request waits for the video form";
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,5)"), 0);

    videoFormLeaves();
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,5)"), 1);
    EXPECT_EQ(events("round_revived"), std::vector<std::string>{"default,default"});
    // Revived: empty at once, one point per cell, the hand kept, touch on.
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    EXPECT_EQ(layer->getScore(), 800 + squares);
    EXPECT_FALSE(layer->isGameOver());
    ASSERT_NE(layer->getMode(0), nullptr);
    EXPECT_EQ(layer->getMode(0)->getShapeId(), 4);
    EXPECT_FALSE(layer->getMode(0)->getJewels()[0]->getGreySprite()->isVisible()) << "it fits now";
    EXPECT_TRUE(touchOn());
    EXPECT_FALSE(isOpen("continue"));
    EXPECT_EQ(player()->GameScore, 800 + squares) << "saved";
    // Nothing more comes: no burst, no game-over form, even past the
    // countdown's time.
    et::advance(8.0f);
    EXPECT_EQ(ui()->getPopUpFormCount(), 0u);
    EXPECT_EQ(spines(9), std::vector<std::string>{});
    EXPECT_FALSE(layer->getJewel(9, 9)->getMainSprite()->isVisible());
    EXPECT_FALSE(layer->getJewel(9, 9)->getGreySprite()->isVisible());
}

TEST_F(ReviveOffer, AVideoNotWatchedToTheEndLeavesTheOfferWaitingForTheDecline) {
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", true, false);
    loseAt(800);
    tapOffer("bt1");
    videoFormLeaves();
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,5)"), 1);
    et::advance(10.0f);
    EXPECT_TRUE(isOpen("continue")) << "the countdown is held";
    EXPECT_EQ(layer->getSpaceBlockCount(), 3);
    EXPECT_FALSE(touchOn());
    tapOffer("bt2");
    EXPECT_NEAR(stepUntil([] { return isOpen("lose"); }, 3.0f), et::framesFor(1.65f), 3);
    // A late answer after the decline revives nothing.
    const int score = layer->getScore();
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "fireRewardResult", true, 5);
    awaitJava();
    et::step(3);
    EXPECT_EQ(events("round_revived").size(), 1u) << "the bridge did fire";
    EXPECT_EQ(layer->getScore(), score);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    EXPECT_TRUE(isOpen("lose"));
    EXPECT_FALSE(touchOn());
}

TEST_F(ReviveOffer, TheSecondGameOverOfAGameGetsNoOffer) {
    loseAt(800);
    tapOffer("bt1");
    videoFormLeaves();
    ASSERT_TRUE(touchOn());
    clearJavaCalls();
    // Lost again while the revived cells still fade: the fade leaves the new
    // blocks alone.
    loseBoard();
    settleLost();
    // The revive's points made a new best.
    EXPECT_NEAR(stepUntil([] { return isOpen("lose_new"); }, 4.0f), et::framesFor(1.1f + 1.65f), 3);
    EXPECT_FALSE(isOpen("continue"));
    EXPECT_EQ(javaCallCount("hasRewardAd(passlevel)"), 0);
    ASSERT_EQ(events("levelInfo").size(), 1u);
    EXPECT_NE(events("levelInfo")[0].find(",revive,1,"), std::string::npos) << events("levelInfo")[0];
}

TEST_F(ReviveOffer, ReviveEmptiesEveryOccupiedCellAtOnceAndHidesItHalfASecondLater) {
    layer->clearAllModes();
    layer->clearAllJewels();
    // 57 cells: five full rows, a row of seven.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) occupy(r, c, c % 8);
    for (int c = 0; c < 7; ++c) occupy(7, c, 2);
    layer->produceNewMode(1, 26, false);
    layer->setScore(600);
    layer->revive();
    EXPECT_EQ(layer->getScore(), 657);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    EXPECT_EQ(player()->GridData, std::vector<int>(100, -1)) << "the snapshot is the empty board";
    EXPECT_EQ(player()->ModeData, (std::vector<int>{-1, 26, -1, -1}));
    EXPECT_TRUE(layer->getJewel(0, 0)->getMainSprite()->isVisible()) << "pictures stay while the grey fades";
    // A block dropped onto a revived cell during the fade keeps its picture.
    occupy(7, 3, 5);
    et::advance(0.25f);
    EXPECT_LT(layer->getJewel(2, 2)->getGreySprite()->getOpacity(), 255);
    et::advance(0.3f);
    EXPECT_FALSE(layer->getJewel(2, 2)->getMainSprite()->isVisible());
    EXPECT_FALSE(layer->getJewel(2, 2)->getGreySprite()->isVisible());
    EXPECT_EQ(layer->getJewel(7, 3)->getKind(), 0);
    EXPECT_TRUE(layer->getJewel(7, 3)->getMainSprite()->isVisible());
    // Bursts in the cells' colours (none for colours 6 and 7).
    EXPECT_EQ(spines(8).size(), 57u - 10u);
}

TEST_F(ReviveOffer, ThePacksOfferHasTheButtonsAndTheFiveSecondCountdown) {
    ui()->clearUIData();
    ASSERT_TRUE(ui()->initUIDataWithFile("UI/uiform.bin"));
    ASSERT_TRUE(ui()->initUIControlDataWithFile("UI/uicontrol.bin"));
    kx::UIBase* pack = ui()->popUpFormByName("continue", false);
    ASSERT_NE(pack, nullptr);
    for (const char* name : {"bt1", "bt2"})
        EXPECT_NE(dynamic_cast<kx::UIButton*>(pack->findChildByName("continue", name)), nullptr) << name;
    auto* box = dynamic_cast<kx::UIAniBox*>(pack->findChildByName("continue", "or4"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPlayMode(), kx::UIAniBox::kPlayOnce);
    auto* skeletal = dynamic_cast<kx::SpineAniPlayer*>(box->getAniPlayer()->getPlayer());
    ASSERT_NE(skeletal, nullptr);
    EXPECT_FLOAT_EQ(skeletal->getData()->getSkeletonData()->findAnimation("countdown")->getDuration(), 5.0f);
    ui()->removeAllPopUpForm();
    et::step(1);
}

}  // namespace
}  // namespace boardtest
