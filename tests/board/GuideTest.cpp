// The guided first game on a board layer: the overlay and its holes, the
// texts, the hints and the finger of each step, the drops that walk the
// stages (same kind, new kind, the end that stores "GuideCompleted"), the
// coin button of the rotation stage, the skip to 135, and guide data that
// names what the board or the form lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "engine/scene/ClippingNode.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/widgets/UILabelBase.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {
namespace {

using Cells = std::vector<std::pair<int, int>>;
using CellSet = std::set<std::pair<int, int>>;

// A step with the settings most tests share: one hole over "or9", touches on the board allowed,
// and three texts that differ by their first word, so a test can tell which of them is on show.
qor::GuideStep step(int holder, Cells targets, const std::string& name) {
    qor::GuideStep s;
    s.holderIndex = holder;
    s.targetCells = std::move(targets);
    s.tipText = "tip " + name;
    s.hintText = "hint " + name;
    s.doneText = "done " + name;
    s.maskControls = {"or9"};
    s.maskImages = {"ninepath"};
    s.touchEnabled = 1;
    return s;
}

qor::GuideData stage(int kind, Cells grid, std::vector<int> hand, std::vector<qor::GuideStep> steps) {
    qor::GuideData d;
    d.stage = kind;
    d.grid = std::move(grid);
    d.modeIds = std::move(hand);
    d.steps = std::move(steps);
    return d;
}

// Row 9 full but for the cells given.
Cells rowNineBut(std::set<int> gaps) {
    Cells cells;
    for (int c = 0; c < 10; ++c)
        if (!gaps.count(c)) cells.emplace_back(9, c);
    return cells;
}

// Stage "row": the two across in holder 1 fills the gap (9, 4)-(9, 5).
qor::GuideData rowStage(int kind) {
    // The -1 entries leave holders 0 and 2 empty. Eight cells are filled and the piece adds two,
    // so the drop completes the ten of row 9.
    return stage(kind, rowNineBut({4, 5}), {-1, 2, -1}, {step(1, {{9, 4}, {9, 5}}, "row")});
}
// Stage "column": the two down in holder 0 ends column 9 at (8, 9)-(9, 9).
qor::GuideData columnStage(int kind) {
    // Rows 0 to 7 of the last column are eight cells; the two squares at (8, 9) and (9, 9) make it
    // ten, and the column clears.
    Cells grid;
    for (int r = 0; r < 8; ++r) grid.emplace_back(r, 9);
    return stage(kind, grid, {1, -1, -1}, {step(0, {{8, 9}, {9, 9}}, "column")});
}
// Stage "turn": the three down in holder 2 fills (9, 7)-(9, 9) only once
// turned by a quarter; the finger first points at "or11".
qor::GuideData turnStage(int kind) {
    // The targets run from right to left because the first one is the anchor: after a turn of 90
    // the piece's squares go left from (9, 9) to (9, 7).
    qor::GuideStep s = step(2, {{9, 9}, {9, 8}, {9, 7}}, "turn");
    s.fingerControl = "or11";
    s.onTop = 1;
    // Seven cells are filled, so the three squares of the turned piece complete the row.
    return stage(kind, rowNineBut({7, 8, 9}), {-1, -1, 3}, {s});
}

// Plays the guide on a real board layer. The helpers read what the player would see, such as
// texts, holes, hints and pieces, and act through touches, so the tests check the controller, the
// overlay and the layer together.
class Guide : public BoardTest {
protected:
    // The pack's editor actions: the tile background's exit and the arrow's bob.
    void SetUp() override {
        BoardTest::SetUp();
        if (HasFatalFailure()) return;
        kx::CorvanActionDataManager* actions = kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
        actions->clear();
        kx::CorvanActionCreater::init();
        ASSERT_TRUE(actions->initWithFile("gameaction.bin"));
    }
    void TearDown() override {
        BoardTest::TearDown();
        kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->clear();
    }

    // Fetched from the current layer on each call, since the tests replace the layer and a kept
    // pointer would belong to the old one.
    GuideController* controller() const { return layer->getGuideController(); }
    GuideLayer* overlay() const { return controller()->getGuideLayer(); }
    // A control that is absent or is no label gives a marker text, so the comparison fails with a
    // readable message instead of a crash.
    std::string text(const char* label) const {
        auto* widget = dynamic_cast<kx::UILabelBase*>(overlay()->findControl(label));
        return widget ? widget->getString() : "<no label>";
    }
    bool shown(const char* control) const { return overlay()->findControl(control)->isVisible(); }
    // Reads the labels of the battle form. Names such as "tb1" exist in the overlay's form too,
    // where text() looks them up.
    std::string hud(const char* label) const {
        return dynamic_cast<kx::UILabelBase*>(form->findChildByName("battle", label))->getString();
    }
    // Each hole bears the name of its control. The names are sorted because the order of the
    // children depends on when each hole was added.
    std::vector<std::string> holes() const {
        std::vector<std::string> names;
        for (engine::Node* hole : overlay()->getStencil()->getChildren()) names.push_back(hole->getName());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::set<std::pair<int, int>> hinted() const {
        std::set<std::pair<int, int>> cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (layer->getJewel(r, c)->getHintSprite()->isVisible()) cells.emplace(r, c);
        return cells;
    }
    std::set<std::pair<int, int>> filled() const {
        std::set<std::pair<int, int>> cells;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (!layer->isEmptyCell(r, c)) cells.emplace(r, c);
        return cells;
    }
    // Asks all four holders and gives -1 for an empty one. The guide's hands have three entries,
    // which is why the lists expected below end in -1.
    std::vector<int> heldIds() const {
        std::vector<int> ids;
        for (int k = 0; k < 4; ++k) ids.push_back(layer->getMode(k) ? layer->getMode(k)->getShapeId() : -1);
        return ids;
    }
    bool tipsOpen() const { return ui()->isPopUpFormExit(GuideController::kTipsForm); }
    // Holder k's piece dragged by touch so that its first square lands on
    // `cell`, released, and the drop's settling waited for.
    void drop(int k, const IntCoord& cell) {
        // While dragged, the piece is drawn above the finger by the lift. The touch therefore goes
        // to the cell's centre, less the offset of the piece's first square, less the lift.
        const engine::Vec2 first = layer->getMode(k)->getJewels().front()->getPosition();
        const engine::Vec2 to = layer->convertToJewelPos(cell) - first - engine::Vec2(0, layer->getLift());
        et::touchDown(layer->getModePosition(k));
        // The frames between the touch and the move give the layer time to pick the piece up.
        et::step(8);
        et::touchMove(to);
        et::step(1);
        et::touchUp(to);
        // Runs at least 20 frames, so that a drop that is refused can settle too, and goes on
        // while the layer handles the drop, but never past 200, so a drop that hangs fails the
        // test rather than stalls it.
        for (int frames = 0; frames < 20 || (layer->isDropInProgress() && frames < 200); ++frames)
            et::step(1);
    }
    // Taps the control where it is on the screen, whether or not it is visible or takes touches,
    // so the tests can also show that a press has no effect.
    void press(const char* button) {
        et::tap(overlay()->getUIBaseWorldPos(button));
        et::step(2);
    }
};

// Nothing but build() is called, so the layer itself must notice the running guide and set up the
// board, the overlay, the hints and the finger.
TEST_F(Guide, ABoardBuiltWhileTheGuideRunsShowsItsFirstStep) {
    useGuide({rowStage(0), columnStage(0)});
    build();
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_EQ(overlay()->getLocalZOrder(), GuideController::kBelowZOrder) << "onTop 0";
    EXPECT_EQ(text("tb1"), "tip row");
    EXPECT_EQ(text("tb2"), "hint row");
    EXPECT_TRUE(shown("bt1"));
    // The coin button appears only in a step that names it as its button, and this one names none.
    EXPECT_FALSE(shown("bt2"));
    // Inverted, the clipper draws the dim only where the stencil is not. The threshold of 0.5
    // makes the transparent parts of a picture count as outside it, which gives the hole the
    // picture's shape.
    EXPECT_TRUE(overlay()->getClipper()->isInverted());
    EXPECT_FLOAT_EQ(overlay()->getClipper()->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(overlay()->getDim()->getOpacity(), 128);
    // The step's hole, and the board's because the piece fits as it is.
    EXPECT_EQ(holes(), (std::vector<std::string>{"or8", "or9"}));
    EXPECT_EQ(hinted(), (CellSet{{9, 4}, {9, 5}}));
    // The hand comes from the guide and not from the producer.
    EXPECT_EQ(heldIds(), (std::vector<int>{-1, 2, -1, -1}));
    EXPECT_TRUE(layer->isTouchEnabled());

    // The finger shows the drag from the holder to the first anchor's centre.
    engine::Node* finger = layer->getFingerTip();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->isVisible());
    EXPECT_EQ(finger->getLocalZOrder(), 6);
    const engine::Vec2 from = layer->getModePosition(1), to = layer->convertToJewelPos(9, 4);
    EXPECT_EQ(finger->getPosition(), from);
    et::advance(0.4f + 0.1f + 0.75f);
    // After these 1.25 seconds the finger should be half way along the drag. The 20 units allow
    // for time being advanced in whole frames.
    EXPECT_NEAR(finger->getPosition().distance(from + (to - from) * 0.5f), 0.0f, 20.0f);

    // A hole is the picture stretched over its control, at the control.
    engine::Node* hole = overlay()->getStencil()->getChildByName("or9");
    kx::UIBase* strip = overlay()->findControl("or9");
    EXPECT_EQ(hole->getPosition(), strip->getWorldPosition());
    // The picture keeps its own size and is scaled on each axis by itself, so the product of size
    // and scale has to match the control.
    EXPECT_NEAR(hole->getContentSize().width * hole->getScaleX(), strip->getContentSize().width, 0.01f);
    EXPECT_NEAR(hole->getContentSize().height * hole->getScaleY(), strip->getContentSize().height, 0.01f);
}

// Goes from a refused drop through a stage of the same kind to the end of the guide, and then
// builds a new layer from what was stored.
TEST_F(Guide, DropsWalkTheStagesAndTheLastOneStoresTheGuideAsCompleted) {
    useGuide({rowStage(0), columnStage(0)});
    build();

    // Off the step's anchors a drop does not fit, even on empty cells.
    drop(1, IntCoord(3, 3));
    // The piece is back in its holder and the board is as it was: the eight cells of row 9 and
    // nothing more.
    EXPECT_EQ(heldIds(), (std::vector<int>{-1, 2, -1, -1}));
    EXPECT_EQ(filled().size(), 8u);
    EXPECT_EQ(guide()->getStageIndex(), 0);

    // The row: cleared, then the same kind goes on with the column's board.
    const engine::Vec2 first = layer->getMode(1)->getJewels().front()->getPosition();
    const engine::Vec2 to = layer->convertToJewelPos(9, 4) - first - engine::Vec2(0, layer->getLift());
    // The drag is written out here because drop() returns only after the settling, when the next
    // stage's texts have already replaced the ones checked below.
    et::touchDown(layer->getModePosition(1));
    et::step(8);
    et::touchMove(to);
    et::step(1);
    et::touchUp(to);
    EXPECT_EQ(text("tb1"), "done row") << "at the drop";
    // The hints go at the drop itself, before the row is cleared and the next stage is laid out.
    EXPECT_TRUE(hinted().empty());
    while (layer->isDropInProgress()) et::step(1);
    EXPECT_EQ(guide()->getStageIndex(), 1);
    EXPECT_EQ(text("tb1"), "tip column");
    EXPECT_EQ(heldIds(), (std::vector<int>{1, -1, -1, -1}));
    Cells column;
    for (int r = 0; r < 8; ++r) column.emplace_back(r, 9);
    // The board holds the second stage's grid alone; nothing is carried over from the first.
    EXPECT_EQ(filled(), CellSet(column.begin(), column.end()));
    // Two points for the squares placed and ten for the row.
    EXPECT_EQ(layer->getScore(), 2 + 10) << "a same-kind stage keeps the score";
    EXPECT_EQ(layer->getCombo(), 1);
    EXPECT_FALSE(layer->isGuideBusy());
    EXPECT_FALSE(tipsOpen());

    // The column ends the guide: an empty board, a normal hand, the tips.
    drop(0, IntCoord(8, 9));
    EXPECT_TRUE(guide()->isCompleted());
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("GuideCompleted"));
    EXPECT_TRUE(tipsOpen());
    EXPECT_TRUE(filled().empty());
    // Normal play begins with a full hand of three, where the guide had dealt single pieces.
    EXPECT_EQ(layer->getValidModeCount(), 3);
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_FALSE(layer->getFingerTip()->isVisible());

    // The next board layer shows no overlay and the saved board.
    layer->removeFromParent();
    // A restart before the build makes the new layer depend on stored data: the completed flag and
    // the score.
    restart();
    build();
    EXPECT_TRUE(guide()->isCompleted());
    EXPECT_FALSE(overlay()->isVisible());
    // The last drop added 22 to the 12 points that the first stage had left, and the sum was saved
    // when the guide ended.
    EXPECT_EQ(layer->getScore(), 34);
}

// The same stage is reached in two ways with different scores: by a drop on a living layer it
// starts at 0, and by building a new layer while the guide stands in it, at 135.
TEST_F(Guide, AStageOfANewKindStartsAfreshAtZeroAndANewLayerReentersItAt135) {
    useGuide({rowStage(0), turnStage(1)});
    build();
    drop(1, IntCoord(9, 4));
    EXPECT_TRUE(guide()->isNewKind());
    // The points of the first stage are dropped, unlike in the walk between stages of the same
    // kind.
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_EQ(layer->getHighestScore(), 0);
    EXPECT_EQ(hud("tb2"), "0");
    // The label "tb1" reaches the new value only over some frames, while "tb2" shows it at once.
    et::step(12);
    EXPECT_EQ(hud("tb1"), "0");
    EXPECT_EQ(filled(), (CellSet{{9, 0}, {9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {9, 6}}));
    EXPECT_EQ(heldIds(), (std::vector<int>{-1, -1, 3, -1}));
    // A new kind shows only its hint: no tip text, no skip button.
    for (const char* gone : {"tb1", "bt1", "or6"}) EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_EQ(text("tb2"), "hint turn");
    // The step asks for onTop 1, but in a new kind the overlay stays below all the same.
    EXPECT_EQ(overlay()->getLocalZOrder(), GuideController::kBelowZOrder);
    // The background leaves by an action and is hidden only when that has run, so time must pass
    // before the check.
    et::advance(0.5f);
    EXPECT_FALSE(shown("or1")) << "the tile background went";

    // A board layer built in this stage (the scene entered again) starts it
    // from the reset board.
    layer->removeFromParent();
    // The guide's position is kept outside the layer, so the new layer finds the second stage
    // current and lays out its board and hand.
    build();
    EXPECT_EQ(layer->getScore(), 135);
    EXPECT_EQ(heldIds(), (std::vector<int>{-1, -1, 3, -1}));
    EXPECT_EQ(filled().size(), 7u);
    for (const char* gone : {"tb1", "bt1", "or6"}) EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_TRUE(layer->isTouchEnabled());
    // The score of 135 is also in the player data, not just on the layer.
    EXPECT_EQ(player()->GameScore, 135);
}

// Turns the piece back and forth to show that the hole over the board and the finger's target
// follow from whether the piece fits now, not from the step's data alone.
TEST_F(Guide, APieceThatMustTurnFirstPointsAtItsControlAndOpensNoBoardHole) {
    useGuide({turnStage(0)});
    build();
    EXPECT_EQ(overlay()->getLocalZOrder(), GuideController::kOnTopZOrder) << "onTop 1";
    engine::Node* finger = layer->getFingerTip();
    EXPECT_TRUE(finger->isVisible());
    EXPECT_EQ(finger->getOpacity(), 255);
    // While the piece does not fit, the finger stands on the step's control instead of showing a
    // drag.
    EXPECT_EQ(finger->getPosition(), overlay()->getUIBaseWorldPos("or11"));
    EXPECT_EQ(holes(), std::vector<std::string>{"or9"});
    et::advance(0.5f);
    // A tenth of a second into nothing would still read 1.0; at half a second the scale is near
    // its peak.
    EXPECT_NEAR(finger->getScale(), 1.2f, 0.02f) << "it pulses";

    // Turned by a quarter it fits: the board's hole opens and the finger
    // shows the drag (what the touch handler does after every turn).
    layer->setModeRotation(2, 90);
    // The turn is set directly, without a touch, so the tip has to be refreshed by hand.
    layer->showGuideTip();
    EXPECT_EQ(holes(), (std::vector<std::string>{"or8", "or9"}));
    EXPECT_EQ(finger->getPosition(), layer->getModePosition(2));
    // The pulse must be stopped and its scale undone, or the finger would be dragged along at
    // whatever size it had.
    EXPECT_FLOAT_EQ(finger->getScale(), 1.0f);

    // Turned back it fits no longer.
    layer->setModeRotation(2, 0);
    layer->showGuideTip();
    // A hole opened earlier is closed again; the step's own hole is not touched by this.
    EXPECT_EQ(holes(), std::vector<std::string>{"or9"});
    EXPECT_EQ(finger->getPosition(), overlay()->getUIBaseWorldPos("or11"));

    layer->setModeRotation(2, 90);
    layer->showGuideTip();
    // The anchor is (9, 9), and the turned squares run left from it to (9, 7), which fills the row
    // and ends the guide's only stage.
    drop(2, IntCoord(9, 9));
    EXPECT_TRUE(guide()->isCompleted());
    EXPECT_TRUE(tipsOpen());
}

// Puts a step that waits for a button in front of the turning step, in the same stage, so the
// press must move on by one step without dealing the stage again.
TEST_F(Guide, TheCoinButtonArmsTheCoinAndLeadsToTheTurningStep) {
    qor::GuideData rotation = turnStage(0);
    // A copy of the turning step, so the holder and the targets agree in both steps and only what
    // concerns the button is changed.
    qor::GuideStep arm = rotation.steps[0];
    arm.fingerControl = "bt2";
    arm.buttonName = "bt2";
    arm.maskControls = {"or9", "bt2"};
    arm.maskImages = {"ninepath", "circle"};
    // Without touches on the board the player cannot drag the piece before the coin is armed.
    arm.touchEnabled = 0;
    arm.tipText = "tip arm";
    rotation.steps.insert(rotation.steps.begin(), arm);
    useGuide({rotation});
    build();
    EXPECT_TRUE(shown("bt2"));
    EXPECT_EQ(holes(), (std::vector<std::string>{"bt2", "or9"}));
    EXPECT_FALSE(layer->isTouchEnabled()) << "only the button answers";
    EXPECT_EQ(layer->getFingerTip()->getPosition(), overlay()->getUIBaseWorldPos("bt2"));
    EXPECT_FALSE(layer->isUseRotating());

    press("bt2");
    EXPECT_TRUE(layer->isUseRotating());
    EXPECT_FALSE(shown("bt2"));
    // The press does the work of a drop here: it advances the guide, and the texts, the touch
    // setting and the finger of the next step follow.
    EXPECT_EQ(guide()->getStepIndex(), 1);
    EXPECT_EQ(text("tb1"), "tip turn");
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getFingerTip()->getPosition(), overlay()->getUIBaseWorldPos("or11"));
    // The hand belongs to the stage, so moving on inside it leaves the piece where it is.
    EXPECT_EQ(heldIds(), (std::vector<int>{-1, -1, 3, -1})) << "no deal: the piece is still held";
    EXPECT_FALSE(guide()->isCompleted());
}

// Skipping ends the guide from its first step, and all of it must be undone: the overlay, the
// hints, the finger, the filled cells and the guide's hand.
TEST_F(Guide, SkippingStartsNormalPlayAt135OnAnEmptyBoard) {
    useGuide({rowStage(0), columnStage(0)});
    build();
    // Not while a drop is being handled.
    layer->setDropInProgress(true);
    // The press is ignored while a drop is in progress, as the drop would still act on a board
    // that the skip had just replaced.
    press("bt1");
    EXPECT_FALSE(guide()->isCompleted());
    layer->setDropInProgress(false);

    press("bt1");
    EXPECT_TRUE(guide()->isCompleted());
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("GuideCompleted"));
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_FALSE(shown("bt1"));
    // Hiding the button is not enough; its touch is turned off as well, so a tap at its place does
    // nothing.
    EXPECT_FALSE(overlay()->findControl("bt1")->getEnableUserTouch());
    EXPECT_TRUE(tipsOpen());
    EXPECT_EQ(layer->getScore(), 135);
    EXPECT_EQ(hud("tb2"), "135");
    EXPECT_EQ(layer->getHighestScore(), 135);
    EXPECT_TRUE(filled().empty());
    EXPECT_EQ(layer->getValidModeCount(), 3) << "a hand of the producer";
    EXPECT_TRUE(hinted().empty());
    EXPECT_FALSE(layer->getFingerTip()->isVisible());
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(player()->GameScore, 135);
    // The score is in the store as well as in the player data, so it outlives the process.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("GameScore"), 135);
    et::advance(0.5f);
    // As after a new kind, this label needs some time to arrive at the value.
    EXPECT_EQ(hud("tb1"), "135");
    EXPECT_FALSE(shown("or1"));

    // Normal play: a drop anywhere fits.
    const int held = layer->findModeVail();
    // During the guide a drop away from the anchors was refused; (0, 0) on an empty board shows
    // that this limit is gone.
    drop(held, IntCoord(0, 0));
    EXPECT_FALSE(layer->isEmptyCell(0, 0));
}

// Each case spoils one thing in an otherwise playable step. The build must log it, the rest of the
// step must still work, and the drop must still complete the guide.
TEST_F(Guide, GuideDataNamingWhatTheBoardOrTheFormLacksIsLoggedAndSkipped) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(qor::GuideStep&);
        const char* warning;
        // Only the bad holder costs the finger its tip, as the drag has no starting place then.
        bool fingerShown;
    };
    const Case cases[] = {
        {"an anchor off the board",
         [](qor::GuideStep& s) {
             // Row 12 is outside the ten rows. It is put first so that the two good anchors after
             // it show that the bad one is passed over.
             s.targetCells.insert(s.targetCells.begin(), {12, 4});
         },
         "guide anchor (12, 4) is off the board", true},
        {"a holder outside 0 to 3", [](qor::GuideStep& s) { s.holderIndex = 7; }, "guide step holder 7",
         false},
        {"a hole the form lacks",
         [](qor::GuideStep& s) {
             // The unknown control comes first, so the hole over "or9" opens only if the overlay
             // goes on after the failure.
             s.maskControls = {"or99", "or9"};
             s.maskImages = {"ninepath", "ninepath"};
         },
         "has no control \"or99\"", true},
        {"a hole without a picture",
         [](qor::GuideStep& s) {
             // Two controls but still one picture: the second control has no entry of its own in
             // the picture list.
             s.maskControls = {"or9", "or11"};
         },
         "the hole \"or11\" has no picture", true},
        {"a button the form lacks", [](qor::GuideStep& s) { s.buttonName = "bt9"; }, "has no control \"bt9\"",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::GuideData row = rowStage(0);
        row.steps[0].holderIndex = 1;
        c.change(row.steps[0]);
        useGuide({row});
        // The layer of the case before must leave the scene before another is built; in the first
        // case there is none yet.
        if (layer) layer->removeFromParent();
        build();
        const std::vector<std::string> warnings = takeWarnings();
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find(c.warning) != std::string::npos;
        })) << (warnings.empty() ? "no warning" : warnings.front());
        // The hints are the same in each case, so neither the bad anchor nor the bad holder has
        // taken the good cells away.
        EXPECT_EQ(hinted(), (CellSet{{9, 4}, {9, 5}}));
        const std::vector<std::string> open = holes();
        // Only "or9" is counted, because whether the board's hole is open as well depends on the
        // case.
        EXPECT_EQ(std::count(open.begin(), open.end(), "or9"), 1);
        EXPECT_EQ(layer->getFingerTip()->isVisible(), c.fingerShown);
        drop(1, IntCoord(9, 4));
        EXPECT_TRUE(guide()->isCompleted()) << "the guide still plays";
        // Empties the list, so that warnings from this case's play cannot satisfy or disturb the
        // next one.
        takeWarnings();
    }
}

// Covers a guide without stages and one where a playable stage is followed by a stage without
// steps; the second shows that a single such stage rules out the whole guide.
TEST_F(Guide, AGuideThatCannotBePlayedCountsAsCompletedForTheRunOnly) {
    for (const std::vector<qor::GuideData>& stages :
         {std::vector<qor::GuideData>{}, std::vector<qor::GuideData>{rowStage(0), stage(0, {}, {0}, {})}}) {
        useGuide(stages);
        EXPECT_TRUE(guide()->isCompleted());
        // The completion is held in memory only, so the next run judges its guide data afresh.
        EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("GuideCompleted", false));
        takeWarnings();  // the stage without steps
    }
    build();
    EXPECT_FALSE(overlay()->isVisible());
}

// Uses the overlay without a guide controller. The button's place follows from its layout: the
// centre is 540 + 80 = 620 across and 1280 - 1190 - 35 = 55 up, since the world counts from the
// bottom.
TEST_F(Guide, TheOverlayKeepsOneHolePerControlAndHidesItsButtons) {
    // Standing alone, as the daily challenge uses it.
    GuideLayer* alone = GuideLayer::create();
    ASSERT_NE(alone, nullptr);
    world->scene->addChild(alone);
    // "bt1" is 160 x 70 at (540, 1190) from the top left of 720 x 1280.
    EXPECT_EQ(alone->getUIBaseWorldPos("bt1"), engine::Vec2(620, 55));
    EXPECT_FALSE(alone->findControl("bt2")->isVisible()) << "it starts hidden";
    alone->showMask({"or9", "bt2"}, {"ninepath", "circle"});
    // The control already has a hole, so the call changes nothing, even though it names another
    // picture.
    alone->addMask("or9", "circle");
    EXPECT_EQ(alone->getStencil()->getChildrenCount(), 2u) << "a hole is not added twice";
    // showMask() starts over with just the controls given, where addMask() adds to the holes
    // already there.
    alone->showMask({"or11"}, {"ninepath"});
    EXPECT_TRUE(alone->hasMask("or11"));
    EXPECT_FALSE(alone->hasMask("or9"));
    alone->removeMask("or11");
    EXPECT_EQ(alone->getStencil()->getChildrenCount(), 0u);

    // The button starts hidden, so it is shown first; otherwise the check after hide() would prove
    // nothing.
    alone->findControl("bt2")->setVisible(true);
    alone->hide();
    EXPECT_FALSE(alone->isVisible());
    for (const char* button : {"bt1", "bt2"}) {
        EXPECT_FALSE(alone->findControl(button)->isVisible()) << button;
        EXPECT_FALSE(alone->findControl(button)->getEnableUserTouch()) << button;
    }
    // The background leaves by its exit action here too, even though the overlay is hidden, and is
    // gone after half a second.
    alone->hideTileBg();
    et::advance(0.5f);
    EXPECT_FALSE(alone->findControl("or1")->isVisible());
    EXPECT_EQ(takeWarnings(), std::vector<std::string>());
}

}  // namespace
}  // namespace boardtest
