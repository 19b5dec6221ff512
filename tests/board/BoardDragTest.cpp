// Picking a held piece up and dragging it with real touches through the
// engine's dispatcher: the lift, the holder floor, the snap and its one
// retry, the landing preview and line highlight, the release, props' taps,
// a second finger and a cancelled touch.
#include <gtest/gtest.h>

#include "qorCore/data/SoundManager.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Drives the board layer with simulated touches and stepped time, then reads the result back from
// the layer, its cells and its held pieces. Each test starts with an empty board and empty
// holders, puts chosen shapes into holders, and works out the finger position that brings a
// piece's first square over a chosen cell. A drag has to go in order: down on the holder, time for
// the pick-up run, moves, release, then time for the piece to land or return. Pieces left in other
// holders matter, since emptying the last one deals a new hand.
class BoardDrag : public BoardTest {
protected:
    // The layer is built as for a game and then emptied, so the tests can count from 100 free
    // cells and know the shape in each holder.
    void SetUp() override {
        BoardTest::SetUp();
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
    }
    // Leaves cells as a landed piece would: with a shape id, a colour and a visible main sprite.
    // Each cell listed lowers the free count by one.
    void occupy(const std::vector<IntCoord>& cells, int color = 0) {
        for (const IntCoord& at : cells) {
            ObjJewel* cell = layer->getJewel(at);
            cell->setKind(0);
            cell->setColor(color);
            cell->setSpriteColor(color);
            cell->getMainSprite()->setVisible(true);
        }
    }
    // Where the finger that went down on holder k must be for the piece's
    // first square (at full size, unturned) to sit at `cell`'s centre plus
    // `offset`.
    engine::Vec2 fingerFor(int k, const IntCoord& cell, const engine::Vec2& offset = engine::Vec2()) {
        // The square's position is relative to its piece, so subtracting it turns the place wanted
        // for the square into the place wanted for the piece.
        const engine::Vec2 first = layer->getMode(k)->getJewels().front()->getPosition();
        const engine::Vec2 piece = layer->convertToJewelPos(cell) + offset - first;
        // A picked-up piece floats above the finger by the lift, so the finger has to be that much
        // lower than the piece.
        return piece - engine::Vec2(0, layer->getLift());
    }
    // Down on holder k, the pick-up run to its end, a move to `to`.
    void pickAndMove(int k, const engine::Vec2& to) {
        et::touchDown(layer->getModePosition(k));
        et::step(8);
        et::touchMove(to);
        et::step(1);
    }
    // A whole drag of holder k's piece so its first square lands at `cell`
    // plus `offset`, released, frames stepped past the return.
    void dropAt(int k, const IntCoord& cell, const engine::Vec2& offset = engine::Vec2()) {
        // Worked out before the touch, while the piece is still in its holder; the square offsets
        // used are those inside the piece, so its small holder scale does not enter.
        const engine::Vec2 to = fingerFor(k, cell, offset);
        pickAndMove(k, to);
        et::touchUp(to);
        et::step(10);
    }
    bool occupied(int r, int c) const { return !layer->isEmptyCell(r, c); }
};

TEST_F(BoardDrag, OnlyAHolderWithAPieceTakesTheTouch) {
    layer->produceNewMode(1, 0, false);
    // Only holder 1 has been filled, so this touch finds nothing to claim and the index stays at
    // -1.
    et::touchDown(layer->getModePosition(0));  // empty holder
    et::step(2);
    EXPECT_EQ(layer->getCurrentHolder(), -1);
    EXPECT_FALSE(layer->isPickedUp());
    et::touchUp(layer->getModePosition(0));
    // Holder 3's rectangle takes a touch only while it holds a piece.
    et::touchDown(layer->getModePosition(3));
    EXPECT_EQ(layer->getCurrentHolder(), -1);
    et::touchUp(layer->getModePosition(3));
    layer->produceNewMode(3, 0, false);
    // Half of 200 x 160 is 100 x 80, so (95, 75) from the centre is just inside the corner.
    et::touchDown(layer->getModePosition(3) + engine::Vec2(95, 75));  // inside its 200 x 160
    EXPECT_EQ(layer->getCurrentHolder(), 3);
    EXPECT_TRUE(layer->isPickedUp());
    et::touchUp(layer->getModePosition(3));
    et::step(10);
    et::touchDown(layer->getModePosition(1) + engine::Vec2(101, 0));  // just outside holder 1
    // The index keeps its last claimed value after a release, so 3 here means that the touch at
    // 101, one past the half width, claimed nothing.
    EXPECT_EQ(layer->getCurrentHolder(), 3);
    et::touchUp(layer->getModePosition(1));
}

TEST_F(BoardDrag, APickedUpPieceRisesAboveTheFingerAtFullSize) {
    layer->produceNewMode(0, 17, false);
    ObjMode* piece = layer->getMode(0);
    const engine::Vec2 holder = layer->getModePosition(0);
    et::touchDown(holder);
    EXPECT_TRUE(layer->isPickedUp());
    // The pick-up flag and the draw order change on touch down, while the size is still the
    // holder's 0.4 and the piece does not yet count as moving.
    EXPECT_EQ(piece->getLocalZOrder(), 9);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.4f);
    EXPECT_FALSE(piece->isMoving());
    // Runs the pick-up to its end; full size, the 160 lift and the moving flag are all expected by
    // then.
    et::advance(0.12f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    EXPECT_TRUE(piece->isMoving());
    EXPECT_EQ(piece->getPosition(), holder + engine::Vec2(0, 160));
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getScale(), 0.93f);
    // The shadow shifts further from the piece while it is lifted, 33 against 18 in the holder.
    EXPECT_EQ(piece->getShadowNode()->getPosition(), engine::Vec2(33, -33));
    et::touchUp(holder);
    et::step(10);
    EXPECT_FALSE(layer->isPickedUp());
    EXPECT_EQ(piece->getPosition(), holder) << "back in its holder";
    EXPECT_FLOAT_EQ(piece->getScale(), 0.4f);
    EXPECT_EQ(piece->getLocalZOrder(), 3);
    EXPECT_FALSE(piece->isMoving());
    EXPECT_EQ(piece->getShadowNode()->getPosition(), engine::Vec2(18, -18));
}

TEST_F(BoardDrag, ThePieceFollowsWholeUnitsAndNeverSinksBelowItsHolder) {
    layer->produceNewMode(0, 0, false);
    ObjMode* piece = layer->getMode(0);
    const engine::Vec2 holder = layer->getModePosition(0);
    const engine::Vec2 lifted = holder + engine::Vec2(0, 160);
    et::touchDown(holder);
    et::step(8);
    et::touchMove(holder + engine::Vec2(0.6f, 0.9f));
    et::step(1);
    EXPECT_EQ(piece->getPosition(), lifted) << "less than a unit from the start";
    // No frame is stepped from here on: the piece moves within the touch event itself. The half
    // unit upward is cut to 0.
    et::touchMove(holder + engine::Vec2(-1.0f, 0.5f));
    EXPECT_EQ(piece->getPosition(), lifted + engine::Vec2(-1, 0));
    // The whole part is taken of the full way from the touch down point. Cutting each move by
    // itself would take (41.7, 24.7) as (41, 24) and leave the piece at (40, 24) instead of (40,
    // 25).
    et::touchMove(holder + engine::Vec2(40.7f, 25.2f));
    EXPECT_EQ(piece->getPosition(), lifted + engine::Vec2(40, 25));
    // 160 up and 500 down would put the piece 340 below its holder, so the height stops at the
    // holder's own while the sideways 10 still applies.
    et::touchMove(holder + engine::Vec2(10, -500));
    EXPECT_EQ(piece->getPosition(), engine::Vec2(holder.x + 10, holder.y)) << "the holder is the floor";
    et::touchUp(holder);
    et::step(10);
}

TEST_F(BoardDrag, AFittingDropWritesThePieceIntoTheBoard) {
    layer->produceNewMode(1, 17, false);  // 2 x 2
    // Holds a reference of the test's own, so the piece can still be asked for its parent after
    // the layer has let go of it.
    engine::RefPtr<ObjMode> piece(layer->getMode(1));
    const int color = piece->getColor();
    // Keeps the hand from running empty. A new hand could fill holder 1 again and spoil the check
    // that it is null.
    layer->produceNewMode(0, 0, false);
    dropAt(1, IntCoord(4, 6));
    // The snapped cell is the one under the piece's first square, here the top left of the four.
    EXPECT_EQ(layer->getSnappedCell(), IntCoord(4, 6));
    for (const IntCoord& at : {IntCoord(4, 6), IntCoord(4, 7), IntCoord(5, 6), IntCoord(5, 7)}) {
        SCOPED_TRACE(::testing::Message() << at.row << "," << at.col);
        const ObjJewel* cell = layer->getJewel(at);
        EXPECT_EQ(cell->getKind(), 17);
        EXPECT_EQ(cell->getColor(), color);
        EXPECT_TRUE(cell->getMainSprite()->isVisible());
        EXPECT_FALSE(cell->getShadowSprite()->isVisible());
    }
    EXPECT_EQ(layer->getSpaceBlockCount(), 96);
    EXPECT_EQ(layer->getMode(1), nullptr);
    EXPECT_EQ(piece->getParent(), nullptr);
    // One point for each square placed, and no line is completed.
    EXPECT_EQ(layer->getScore(), 4);
    EXPECT_FALSE(layer->isPickedUp());
}

// Each row places one square relative to cell (4, 4), where positive y is up, toward lower row
// numbers. With cells 65 apart, 32 is under half and stays, while 33 is over half and moves on.
// When the cell is taken, the larger offset picks the direction of the single retry and a tie goes
// to the row; an offset of 10 is too small for a retry, 17 is enough.
TEST_F(BoardDrag, TheSnapTakesTheNearestCellAndRetriesOnceTowardTheSquare) {
    struct Case {
        const char* name;
        engine::Vec2 offset;  // of the first square from the centre of cell (4, 4)
        std::vector<IntCoord> blocked;
        bool placed;
        IntCoord landed;
    };
    const Case cases[] = {
        {"on the centre", {0, 0}, {}, true, {4, 4}},
        {"32 right still snaps to it", {32, 0}, {}, true, {4, 4}},
        {"33 right snaps to the next column", {33, 0}, {}, true, {4, 5}},
        {"32.5 up: a half goes away from zero", {0, 33}, {}, true, {3, 4}},
        {"20 right and 5 up, blocked: the next column right", {20, 5}, {{4, 4}}, true, {4, 5}},
        {"20 left, blocked: the next column left", {-20, 3}, {{4, 4}}, true, {4, 3}},
        {"5 right and 20 down, blocked: the row below", {5, -20}, {{4, 4}}, true, {5, 4}},
        {"20 up, blocked: the row above", {2, 20}, {{4, 4}}, true, {3, 4}},
        {"17 each way, blocked: a tie moves the row", {17, -17}, {{4, 4}}, true, {5, 4}},
        {"10 each way, blocked: no retry", {10, 10}, {{4, 4}}, false, {4, 4}},
        {"the retry blocked too", {20, 5}, {{4, 4}, {4, 5}}, false, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clearAllJewels();
        occupy(c.blocked);
        layer->produceNewMode(0, 0, false);
        layer->produceNewMode(2, 0, false);  // so a drop deals no new hand
        dropAt(0, IntCoord(4, 4), c.offset);
        // The snapped cell records the last cell tried, even for a rejected drop: with (4, 4) and
        // (4, 5) both blocked it reads (4, 5).
        EXPECT_EQ(layer->getSnappedCell(), c.landed);
        if (c.placed) {
            EXPECT_EQ(layer->getMode(0), nullptr);
            EXPECT_EQ(layer->getJewel(c.landed)->getKind(), 0);
            // The dropped square takes one cell and each blocked one another, so a case with one
            // blocked cell leaves 98.
            EXPECT_EQ(layer->getSpaceBlockCount(), 99 - static_cast<int>(c.blocked.size()));
        } else {
            ASSERT_NE(layer->getMode(0), nullptr) << "sent back";
            EXPECT_EQ(layer->getMode(0)->getPosition(), layer->getModePosition(0));
            EXPECT_EQ(layer->getSpaceBlockCount(), 100 - static_cast<int>(c.blocked.size()));
        }
        // A rejected piece is still in holder 0 and the spare one in holder 2, so both go before
        // the next case fills them.
        layer->clearAllModes();
    }
}

TEST_F(BoardDrag, ASquareHalfACellOffTheBoardIsNotRetried) {
    // The offsets below are measured from this centre: 67 - 33 = 34 is 33/65 of a cell to the
    // left, which rounds to column -1.
    ASSERT_EQ(layer->convertToJewelPos(0, 0).x, 67.0f);
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    // More than half a cell left of column 0: column -1, refused without a
    // retry, though column 0 is free.
    dropAt(0, IntCoord(3, 0), engine::Vec2(-33, 0));
    EXPECT_NE(layer->getMode(0), nullptr);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    // Exactly half a cell (the 2 x 2 square's first square sits at -32.5):
    // a half goes away from zero, to column -1.
    layer->produceNewMode(2, 17, false);
    // The piece's own centre has to go to 67 - 32.5 + 32.5 = 67, so whole-unit dragging can still
    // bring its first square to exactly 34.5, half a cell left of the centre.
    dropAt(2, IntCoord(3, 0), engine::Vec2(-32.5f, 0));
    EXPECT_NE(layer->getMode(2), nullptr);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    // 32/65 is just under half, so the square rounds to column 0 and is placed. Holders 0 and 2
    // still have their rejected pieces, so no new hand fills holder 1.
    dropAt(1, IntCoord(3, 0), engine::Vec2(-32, 0));
    EXPECT_EQ(layer->getMode(1), nullptr);
    EXPECT_TRUE(occupied(3, 0));
}

TEST_F(BoardDrag, ATurnedPieceFitsAndLandsByTheTurnTable) {
    layer->produceNewMode(0, 4, false);  // three across, turned to three down
    // The layer's record of the turn and the rotation of the drawn cells are set separately. They
    // must agree, since the landing depends on both the turned shape and where its first square
    // appears.
    layer->setModeRotation(0, 90);
    layer->getMode(0)->getCellsNode()->setRotation(90);
    layer->produceNewMode(1, 0, false);
    // The first square's world position follows the turned cells node.
    const engine::Vec2 first = layer->getMode(0)->getJewels().front()->getPosition();
    // A first square at (-65, 0), left of the centre, goes to (0, 65), the top. That is why the
    // piece then covers rows 2 to 4 downward from the aimed cell.
    const engine::Vec2 turned(first.y, -first.x);  // a clockwise quarter turn
    const engine::Vec2 piece = layer->convertToJewelPos(IntCoord(2, 8)) - turned;
    // Done by hand because fingerFor assumes an unturned piece; 160 is the lift.
    const engine::Vec2 finger = piece - engine::Vec2(0, 160);
    pickAndMove(0, finger);
    et::touchUp(finger);
    et::step(10);
    EXPECT_TRUE(occupied(2, 8) && occupied(3, 8) && occupied(4, 8));
    EXPECT_EQ(layer->getSpaceBlockCount(), 97);
}

TEST_F(BoardDrag, ThePreviewShowsTheLandingInThePiecesColour) {
    layer->produceNewMode(0, 2, false);  // two across
    const int color = layer->getMode(0)->getColor();
    pickAndMove(0, fingerFor(0, IntCoord(6, 2)));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const bool preview = r == 6 && (c == 2 || c == 3);
            EXPECT_EQ(layer->getJewel(r, c)->getShadowSprite()->isVisible(), preview) << r << "," << c;
        }
    // The cell takes the piece's colour during the preview, before anything is placed in it.
    EXPECT_EQ(layer->getJewel(6, 3)->getColor(), color);
    EXPECT_EQ(layer->getJewel(6, 3)->getShadowSprite()->getTexture(),
              texture(ObjJewel::kColorPictures[color]));
    EXPECT_EQ(layer->getJewel(6, 3)->getShadowSprite()->getOpacity(), 128);
    // Moved where it does not fit: no preview.
    occupy({{1, 1}});
    // The first square is aimed at the centre of the taken cell, so there is no offset to cause a
    // retry and the preview has to vanish.
    et::touchMove(fingerFor(0, IntCoord(1, 1)));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_FALSE(layer->getJewel(r, c)->getShadowSprite()->isVisible());
    et::touchUp(fingerFor(0, IntCoord(1, 1)));
    et::step(10);
    // Only the cell filled by occupy is gone from the 100, so the rejected piece wrote nothing.
    EXPECT_EQ(layer->getSpaceBlockCount(), 99);
}

TEST_F(BoardDrag, ARowTheDropWouldCompleteHighlightsItsBlocksInThePiecesColour) {
    // Row 7 full but for columns 3 and 4; column 3 full but for rows 7 and 8.
    std::vector<IntCoord> blocks;
    for (int c = 0; c < 10; ++c)
        if (c != 3 && c != 4) blocks.push_back({7, c});
    for (int r = 0; r < 10; ++r)
        if (r != 7 && r != 8) blocks.push_back({r, 3});
    // The 16 blocks get one colour of their own; the highlight has to show the piece's colour over
    // it.
    occupy(blocks, 1);
    layer->produceNewMode(0, 2, false);  // two across: (7, 3) and (7, 4)
    ObjMode* piece = layer->getMode(0);
    const int color = piece->getColor();
    pickAndMove(0, fingerFor(0, IntCoord(7, 3)));
    for (int c = 0; c < 10; ++c) {
        const ObjJewel* cell = layer->getJewel(7, c);
        const bool previewed = c == 3 || c == 4;
        // The two cells the piece would fill show the landing preview instead, so only the eight
        // blocks already in the row light up.
        EXPECT_EQ(cell->getHighlight()->isVisible(), !previewed) << c;
        if (!previewed) {
            EXPECT_EQ(cell->getShowColor(), color) << c;
            EXPECT_EQ(cell->getHighlight()->getTexture(), texture(ObjJewel::kColorPictures[color])) << c;
        }
    }
    EXPECT_FALSE(layer->getJewel(0, 3)->getHighlight()->isVisible()) << "column 3 is one short";
    // The held piece lights up as well, since both of its squares lie in the row that would be
    // full.
    for (const ObjJewel* square : piece->getJewels()) EXPECT_TRUE(square->getHighlight()->isVisible());
    EXPECT_EQ(layer->getEffectAnchor(), IntCoord(7, 4)) << "the last square in a full line";

    // Moved away: the highlight goes with the preview.
    et::touchMove(fingerFor(0, IntCoord(1, 5)));
    for (int c = 0; c < 10; ++c) EXPECT_FALSE(layer->getJewel(7, c)->getHighlight()->isVisible());
    for (const ObjJewel* square : piece->getJewels()) {
        EXPECT_FALSE(square->getHighlight()->isVisible());
        // The shown colour is a temporary cover over the square's own, and both must be equal
        // again once the highlight ends.
        EXPECT_EQ(square->getShowColor(), square->getColor());
    }
    et::touchUp(fingerFor(0, IntCoord(1, 5)));
    et::step(10);
}

TEST_F(BoardDrag, WhileTheGuideRunsADropNeedsTheHintUnderEverySquare) {
    qor::GuideStep step;
    // One target cell is named, but the shape is two wide, so the drop also covers (5, 6).
    step.targetCells = {{5, 5}};
    qor::GuideData stage;
    stage.modeIds = {2};
    // A second step, so that the drop leads on to it rather than ending the
    // guide (which empties the board).
    stage.steps = {step, qor::GuideStep()};
    useGuide({stage});
    layer->produceNewMode(0, 2, false);
    layer->produceNewMode(1, 0, false);
    // The hints are switched on by hand, one at a time, so that the hint sprites alone decide
    // between the two drops. Both cells are free each time.
    layer->getJewel(5, 5)->getHintSprite()->setVisible(true);
    dropAt(0, IntCoord(5, 5));
    EXPECT_NE(layer->getMode(0), nullptr) << "(5, 6) shows no hint";
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
    layer->getJewel(5, 6)->getHintSprite()->setVisible(true);
    dropAt(0, IntCoord(5, 5));
    EXPECT_EQ(layer->getMode(0), nullptr);
    EXPECT_TRUE(occupied(5, 5) && occupied(5, 6));
    EXPECT_FALSE(layer->getJewel(5, 5)->getHintSprite()->isVisible()) << "a drop hides every hint";
}

TEST_F(BoardDrag, WhileAPropIsArmedATapGoesToThePropAndAHoldPicksUp) {
    layer->produceNewMode(0, 3, false);
    layer->produceNewMode(1, 0, false);
    const engine::Vec2 holder = layer->getModePosition(0);
    layer->setUseRotating(true);
    et::touchDown(holder);
    EXPECT_FALSE(layer->isPickedUp());
    // The tap ends after 0.3 s, before the 0.5 s hold. The further 0.5 s runs past the moment when
    // the pick-up would have started had it not been stopped.
    et::advance(0.3f);
    et::touchUp(holder);
    et::advance(0.5f);
    EXPECT_FALSE(layer->isPickedUp()) << "the delayed pick-up was stopped by the tap";
    EXPECT_EQ(layer->getMode(0)->getPosition(), holder);

    et::touchDown(holder);
    // Checked on both sides of the limit: 0.45 s is still waiting, 0.55 s in total has picked up.
    et::advance(0.45f);
    EXPECT_FALSE(layer->isPickedUp());
    et::advance(0.1f);
    EXPECT_TRUE(layer->isPickedUp()) << "held past 0.5 s";
    et::touchUp(holder);
    et::step(10);
    EXPECT_NE(layer->getMode(0), nullptr) << "a release under the board's holders is a rejected drop";

    // A move picks up at once.
    et::touchDown(holder);
    // No time is stepped between down and move, so the pick-up here comes from the movement and
    // not from the hold.
    et::touchMove(holder + engine::Vec2(3, 3));
    EXPECT_TRUE(layer->isPickedUp());
    et::touchUp(holder + engine::Vec2(3, 3));
    et::step(10);
    // One prop is put away before the other is armed, so the next tap can reach only the bomb.
    layer->setUseRotating(false);

    // The bomb: a tap spends one bomb and tells the HUD.
    player()->BombCount = 2;
    // Has the world count runs of this callback, which is how the test sees that the HUD was told.
    world->record({"UseBombCallBack"});
    layer->setUseBomb(true);
    et::tap(holder);
    et::step(1);
    EXPECT_EQ(player()->BombCount, 1);
    EXPECT_EQ(world->runs["UseBombCallBack"], 1);
    EXPECT_FALSE(layer->isPickedUp());
}

TEST_F(BoardDrag, APickedUpPieceReleasedWithAPropArmedIsADrop) {
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    layer->setUseRotating(true);
    const engine::Vec2 to = fingerFor(0, IntCoord(2, 2));
    et::touchDown(layer->getModePosition(0));
    // With a prop armed, this move is what starts the pick-up. The steps let the run finish, and
    // the later moves end on the target again before the release.
    et::touchMove(to);
    et::step(8);
    et::touchMove(to + engine::Vec2(1, 0));
    et::touchMove(to);
    et::touchUp(to);
    et::step(2);
    // The prop is still armed at the release, so a filled cell shows that a piece already picked
    // up is dropped and not handed to the prop.
    EXPECT_TRUE(occupied(2, 2));
}

TEST_F(BoardDrag, ASecondFingerIsRefusedWhileOneIsClaimed) {
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    et::touchDown(layer->getModePosition(0), 0);
    et::touchDown(layer->getModePosition(1), 1);
    // The refused touch changes neither the claimed holder nor the draw order of the piece under
    // it, which stays 3 and not the lifted 9.
    EXPECT_EQ(layer->getCurrentHolder(), 0);
    EXPECT_EQ(layer->getMode(1)->getLocalZOrder(), 3);
    et::touchUp(layer->getModePosition(1), 1);
    et::touchUp(layer->getModePosition(0), 0);
    et::step(10);
    // The same finger id and holder that were refused are accepted now, so the refusal came from
    // the first claim and not from the id.
    et::touchDown(layer->getModePosition(1), 1);
    EXPECT_EQ(layer->getCurrentHolder(), 1) << "free again after the first finger's end";
    et::touchUp(layer->getModePosition(1), 1);
    et::step(10);
}

TEST_F(BoardDrag, ACancelledTouchSendsThePieceBackAndLeavesNoPickUpBehind) {
    layer->produceNewMode(0, 2, false);
    layer->produceNewMode(1, 0, false);
    const engine::Vec2 to = fingerFor(0, IntCoord(6, 2));
    pickAndMove(0, to);
    // Makes sure there is a preview to remove; without it the later check for a hidden shadow
    // would prove nothing.
    ASSERT_TRUE(layer->getJewel(6, 2)->getShadowSprite()->isVisible());
    // The piece is over cells where a release would place it, so the 100 free cells below show
    // that a cancel is not treated as a drop.
    et::touchCancel(to);
    et::step(10);
    EXPECT_FALSE(layer->isPickedUp());
    EXPECT_EQ(layer->getMode(0)->getPosition(), layer->getModePosition(0));
    EXPECT_EQ(layer->getMode(0)->getLocalZOrder(), 3);
    EXPECT_FALSE(layer->getJewel(6, 2)->getShadowSprite()->isVisible());
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);

    // With a prop armed, a cancel before 0.5 s leaves no pick-up to fire.
    layer->setUseBomb(true);
    et::touchDown(layer->getModePosition(0));
    et::step(5);
    et::touchCancel(layer->getModePosition(0));
    // Runs well past the 0.5 s hold, so a pick-up still waiting would have fired by now.
    et::advance(1.0f);
    EXPECT_FALSE(layer->isPickedUp());
    EXPECT_EQ(layer->getMode(0)->getLocalZOrder(), 3);
    // And the board takes the next touch.
    layer->setUseBomb(false);
    et::touchDown(layer->getModePosition(1));
    EXPECT_EQ(layer->getCurrentHolder(), 1);
    et::touchUp(layer->getModePosition(1));
    et::step(10);
}

TEST_F(BoardDrag, ARejectedDropSettlesOnceThePieceIsBack) {
    layer->produceNewMode(0, 0, false);
    // Three different values tell the sources apart: 77 in the player data, 5 on the layer and 0
    // in the store. The default of -1 would show a missing key.
    player()->GameScore = 77;  // in memory only until the settling saves
    layer->setScore(5);
    et::touchDown(layer->getModePosition(0));
    et::step(8);
    et::touchUp(layer->getModePosition(0));
    // Read right after the release, while the piece is still on its way back, so nothing has been
    // saved yet.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore", -1), 0);
    et::step(8);
    // The layer's score is what gets stored, replacing both the old 0 and the 77 held in memory.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore", -1), 5);
    EXPECT_FALSE(layer->isDropInProgress());
}

TEST_F(BoardDrag, TouchesAreRefusedWhileTheGuideIsBusyOrAPropAnimates) {
    layer->produceNewMode(0, 0, false);
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        // All three flags are set on each pass, so exactly one is on and the one from the pass
        // before is cleared.
        layer->setGuideBusy(which == 0);
        layer->setRotating(which == 1);
        layer->setReplacing(which == 2);
        et::touchDown(layer->getModePosition(0));
        // -1 is a sound sign of refusal here only because no touch has been claimed in this test;
        // after a claim the index would keep its old value.
        EXPECT_EQ(layer->getCurrentHolder(), -1);
        et::touchUp(layer->getModePosition(0));
    }
}

}  // namespace
}  // namespace boardtest
