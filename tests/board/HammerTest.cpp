// The hammer: its animation and strike, every block falling to the bottom of
// its column, the rows that become full cleared and scored, the follow-up
// fall, and the touch that is off from the use until the fall has settled.
#include <gtest/gtest.h>

#include "tests/board/PropsFixture.h"

namespace boardtest {
namespace {

// Drives the hammer through the real board on the test's frame clock and reads back cells,
// pictures, sounds, score and touch. A use starts an animation, and its strike moves the cells at
// once while copies fly to the landing places. The cells' own pictures stay hidden until those
// copies land, and only then are full rows cleared and a second fall started. Table tests run
// their cases on one shared layer, so a case has to wait until its fall has settled, and scores
// and sound counts are compared with values taken just before the use.
class Hammer : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        player()->HammerCount = 3;
    }
    // Frames from now until the strike has moved the block at (0, 0) (at
    // most 3 s of frames); -1 when it never moved.
    int framesToStrike() {
        // The cell is looked at before the first step, so a strike made inside the use itself
        // gives 0. The block at (0, 0) needs a gap somewhere below it in column 0, or the strike
        // leaves that cell occupied and the wait runs out.
        for (int frame = 0; frame <= 180; ++frame) {
            if (layer->isEmptyCell(0, 0)) return frame;
            et::step(1);
        }
        return -1;
    }
};

TEST_F(Hammer, OnAnEmptyBoardTouchComesBackAtTheStrikeWithNothingToDrop) {
    world->record({"RefreshHammerCount"});
    // A rotatable piece with rotating armed gives the hammer something to disarm; otherwise the
    // checks on isUseRotating and the tip would prove nothing.
    layer->produceNewMode(0, 3, false);
    layer->setUseRotating(true);
    const int drops = plays("sounds/hammer_drop.mp3"), strikes = plays("sounds/hammer.mp3");
    const int score = layer->getScore();

    layer->setUseHummer();
    EXPECT_EQ(player()->HammerCount, 2);
    EXPECT_EQ(javaCallCount("trackEvent(use_hammer,default,default)"), 1);
    EXPECT_FALSE(layer->isUseRotating()) << "the hammer disarms the other props";
    EXPECT_FALSE(layer->isUseBomb());
    EXPECT_FALSE(layer->getRotatingTip(0)->isVisible());
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_FALSE(form->isTouchEnable());
    ASSERT_EQ(spines(11).size(), 1u);
    EXPECT_EQ(animationOf(spines(11).front()), "zhongli");
    EXPECT_EQ(spines(11).front()->getPosition(), engine::Vec2(360, 640)) << "the window's centre";
    et::step(1);
    EXPECT_EQ(world->runs["RefreshHammerCount"], 1);

    // The "bomb" event at 0.6 s strikes.
    et::advance(0.55f);
    // One frame and 0.55 s make about 0.567 s, just short of the event at 0.6 s; the next 0.1 s
    // passes it.
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(plays("sounds/hammer.mp3"), strikes);
    et::advance(0.1f);
    EXPECT_EQ(plays("sounds/hammer.mp3") - strikes, 1);
    EXPECT_TRUE(touchOn()) << "nothing falls, so touch is back at once";
    EXPECT_EQ(plays("sounds/hammer_drop.mp3"), drops);
    EXPECT_TRUE(copies().empty());
    // This brings the time since the use to about 1.67 s, beyond the animation's 1.5 s.
    et::advance(1.0f);
    EXPECT_TRUE(spines(11).empty()) << "the animation goes when it ends";
    EXPECT_EQ(layer->getScore(), score);
    EXPECT_EQ(layer->getSpaceBlockCount(), 100);
}

// The whole fall on a table of boards: the board right after the strike,
// once everything has landed and cleared, and the points.
TEST_F(Hammer, EveryBlockFallsToTheBottomOfItsColumnAndFullRowsClear) {
    // Boards are ten strings from the top row down, ten columns each: a dot is an empty cell and a
    // digit the colour of the block.
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> struck;  // right after the strike
        std::vector<std::string> after;   // all settled
        int points;
        const char* comboEvent;  // the combo's analytics event, or null
    };
    // In the third case column 4 drops its 1, 2 and 3 from rows 0 to 2 into rows 7 to 9, filling
    // all three, while the 5 falls one row onto column 0. After the clear the 5 falls three more,
    // to row 9. In the fourth, six blocks meet a gap of three: the lower three fill rows 7 to 9,
    // the upper three wait in rows 4 to 6 and reach the bottom only in the second fall.
    const Case cases[] = {
        {"blocks stack at the bottom in their order",
         {"...4...1..", "..........", "...5......", "..........", "..........", "......2...", "...6......",
          "..........", "..........", "...3..3..."},
         {"..........", "..........", "..........", "..........", "..........", "..........", "...4......",
          "...5......", "...6..2...", "...3..31.."},
         {"..........", "..........", "..........", "..........", "..........", "..........", "...4......",
          "...5......", "...6..2...", "...3..31.."},
         0,
         nullptr},
        {"a full column is kept",
         {"0.........", "1.........", "2.........", "3.........", "4.........", "5.........", "6.........",
          "7.........", "0.........", "1........."},
         {"0.........", "1.........", "2.........", "3.........", "4.........", "5.........", "6.........",
          "7.........", "0.........", "1........."},
         {"0.........", "1.........", "2.........", "3.........", "4.........", "5.........", "6.........",
          "7.........", "0.........", "1........."},
         0,
         nullptr},
        {"three rows become full, and what is above falls again",
         {"....1.....", "....2.....", "....3.....", "..........", "..........", "5.........", "..........",
          "1111.11111", "2222.22222", "3333.33333"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "5.........",
          "1111111111", "2222222222", "3333333333"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", "5........."},
         60,
         "trackEvent(tipsCombo3,default,default)"},
        {"more blocks than the gap: the rest falls again after the clear",
         {"....1.....", "....1.....", "....1.....", "....1.....", "....1.....", "....1.....", "..........",
          "2222.22222", "2222.22222", "2222.22222"},
         {"..........", "..........", "..........", "..........", "....1.....", "....1.....", "....1.....",
          "2222122222", "2222122222", "2222122222"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "....1.....", "....1.....", "....1....."},
         60,
         "trackEvent(tipsCombo3,default,default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGrid(c.before);
        // Blocks that cannot move count too: the full column is expected to give ten copies
        // although no cell changes.
        const int blocks = occupiedCount();
        const int score = layer->getScore();
        const int drops = plays("sounds/hammer_drop.mp3");
        clearJavaCalls();
        layer->setUseHummer();
        // Whole frames may end just before or after 0.6 s, so the loop below steps on to the first
        // copy. Its bound of ten keeps a missing fall from hanging the test; the size check then
        // fails.
        et::advance(0.6f);
        // The first frame of the fall: the cells moved, their pictures wait
        // for the copies, one per block, each block hopping.
        int frames = 0;
        while (copies().empty() && frames++ < 10) et::step(1);
        ASSERT_EQ(copies().size(), static_cast<size_t>(blocks));
        // Only occupancy is compared here, so digits become '#'. The colours are compared once the
        // board has settled.
        EXPECT_EQ(kinds(), [&] {
            std::vector<std::string> k = c.struck;
            for (std::string& row : k)
                for (char& ch : row) ch = ch == '.' ? '.' : '#';
            return k;
        }());
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col)
                EXPECT_FALSE(layer->getJewel(r, col)->getMainSprite()->isVisible()) << r << ", " << col;
        EXPECT_EQ(plays("sounds/hammer_drop.mp3") - drops, 1);
        // Even a bottom-row block with no gap is in the air for 0.43 s, so nothing can have landed
        // after 0.3 s.
        et::advance(0.3f);
        EXPECT_FALSE(touchOn()) << "off until the fall settles";
        et::advance(3.0f);
        EXPECT_EQ(grid(), c.after);
        EXPECT_TRUE(copies().empty());
        EXPECT_TRUE(touchOn());
        EXPECT_EQ(layer->getScore() - score, c.points);
        if (c.comboEvent) {
            EXPECT_EQ(javaCallCount(c.comboEvent), 1);
        }
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col) {
                const ObjJewel* cell = layer->getJewel(r, col);
                // A saved cell holds the kind in its low bits and the colour from bit 8 up, and an
                // empty one is -1. Cell (9, 5) is entry 95, and colour 2 adds 512 to its kind.
                EXPECT_EQ(player()->GridData[r * 10 + col],
                          cell->isEmpty() ? -1 : cell->getKind() | cell->getColor() << 8)
                    << "the settled board is saved: " << r << ", " << col;
            }
    }
}

TEST_F(Hammer, ThreeAndSixFullRowsScoreSixtyAndThreeHundredPlusTheDropsComboBonus) {
    // Two clearing drops in a row: combo 2, a bonus of 10.
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    layer->produceNewMode(2, 0, false);
    // Each round rebuilds a bottom row that lacks only column 0, so every drop clears a row and
    // raises the combo. Only two of the three pieces are used.
    for (int k = 0; k < 2; ++k) {
        setGrid({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", ".111111111"});
        dropAt(k, IntCoord(9, 0));
        settle();
    }
    ASSERT_EQ(layer->getCombo(), 2);

    struct Case {
        int rows;
        int points;
        const char* comboEvent;
    };
    // Three rows give 60 + 10 and six rows 300 + 10, the 10 being the combo's bonus.
    const Case cases[] = {{3, 70, "trackEvent(tipsCombo3,default,default)"},
                          {6, 310, "trackEvent(tipsCombo6,default,default)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        layer->clearAllJewels();
        for (int r = 10 - c.rows; r < 10; ++r)
            for (int col = 0; col < 10; ++col)
                if (col != 4) occupy(r, col, 2);
        // For three rows the blocks start in rows 0 to 2, well above the gap. For six they take
        // rows 0 to 5, so rows 4 and 5 are full before the strike; column 4 still falls into rows
        // 4 to 9, and all six rows count together.
        for (int r = 0; r < c.rows; ++r) occupy(r, 4, 3);
        const int score = layer->getScore();
        clearJavaCalls();
        layer->setUseHummer();
        et::advance(4.0f);
        EXPECT_EQ(layer->getScore() - score, c.points);
        EXPECT_EQ(layer->getSpaceBlockCount(), 100);
        EXPECT_EQ(javaCallCount(c.comboEvent), 1);
        EXPECT_EQ(layer->getCombo(), 2) << "the combo is the drops' own";
        EXPECT_EQ(layer->getEffectAnchor(), IntCoord(4, 4));
    }
}

TEST_F(Hammer, ABlockWithNoGapBelowStillHopsAndLandsInPlace) {
    occupy(9, 5, 2);
    const engine::Vec2 home = layer->convertToJewelPos(9, 5);
    layer->setUseHummer();
    et::advance(0.6f);
    while (copies().empty()) et::step(1);
    ObjJewel* copy = copies().front();
    EXPECT_EQ(copy->getColor(), 2);
    float highest = home.y;
    int frames = 0;
    // The list is read anew each frame because the copy leaves it on landing. A copy that never
    // landed would end the loop with frames at 61, which the check on the duration rejects.
    while (!copies().empty() && frames++ < 60) {
        EXPECT_EQ(copies().front()->getPosition().x, home.x);
        highest = std::max(highest, copies().front()->getPosition().y);
        EXPECT_FALSE(layer->getJewel(9, 5)->getMainSprite()->isVisible()) << "hidden until the copy lands";
        et::step(1);
    }
    EXPECT_NEAR(highest - home.y, 70.0f - 27.0f, 2.0f) << "a hop of 70 - 3 x 9 points";
    // 0.43 s is 25.8 frames, so 24 to 27 pass.
    EXPECT_NEAR(frames, 60 * (0.5f - 0.27f + 0.2f), 2);
    EXPECT_TRUE(layer->getJewel(9, 5)->getMainSprite()->isVisible());
    EXPECT_EQ(grid()[9], ".....2....");
    et::advance(1.0f);
}

// A row cleared while a copy is still falling onto it leaves its target
// empty; the copy's landing must not paint a block there.
TEST_F(Hammer, ALandingOnACellEmptiedInFlightShowsNoGhostBlock) {
    for (const bool followUp : {false, true}) {
        for (const bool emptied : {false, true}) {
            SCOPED_TRACE(std::string(followUp ? "follow-up" : "first") + (emptied ? ", emptied" : ""));
            layer->clearAllJewels();
            occupy(0, 3, 4);
            // The fall is called directly, without a use that would turn touch off, so it is
            // turned off by hand; otherwise touch being on at the end would say nothing about the
            // landing.
            layer->setAllTouchEnable(false);
            layer->hammerFallsJewels(followUp);
            // The target cell is already occupied when the call returns, before its copy has
            // moved. That is why it can be emptied in flight.
            ASSERT_FALSE(layer->isEmptyCell(9, 3));
            et::step(2);
            if (emptied) {
                layer->getJewel(9, 3)->die();
                layer->getJewel(9, 3)->FadeAll();
            }
            et::advance(1.5f);
            EXPECT_TRUE(copies().empty());
            EXPECT_EQ(layer->getJewel(9, 3)->getMainSprite()->isVisible(), !emptied);
            EXPECT_EQ(grid()[9], emptied ? ".........." : "...4......");
            EXPECT_TRUE(touchOn());
        }
    }
}

// The strike comes with the animation's "bomb" event, at its end when it
// has none, and at once without the animation.
TEST_F(Hammer, TheStrikeWaitsForTheBombEventOrTheEnd) {
    struct Case {
        const char* name;
        std::string skeleton;  // empty: the pack's
        float strikeAt;        // seconds after the use
        bool warns;
    };
    // An event that is missing moves the strike to the animation's end at 1.5 s, without a
    // warning. A missing animation or unreadable skeleton strikes within the use and has to warn.
    const Case cases[] = {
        {"the pack's hammer", "", 0.6f, false},
        {"no \"bomb\" event", HammerVariant::packText("\"bomb\"", "\"thud\""), 1.5f, false},
        {"no \"zhongli\"", HammerVariant::packText("\"zhongli\"", "\"swing\""), 0.0f, true},
        {"an unreadable skeleton", "[1, 2", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HammerVariant> variant;
        // Held until the end of the round, so that both uses below run with the same skeleton.
        if (!c.skeleton.empty()) variant = std::make_unique<HammerVariant>(c.skeleton);
        layer->clearAllJewels();
        occupy(0, 0);
        const int strikes = plays("sounds/hammer.mp3");
        layer->setUseHummer();
        EXPECT_EQ(!takeWarnings().empty(), c.warns);
        // Counting has to start straight after the use, as any frame stepped in between would be
        // missing from the result: 36 frames are expected for 0.6 s and 90 for 1.5 s.
        const int frames = framesToStrike();
        EXPECT_NEAR(frames, 60 * c.strikeAt, 2.0);
        EXPECT_EQ(plays("sounds/hammer.mp3") - strikes, 1);
        et::advance(3.0f);
        EXPECT_TRUE(spines(11).empty());
        EXPECT_EQ(grid()[9], "1.........");
        EXPECT_TRUE(touchOn());
        // The 3 s run past both the event and the animation's end, so an end that struck a second
        // time would show here.
        EXPECT_EQ(plays("sounds/hammer.mp3") - strikes, 1) << "one strike only";

        // On an empty board nothing falls, and touch is back with the strike.
        layer->clearAllJewels();
        layer->setUseHummer();
        takeWarnings();
        // Asked before any frame is stepped: with no animation to wait for, touch has to be back
        // when the use returns.
        if (c.strikeAt == 0.0f) {
            EXPECT_TRUE(touchOn());
        }
        et::advance(3.0f);
        EXPECT_TRUE(touchOn());
    }
}

}  // namespace
}  // namespace boardtest
