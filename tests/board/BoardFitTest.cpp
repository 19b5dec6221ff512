// Where a shape fits: the quarter-turn table, the anchor search with and
// without the guide, the fit lists of a deal, the deal into the holders and
// the grey of a piece that fits nowhere.
#include <gtest/gtest.h>

#include "board/ProduceModeAI.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Fixture for questions of fit. Unlike a fixture that builds in SetUp, it leaves build() to each
// test, because guide, base list and saved hand must be in place before the layer is built and
// deals.
class BoardFit : public BoardTest {
protected:
    // Occupies the cells with kind 0 and its picture.
    void occupy(const std::vector<IntCoord>& cells) {
        for (const IntCoord& at : cells) {
            layer->getJewel(at)->setKind(0);
            layer->getJewel(at)->getMainSprite()->setVisible(true);
        }
    }
    // Everything but the given cells.
    void occupyAllBut(const std::vector<IntCoord>& free) {
        // Only fills; the cells named in `free` keep whatever they hold. Tests therefore clear the
        // board first.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (std::find(free.begin(), free.end(), IntCoord(r, c)) == free.end())
                    occupy({IntCoord(r, c)});
    }
    // Covers all four holders and gives -1 for an empty one, the same form as a saved hand, so the
    // two can be compared directly.
    std::vector<int> heldIds() const {
        std::vector<int> ids;
        for (int k = 0; k < 4; ++k) ids.push_back(layer->getMode(k) ? layer->getMode(k)->getShapeId() : -1);
        return ids;
    }
};

TEST_F(BoardFit, AQuarterTurnMapsEachSquareOffsetByTheTable) {
    struct Case {
        int rotation;
        int row, col;  // the offset turned
    };
    // The square (row 1, column 2) of a piece whose first square is at (5, 5).
    const Case cases[] = {{0, 6, 7}, {90, 7, 4}, {180, 4, 3}, {270, 3, 6}, {45, 6, 7}, {-90, 6, 7}};
    RowColData square;
    square.row = 1;
    square.col = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(GameLayer::newIntCoordByRotate(IntCoord(5, 5), c.rotation, square), IntCoord(c.row, c.col));
        int row = 1, col = 2;
        // Turns the offset in place, without an anchor, and must agree with newIntCoordByRotate.
        GameLayer::rotate_(c.rotation, row, col);
        EXPECT_EQ(IntCoord(5 + row, 5 + col), IntCoord(c.row, c.col));
    }
}

TEST_F(BoardFit, AShapeFitsWhereEveryTurnedSquareIsOnAnEmptyCell) {
    build();
    layer->clearAllModes();
    // Shape 4: three squares in a row to the right of the first.
    struct Case {
        IntCoord anchor;
        int rotation;
        std::vector<IntCoord> occupied;
        bool fits;
    };
    // The turn decides which cells matter: with (5, 7) taken, the piece at (5, 5) is blocked lying
    // across but fits at 90, where it covers rows 5 to 7 of column 5.
    const Case cases[] = {
        {{5, 8}, 0, {}, false},                                      // columns 8, 9, 10: off the board
        {{5, 7}, 0, {}, true},        {{5, 8}, 90, {}, true},        // rows 5, 6, 7 of column 8
        {{8, 8}, 90, {}, false},                                     // rows 8, 9, 10
        {{5, 1}, 180, {}, false},                                    // columns 1, 0, -1
        {{5, 2}, 180, {}, true},      {{1, 4}, 270, {}, false},      // rows 1, 0, -1
        {{2, 4}, 270, {}, true},      {{5, 5}, 0, {{5, 7}}, false},  // the last square blocked
        {{5, 5}, 90, {{5, 7}}, true}, {{5, 5}, 270, {{3, 5}}, false},
        {{0, 0}, 0, {{0, 0}}, false},  // the anchor itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.anchor.row << ", " << c.anchor.col << ") at " << c.rotation);
        layer->clearAllJewels();
        occupy(c.occupied);
        EXPECT_EQ(layer->canFillToMapIntCoord(c.anchor, 4, c.rotation), c.fits);
    }
    // The table's size is the first id past its end, the tightest test of the bound.
    EXPECT_FALSE(layer->canFillToMapIntCoord(IntCoord(0, 0), static_cast<int>(player()->shapes.size()), 0))
        << "a shape the table lacks fits nowhere";
}

TEST_F(BoardFit, TheAnchorSearchWalksRowsThenColumnsOverEmptyAnchors) {
    build();
    layer->clearAllJewels();
    // Only the top-left 2 x 2 corner and the cell (9, 9) are free.
    occupyAllBut({{0, 0}, {0, 1}, {1, 0}, {1, 1}, {9, 9}});
    std::vector<IntCoord> anchors;
    layer->calculateCanFillToMapIntCoord(anchors, 0, 0);
    EXPECT_EQ(anchors, (std::vector<IntCoord>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {9, 9}}));
    anchors.clear();
    // An anchor is the first square, so its right neighbour must be free as well: (0, 1) and (1,
    // 1) drop out. At 180 the second square lies to the left, which leaves exactly those two.
    layer->calculateCanFillToMapIntCoord(anchors, 2, 0);  // two across
    EXPECT_EQ(anchors, (std::vector<IntCoord>{{0, 0}, {1, 0}}));
    anchors.clear();
    layer->calculateCanFillToMapIntCoord(anchors, 2, 180);
    EXPECT_EQ(anchors, (std::vector<IntCoord>{{0, 1}, {1, 1}}));
    // A filler entry that must survive: shape 17, a 2 x 2 square, adds only (0, 0), making two.
    anchors = {{7, 7}};
    layer->calculateCanFillToMapIntCoord(anchors, 17, 0);
    EXPECT_EQ(anchors.size(), 2u) << "appends to what the caller holds";
    EXPECT_TRUE(layer->canFillToMapModeType(17, 0));
    EXPECT_FALSE(layer->canFillToMapModeType(4, 0));
    EXPECT_EQ(layer->getSpaceBlockCount(), 5);
}

TEST_F(BoardFit, WhileTheGuideRunsAPieceFitsOnlyAtTheStepsAnchors) {
    build();
    layer->clearAllModes();
    qor::GuideStep step;
    // One usable target, one off the board, one usable, one occupied below. The usable ones stand
    // out of row order, so a search that walked the board would return them the other way round.
    step.targetCells = {{4, 4}, {12, 0}, {0, 0}, {2, 2}};
    qor::GuideData stage;
    stage.steps = {step};
    stage.modeIds = {0};
    useGuide({stage});
    // With the guide completed, the search would cover the whole board and the checks below would
    // say nothing about the guide.
    ASSERT_FALSE(guide()->isCompleted());
    layer->clearAllJewels();
    occupy({{2, 2}});
    std::vector<IntCoord> anchors;
    layer->calculateCanFillToMapIntCoord(anchors, 0, 0);
    // Off the board and occupied anchors are passed over; the step's order holds.
    EXPECT_EQ(anchors, (std::vector<IntCoord>{{4, 4}, {0, 0}}));
    anchors.clear();
    // At (0, 0) the turned piece would need columns -1 and -2, so only (4, 4) is left.
    layer->calculateCanFillToMapIntCoord(anchors, 4, 180);  // needs (r, c), (r, c-1), (r, c-2)
    EXPECT_EQ(anchors, (std::vector<IntCoord>{{4, 4}}));
}

TEST_F(BoardFit, TheFitListsSplitTheBasePiecesInTheirOrder) {
    useBaseList({17, 0, 4, 21, 2});
    build();
    layer->clearAllJewels();
    // One free row of three cells: the single, two across and three across fit.
    occupyAllBut({{3, 3}, {3, 4}, {3, 5}});
    // The 99 shows that the lists are appended to, not cleared; a caller that reuses them has to
    // empty them itself.
    std::vector<int> fit = {99}, unfit;
    layer->calculateCanFillToMapModeType(fit, unfit);
    // Both lists keep the order of the base list, so 4 comes before 2.
    EXPECT_EQ(fit, (std::vector<int>{99, 0, 4, 2}));
    EXPECT_EQ(unfit, (std::vector<int>{17, 21}));
}

TEST_F(BoardFit, APieceThatFitsOnlyTurnedIsGreyUntilItIsTurned) {
    build();
    layer->clearAllModes();
    layer->clearAllJewels();
    // A free column of three cells: shape 4 (three across) fits only turned.
    occupyAllBut({{2, 6}, {3, 6}, {4, 6}});
    layer->produceNewMode(1, 4, false);
    layer->produceNewMode(0, 0, false);
    // Holder 1 is grey and holder 0 is not, yet the answer is true. It does not speak for the
    // whole hand; the grey pictures do that piece by piece.
    EXPECT_TRUE(layer->checkModeGrey()) << "the answer is that of the highest filled holder";
    EXPECT_TRUE(layer->getMode(1)->getJewels()[0]->getGreySprite()->isVisible());
    EXPECT_FALSE(layer->getMode(0)->getJewels()[0]->getGreySprite()->isVisible());
    // Turned by 90, the three squares run down the free column, and the next check takes the grey
    // off again.
    layer->setModeRotation(1, 90);
    EXPECT_FALSE(layer->checkModeGrey());
    for (const ObjJewel* square : layer->getMode(1)->getJewels())
        EXPECT_FALSE(square->getGreySprite()->isVisible());
    layer->clearAllModes();
    EXPECT_FALSE(layer->checkModeGrey()) << "no holder filled";
}

TEST_F(BoardFit, HolderCountsAndShapeClasses) {
    build();
    layer->clearAllModes();
    EXPECT_EQ(layer->getValidModeCount(), 0);
    // 0 is also the answer when no holder is filled, so it proves a piece in holder 0 only
    // together with getValidModeCount().
    EXPECT_EQ(layer->findModeVail(), 0);
    layer->produceNewMode(3, 5, false);
    EXPECT_EQ(layer->getValidModeCount(), 0) << "holder 3 is not a regular holder";
    layer->produceNewMode(2, 5, false);
    EXPECT_EQ(layer->findModeVail(), 2);
    layer->produceNewMode(1, 5, false);
    EXPECT_EQ(layer->getValidModeCount(), 2);
    // With holders 1, 2 and 3 filled, the lowest one is returned.
    EXPECT_EQ(layer->findModeVail(), 1);

    std::vector<int> squares, lines;
    for (int id = 0; id < 40; ++id) {
        if (GameLayer::isSquare(id)) squares.push_back(id);
        if (GameLayer::isLine(id)) lines.push_back(id);
    }
    EXPECT_EQ(squares, (std::vector<int>{0, 17, 25}));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 18, 19, 20, 21}));
}

TEST_F(BoardFit, APieceEntersItsHolderAtScaleFourTenthsOrPopsInAfterItsTurn) {
    build();
    layer->clearAllModes();
    // A turn left over in the holder, which the next piece must not inherit.
    layer->setModeRotation(2, 90);
    layer->produceNewMode(2, 6, false);
    ObjMode* still = layer->getMode(2);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(layer->getModeRotation(2), 0) << "a piece enters its holder unturned";
    EXPECT_FLOAT_EQ(still->getScale(), 0.4f);
    EXPECT_EQ(still->getPosition(), layer->getModePosition(2));
    EXPECT_EQ(still->getParent(), layer);
    EXPECT_EQ(still->getLocalZOrder(), 3);

    // The last argument chooses the pop-in: false puts the piece there at 0.4 at once, true starts
    // it at 0 and waits for the holder's turn.
    layer->produceNewMode(2, 7, true);
    EXPECT_EQ(still->getParent(), nullptr) << "the old piece leaves the node tree";
    ObjMode* popping = layer->getMode(2);
    EXPECT_FLOAT_EQ(popping->getScale(), 0.0f);
    et::advance(0.45f);  // the wait of holder 2: 0.5 s
    EXPECT_FLOAT_EQ(popping->getScale(), 0.0f);
    // Then up to 0.45 in 0.2 s and back to 0.4 in 0.08 s.
    float largest = 0.0f;
    // The peak lasts only a moment, so the largest scale is gathered frame by frame.
    for (int frame = 0; frame < 30; ++frame) {
        et::step(1);
        largest = std::max(largest, popping->getScale());
    }
    EXPECT_NEAR(largest, 0.45f, 0.001f);
    EXPECT_FLOAT_EQ(popping->getScale(), 0.4f);

    // Shape -1 empties the holder instead of filling it.
    layer->produceNewMode(2, -1, true);
    EXPECT_EQ(layer->getMode(2), nullptr);
    layer->produceNewMode(7, 1, true);  // no such holder: nothing
}

TEST_F(BoardFit, ARestoredHandFillsItsHoldersAndLeavesMinusOneEmpty) {
    player()->ModeData = {5, -1, 17, 21};
    build();
    EXPECT_EQ(heldIds(), (std::vector<int>{5, -1, 17, 21}));
    // Restored pieces stand at full holder size at once, without popping in.
    for (int k : {0, 2, 3}) EXPECT_FLOAT_EQ(layer->getMode(k)->getScale(), 0.4f);
}

TEST_F(BoardFit, DamagedSavedHandsGiveAPlayableHandWithALogLine) {
    struct Case {
        const char* name;
        std::vector<int> saved;
        std::vector<int> held;  // -2: whatever the producer dealt
        int warnings;
    };
    // The log line is per hand, not per id: two bad ids still give one. An entry of -1 is an empty
    // holder and no damage. Entries past the fourth are dropped, and only a hand with nothing
    // usable is dealt anew.
    const Case cases[] = {
        {"an id the table lacks", {999, 3, -1, -1}, {-1, 3, -1, -1}, 1},
        {"negative ids", {-5, 2, -1, -1}, {-1, 2, -1, -1}, 1},
        {"seven entries", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4}, 1},
        {"no usable id", {999, 77, -1, -1}, {-2, -2, -2, -1}, 1},
        {"an id past 100 names its shape modulo 100", {117, -1, -1, -1}, {17, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh player data for each case, so no hand or warning carries over. The guide is
        // skipped because a running one would deal its own hand over the saved one.
        testsupport::PlayerDataWorld::freshSingletons();
        player()->load();
        guide()->skip();
        useBaseList({0, 1, 2});
        player()->ModeData = c.saved;
        build();
        const std::vector<int> held = heldIds();
        for (size_t k = 0; k < 4; ++k) {
            if (c.held[k] == -2)
                EXPECT_GE(held[k], 0) << k;
            else
                EXPECT_EQ(held[k], c.held[k]) << k;
        }
        EXPECT_EQ(static_cast<int>(takeWarnings().size()), c.warnings);
        layer->removeFromParent();
    }
}

TEST_F(BoardFit, TheGuidedGameDealsTheGuidesHandAndPrefillsItsCells) {
    qor::GuideStep step;
    step.targetCells = {{9, 0}};
    qor::GuideData stage;
    // Two cells lie on the board and one off it, so 98 stay empty and the third gives the single
    // warning.
    stage.grid = {{9, 1}, {9, 2}, {11, 11}};
    stage.modeIds = {2, 17, 0};
    stage.steps = {step};
    useGuide({stage});
    player()->GridData.assign(100, -1);
    // Kind 3 in colour 2 at (0, 0). The -1 expected there below shows that the saved grid was not
    // read.
    player()->GridData[0] = 3 | (2 << 8);  // ignored while the guide runs
    player()->ModeData = {5, 5, 5, -1};    // so is the saved hand
    build();
    EXPECT_EQ(heldIds(), (std::vector<int>{2, 17, 0, -1}));
    EXPECT_EQ(layer->getJewel(9, 1)->getKind(), 1);
    EXPECT_TRUE(layer->getJewel(9, 2)->getMainSprite()->isVisible());
    EXPECT_EQ(layer->getJewel(0, 0)->getKind(), -1);
    EXPECT_EQ(layer->getSpaceBlockCount(), 98);
    EXPECT_EQ(takeWarnings().size(), 1u) << "the off-board guide cell, once at drawing";
}

TEST_F(BoardFit, EveryDealAsksTheProducerSoItsStateAdvancesUnderASavedHand) {
    player()->ModeData = {1, 2, 3, -1};
    build();
    // Nothing but the build has run, so this 1 comes from the producer being asked although its
    // hand was not used.
    EXPECT_EQ(layer->getProduceModeAI()->dealsSinceLongLine, 1);
    EXPECT_EQ(heldIds(), (std::vector<int>{1, 2, 3, -1}));
}

}  // namespace
}  // namespace boardtest
