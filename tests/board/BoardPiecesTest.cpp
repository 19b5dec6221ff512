// Board cells and pieces: the five pictures of a cell, the squares and
// shadows of a piece, its turn, lift and moving state.
#include <gtest/gtest.h>

#include <set>

#include "challenge/DailyChallengeMapData.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

// Builds single cells and whole pieces with their create() calls, without a board layer, and
// checks their pictures, places and actions. Expected squares come from the player's shape table
// or the loaded challenge blocks, and pictures are compared through the fixture's texture(). Tests
// that run actions first add the node to world->scene and then move time with et::step or
// et::advance; the others read the state right after the call. A refused creation gives a null
// piece and a log line, which takeWarnings() counts.
class BoardPieces : public BoardTest {};

TEST_F(BoardPieces, ANewCellIsEmptyWithFivePicturesHidden) {
    ObjJewel* cell = ObjJewel::create();
    ASSERT_NE(cell, nullptr);
    // Kind -1 is what marks a cell as empty. Colour can't tell, because 0 is a real colour, the
    // blue picture.
    EXPECT_EQ(cell->getKind(), -1);
    EXPECT_TRUE(cell->isEmpty());
    EXPECT_FALSE(cell->isClearMark());
    EXPECT_EQ(cell->getColor(), 0);
    EXPECT_EQ(cell->getShowColor(), 0);
    EXPECT_TRUE(cell->isCascadeOpacityEnabled());
    struct Picture {
        engine::Sprite* sprite;
        int z;
        const char* file;
    };
    // The z values set the layering inside a cell: shadow at the bottom, block and hint at 1,
    // highlight and grey on top.
    const Picture pictures[] = {{cell->getMainSprite(), 1, "img/blue.png"},
                                {cell->getShadowSprite(), 0, "img/blue.png"},
                                {cell->getHighlight(), 2, "img/blue.png"},
                                {cell->getHintSprite(), 1, "img/hint.png"},
                                {cell->getGreySprite(), 2, "img/gray.png"}};
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.file);
        ASSERT_NE(p.sprite, nullptr);
        EXPECT_EQ(p.sprite->getParent(), cell);
        EXPECT_FALSE(p.sprite->isVisible());
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z);
        EXPECT_EQ(p.sprite->getTexture(), texture(p.file));
    }
    EXPECT_EQ(cell->getShadowSprite()->getOpacity(), 128);
}

TEST_F(BoardPieces, SpriteColorSetsThreePicturesForTheEightColoursAndNothingElse) {
    // The index in this list is the colour number, so 4 is img/skyblue.png and 6 is
    // img/purple_1.png.
    const char* files[] = {"img/blue.png",    "img/red.png",    "img/green.png",    "img/purple.png",
                           "img/skyblue.png", "img/yellow.png", "img/purple_1.png", "img/orange.png"};
    for (int color = 0; color < 8; ++color) {
        SCOPED_TRACE(color);
        ObjJewel* cell = ObjJewel::create();
        // Raised to 255 so that the 128 read below must come from setSpriteColor itself and not
        // from the cell's creation.
        cell->getShadowSprite()->setOpacity(255);
        cell->setSpriteColor(color);
        EXPECT_EQ(cell->getMainSprite()->getTexture(), texture(files[color]));
        EXPECT_EQ(cell->getShadowSprite()->getTexture(), texture(files[color]));
        EXPECT_EQ(cell->getHighlight()->getTexture(), texture(files[color]));
        EXPECT_EQ(cell->getShadowSprite()->getOpacity(), 128);
        EXPECT_EQ(cell->getColor(), 0) << "the colour itself is the caller's to store";
    }
    // Numbers without a picture: the cell keeps the purple one of colour 3, yet the shadow's
    // opacity still goes from 200 back to 128.
    for (int color : {9, -1, 8}) {
        SCOPED_TRACE(color);
        ObjJewel* cell = ObjJewel::create();
        cell->setSpriteColor(3);
        cell->getShadowSprite()->setOpacity(200);
        cell->setSpriteColor(color);
        EXPECT_EQ(cell->getMainSprite()->getTexture(), texture("img/purple.png"));
        EXPECT_EQ(cell->getHighlight()->getTexture(), texture("img/purple.png"));
        EXPECT_EQ(cell->getShadowSprite()->getOpacity(), 128);
    }
}

TEST_F(BoardPieces, HighlightDieFadeAndClone) {
    ObjJewel* cell = ObjJewel::create();
    cell->setHighlightSprite(5);
    EXPECT_EQ(cell->getShowColor(), 5);
    EXPECT_EQ(cell->getHighlight()->getTexture(), texture("img/yellow.png"));
    // The highlight keeps its last picture, so getShowColor() can hold a number that has none.
    // Check its range before using it as an index.
    cell->setHighlightSprite(11);
    EXPECT_EQ(cell->getShowColor(), 11) << "stored even without a picture";
    EXPECT_EQ(cell->getHighlight()->getTexture(), texture("img/yellow.png"));

    // An occupied cell that dies is empty at once but keeps its picture
    // until the clear effect hides it.
    cell->setKind(7);
    cell->setClearMark(true);
    cell->getMainSprite()->setVisible(true);
    cell->die();
    EXPECT_EQ(cell->getKind(), -1);
    EXPECT_FALSE(cell->isClearMark());
    EXPECT_TRUE(cell->getMainSprite()->isVisible());
    for (engine::Sprite* s : {cell->getMainSprite(), cell->getShadowSprite(), cell->getHighlight(),
                              cell->getHintSprite(), cell->getGreySprite()})
        s->setVisible(true);
    // The pictures are hidden as soon as the call returns; no time has to pass.
    cell->FadeAll();
    for (engine::Sprite* s : {cell->getMainSprite(), cell->getShadowSprite(), cell->getHighlight(),
                              cell->getHintSprite(), cell->getGreySprite()})
        EXPECT_FALSE(s->isVisible());

    cell->setKind(4);
    cell->setColor(2);
    // The copy is rebuilt from kind and colour. The source still shows colour 11 and has the blue
    // picture, but its copy shows 2 with the green one, and is visible although FadeAll hid the
    // source.
    ObjJewel* copy = cell->clone();
    EXPECT_EQ(copy->getKind(), 4);
    EXPECT_TRUE(copy->getMainSprite()->isVisible());
    EXPECT_EQ(copy->getColor(), 2);
    EXPECT_EQ(copy->getShowColor(), 2);
    EXPECT_EQ(copy->getMainSprite()->getTexture(), texture("img/green.png"));
    // Visibility of the copy follows the kind, so the clone of an empty cell shows no block.
    cell->setKind(-1);
    EXPECT_FALSE(cell->clone()->getMainSprite()->isVisible());
}

TEST_F(BoardPieces, GreyFadesInAndOutOverTheGivenTime) {
    ObjJewel* cell = ObjJewel::create();
    // The cell has to be on the running scene, or its fade actions would not advance.
    world->scene->addChild(cell);
    cell->showGreyFadeIn(0.5f);
    EXPECT_TRUE(cell->getGreySprite()->isVisible());
    // The fade starts from 0 at the call, so the grey picture doesn't flash at full strength
    // before the first frame.
    EXPECT_EQ(cell->getGreySprite()->getOpacity(), 0);
    et::advance(0.25f);
    EXPECT_GT(cell->getGreySprite()->getOpacity(), 0);
    EXPECT_LT(cell->getGreySprite()->getOpacity(), 255);
    // 0.25 + 0.3 = 0.55 s in all, just past the 0.5 s fade, so the end value must be reached.
    et::advance(0.3f);
    EXPECT_EQ(cell->getGreySprite()->getOpacity(), 255);
    cell->showGreyFadeOut(0.2f);
    EXPECT_EQ(cell->getGreySprite()->getOpacity(), 255);
    et::advance(0.25f);
    EXPECT_EQ(cell->getGreySprite()->getOpacity(), 0);
}

TEST_F(BoardPieces, AClassicPieceHoldsOneCentredSquareAndShadowPerSquareOfItsShape) {
    const std::vector<RowColData>& shape = player()->shapes[17];  // the 2 x 2 square
    // The shape is the id modulo 100: 117 gives 17. The cast to short picks the classic overload;
    // two plain ints, as in the challenge test at the end, build a challenge block instead.
    ObjMode* piece = ObjMode::create(117, static_cast<short>(0));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getShapeId(), 17);
    EXPECT_TRUE(piece->isCascadeOpacityEnabled());
    // Fatal checks, because the loop below indexes both lists by the shape's squares.
    ASSERT_EQ(piece->getJewels().size(), shape.size());
    ASSERT_EQ(piece->getShadows().size(), shape.size());
    EXPECT_EQ(piece->getCellsNode()->getParent(), piece);
    EXPECT_EQ(piece->getCellsNode()->getLocalZOrder(), 0);
    EXPECT_EQ(piece->getShadowNode()->getLocalZOrder(), -1);
    // The shadow's shift, 18 right and 18 down, sits on the node that holds all the shadows. Each
    // shadow therefore has the same local position as its square.
    EXPECT_EQ(piece->getShadowNode()->getPosition(), engine::Vec2(18, -18));
    for (size_t i = 0; i < shape.size(); ++i) {
        SCOPED_TRACE(i);
        const ObjJewel* square = piece->getJewels()[i];
        // One square is 65 wide. Rows count downwards while y grows upwards, so the row is
        // subtracted: offsetX + col = -0.5 gives x = -32.5, and offsetY - row = 0.5 gives y =
        // 32.5.
        const engine::Vec2 at((shape[i].offsetX + shape[i].col) * 65, (shape[i].offsetY - shape[i].row) * 65);
        EXPECT_EQ(square->getParent(), piece->getCellsNode());
        EXPECT_EQ(square->getPosition(), at);
        // Row first, then column. Squares of a challenge block are named x first, then y.
        EXPECT_EQ(square->getName(), std::to_string(shape[i].row) + "_" + std::to_string(shape[i].col));
        EXPECT_EQ(square->getKind(), 1);
        EXPECT_TRUE(square->getMainSprite()->isVisible());
        EXPECT_EQ(square->getColor(), piece->getColor());
        EXPECT_EQ(square->getShowColor(), piece->getColor());
        EXPECT_EQ(piece->getShadows()[i]->getParent(), piece->getShadowNode());
        EXPECT_EQ(piece->getShadows()[i]->getPosition(), at);
        EXPECT_EQ(piece->getShadows()[i]->getTexture(), texture("img/shadow.png"));
    }
    // The 2 x 2 square is centred on the piece's origin.
    EXPECT_EQ(piece->getJewels()[0]->getPosition(), engine::Vec2(-32.5f, 32.5f));

    ObjMode* single = ObjMode::create(0, static_cast<short>(0));
    ASSERT_EQ(single->getJewels().size(), 1u);
    EXPECT_EQ(single->getJewels()[0]->getName(), "0_0");
    EXPECT_EQ(single->getJewels()[0]->getPosition(), engine::Vec2(0, 0));
}

TEST_F(BoardPieces, ClassicColoursStayWithinTheFirstSix) {
    std::set<int> seen;
    // i % 30 takes shapes 0 to 29 ten times over.
    for (int i = 0; i < 300; ++i) {
        ObjMode* piece = ObjMode::create(i % 30, static_cast<short>(0));
        ASSERT_NE(piece, nullptr);
        seen.insert(piece->getColor());
    }
    // Equal sets prove two things: no colour outside 0 to 5 turns up, and each of the six does.
    // With an even draw, missing one in 300 pieces is next to impossible.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(BoardPieces, AShapeTheTableLacksGivesNoPieceAndOneLine) {
    const int missing = static_cast<int>(player()->shapes.size());
    EXPECT_EQ(ObjMode::create(missing, static_cast<short>(0)), nullptr);
    // In C++ -5 % 100 is still -5, so the remainder needs a lower bound as well as an upper one.
    EXPECT_EQ(ObjMode::create(-5, static_cast<short>(0)), nullptr);
    EXPECT_EQ(ObjMode::create(99, static_cast<short>(0)), nullptr) << "99 % 100 is no shape either";
    EXPECT_EQ(takeWarnings().size(), 3u);
}

TEST_F(BoardPieces, AnAnimatedTurnKeepsThePicturesUpright) {
    ObjMode* piece = ObjMode::create(18, static_cast<short>(0));
    world->scene->addChild(piece);
    std::vector<std::string> calls;
    piece->runRotateAction(
        90.0f, [&] { calls.push_back("before"); }, [&] { calls.push_back("after"); });
    // One frame is enough for the first callback, while the second waits for the end of the turn.
    et::step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"before"});
    et::advance(0.1f);
    EXPECT_GT(piece->getCellsNode()->getRotation(), 0.0f);
    EXPECT_LT(piece->getCellsNode()->getRotation(), 90.0f);
    et::advance(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_FLOAT_EQ(piece->getCellsNode()->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(piece->getShadowNode()->getRotation(), 90.0f);
    // Rotation adds up from parent to child: 90 on the cells node and -90 on each square leave the
    // pictures upright.
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getRotation(), -90.0f);

    // rotate() sets the squares' own angle outright: they stand at -90 and end at 45, not at -45.
    piece->rotate(45);
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getRotation(), 45.0f);
    // Node, shadow and squares all have to go back to 0 together; resetting the cells node alone
    // would leave the pictures tilted.
    piece->clearRotation();
    EXPECT_FLOAT_EQ(piece->getCellsNode()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(piece->getShadowNode()->getRotation(), 0.0f);
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getRotation(), 0.0f);
}

TEST_F(BoardPieces, ClearingTheRotationStopsATurnUnderWay) {
    // Otherwise the turn would finish after the reset: the piece would look
    // turned and be placed unturned.
    ObjMode* piece = ObjMode::create(3, static_cast<short>(0));
    world->scene->addChild(piece);
    bool after = false;
    // The first callback may be null.
    piece->runRotateAction(180.0f, nullptr, [&] { after = true; });
    et::advance(0.05f);
    piece->clearRotation();
    // Time runs on after the reset, so a turn still alive would move the nodes away from 0 or call
    // the second callback.
    et::advance(0.3f);
    // A stopped turn never reports its end here, so nothing that must happen may depend on that
    // callback alone.
    EXPECT_FALSE(after);
    EXPECT_FLOAT_EQ(piece->getCellsNode()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(piece->getShadowNode()->getRotation(), 0.0f);
}

TEST_F(BoardPieces, MovingStateShadowLiftAndRest) {
    ObjMode* piece = ObjMode::create(5, static_cast<short>(0));
    world->scene->addChild(piece);
    piece->setMovingState();
    EXPECT_TRUE(piece->isMoving());
    // The scale is set on each square, at once, and resetMovingState() puts it back to 1 just as
    // directly.
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getScale(), 0.93f);
    piece->resetMovingState();
    EXPECT_FALSE(piece->isMoving());
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FLOAT_EQ(square->getScale(), 1.0f);

    piece->runShadowAction();
    et::advance(0.12f);
    // The shadow moves 15 further out on both axes, from (18, -18) to (33, -33), while each shadow
    // picture shrinks and fades to 128.
    EXPECT_EQ(piece->getShadowNode()->getPosition(), engine::Vec2(33, -33));
    for (engine::Sprite* shadow : piece->getShadows()) {
        EXPECT_FLOAT_EQ(shadow->getScale(), 0.9f);
        EXPECT_EQ(shadow->getOpacity(), 128);
    }
    piece->resetShadowAction();
    // Like the lift, the way back is read after 0.12 s has run.
    et::advance(0.12f);
    EXPECT_EQ(piece->getShadowNode()->getPosition(), engine::Vec2(18, -18));
    for (engine::Sprite* shadow : piece->getShadows()) {
        EXPECT_FLOAT_EQ(shadow->getScale(), 1.0f);
        EXPECT_EQ(shadow->getOpacity(), 255);
    }
}

TEST_F(BoardPieces, GreyHighlightByNameAndLongLines) {
    ObjMode* piece = ObjMode::create(17, static_cast<short>(0));
    piece->setGrey(true);
    for (const ObjJewel* square : piece->getJewels()) EXPECT_TRUE(square->getGreySprite()->isVisible());
    piece->setGrey(false);
    for (const ObjJewel* square : piece->getJewels()) EXPECT_FALSE(square->getGreySprite()->isVisible());
    const std::vector<RowColData>& shape = player()->shapes[17];
    // The square is found by its row and column in the shape, not by its index; the loop shows
    // that the other squares stay dark.
    piece->setJewelHighLight(shape[2].row, shape[2].col, true);
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_EQ(piece->getJewels()[i]->getHighlight()->isVisible(), i == 2);
    piece->setJewelHighLight(7, 7, true);  // no such square: nothing

    // Each result is used without a null check, so the shape table must hold all ids from 0 to 29.
    // Of these, 20 and 21 are the long lines.
    for (int id = 0; id < 30; ++id)
        EXPECT_EQ(ObjMode::create(id, static_cast<short>(0))->isLongLine(), id == 20 || id == 21) << id;
}

TEST_F(BoardPieces, ABlockPieceTakesTheChallengeShapeUncentredInTheGivenColour) {
    // The block data is one shared instance, so it is cleared before loading and again at the end
    // to keep these blocks out of other tests.
    DailyChallengeMapData* blocks = DailyChallengeMapData::getinstance();
    blocks->clear();
    blocks->loadFile("Json/Puz.json", 2);
    // Block 5 is read next, so at least six must be loaded.
    ASSERT_GT(blocks->getBlockCount(), 5);
    const DailyChallengeMapData::BlockData* block = blocks->getBlockData(5);
    // Two plain ints choose the challenge overload: block index, then colour.
    ObjMode* piece = ObjMode::create(5, 6);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getShapeId(), 5);
    EXPECT_EQ(piece->getColor(), 6);
    ASSERT_EQ(piece->getJewels().size(), block->cells.size());
    int maxX = 0, maxY = 0;
    for (size_t i = 0; i < block->cells.size(); ++i) {
        const auto& p = block->cells[i];
        maxX = std::max(maxX, p.first);
        maxY = std::max(maxY, p.second);
        // Cell (0, 0) sits on the piece's origin and y grows upwards, with no centring offset:
        // cell (1, 2) lies at (65, 130).
        EXPECT_EQ(piece->getJewels()[i]->getPosition(), engine::Vec2(p.first * 65.0f, p.second * 65.0f));
        EXPECT_EQ(piece->getJewels()[i]->getName(), std::to_string(p.first) + "_" + std::to_string(p.second));
        EXPECT_EQ(piece->getJewels()[i]->getMainSprite()->getTexture(), texture("img/purple_1.png"));
    }
    EXPECT_EQ(piece->getMaxX(), maxX);
    EXPECT_EQ(piece->getMaxY(), maxY);
    // Half the block's full extent, measured from 0. A largest x of 2 gives (130 + 65) x 0.5 =
    // 97.5.
    EXPECT_EQ(piece->getCenter(), engine::Vec2((maxX * 65 + 65) * 0.5f, (maxY * 65 + 65) * 0.5f));
    EXPECT_EQ(piece->clone()->getShapeId(), 5);
    // clone() carries the block index over but not the colour: the source has 6, the copy 0.
    EXPECT_EQ(piece->clone()->getColor(), 0);

    // An index past the last block is refused with null and one log line.
    EXPECT_EQ(ObjMode::create(blocks->getBlockCount() + 3, 1), nullptr);
    EXPECT_EQ(takeWarnings().size(), 1u);
    blocks->clear();
}

}  // namespace
}  // namespace boardtest
