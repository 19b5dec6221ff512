// A fitting drop: the piece written into the board, full lines cleared in
// two waves from the effect anchor, the score table, the points' flight,
// the combo, new-record and all-clear animations, and the settling timings.
#include <gtest/gtest.h>

#include <map>

#include "board/ProduceModeAI.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/skeleton/AnimationState.h"
#include "playerdata/DayNumber.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Fixture for drops on an emptied board. Each test builds its own position: cells through occupy,
// fillRow and fillCol, pieces through produceNewMode, the drop through release, and then frames
// stepped until it settles. Player data that the layer reads while it is built must be changed
// before rebuild(), because SetUp has already built one layer.
class BoardDrop : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
        // Last, so that calls made while the layer was built do not count in tests that look at
        // the Java calls.
        clearJavaCalls();
    }
    // Writes a cell directly, past the drop path, so a line filled this way is cleared only by a
    // later drop. The picture has to be shown by hand, because tests read its visibility to tell
    // when a cell bursts.
    void occupy(int r, int c, int color = 1) {
        ObjJewel* cell = layer->getJewel(r, c);
        cell->setKind(0);
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->getMainSprite()->setVisible(true);
    }
    void fillRow(int r, std::vector<int> skip) {
        for (int c = 0; c < 10; ++c)
            if (std::find(skip.begin(), skip.end(), c) == skip.end()) occupy(r, c);
    }
    // Here skip names rows, not columns: fillCol(5, {5}) leaves (5, 5) open.
    void fillCol(int c, std::vector<int> skip) {
        for (int r = 0; r < 10; ++r)
            if (std::find(skip.begin(), skip.end(), r) == skip.end()) occupy(r, c);
    }
    // Holder k's piece picked up and dragged (with its preview) until its
    // first square sits on `cell`, then released; no frame after the release.
    void release(int k, const IntCoord& cell) {
        const engine::Vec2 first = layer->getMode(k)->getJewels().front()->getPosition();
        // Solves for the finger position. The piece hangs the lift above the touch and its first
        // square lies at `first` inside the piece, so both are taken off the position of the
        // target cell.
        const engine::Vec2 to = layer->convertToJewelPos(cell) - first - engine::Vec2(0, layer->getLift());
        et::touchDown(layer->getModePosition(k));
        et::step(8);
        et::touchMove(to);
        et::step(1);
        // Tests read score, combo and full lines right after this, so the result of the drop has
        // to be in place when the touch ends, not a frame later.
        et::touchUp(to);
    }
    // Frames stepped until the drop has settled (at most 200).
    int framesToSettle() {
        int frames = 0;
        // The limit keeps a drop that never settles from hanging the run; the caller then gets 200
        // instead of the expected count. A drop already settled gives 0.
        while (layer->isDropInProgress() && frames < 200) {
            et::step(1);
            ++frames;
        }
        return frames;
    }
    // Looks at direct children of the layer and tells effects apart by z order alone: 8 holds the
    // bursts, 9 the combo and new-record animations, 0 the all-clear.
    std::vector<kx::Spine*> spines(int z) const {
        std::vector<kx::Spine*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* spine = dynamic_cast<kx::Spine*>(child))
                if (spine->getLocalZOrder() == z) out.push_back(spine);
        return out;
    }
    // Reads track 0, so the spine must still have an animation there when this is called.
    static std::string animationOf(kx::Spine* spine) {
        return spine->getAnimationName(spine->getState()->getCurrent(0));
    }
    // Null when the form has no such element or it is of another type; the callers here use the
    // result unchecked.
    kx::UILabelFNT* label(const char* name) const {
        return dynamic_cast<kx::UILabelFNT*>(form->findChildByName("battle", name));
    }
    // A new game's layer on the same form, from the player data as it is.
    void rebuild() {
        // Cells and pieces fetched before this belong to the old layer and must be fetched again.
        layer->removeFromParent();
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
        clearJavaCalls();
    }
    // A spare piece in holder 2, so a drop deals no new hand.
    void spare() { layer->produceNewMode(2, 0, false); }
};

// The rows fit cells x factor + 10 x (combo - 1), with factor 1 for one or two lines, 2 for three,
// 3 for four, 4 for five and 5 for six or seven. Five lines of 48 cells at combo 2 give 48 x 4 +
// 10 = 202. No lines is a case of its own and gives 0.
TEST_F(BoardDrop, TheClearPointsFollowTheLinesAndTheCombo) {
    struct Case {
        int lines, cells, combo, points;
    };
    const Case cases[] = {
        {1, 10, 1, 10},  {2, 19, 1, 19},  {2, 19, 3, 39}, {3, 30, 1, 60}, {4, 40, 1, 120}, {5, 48, 2, 202},
        {6, 51, 1, 255}, {7, 60, 1, 300}, {1, 10, 4, 40}, {1, 10, 2, 20}, {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLayer::clearPoints(c.lines, c.cells, c.combo), c.points)
            << c.lines << " lines, " << c.cells << " cells, combo " << c.combo;
}

TEST_F(BoardDrop, EachDropScoresAndSettlesByItsLines) {
    struct Case {
        const char* name;
        std::vector<int> rows;  // rows filled but for the cells the piece covers
        int shape;
        IntCoord anchor;
        int lines;
        int points;  // squares + clear points at combo 1
        // Seconds from the release to settling, compared as an exact number of frames. Three lines
        // take 0.5 s longer than one.
        float settle;
        const char* comboAnimation;
    };
    const Case cases[] = {
        {"nothing completed", {}, 0, {4, 4}, 0, 1, 0.032f, nullptr},
        {"one row", {9}, 0, {9, 0}, 1, 1 + 10, 0.836f, nullptr},
        {"three rows", {7, 8, 9}, 3, {7, 0}, 3, 3 + 60, 1.336f, "great"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();  // combo 0
        // Column 0 stays open in each listed row, and the piece fills it: shape 3 at (7, 0)
        // reaches down over rows 7, 8 and 9.
        for (int r : c.rows) fillRow(r, {0});
        layer->produceNewMode(0, c.shape, false);
        spare();
        const int score = layer->getScore();
        // Nothing in the loop resets the play count, so only the difference across the drop is
        // meaningful.
        const int putDown = engine::AudioEngine::getPlayCount("sounds/block_putdown.mp3");
        release(0, c.anchor);
        EXPECT_EQ(layer->getScore() - score, c.points);
        EXPECT_EQ(layer->getCombo(), c.lines > 0 ? 1 : 0);
        EXPECT_EQ(static_cast<int>(layer->getFullRows().size()), c.lines);
        // The board held nothing but the full rows, so a clear leaves all 100 cells empty, while a
        // lone square leaves 99. This concerns the cell's kind; its picture stays until its wave
        // arrives.
        EXPECT_EQ(layer->getSpaceBlockCount(), c.lines > 0 ? 100 : 99) << "cleared cells are empty at once";
        // The put-down sound belongs to drops that clear nothing.
        EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/block_putdown.mp3") - putDown,
                  c.lines == 0 ? 1 : 0);
        const std::vector<kx::Spine*> combo = spines(9);
        if (c.comboAnimation) {
            ASSERT_EQ(combo.size(), 1u);
            EXPECT_EQ(animationOf(combo[0]), c.comboAnimation);
        } else {
            EXPECT_TRUE(combo.empty());
        }
        EXPECT_TRUE(layer->isDropInProgress());
        EXPECT_EQ(framesToSettle(), et::framesFor(c.settle));
        // Long enough for the combo animation and the bursts to remove themselves, which the next
        // two checks rely on.
        et::advance(3.0f);  // effects and animations end
        EXPECT_TRUE(spines(9).empty());
        EXPECT_TRUE(spines(8).empty());
        EXPECT_EQ(takeWarnings(), std::vector<std::string>());
    }
}

// Compare the drop without lines in the table above: 0.032 s there, 0.016 s here.
TEST_F(BoardDrop, WhileTheGuideRunsSettlingComesOneFirstFrameSooner) {
    qor::GuideStep step;
    step.targetCells = {{4, 4}};
    qor::GuideData stage;
    stage.modeIds = {0, 0, 0};
    stage.steps = {step};
    // The piece is dropped on the step's only target cell, since a running guide allows no other
    // anchor.
    useGuide({stage});
    layer->produceNewMode(0, 0, false);
    spare();
    layer->getJewel(4, 4)->getHintSprite()->setVisible(true);
    release(0, IntCoord(4, 4));
    EXPECT_EQ(framesToSettle(), et::framesFor(0.016f));
}

TEST_F(BoardDrop, ARowAndAColumnCrossingScoreNineteenCellsAndBurstInTheirWaves) {
    fillRow(5, {5});
    fillCol(5, {5});
    layer->produceNewMode(0, 0, false);
    spare();
    // Read before the release, since the drop takes the piece out of its holder.
    const int color = layer->getMode(0)->getColor();
    const int sounds = engine::AudioEngine::getPlayCount("sounds/block_dead.mp3");
    release(0, IntCoord(5, 5));
    // One point for the square placed, then 10 + 10 - 1 cells, as the crossing counts once.
    EXPECT_EQ(layer->getScore(), 1 + 19);
    EXPECT_EQ(layer->getFullRows(), std::set<int>{5});
    EXPECT_EQ(layer->getFullCols(), std::set<int>{5});
    EXPECT_EQ(layer->getEffectAnchor(), IntCoord(5, 5));
    // All 19 plays are counted before a frame has run, although the bursts themselves are spread
    // over time.
    EXPECT_EQ(engine::AudioEngine::getPlayCount("sounds/block_dead.mp3") - sounds, 19)
        << "one per cleared cell";

    // Each cell's picture hides at its wave's delay: 0.1 s per cell away from
    // the anchor, the crossing burst by the row, so the column's wave starts
    // one cell further on.
    std::map<std::pair<int, int>, int> hiddenAt;
    std::vector<engine::RefPtr<kx::Spine>> bursts;  // kept, so a pointer is never seen twice
    for (int frame = 1; frame <= 60; ++frame) {
        et::step(1);
        // Collected on every frame, because bursts start at different times and leave the layer on
        // their own; a single look would miss some.
        for (kx::Spine* burst : spines(8))
            if (std::none_of(bursts.begin(), bursts.end(),
                             [burst](const engine::RefPtr<kx::Spine>& seen) { return seen.get() == burst; }))
                bursts.emplace_back(burst);
        // Keeps only the first frame on which a cell is seen hidden. The crossing (5, 5) comes up
        // twice at i = 5, and the count() test makes the second visit harmless.
        for (int i = 0; i < 10; ++i)
            for (const std::pair<int, int>& at : {std::make_pair(5, i), std::make_pair(i, 5)})
                if (!hiddenAt.count(at) &&
                    !layer->getJewel(at.first, at.second)->getMainSprite()->isVisible())
                    hiddenAt[at] = frame;
    }
    auto expectDelay = [&](int r, int c, float delay) {
        // at() throws for a cell that never hid within the 60 frames, so a missing burst fails the
        // test instead of reading as frame 0.
        const int frame = hiddenAt.at({r, c});
        // Hiding is seen only at frame ends, hence a tolerance of one and a half frames.
        EXPECT_NEAR(frame * et::kFrameSeconds, delay, 1.5f * et::kFrameSeconds) << r << "," << c;
    };
    // Both directions start at delay 0. To the right, column 5 goes at 0 s and column 9 at 0.4 s;
    // to the left, column 4 goes at 0 s and column 0 at 0.4 s. In the column, rows 6 and 4 both go
    // at 0 s, row 9 at 0.3 s and row 0 at 0.4 s.
    for (int c = 5; c < 10; ++c) expectDelay(5, c, 0.1f * (c - 5));
    for (int c = 4; c >= 0; --c) expectDelay(5, c, 0.1f * (4 - c));
    for (int r = 6; r < 10; ++r) expectDelay(r, 5, 0.1f * (r - 6));
    for (int r = 4; r >= 0; --r) expectDelay(r, 5, 0.1f * (4 - r));
    // Every burst is in the dropped piece's colour.
    for (int c = 0; c < 10; ++c) EXPECT_EQ(layer->getJewel(5, c)->getShowColor(), color);
    EXPECT_EQ(bursts.size(), 19u);
    // The list is indexed by the piece's colour, so its order is the colour numbering 0 to 5 and
    // must change with it.
    for (const engine::RefPtr<kx::Spine>& burst : bursts)
        EXPECT_EQ(burst->getAnimationName(burst->getState()->getCurrent(0)),
                  std::vector<std::string>({"effect_sanxiao_lan", "effect_sanxiao_cheng", "effect_sanxiao_lv",
                                            "effect_sanxiao_fen", "effect_sanxiao_qianlan",
                                            "effect_sanxiao_huang"})[color]);
    et::advance(3.0f);
    EXPECT_TRUE(spines(8).empty()) << "each burst removes itself";
}

// The 3 x 3 piece completes three rows and three columns. Their 60 cells less the 9 crossings make
// 51, times factor 5 is 255, and the 9 squares placed bring the score to 264.
TEST_F(BoardDrop, SixLinesAtOnceScoreTwoHundredFiftyFivePlusSquaresWithAPerfect) {
    for (int r : {7, 8, 9}) fillRow(r, {7, 8, 9});
    for (int c : {7, 8, 9}) fillCol(c, {7, 8, 9});
    layer->produceNewMode(0, 25, false);  // 3 x 3
    spare();
    const size_t vibrations = engine::Device::getVibrations().size();
    release(0, IntCoord(7, 7));
    EXPECT_EQ(layer->getScore(), 9 + 255);
    ASSERT_EQ(spines(9).size(), 1u);
    EXPECT_EQ(animationOf(spines(9)[0]), "perfect");
    EXPECT_EQ(spines(9)[0]->getPosition(), form->findChildByName("battle", "or24")->getWorldPosition());
    // One vibration for the whole drop, not one per line.
    EXPECT_EQ(engine::Device::getVibrations().size(), vibrations + 1);
    EXPECT_EQ(javaCallCount("trackEvent(tipsCombo6,default,default)"), 1);
    EXPECT_EQ(framesToSettle(), et::framesFor(1.336f));
}

// Combo n adds 10 x (n - 1) to the row's 10 points, so the fourth clearing drop in a row earns 40,
// plus 1 for its square.
TEST_F(BoardDrop, ConsecutiveClearingDropsEarnAGrowingBonusAndAMissResetsIt) {
    const int expected[] = {10, 20, 30, 40};  // clear points of the 1st to 4th clearing drop
    for (int drop = 0; drop < 4; ++drop) {
        SCOPED_TRACE(drop);
        // The previous drop emptied the row, so it is filled again for each round.
        fillRow(9, {0});
        layer->produceNewMode(0, 0, false);
        spare();
        const int before = layer->getScore();
        release(0, IntCoord(9, 0));
        EXPECT_EQ(layer->getScore() - before, 1 + expected[drop]);
        EXPECT_EQ(layer->getCombo(), drop + 1);
        framesToSettle();
    }
    // A square on the empty board completes nothing. The spare from the last round still sits in
    // holder 2, so no hand is dealt.
    layer->produceNewMode(0, 0, false);
    release(0, IntCoord(2, 2));
    EXPECT_EQ(layer->getCombo(), 0);
    framesToSettle();
}

TEST_F(BoardDrop, ClearingResetsTheLongLineCounter) {
    // Any value but 0 would do. The spare matters here, since a deal can move this counter itself,
    // and the check comes before settling.
    layer->getProduceModeAI()->dealsSinceLongLine = 4;
    fillRow(9, {0});
    layer->produceNewMode(0, 0, false);
    spare();
    release(0, IntCoord(9, 0));
    EXPECT_EQ(layer->getProduceModeAI()->dealsSinceLongLine, 0);
    framesToSettle();
}

TEST_F(BoardDrop, ClearPointsFlyFromTheAnchorToTheScoreLabel) {
    fillRow(9, {0});
    layer->produceNewMode(0, 0, false);
    spare();
    release(0, IntCoord(9, 0));
    EXPECT_EQ(layer->getScore(), 11) << "counted at once";
    kx::UIBase* flying = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* control = dynamic_cast<kx::UIBase*>(child))
            if (control->getElementName() == "tb10") flying = control;
    ASSERT_NE(flying, nullptr);
    // Held so that its parent and position can still be read after the layer lets go of it; paired
    // with the release() below.
    flying->retain();
    EXPECT_EQ(flying->getLocalZOrder(), 8);
    EXPECT_EQ(flying->getPosition(), layer->convertToJewelPos(9, 0));
    auto* points = dynamic_cast<kx::UILabelFNT*>(flying->findChildByName("battle", "tb10t"));
    ASSERT_NE(points, nullptr);
    et::step(1);
    EXPECT_EQ(points->getString(), "10");
    et::advance(0.35f);
    EXPECT_EQ(flying->getParent(), nullptr) << "gone once it reached the score";
    // The end point is still readable on the detached control: it stopped exactly on the score
    // label.
    EXPECT_EQ(flying->getPosition(), form->findChildByName("battle", "tb2")->getWorldPosition());
    flying->release();
    // The label lags behind the score: the 11 points counted at the release are checked in its
    // text only after this wait.
    et::advance(0.5f);
    EXPECT_EQ(label("tb2")->getString(), "11");
    framesToSettle();
}

TEST_F(BoardDrop, PassingTheBestScoreShowsTheNewRecordOnce) {
    // Set before rebuild(), as the new layer takes its best score from the player data. The first
    // 2 x 2 piece scores 4 and passes 3; the second brings 8.
    player()->HighestScore = 3;  // a game that starts below its best
    rebuild();
    EXPECT_FALSE(layer->isNewRecordShown());
    layer->produceNewMode(0, 17, false);
    layer->produceNewMode(1, 17, false);
    spare();
    release(0, IntCoord(0, 0));
    EXPECT_TRUE(layer->isNewBest());
    EXPECT_EQ(layer->getHighestScore(), 4);
    EXPECT_TRUE(layer->getProduceModeAI()->highStep);
    ASSERT_EQ(spines(9).size(), 1u) << "no combo: the record shows at once";
    EXPECT_EQ(animationOf(spines(9)[0]), "new_record");
    EXPECT_TRUE(layer->isNewRecordShown());
    framesToSettle();
    et::advance(1.0f);
    EXPECT_EQ(label("tb1")->getString(), "4");
    // The first animation may still be running, so the check is that the number does not grow, not
    // that it is zero.
    const size_t playing = spines(9).size();
    release(1, IntCoord(5, 5));
    EXPECT_EQ(layer->getHighestScore(), 8);
    EXPECT_EQ(spines(9).size(), playing) << "once a game";
    framesToSettle();
    EXPECT_EQ(player()->HighestScore, 8) << "the snapshot stores the best";
}

// The best score still counts as beaten here; only the animation is held back.
TEST_F(BoardDrop, TheDayAfterTheFirstBeforeAnyCountedGameShowsNoRecord) {
    player()->FirstGameDay = dayNumber() - 1;
    player()->GameCounterOneDay = 0;
    player()->HighestScore = 1;
    player()->GameScore = 0;
    rebuild();
    // Lowers the layer's best from 1 to 0 after the build, so the single point of this drop lies
    // above it.
    layer->setHighestScore(0, nullptr, false);
    layer->produceNewMode(0, 0, false);
    spare();
    release(0, IntCoord(0, 0));
    EXPECT_TRUE(layer->isNewBest());
    EXPECT_FALSE(layer->isNewRecordShown());
    EXPECT_TRUE(spines(9).empty());
    framesToSettle();
}

TEST_F(BoardDrop, WithAComboTheRecordFollowsOneAndAHalfSecondsLater) {
    player()->HighestScore = 5;
    rebuild();
    // Two rows of 10 and two squares give 22 points, well past the best of 5, so combo and record
    // fall due in the same drop.
    fillRow(8, {0});
    fillRow(9, {0});
    layer->produceNewMode(0, 1, false);  // two down
    spare();
    release(0, IntCoord(8, 0));
    ASSERT_EQ(spines(9).size(), 1u);
    EXPECT_EQ(animationOf(spines(9)[0]), "good");
    // The two waits bracket the delay: not shown at 1.4 s, shown by 1.55 s.
    et::advance(1.4f);
    EXPECT_FALSE(layer->isNewRecordShown());
    et::advance(0.15f);
    EXPECT_TRUE(layer->isNewRecordShown());
}

TEST_F(BoardDrop, EmptyingTheWholeBoardShowsTheAllClearAtTheHudAnchor) {
    fillRow(9, {0});
    layer->produceNewMode(0, 0, false);
    spare();
    release(0, IntCoord(9, 0));
    EXPECT_TRUE(spines(0).empty());
    // The cells are empty from the release on, yet the animation starts only between 0.55 s and
    // 0.65 s.
    et::advance(0.55f);
    EXPECT_TRUE(spines(0).empty());
    et::advance(0.1f);
    ASSERT_EQ(spines(0).size(), 1u);
    EXPECT_EQ(animationOf(spines(0)[0]), "guide_board");
    EXPECT_EQ(spines(0)[0]->getPosition(), form->findChildByName("battle", "or33")->getWorldPosition());
    et::advance(5.0f);
    EXPECT_EQ(spines(0).size(), 1u) << "it stays";
}

TEST_F(BoardDrop, TheLastPieceOfTheHandBringsTheNextDealAndTheSnapshot) {
    // No spare here: this piece is the whole hand, so dropping it leaves the holders empty and
    // forces a deal.
    layer->produceNewMode(1, 0, false);
    release(1, IntCoord(3, 3));
    EXPECT_EQ(layer->getValidModeCount(), 0);
    // The store still holds the score from before the drop; the point reaches it with the snapshot
    // at settling. The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore", -1), 0);
    framesToSettle();
    EXPECT_EQ(layer->getValidModeCount(), 3) << "dealt at settling";
    EXPECT_FLOAT_EQ(layer->getMode(1)->getScale(), 0.0f) << "popping in";
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore", -1), 1);
    // A saved cell sits at row x 10 + column, here 33, with the kind in the low byte and the
    // colour from bit 8 up: kind 0 in colour 2 would be 512.
    EXPECT_EQ(player()->GridData[3 * 10 + 3], 0 | (layer->getJewel(3, 3)->getColor() << 8));
}

// A cleared cell accepts a new block while its old picture is still waiting for the wave, so the
// late hide must not touch a cell filled again.
TEST_F(BoardDrop, ABlockDroppedOnACellStillBurstingKeepsItsPicture) {
    fillRow(9, {0});
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    spare();
    release(0, IntCoord(9, 0));
    // (9, 9) bursts 0.9 s after the anchor; a block lands there before.
    et::step(10);
    release(1, IntCoord(9, 9));
    et::advance(1.2f);
    EXPECT_EQ(layer->getJewel(9, 9)->getKind(), 0);
    EXPECT_TRUE(layer->getJewel(9, 9)->getMainSprite()->isVisible());
    // The neighbour (9, 8) shows that the wave did run past here.
    EXPECT_FALSE(layer->getJewel(9, 8)->getMainSprite()->isVisible());
}

TEST_F(BoardDrop, ADropFasterThanItsPreviewStartsTheWavesAtTheSnappedCell) {
    fillRow(9, {3});
    layer->produceNewMode(0, 0, false);
    spare();
    // An impossible cell, so an anchor left over from before cannot make the check below pass.
    layer->setEffectAnchor(IntCoord(-1, -1));
    // Down, and at once up where the piece lands: no move, so no preview.
    et::touchDown(layer->getModePosition(0));
    et::step(8);
    const engine::Vec2 to = layer->convertToJewelPos(9, 3) - engine::Vec2(0, 160);
    ObjMode* piece = layer->getMode(0);
    // Moves the piece without a touch; the 160 taken off in `to` is added back, so it sits right
    // on the cell. The touch then ends at the holder, so the landing cell has to come from the
    // piece's position.
    piece->setPosition(to + engine::Vec2(0, 160));
    et::touchUp(layer->getModePosition(0));
    EXPECT_EQ(layer->getEffectAnchor(), IntCoord(9, 3));
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    framesToSettle();
}

TEST_F(BoardDrop, PlacingWithTheCoinArmedSpendsOneCoin) {
    player()->RotatingCoin = 2;
    world->record({"UseRotatingCoinCallBack"});
    // Arms the coin before the piece is picked up. Three moves follow before the release, yet one
    // coin is spent and the callback runs once: the placement pays, not the drag.
    layer->setUseRotating(true);
    layer->produceNewMode(0, 0, false);
    spare();
    const engine::Vec2 to = layer->convertToJewelPos(4, 4) - engine::Vec2(0, 160);
    et::touchDown(layer->getModePosition(0));
    et::touchMove(to);
    et::step(8);
    et::touchMove(to + engine::Vec2(1, 0));
    et::touchMove(to);
    et::touchUp(to);
    et::step(1);
    EXPECT_EQ(player()->RotatingCoin, 1);
    EXPECT_EQ(world->runs["UseRotatingCoinCallBack"], 1);
    framesToSettle();
}

TEST_F(BoardDrop, BestScoreStepsAreReportedEvery500UpTo10000AndEvery5000Above) {
    struct Step {
        int add;
        std::vector<std::string> reported;
    };
    layer->setHighestScore(9750, nullptr, false);
    layer->setScore(9750);
    // The additions build on each other: 9,990, 10,000, 10,020, 14,020, 15,010. The fourth stays
    // within the 10,000 step, and the last passes 15,000 and reports that round figure, not the
    // score.
    const Step steps[] = {
        {240, {}},                                    // 9,990: still the 9,500 step
        {10, {"trackEvent(score,text,score10000)"}},  // 10,000: a new multiple of 500
        // 10,020: the first step counted in 5,000s reports 10,000 once more.
        {20, {"trackEvent(score,text,score10000)"}},
        {4000, {}},
        {990, {"trackEvent(score,text,score15000)"}},
    };
    for (const Step& s : steps) {
        clearJavaCalls();
        layer->addScore(s.add, false);
        std::vector<std::string> scores;
        // Position 0 makes this a prefix test, so other Java calls do not disturb the comparison.
        for (const std::string& call : javaCalls())
            if (call.rfind("trackEvent(score,", 0) == 0) scores.push_back(call);
        EXPECT_EQ(scores, s.reported) << layer->getScore();
    }
    // In one addition from 9,750 to 10,020: the step 10,000.
    layer->setHighestScore(9750, nullptr, false);
    layer->setScore(9750);
    clearJavaCalls();
    layer->addScore(270, false);
    EXPECT_EQ(javaCallCount("trackEvent(score,text,score10000)"), 1);
    // A game restored above 10,000 does not report its own step again.
    layer->setHighestScore(12000, nullptr, false);
    layer->setScore(12000);
    clearJavaCalls();
    // 12,100 is still in the 10,000 step that the restored best had reached, so no Java call at
    // all is expected.
    layer->addScore(100, false);
    EXPECT_EQ(javaCalls().size(), 0u);
}

}  // namespace
}  // namespace boardtest
