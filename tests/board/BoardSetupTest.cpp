// The board layer's set-up from the HUD form, its restore of the saved
// board and hand, the snapshot it saves, and the small board queries.
#include <gtest/gtest.h>

#include "board/ProduceModeAI.h"
#include "engine/base/Ref.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Builds the board layer on the HUD form and checks what it takes in at the start and what it
// saves. Stored or remote values are put in place before build(), which sets up the layer from
// them. saveGameData() then writes board, hand and scores to player() and to the settings store,
// and restart() followed by build() brings them back into cells, holders and labels. Cases that
// build several times in one test remove the layer after each round.
class BoardSetup : public BoardTest {
protected:
    // Gives null when the name is absent or belongs to another widget type; the callers use the
    // result unchecked.
    kx::UILabelFNT* label(const char* name) {
        return dynamic_cast<kx::UILabelFNT*>(form->findChildByName("battle", name));
    }
    // Reads the settings store and not player(), so it shows what was really saved.
    static std::string savedText(const char* key) {
        return engine::SettingsStore::getInstance()->getStringForKey(key);
    }
};

TEST_F(BoardSetup, AFreshInstallStartsAtZeroWithTheFirstSnapshotAlreadySaved) {
    build();
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_EQ(layer->getHighestScore(), 0);
    EXPECT_TRUE(layer->isNewRecordShown()) << "a first game at 0 shows no new-record animation";
    EXPECT_EQ(javaCallCount("trackEvent(clickStart,default,default)"), 1);
    EXPECT_FALSE(layer->isGameOver());
    // The hand is dealt and the snapshot is on file before any touch.
    EXPECT_EQ(layer->getValidModeCount(), 3);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The odd default tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->getIntegerForKey("GameScore", -7), 0);
    EXPECT_EQ(savedText("GridData"), [] {
        std::string all;
        for (int i = 0; i < 100; ++i) all += "-1,";
        return all;
    }());
    std::string hand;
    // Shape ids alone are saved for the hand, without the pieces' colours.
    for (int k = 0; k < 3; ++k) hand += std::to_string(layer->getMode(k)->getShapeId()) + ",";
    // The fourth holder starts empty and is saved as -1, so a hand of 4, 17 and 0 reads
    // "4,17,0,-1,".
    EXPECT_EQ(savedText("ModeData"), hand + "-1,");
    EXPECT_EQ(player()->GameTime, 0);
    EXPECT_EQ(player()->ReviveCount, 0);
}

TEST_F(BoardSetup, TheLayerReadsItsHoldersAndTheBoardOriginFromTheHud) {
    player()->engineStarY = 5;
    build();
    // Holders 0 to 2 stand in a row; holder 3 sits below the middle one and is less high.
    const engine::Vec2 positions[] = {{130, 300}, {360, 300}, {590, 300}, {360, 100}};
    const engine::Size sizes[] = {{200, 200}, {200, 200}, {200, 200}, {200, 160}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layer->getModePosition(k), positions[k]);
        EXPECT_EQ(layer->getModeSize(k), sizes[k]);
    }
    // (720 - 650) x 0.5 + 32, and half a cell below the frame's top at 1132.
    EXPECT_EQ(uiData::engineStarX, 67);
    // Half of 65 is taken as the whole number 32: 1132 - 32 = 1100.
    EXPECT_EQ(uiData::engineStarY, 1100);
    EXPECT_EQ(layer->convertToJewelPos(0, 0), engine::Vec2(67, 1100));
    // x follows the column and y falls with the row, so (9, 9) lies at (652, 515).
    EXPECT_EQ(layer->convertToJewelPos(IntCoord(9, 9)), engine::Vec2(67 + 9 * 65, 1100 - 9 * 65));
    EXPECT_EQ(layer->getJewel(3, 4)->getPosition(), layer->convertToJewelPos(3, 4));
    EXPECT_EQ(layer->getJewel(3, 4)->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getParent(), form);
    EXPECT_EQ(layer->getLocalZOrder(), 1000);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTouchMode(), engine::Layer::TouchMode::ONE_BY_ONE);

    // The empty board: one picture per cell at z 0.
    int empties = 0;
    // The layer has other children too, so the empty-board pictures are picked out by type and
    // texture.
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getTexture() == texture("img/block_di.png")) {
            ++empties;
            EXPECT_EQ(sprite->getLocalZOrder(), 0);
        }
    }
    EXPECT_EQ(empties, 100);
}

TEST_F(BoardSetup, TheBoardIsCentredOnTheVisibleWidth) {
    struct Case {
        float frameWidth;
        int starX;
    };
    // With 900 the margin is (900 - 650) x 0.5 = 125, plus 32 is 157. The odd width 1081 gives
    // 215.5 + 32 = 247.5, which is cut to 247.
    for (const Case& c : {Case{720, 67}, Case{900, 157}, Case{1081, 247}}) {
        SCOPED_TRACE(c.frameWidth);
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->setFrameSize(c.frameWidth, 1280);
        // A fixed height of 1280 on a frame 1280 high keeps the scale at 1, so the visible width
        // equals the frame width.
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_HEIGHT);
        build();
        EXPECT_EQ(uiData::engineStarX, c.starX);
        // Taken off so that the next width starts without the old layer on the form.
        layer->removeFromParent();
    }
}

TEST_F(BoardSetup, ASavedBoardHandAndScoreComeBackFromTheSettingsFile) {
    build();
    // Drops the dealt hand. Holder 1 is then left empty on purpose, to show that a gap in the hand
    // survives the restore.
    layer->clearAllModes();
    // A cell of shape 7 in colour 3, one of shape 0 in colour 5.
    ObjJewel* a = layer->getJewel(2, 3);
    a->setKind(7);
    a->setColor(3);
    ObjJewel* b = layer->getJewel(9, 0);
    b->setKind(0);
    b->setColor(5);
    layer->produceNewMode(0, 21, false);
    layer->produceNewMode(2, 25, false);
    layer->produceNewMode(3, 4, false);
    layer->setScore(321);
    layer->setHighestScore(400, nullptr, false);
    layer->saveGameData(false);
    // A cell is stored at row x 10 + column as colour x 256 + kind: index 23 holds 3 x 256 + 7 =
    // 775.
    EXPECT_EQ(player()->GridData[2 * 10 + 3], 775);
    // Kind 0 adds nothing, so 5 x 256 = 1280 is stored. A block of shape 0 in colour 0 would be 0,
    // still distinct from the -1 of an empty cell.
    EXPECT_EQ(player()->GridData[90], 5 << 8);

    restart();
    build();
    const ObjJewel* restored = layer->getJewel(2, 3);
    EXPECT_EQ(restored->getKind(), 7);
    EXPECT_EQ(restored->getColor(), 3);
    EXPECT_EQ(restored->getShowColor(), 3);
    EXPECT_TRUE(restored->getMainSprite()->isVisible());
    EXPECT_EQ(restored->getMainSprite()->getTexture(), texture("img/purple.png"));
    EXPECT_EQ(layer->getJewel(9, 0)->getKind(), 0);
    EXPECT_EQ(layer->getJewel(9, 0)->getMainSprite()->getTexture(), texture("img/yellow.png"));
    // Two of the 100 cells are occupied.
    EXPECT_EQ(layer->getSpaceBlockCount(), 98);
    EXPECT_FALSE(layer->getJewel(0, 0)->getMainSprite()->isVisible());
    EXPECT_EQ(layer->getMode(0)->getShapeId(), 21);
    EXPECT_EQ(layer->getMode(1), nullptr);
    EXPECT_EQ(layer->getMode(2)->getShapeId(), 25);
    EXPECT_EQ(layer->getMode(3)->getShapeId(), 4);
    EXPECT_EQ(layer->getScore(), 321);
    EXPECT_EQ(layer->getHighestScore(), 400);
    // 321 is below the best score of 400, so the new-record animation is still to come.
    EXPECT_FALSE(layer->isNewRecordShown());
    EXPECT_EQ(javaCallCount("trackEvent(clickStart,default,default)"), 0)
        << "a restored game is no new start";
    // The labels show the restored scores at once.
    et::step(1);
    EXPECT_EQ(label("tb2")->getString(), "321");
    EXPECT_EQ(label("tb1")->getString(), "400");
}

TEST_F(BoardSetup, ARestoredGameThatHoldsTheRecordShowsNoNewRecord) {
    // A score equal to the best one already counts as holding the record.
    player()->GameScore = 250;
    player()->HighestScore = 250;
    build();
    EXPECT_TRUE(layer->isNewRecordShown());
}

TEST_F(BoardSetup, DamagedGridDataBootsToAPlayableBoardWithALogLine) {
    struct Case {
        const char* name;
        std::string stored;
        int occupied;
        int warnings;  // a short or garbage list reaches the board padded with empty cells
    };
    std::string longText, oddText;
    // The one block sits at index 120, past the 100 cells, so it must not reach the board.
    for (int i = 0; i < 150; ++i) longText += i == 120 ? "3," : "-1,";
    // 70000 splits into colour 273 and kind 112 (273 x 256 + 112), and -5 is negative without
    // being the empty mark.
    for (int i = 0; i < 100; ++i) oddText += i == 4 ? "-5," : (i == 5 ? "70000," : "-1,");
    // "short" fills two cells, from 3 and 775, and the rest are empty. "garbage" is one entry that
    // ends up as an occupied cell. Both odd values also count as occupied, and they share a single
    // log line.
    const Case cases[] = {
        {"short", "3,-1,775,", 2, 0},
        {"long", longText, 0, 1},
        {"garbage", "garbage", 1, 0},
        {"values that are no saved block", oddText, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SettingsStore::getInstance()->setStringForKey("GridData", c.stored);
        engine::SettingsStore::getInstance()->setIntegerForKey("GameScore", 5);
        restart();
        build();
        EXPECT_EQ(100 - layer->getSpaceBlockCount(), c.occupied);
        EXPECT_EQ(static_cast<int>(takeWarnings().size()), c.warnings);
        EXPECT_EQ(layer->getValidModeCount(), 3) << "a hand to play";
        // The next snapshot is whole again.
        layer->saveGameData(false);
        EXPECT_EQ(player()->GridData.size(), 100u);
        layer->removeFromParent();
    }
}

TEST_F(BoardSetup, TheClearSnapshotEmptiesBoardHandAndScore) {
    build();
    layer->getJewel(0, 0)->setKind(3);
    layer->setScore(42);
    // The block and the 42 points are still on the layer, so the empty values saved here come from
    // the flag and not from the board.
    layer->saveGameData(true);
    EXPECT_EQ(player()->GridData, std::vector<int>(100, -1));
    EXPECT_EQ(player()->ModeData, std::vector<int>(4, -1));
    EXPECT_EQ(player()->GameScore, 0);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore", -1), 0);
}

TEST_F(BoardSetup, TheSnapshotCarriesBestScoreAndChallengeTotal) {
    build();
    testsupport::challenge()->addTotalScore(37);
    layer->setScore(12);
    layer->setHighestScore(90, nullptr, false);
    layer->saveGameData(false);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("GameScore", -1), 12);
    EXPECT_EQ(store->getIntegerForKey("HighestScore", -1), 90);
    // Compared with the running total and not with 37, so the check holds whatever the total was
    // before.
    EXPECT_EQ(store->getIntegerForKey("ChallengeTotalScore", -1), testsupport::challenge()->getTotalScore());
}

TEST_F(BoardSetup, GameTimeGrowsBySecondsOnStage) {
    build();
    EXPECT_EQ(player()->GameTime, 0);
    // The extra 0.05 s makes sure the third whole second is reached.
    et::advance(3.05f);
    EXPECT_EQ(player()->GameTime, 3);
    // Off stage the schedule is paused.
    layer->retain();
    // Removed without cleanup, which keeps the schedule paused and not dropped. The retain above
    // keeps the layer alive while no parent holds it.
    form->removeChild(layer, false);
    et::advance(2.0f);
    EXPECT_EQ(player()->GameTime, 3);
    form->addChild(layer, 1000);
    // Balances the retain, now that the form holds the layer again.
    layer->release();
    et::advance(1.0f);
    // Counting goes on from 3; the two seconds off stage are not made up.
    EXPECT_EQ(player()->GameTime, 4);
}

TEST_F(BoardSetup, TheProducerTakesTheGameCounterAndRemoteConfiguration) {
    player()->AllGameCounter = 6;
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setRemoteConfigString", "deathMode",
                                            R"({"open": false, "high": 7})");
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setRemoteConfigString", "mode_policy",
                                            R"({"start": 100})");
    build();
    const ProduceModeAI* producer = layer->getProduceModeAI();
    EXPECT_EQ(producer->policyLevel, 6);
    EXPECT_FALSE(producer->deathMode.open);
    EXPECT_EQ(producer->deathMode.high, 7);
    // The remote text names no "low", so that field keeps its default; each key given replaces
    // just its own field. The same goes for "end" below.
    EXPECT_EQ(producer->deathMode.low, 1);
    EXPECT_EQ(producer->modePolicy.start, 100);
    EXPECT_EQ(producer->modePolicy.end, 5000);
}

TEST_F(BoardSetup, TouchSwitchQueriesAndClears) {
    build();
    // One call switches both the layer and the whole form.
    layer->setAllTouchEnable(false);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(form->isTouchEnable());
    layer->setAllTouchEnable(true);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(form->isTouchEnable());

    EXPECT_TRUE(layer->isPlayAllRemoveAni());
    // Kind 0 is a block, so the cell is occupied.
    layer->getJewel(4, 4)->setKind(0);
    layer->getJewel(4, 4)->getMainSprite()->setVisible(true);
    EXPECT_FALSE(layer->isPlayAllRemoveAni());
    EXPECT_FALSE(layer->isEmptyCell(4, 4));
    EXPECT_TRUE(layer->isEmptyCell(IntCoord(4, 5)));
    EXPECT_FALSE(layer->isEmptyCell(-1, 0)) << "off the board is not empty";
    EXPECT_FALSE(layer->isEmptyCell(0, 10));
    layer->clearAllJewels();
    EXPECT_TRUE(layer->isEmptyCell(4, 4));
    EXPECT_FALSE(layer->getJewel(4, 4)->getMainSprite()->isVisible());
    // Holds a reference so that the piece outlives clearAllModes() and its parent can still be
    // read.
    engine::RefPtr<ObjMode> held(layer->getMode(0));
    layer->clearAllModes();
    EXPECT_EQ(layer->getValidModeCount(), 0);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(BoardSetup, AHudWithoutAHolderOrFrameLeavesThemUnusedWithALogLine) {
    // The form is made here, ahead of build(), so that two of its nodes can be taken out first.
    form = ui()->createFormByName("battle", false);
    world->scene->addChild(form);
    form->findChildByName("battle", "or28")->removeFromParent();
    form->findChildByName("battle", "tb8")->removeFromParent();
    // A value the normal set-up would not give (1100 there), so finding it again shows it was left
    // alone.
    uiData::engineStarY = 1000;
    build();
    // One line for each removed node.
    EXPECT_EQ(takeWarnings().size(), 2u);
    EXPECT_EQ(uiData::engineStarY, 1000) << "kept";
    // A holder without its node has zero size, while the others are still read from the form.
    EXPECT_EQ(layer->getModeSize(3), engine::Size());
    EXPECT_EQ(layer->getModeSize(0), engine::Size(200, 200));
}

}  // namespace
}  // namespace boardtest
