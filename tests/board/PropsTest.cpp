// The rotating coin and the bomb: their tips over the holders, arming and
// disarming, the quarter turn by a tap, the bomb's swap of a held piece, the
// "last one" hints, the explosive bomb's parts, and prop videos answered by
// the Java stand-in through the embedded JVM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "engine/platform/Device.h"
#include "tests/board/PropsFixture.h"

namespace boardtest {
namespace {

// Drives the rotating coin, the bomb and the explosive bomb's helpers through touches, direct
// layer calls and stepped frames, then reads back tips, rotations, counts, holders and the grid. A
// typical test deals pieces with produceNewMode, arms a prop with setUseRotating or setUseBomb,
// taps a holder or calls rotateMode or replaceMode, and steps time until the effect is due. The
// fixture's layer carries the state throughout and starts with an empty board and empty holders,
// so each test sets up just what its case needs. Counts and logical rotations can change on the
// tap itself while pictures follow over frames, so the place of each check between steps matters.
struct CoordLess {
    // Row decides and column breaks ties, so (1, 8) sorts before (2, 1). Two cells are equivalent
    // only when both numbers match, which lets a std::set tell neighbours in one row apart.
    bool operator()(const IntCoord& a, const IntCoord& b) const {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    }
};

class Props : public PropsTest {
protected:
    // The rotation of a node in whole degrees, 0 to 359.
    static int degrees(const engine::Node* node) {
        // Rounding comes before the remainder, so 89.99 reads as 90 and 359.99 as 0. A remainder
        // of a negative number stays negative in C++, hence the wrap below: -90 becomes 270.
        // Without it a square turned against its piece could not be compared with a value from 0
        // to 359.
        const int d = static_cast<int>(std::lround(node->getRotation())) % 360;
        return d < 0 ? d + 360 : d;
    }
};

TEST_F(Props, TipsAreBuiltHiddenOverEveryHolderAndTurnForEver) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Both tips of a holder must meet the same conditions: child of the layer, hidden, and
        // centred on the holder although no piece is there yet.
        for (engine::Node* tip : {layer->getRotatingTip(k), layer->getBombTip(k)}) {
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->getParent(), layer);
            EXPECT_EQ(tip->getLocalZOrder(), 4);
            EXPECT_FALSE(tip->isVisible());
            EXPECT_EQ(tip->getPosition(), layer->getModePosition(k));
        }
        EXPECT_EQ(static_cast<engine::Sprite*>(layer->getRotatingTip(k))->getTexture(),
                  texture("img/change.png"));
        EXPECT_EQ(static_cast<engine::Sprite*>(layer->getBombTip(k))->getTexture(), texture("img/bomb.png"));
    }
    // The coin turns a whole turn in 5 s; the bomb rocks between 0 and 30
    // degrees, 0.3 s each way.
    engine::Node* coin = layer->getRotatingTip(0);
    engine::Node* bomb = layer->getBombTip(0);
    // The start angle is kept because only the difference counts; the coin may already have turned
    // while the fixture was being set up.
    const float coinStart = coin->getRotation();
    // Both bounds start outside the expected range, so the first sample replaces them. The 75
    // frames are 1.25 s at 60 a second: 360 * 1.25 / 5 = 90 degrees for the coin, and two full
    // swings of 0.6 s for the bomb, enough to reach both of its ends.
    float low = 360, high = -360;
    for (int frame = 0; frame < 75; ++frame) {
        et::step(1);
        low = std::min(low, bomb->getRotation());
        high = std::max(high, bomb->getRotation());
    }
    EXPECT_NEAR(coin->getRotation() - coinStart, 90.0f, 1.0f) << "a quarter turn in 1.25 s";
    EXPECT_NEAR(low, 0.0f, 1.0f);
    EXPECT_NEAR(high, 30.0f, 1.0f);
}

TEST_F(Props, TheTipsFollowTheArmedPropTheHoldersAndTheDeal) {
    // Gives one digit per holder, holder 0 first, for the coin's tips (true) or the bomb's
    // (false). "0100" therefore means that only holder 1 shows its tip.
    auto shown = [this](bool rotating) {
        std::string s;
        for (int k = 0; k < 4; ++k)
            s += (rotating ? layer->getRotatingTip(k) : layer->getBombTip(k))->isVisible() ? '1' : '0';
        return s;
    };
    // Dealt with the coin armed: no tip over a square, one over the rest.
    layer->setUseRotating(true);
    EXPECT_EQ(mirror, std::make_pair(true, false));
    EXPECT_EQ(shown(true), "0000") << "no piece held";
    layer->produceNewMode(0, 17, true);
    layer->produceNewMode(1, 3, true);
    et::advance(1.0f);
    EXPECT_EQ(shown(true), "0100") << "the square in holder 0 has none";
    // Arming shows a tip over every held piece, squares included.
    layer->produceNewMode(3, 2, false);
    // The coin is already armed here. Arming it again still has to refresh the tips, which is how
    // the square in holder 0 gets the one it was not given when dealt; holder 2 is empty and stays
    // '0'.
    layer->setUseRotating(true);
    EXPECT_EQ(shown(true), "1101");
    EXPECT_EQ(shown(false), "0000");

    // The bomb takes over: its tips over every held piece, the coin's gone.
    layer->setUseBomb(true);
    // Nothing disarmed the coin explicitly: arming one prop must switch the other off, and the
    // mirror must receive both flags, so that the two are not armed together.
    EXPECT_FALSE(layer->isUseRotating());
    EXPECT_TRUE(layer->isUseBomb());
    EXPECT_EQ(mirror, std::make_pair(false, true));
    EXPECT_EQ(shown(true), "0000");
    EXPECT_EQ(shown(false), "1101");
    layer->setUseBomb(false);
    EXPECT_EQ(mirror, std::make_pair(false, false));
    EXPECT_EQ(shown(false), "0000");

    // The coin takes over from the bomb in turn.
    layer->setUseBomb(true);
    layer->setUseRotating(true);
    EXPECT_FALSE(layer->isUseBomb());
    EXPECT_EQ(mirror, std::make_pair(true, false));
    EXPECT_EQ(shown(false), "0000");
    EXPECT_EQ(shown(true), "1101");
    layer->setUseRotating(false);
    EXPECT_EQ(mirror, std::make_pair(false, false));
    EXPECT_EQ(shown(true), "0000");

    // A piece in the finger gets no tip when a prop is armed meanwhile.
    pickUpOver(1, IntCoord(5, 5));
    ASSERT_TRUE(layer->isPickedUp());
    layer->setUseBomb(true);
    // Holders 0 and 3 still hold their pieces, holder 1's is in the finger and holder 2 is empty,
    // hence "1001".
    EXPECT_EQ(shown(false), "1001");
    // Back under the board, where the drop is refused.
    et::touchMove(layer->getModePosition(1) + engine::Vec2(0, -1));
    et::touchUp(layer->getModePosition(1));
    // The refused piece needs some frames to get back, and its tip is checked only after them.
    et::step(10);
    EXPECT_EQ(shown(false), "1101") << "back in its holder, it shows its tip again";
    layer->setUseBomb(false);
}

TEST_F(Props, FourTapsTurnAPieceAQuarterEachAndBringItBack) {
    // Every other row full: a vertical three fits nowhere until it lies flat.
    for (int r = 1; r < 10; r += 2)
        for (int c = 0; c < 10; ++c) occupy(r, c);
    // With the odd rows full, the free cells form single rows: an upright three needs three free
    // cells in a column and finds at most one, while a lying three fits in row 0.
    layer->produceNewMode(0, 3, false);
    layer->produceNewMode(1, 0, false);
    // A count above zero that four turns must leave unchanged; it is compared again at the end.
    player()->RotatingCoin = 2;
    // The pieces were dealt after the board was filled, so the greying is brought up to date
    // before the first state is asserted.
    layer->checkModeGrey();
    ObjMode* piece = layer->getMode(0);
    ASSERT_TRUE(piece->getJewels().front()->getGreySprite()->isVisible());
    layer->setUseRotating(true);
    const int spins = plays("sounds/spin.mp3");

    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        // The angles run 90, 180, 270, 0. The fourth turn has to wrap to 0 and not stay at 360.
        const int angle = (turn * 90) % 360;
        et::tap(layer->getModePosition(0));
        // Read before any frame is stepped: the tap changes the logical rotation and the grey
        // state at once, and only the picture takes time to follow.
        EXPECT_EQ(layer->getModeRotation(0), angle);
        EXPECT_EQ(piece->getJewels().front()->getGreySprite()->isVisible(), angle % 180 == 0)
            << "grey exactly while it stands upright";
        et::step(1);
        EXPECT_TRUE(layer->isRotating());
        // No touch is taken while the piece turns.
        et::touchDown(layer->getModePosition(1));
        // The touch went down on holder 1, so a current holder of 0 shows that it was ignored
        // while the turn ran.
        EXPECT_EQ(layer->getCurrentHolder(), 0);
        et::touchUp(layer->getModePosition(1));
        // Together with the frame above this makes 11 frames, about 0.18 s, just past the end of
        // the turn.
        et::step(10);
        EXPECT_FALSE(layer->isRotating()) << "the turn takes 0.16 s";
        EXPECT_EQ(degrees(piece->getCellsNode()), angle);
        EXPECT_EQ(degrees(piece->getShadowNode()), angle);
        // Each square turns against its piece so that its own picture stays upright: with the
        // piece at 90 the square is at 270, and the two add up to a whole turn. The outer
        // remainder turns 360 into 0 after the fourth tap.
        for (const ObjJewel* square : piece->getJewels()) EXPECT_EQ(degrees(square), (360 - angle) % 360);
    }
    EXPECT_EQ(layer->getModeRotation(0), 0);
    EXPECT_EQ(plays("sounds/spin.mp3") - spins, 4);
    EXPECT_EQ(player()->RotatingCoin, 2) << "turning spends no coin";
    EXPECT_TRUE(layer->isUseRotating());
}

TEST_F(Props, TurnsAndSwapsRefuseHoldersOutsideZeroToThree) {
    layer->produceNewMode(0, 3, false);
    // -1 and 4 lie directly outside the valid range on either side, and 99 is far beyond it.
    for (int holder : {-1, 4, 99}) {
        SCOPED_TRACE(holder);
        layer->rotateMode(holder);
        layer->replaceMode(holder);
        // One warning per refused call. Taking them in every pass keeps the count from adding up
        // over the three holders.
        EXPECT_EQ(takeWarnings().size(), 2u);
        EXPECT_FALSE(layer->isReplacing());
        EXPECT_TRUE(spines(3).empty());
    }
    // An empty holder has nothing to turn or swap.
    layer->rotateMode(2);
    layer->replaceMode(2);
    et::step(2);
    EXPECT_EQ(layer->getModeRotation(2), 0);
    EXPECT_FALSE(layer->isRotating());
    EXPECT_FALSE(layer->isReplacing());
    EXPECT_EQ(layer->getMode(2), nullptr);
    // The piece in holder 0 must not have been turned by any of the refused calls.
    EXPECT_EQ(layer->getModeRotation(0), 0);
}

TEST_F(Props, DisarmingTheCoinOrArmingTheBombTurnsEveryPieceBackAtOnce) {
    for (int r = 1; r < 10; r += 2)
        for (int c = 0; c < 10; ++c) occupy(r, c);
    for (const bool byBomb : {false, true}) {
        SCOPED_TRACE(byBomb ? "arming the bomb" : "disarming the coin");
        // Each pass deals a new hand, so no rotation left by the first way of disarming can
        // influence the second.
        layer->clearAllModes();
        layer->produceNewMode(0, 3, false);
        layer->produceNewMode(1, 1, false);
        layer->setUseRotating(true);
        layer->rotateMode(0);
        layer->rotateMode(1);
        // Twelve frames are 0.2 s, longer than the 0.16 s turn. Holder 1 is turned a second time
        // only after that, which brings it to 180 while holder 0 stays at 90.
        et::step(12);
        layer->rotateMode(1);
        et::step(12);
        layer->checkModeGrey();
        ASSERT_EQ(layer->getModeRotation(0), 90);
        ASSERT_EQ(layer->getModeRotation(1), 180);
        // Lying flat, the three fits in a free row. This has to hold first, or the later check
        // that it is greyed again would prove nothing.
        ASSERT_FALSE(layer->getMode(0)->getJewels().front()->getGreySprite()->isVisible());
        layer->setModeRotation(2, 270);  // an empty holder's rotation resets too
        // Lit by hand so that its clearing can be observed.
        layer->getJewel(0, 0)->getHintSprite()->setVisible(true);

        if (byBomb)
            layer->setUseBomb(true);
        else
            layer->setUseRotating(false);
        EXPECT_FALSE(layer->isUseRotating());
        // No frame has been stepped since the disarm, so these zeros and the node angles below
        // show an immediate reset and not an animation back.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(layer->getModeRotation(k), 0) << k;
        for (int k = 0; k < 2; ++k) {
            ObjMode* piece = layer->getMode(k);
            EXPECT_EQ(piece->getCellsNode()->getRotation(), 0.0f);
            EXPECT_EQ(piece->getShadowNode()->getRotation(), 0.0f);
            for (const ObjJewel* square : piece->getJewels()) EXPECT_EQ(square->getRotation(), 0.0f);
            EXPECT_TRUE(piece->getJewels().front()->getGreySprite()->isVisible()) << "greyed again upright";
        }
        EXPECT_FALSE(layer->getJewel(0, 0)->getHintSprite()->isVisible()) << "the last-one hints go";
        layer->setUseBomb(false);
    }
}

// A disarm in the middle of a turn stops the turn: the piece neither looks
// turned nor places turned, and the board takes touches again.
TEST_F(Props, DisarmingTheCoinMidTurnStopsTheTurn) {
    layer->produceNewMode(0, 2, false);
    // The pieces in holders 1 and 2 keep the hand from running out when holder 0's is placed.
    // Otherwise a new deal could refill holder 0 and hide that the drop was taken.
    layer->produceNewMode(1, 0, false);
    layer->produceNewMode(2, 0, false);
    layer->setUseRotating(true);
    et::tap(layer->getModePosition(0));
    // Four frames are about 0.07 s, roughly the middle of the 0.16 s turn, so the piece is visibly
    // between two positions.
    et::step(4);
    ASSERT_TRUE(layer->isRotating());
    ObjMode* piece = layer->getMode(0);
    ASSERT_GT(piece->getCellsNode()->getRotation(), 0.0f);
    layer->setUseRotating(false);
    EXPECT_FALSE(layer->isRotating());
    // Steps well past the moment the turn would have ended; an action still running on the piece
    // would show up as an angle here.
    et::step(20);
    EXPECT_EQ(piece->getCellsNode()->getRotation(), 0.0f);
    EXPECT_EQ(piece->getShadowNode()->getRotation(), 0.0f);
    for (const ObjJewel* square : piece->getJewels()) EXPECT_EQ(square->getRotation(), 0.0f);
    EXPECT_EQ(layer->getModeRotation(0), 0);

    dropAt(0, IntCoord(4, 4));
    et::step(1);
    EXPECT_EQ(layer->getMode(0), nullptr) << "the drop was taken";
    // Reading the grid catches a piece that looks upright again but is still placed by its old
    // rotation: the lying two covers (4, 4) and (4, 5), and row 5 stays empty.
    EXPECT_EQ(kinds()[4], "....##....") << "placed lying, as it looks";
    EXPECT_EQ(kinds()[5], "..........");
    settle();
}

TEST_F(Props, ABombSwapsTheTappedPieceForOneThatFits) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::set<int> ids;  // the ids the new piece may have
        bool grey;
    };
    const std::vector<std::string> empty(10, "..........");
    std::vector<std::string> singles(10, "1111111111");
    // The starting column is 0 in rows 0, 4 and 8 and 2 in rows 2 and 6, giving holes at 0, 4, 8
    // and at 2, 6. No two holes touch, not even at a corner, so only the single square, shape 0,
    // fits.
    for (int r = 0; r < 10; r += 2)
        for (int c = r % 4; c < 10; c += 4) singles[r][c] = '.';
    const std::vector<std::string> full(10, "1111111111");
    // Names the two script callbacks whose runs are counted below.
    world->record({"UseBombCallBack", "RefreshBombCount"});
    const Case cases[] = {
        {"an empty board", empty, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 25}, false},
        {"only single cells free", singles, {0}, false},
        {"a full board: shape 0", full, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.board);
        layer->clearAllModes();
        layer->produceNewMode(0, 3, false);
        // A second piece keeps the hand from being empty after the swap; the last-piece case has
        // its own test.
        layer->produceNewMode(1, 2, false);
        player()->BombCount = 3;
        world->runs.clear();
        layer->setUseBomb(true);
        // Holds a reference so the old piece outlives its removal from the layer and its parent
        // can still be read afterwards.
        engine::RefPtr<ObjMode> old(layer->getMode(0));

        et::tap(layer->getModePosition(0));
        EXPECT_TRUE(layer->isReplacing());
        // The bomb is spent on the tap, before the animation has played, while the callbacks are
        // checked one frame later.
        EXPECT_EQ(player()->BombCount, 2);
        ASSERT_EQ(spines(3).size(), 1u);
        EXPECT_EQ(animationOf(spines(3).front()), "zhongli");
        EXPECT_EQ(spines(3).front()->getPosition(), layer->getModePosition(0));
        et::step(1);
        EXPECT_EQ(world->runs["UseBombCallBack"], 1);
        EXPECT_EQ(world->runs["RefreshBombCount"], 1);

        // No touch while the bomb works; the old piece leaves at 1.0 s.
        et::touchDown(layer->getModePosition(1));
        EXPECT_EQ(layer->getCurrentHolder(), 0);
        et::touchUp(layer->getModePosition(1));
        // With the frame already stepped this is just over 0.9 s, still short of the removal at
        // 1.0 s; the next 0.15 s crosses it.
        et::advance(0.9f);
        EXPECT_EQ(layer->getMode(0), old.get());
        et::advance(0.15f);
        EXPECT_EQ(layer->getMode(0), nullptr);
        EXPECT_EQ(old->getParent(), nullptr);
        // The holder is now empty but the swap is not over. Between 1.0 s and 1.5 s there is
        // neither an old nor a new piece in it.
        EXPECT_TRUE(layer->isReplacing());

        // The new piece arrives when the 1.5 s animation ends.
        et::advance(0.5f);
        EXPECT_FALSE(layer->isReplacing());
        EXPECT_TRUE(spines(3).empty());
        ObjMode* fresh = layer->getMode(0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(c.ids.count(fresh->getShapeId()), 1u) << fresh->getShapeId();
        EXPECT_EQ(fresh->getParent(), layer);
        EXPECT_EQ(fresh->getLocalZOrder(), 3);
        EXPECT_EQ(fresh->getPosition(), layer->getModePosition(0));
        EXPECT_EQ(fresh->getScale(), 0.4f);
        EXPECT_EQ(layer->getModeRotation(0), 0);
        // Read on arrival, while the fade is still running; 0.3 s later the piece must be fully
        // opaque.
        EXPECT_LT(fresh->getOpacity(), 255) << "it appears";
        et::advance(0.3f);
        EXPECT_EQ(fresh->getOpacity(), 255);
        // Only the full board expects grey: there the fallback shape 0 has no room either.
        EXPECT_EQ(fresh->getJewels().front()->getGreySprite()->isVisible(), c.grey);
        EXPECT_NE(layer->getMode(1), nullptr) << "the other holders keep theirs";
        EXPECT_EQ(player()->ModeData[0], fresh->getShapeId()) << "the swapped hand is saved";
        layer->setUseBomb(false);
    }
}

TEST_F(Props, ABombOnTheLastRegularPieceDealsAWholeHand) {
    layer->produceNewMode(0, 3, false);
    layer->setUseBomb(true);
    et::tap(layer->getModePosition(0));
    // The 1.5 s animation ends within this time. The swapped piece was the only one held, so three
    // holders are filled instead of one.
    et::advance(1.6f);
    EXPECT_FALSE(layer->isReplacing());
    EXPECT_EQ(layer->getValidModeCount(), 3);
    // Leaves time for the appearance to finish, since the scale is compared exactly.
    et::advance(1.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(layer->getMode(k)->getScale(), 0.4f) << "popped in";
    layer->setUseBomb(false);
}

// What waited for the animation's end runs at once without it; one shorter
// than 1.0 s swaps at its end and the old piece's timed removal spares the
// new one.
TEST_F(Props, TheBombSwapsAtOnceWithoutItsAnimationAndNeverLosesTheNewPiece) {
    struct Case {
        const char* name;
        std::string skeleton;
        float swapAt;  // seconds after the tap
        // A lower bound: the loop accepts further warnings, so 0 asks for nothing.
        size_t warnings;
    };
    // The variants are built from the pack's own text before any of them is put in front of it.
    // Shortening 1.5 to 0.8 makes the animation end before the old piece's removal at 1.0 s, the
    // order in which the new piece could be lost.
    const Case cases[] = {
        {"an unreadable skeleton", "{ not a skeleton", 0.0f, 1},
        {"no \"zhongli\"", HammerVariant::packText("\"zhongli\"", "\"swing\""), 0.0f, 1},
        {"a \"zhongli\" of 0.8 s", HammerVariant::packText("\"time\": 1.5", "\"time\": 0.8"), 0.8f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass. Its destructor drops the cached skeleton, so the next case loads its
        // own.
        HammerVariant variant(c.skeleton);
        layer->clearAllModes();
        layer->produceNewMode(0, 3, false);
        layer->produceNewMode(1, 2, false);
        ObjMode* old = layer->getMode(0);
        layer->replaceMode(0);
        const std::vector<std::string> warnings = takeWarnings();
        EXPECT_GE(warnings.size(), c.warnings);
        // No frame is stepped in this branch: the swap has to be complete when replaceMode
        // returns.
        if (c.swapAt == 0.0f) {
            EXPECT_FALSE(layer->isReplacing());
            EXPECT_NE(layer->getMode(0), nullptr);
            EXPECT_NE(layer->getMode(0), old);
        } else {
            // Checks at 0.75 s and 0.85 s close in on the expected swap at 0.8 s from both sides.
            et::advance(c.swapAt - 0.05f);
            EXPECT_EQ(layer->getMode(0), old);
            et::advance(0.1f);
            EXPECT_FALSE(layer->isReplacing());
            EXPECT_NE(layer->getMode(0), old);
        }
        ObjMode* fresh = layer->getMode(0);
        ASSERT_NE(fresh, nullptr);
        // Carries every case past 1.0 s after the call, where the removal meant for the old piece
        // would strike.
        et::advance(1.5f);
        EXPECT_EQ(layer->getMode(0), fresh) << "still held after the 1.0 s mark";
        EXPECT_EQ(fresh->getParent(), layer);
        EXPECT_TRUE(spines(3).empty());
    }
}

TEST_F(Props, APickedUpPieceHintsItsOnlyPlace) {
    // Two side-by-side holes: a lying two has exactly one place.
    std::vector<std::string> board(10, "1111111111");
    board[2] = "111..11111";
    setGrid(board);
    layer->produceNewMode(0, 2, false);
    layer->produceNewMode(1, 1, false);
    // Scans row by row, so the result has a fixed order and can be compared directly with a
    // written list.
    auto hints = [this] {
        std::vector<IntCoord> out;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (layer->getJewel(r, c)->getHintSprite()->isVisible()) out.push_back(IntCoord(r, c));
        return out;
    };
    // Touching the holder is enough; the hint must be there before the finger moves or a frame
    // passes.
    et::touchDown(layer->getModePosition(0));
    EXPECT_EQ(hints(), (std::vector<IntCoord>{{2, 3}, {2, 4}}));
    et::touchUp(layer->getModePosition(0));
    et::step(10);
    EXPECT_TRUE(hints().empty()) << "the release clears them";

    // A second place: no hint.
    board[7] = "1111111..1";
    setGrid(board);
    // The same piece now fits in row 2 and in row 7, so neither place is pointed out.
    et::touchDown(layer->getModePosition(0));
    EXPECT_TRUE(hints().empty());
    et::touchUp(layer->getModePosition(0));
    et::step(10);

    // When only a turn would help: the first place of the turned shape.
    layer->showLastOneTips(1, 90);
    // Shape 1 is a standing two that lies down at 90 degrees. Rows 2 and 7 would both take it, and
    // the hint goes to the first one from the top, although the same two places suppress the
    // pick-up hint above.
    EXPECT_EQ(hints(), (std::vector<IntCoord>{{2, 3}, {2, 4}}));
    layer->clearLastOneTips();
    layer->showLastOneTips(1, 0);
    EXPECT_TRUE(hints().empty()) << "a standing two fits nowhere";
    // Holder 3 is empty and 7 is no holder at all; both calls must leave the board without hints.
    layer->showLastOneTips(3, 90);
    layer->showLastOneTips(7, 90);
    EXPECT_TRUE(hints().empty()) << "no piece, no hint";
}

// While the guided first game runs the hints are the guide's own: the
// last-one hints neither add to them nor clear them.
TEST_F(Props, WhileTheGuideRunsItsHintsAreLeftAlone) {
    // A minimal guide of one stage with a single step aimed at (5, 5); useGuide must run before
    // the piece is dealt and touched.
    qor::GuideStep step;
    step.targetCells = {{5, 5}};
    qor::GuideData stage;
    stage.modeIds = {2};
    stage.steps = {step};
    useGuide({stage});
    layer->produceNewMode(0, 2, false);
    // Stands for a hint set by the guide. It has to survive both the pick-up and the explicit
    // clearing below.
    layer->getJewel(5, 5)->getHintSprite()->setVisible(true);
    // The pick-up hint stays off; the game-over test's turn hint keeps to the
    // step's anchors on its own (GameOverTest).
    et::touchDown(layer->getModePosition(0));
    // A lying two with its first square on (5, 5) would also cover (5, 6), so a hint there would
    // have come from the last-one logic.
    EXPECT_FALSE(layer->getJewel(5, 6)->getHintSprite()->isVisible());
    layer->clearLastOneTips();
    EXPECT_TRUE(layer->getJewel(5, 5)->getHintSprite()->isVisible());
    et::touchUp(layer->getModePosition(0));
    et::step(10);
}

TEST_F(Props, TheExplosiveBombFindsTheMostCrowdedInnerBlock) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::set<IntCoord, CoordLess> allowed;
    };
    std::set<IntCoord, CoordLess> inner;
    // Rows and columns 1 to 8 are the cells whose 3 x 3 surroundings lie wholly on the board, 64
    // in all.
    for (int r = 1; r < 9; ++r)
        for (int c = 1; c < 9; ++c) inner.insert(IntCoord(r, c));
    std::set<IntCoord, CoordLess> rowOne;
    for (int c = 1; c < 9; ++c) rowOne.insert(IntCoord(1, c));
    // Around (5, 5) all nine cells are full. The full row 8 gives a centre at most three, and even
    // (7, 5), which touches both the block and that row, reaches only 3 + 3 = 6.
    std::vector<std::string> block(10, "..........");
    block[4] = "....111...";
    block[5] = "....111...";
    block[6] = "....111...";
    block[8] = "1111111111";
    std::vector<std::string> top(10, "..........");
    // Only centres in row 1 reach the full row and count three; those further down count none, so
    // the eight cells of row 1 tie.
    top[0] = "1111111111";
    const Case cases[] = {
        {"an empty board: any inner cell", std::vector<std::string>(10, ".........."), inner},
        {"a full board: any inner cell", std::vector<std::string>(10, "1111111111"), inner},
        {"a 3 x 3 block beats a full row", block, {IntCoord(5, 5)}},
        {"a full top row: the row under it", top, rowOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.board);
        // Several cells may tie and any of them is a valid answer, so the search is repeated and
        // each result checked against the allowed set.
        for (int draw = 0; draw < 20; ++draw) {
            const IntCoord at = layer->findBombFillToCoord();
            EXPECT_EQ(c.allowed.count(at), 1u) << at.row << ", " << at.col;
        }
    }
}

TEST_F(Props, TheExplosiveBombsOtherParts) {
    // Where a block dropped down a column comes to rest.
    occupy(6, 3);
    occupy(9, 3);
    // Column 3 has blocks in rows 6 and 9. From row 2 the fall stops on row 5; from row 6, itself
    // occupied, the search looks below and stops on row 8. In the bottom row there is nothing
    // below, so the cell itself comes back, and a column off the board gives null.
    EXPECT_EQ(layer->checkDownJewels(2, 3), layer->getJewel(5, 3));
    EXPECT_EQ(layer->checkDownJewels(6, 3), layer->getJewel(8, 3));
    EXPECT_EQ(layer->checkDownJewels(0, 4), layer->getJewel(9, 4)) << "an empty column: the bottom";
    EXPECT_EQ(layer->checkDownJewels(9, 3), layer->getJewel(9, 3));
    EXPECT_EQ(layer->checkDownJewels(0, 10), nullptr);

    // A copy of the board.
    engine::RefPtr<engine::Node> copy(layer->cloneTempBoard());
    EXPECT_EQ(copy->getContentSize(), engine::Size(650, 650));
    int pictures = 0, cells = 0, occupied = 0;
    for (engine::Node* child : copy->getChildren()) {
        // Cells are tested before plain sprites, so a child is counted once and under one kind
        // only.
        if (auto* cell = dynamic_cast<ObjJewel*>(child)) {
            ++cells;
            occupied += cell->isEmpty() ? 0 : 1;
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            pictures += sprite->getTexture() == texture("img/block_di.png") ? 1 : 0;
        }
    }
    EXPECT_EQ(pictures, 100);
    EXPECT_EQ(cells, 100);
    // The two blocks placed in column 3 above must appear in the copy as well.
    EXPECT_EQ(occupied, 2);

    // Emptying the cells under the held square: their count plus the combo
    // bonus, the burst over the holder, a short vibration.
    layer->clearAllJewels();
    // Nine blocks in rows and columns 3 to 5. The held 2 x 2 square at (4, 4) covers four of them,
    // so five must remain.
    for (int r = 3; r < 6; ++r)
        for (int c = 3; c < 6; ++c) occupy(r, c);
    layer->produceNewMode(0, 17, false);
    pickUpOver(0, IntCoord(4, 4));
    // The deletion works on the cell the held piece has snapped to, so this must hold before it is
    // called.
    ASSERT_EQ(layer->getSnappedCell(), IntCoord(4, 4));
    const int score = layer->getScore();
    // The device's list also holds earlier vibrations, so the check is for one more than before.
    const size_t vibrations = engine::Device::getVibrations().size();
    layer->tryDeleteJewelsByBomb();
    for (const IntCoord& at : {IntCoord(4, 4), IntCoord(4, 5), IntCoord(5, 4), IntCoord(5, 5)}) {
        EXPECT_TRUE(layer->isEmptyCell(at));
        EXPECT_FALSE(layer->getJewel(at)->getMainSprite()->isVisible()) << "no picture on an emptied cell";
    }
    EXPECT_EQ(occupiedCount(), 5);
    // Four emptied cells give four points; the combo bonus adds nothing in this situation.
    EXPECT_EQ(layer->getScore() - score, 4);
    ASSERT_EQ(spines(11).size(), 1u);
    EXPECT_EQ(animationOf(spines(11).front()), "show");
    EXPECT_EQ(spines(11).front()->getPosition(), layer->getModePosition(0));
    ASSERT_EQ(engine::Device::getVibrations().size(), vibrations + 1);
    EXPECT_FLOAT_EQ(engine::Device::getVibrations().back(), 0.1f);
    et::touchUp(layer->getModePosition(0));
    et::advance(1.0f);
    EXPECT_TRUE(spines(11).empty()) << "the burst goes once played";
}

// A watched video answered by the Java stand-in grants the prop, and the
// board spends it like any other.
TEST_F(Props, PropVideosAnsweredThroughTheJvmArmTheBoard) {
    ADsLogic::init();
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", true, true);
    // The answer comes through Java, so the lambda waits up to 10 s for the callbacks and then
    // steps a frame before any count is read. A failed ASSERT_TRUE leaves only the lambda, not the
    // test, so the callers assert the granted count themselves.
    auto watch = [](int type) {
        CorvanSDK::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, type);
        ASSERT_TRUE(
            engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL));
        et::step(1);
    };
    // All counts start at zero, so a granted prop shows as exactly 1 and a spent one as 0.
    player()->BombCount = 0;
    player()->RotatingCoin = 0;
    player()->HammerCount = 0;
    layer->produceNewMode(0, 3, false);
    layer->produceNewMode(1, 2, false);
    layer->produceNewMode(2, 0, false);

    // The number selects the prop: 1 grants a bomb, 2 a rotating coin and 6 a hammer.
    watch(1);
    ASSERT_EQ(player()->BombCount, 1);
    layer->setUseBomb(true);
    et::tap(layer->getModePosition(1));
    EXPECT_EQ(player()->BombCount, 0);
    et::advance(1.6f);
    EXPECT_FALSE(layer->isReplacing());
    layer->setUseBomb(false);

    watch(2);
    ASSERT_EQ(player()->RotatingCoin, 1);
    layer->setUseRotating(true);
    et::tap(layer->getModePosition(0));
    // The turn has to finish first, because touches are ignored while a piece is turning.
    et::step(12);
    EXPECT_EQ(layer->getModeRotation(0), 90);
    dropAt(0, IntCoord(0, 2));  // lying, its first square on the right
    et::step(1);
    EXPECT_EQ(player()->RotatingCoin, 0) << "spent by the turned piece's drop";
    EXPECT_EQ(kinds()[0], "###.......");
    // The drop must come to rest before the coin is disarmed and the next prop is used.
    settle();
    layer->setUseRotating(false);

    watch(6);
    ASSERT_EQ(player()->HammerCount, 1);
    layer->setUseHummer();
    EXPECT_EQ(player()->HammerCount, 0);
    EXPECT_EQ(javaCallCount("trackEvent(use_hammer,default,default)"), 1);
    // Gives the hammer time to finish; the three blocks placed in row 0 then lie in row 9, since
    // nothing is below them.
    et::advance(3.0f);
    EXPECT_EQ(kinds()[9], "###.......") << "the hammer dropped the blocks";
    EXPECT_TRUE(touchOn());

    // An unwatched video grants nothing.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", true, false);
    watch(1);
    EXPECT_EQ(player()->BombCount, 0);
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setAutoReward", false, true);
    // The callback is static and would otherwise stay registered after this test.
    CorvanSDK::onRewardAdResultCallback = nullptr;
}

}  // namespace
}  // namespace boardtest
