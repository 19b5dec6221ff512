// The prop tutorial played through the library's real entry, the way a
// first-time player meets it: a fresh settings file, the boot to "battle",
// the guided first game skipped with its own button, then the tutorial the
// award bar starts, followed with real touches in screen points through the
// GL view, on a phone-sized frame and on a taller one. A second launch on the
// same files knows the tutorial was shown. Not one warning on the way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "board/GameLayer.h"
#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/UIFormGame.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/ui/UITeachLayerBase.h"
#include "tests/support/AwardBarStandIn.h"
#include "tests/support/PackBoot.h"

namespace {

namespace et = engine::testing;
using engine::Vec2;
using kx::UIBase;
using kx::UITeachLayerBase;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
kx::TeachManager* teach() { return kx::SingletonT<kx::TeachManager>::getInstance(); }
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }

// The prop tutorial's steps, as the pack writes them.
enum Step { kMaskIn, kHolder, kDrag, kHammer, kPause, kMaskOut };

// A finger of the platform: screen points (pixels, y down), through the
// view's entry. Where to put it is where a node is drawn, converted once.
Vec2 screenPointOf(const Vec2& scenePoint) { return view()->designToScreen(scenePoint); }
void finger(et::TouchPhase phase, const Vec2& screen) { et::touchesAtScreen(phase, {{0, screen}}); }
void tapScreen(const Vec2& screen) {
    finger(et::TouchPhase::Down, screen);
    finger(et::TouchPhase::Up, screen);
}
// Down at `from`, then `moves` moves one frame apart along the line to `to`;
// the finger stays down.
void dragScreen(const Vec2& from, const Vec2& to, int moves) {
    finger(et::TouchPhase::Down, from);
    for (int i = 1; i <= moves; ++i) {
        et::step(1);
        finger(et::TouchPhase::Move, from + (to - from) * (static_cast<float>(i) / moves));
    }
}

Vec2 centreOf(const engine::Node* node) { return node->convertToWorldSpace(Vec2::ZERO); }

// Visible on screen: the node and every parent up to the scene.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

struct FrameSize {
    float width, height;
};
void PrintTo(const FrameSize& size, std::ostream* os) { *os << size.width << " x " << size.height; }

class TeachFlow : public testsupport::PackBootTest, public ::testing::WithParamInterface<FrameSize> {
protected:
    void SetUp() override {
        engine::GLView::setDefaultFrameSize(GetParam().width, GetParam().height);
        PackBootTest::SetUp();
    }
    void TearDown() override {
        PackBootTest::TearDown();
        engine::GLView::setDefaultFrameSize(720, 1280);
    }

    // After the nine steps, steps until the game scene runs "battle" with
    // its board.
    qor::UIFormGame* stepToBattle() {
        qor::UIFormGame* hud = nullptr;
        for (int frame = 0; frame < 300 && !(hud && hud->getGameLayer() && hud->getGameLayer()->isRunning());
             ++frame) {
            et::step(1);
            if (dynamic_cast<qor::GameScene*>(engine::Director::getInstance()->getRunningScene()))
                hud = ui()->getFormByName<qor::UIFormGame*>("battle", 0);
        }
        EXPECT_NE(hud, nullptr) << "the boot reaches the battle form";
        return hud;
    }

    UIBase* control(UIBase* hud, const char* name) {
        UIBase* found = hud->findChildByName("battle", name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    UITeachLayerBase* overlay() { return teach()->getTeachLayer(); }
    size_t overlaysUp() { return ui()->getTeachLayer() ? ui()->getTeachLayer()->getChildren().size() : 0; }
    // Steps until the running tutorial is at `step`.
    void stepToStep(int step) {
        for (int guard = 0; teach()->getTeachIndex() >= 0 && teach()->getStepIndex() < step && guard < 600;
             ++guard)
            et::step(1);
        ASSERT_GE(teach()->getTeachIndex(), 0) << "the tutorial ended before step " << step;
        ASSERT_EQ(teach()->getStepIndex(), step);
    }
    // Steps until the current step has run `n` updates.
    void stepToStepFrame(int n) {
        for (int guard = 0; overlay() && overlay()->stepFrameCount < n && guard < 600; ++guard) et::step(1);
        ASSERT_NE(overlay(), nullptr);
        ASSERT_EQ(overlay()->stepFrameCount, n);
    }

    // The guided first game's skip button, tapped; then the "Play" of the
    // pop-up it opens, once that pop-up has come in.
    void skipTheGuide(qor::UIFormGame* hud) {
        GameLayer* board = hud->getGameLayer();
        ASSERT_NE(board->getGuideController(), nullptr);
        GuideLayer* guide = board->getGuideController()->getGuideLayer();
        ASSERT_NE(guide, nullptr);
        UIBase* skip = guide->findControl("bt1");
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(shown(skip));
        et::step(10);
        tapScreen(screenPointOf(centreOf(skip)));
        et::step(1);
        EXPECT_TRUE(kx::SingletonT<GuideManager>::getInstance()->isCompleted());
        UIBase* tips = ui()->getTopPopUpForm();
        ASSERT_NE(tips, nullptr);
        ASSERT_EQ(tips->getFormName(), GuideController::kTipsForm);
        UIBase* play = tips->findChildByName(GuideController::kTipsForm, "bt1");
        ASSERT_NE(play, nullptr);
        et::step(40);  // its entrance
        tapScreen(screenPointOf(centreOf(play)));
        for (int guard = 0; ui()->getTopPopUpForm() && guard < 120; ++guard) et::step(1);
        ASSERT_EQ(ui()->getTopPopUpForm(), nullptr) << "the pop-up closes by its own action";
    }

    // Where a finger that went down on holder k's centre must be for the
    // piece's first square, at full size, to sit on `cell`.
    static Vec2 fingerFor(GameLayer* board, int k, const IntCoord& cell) {
        const Vec2 first = board->getMode(k)->getJewels().front()->getPosition();
        const Vec2 piece = board->convertToJewelPos(cell) - first;
        return board->convertToWorldSpace(piece - Vec2(0, board->getLift()));
    }

    engine::testing::ScopedClock clock{testsupport::localNoon(2026, 6, 10) * 1000000};
};

TEST_P(TeachFlow, ThePropTutorialPlaysOverTheBattleFormAndASecondLaunchKnowsItWasShown) {
    bootNineSteps();
    if (HasFatalFailure()) return;
    qor::UIFormGame* hud = stepToBattle();
    if (!hud) return;
    ASSERT_FALSE(player()->IsTeached);
    skipTheGuide(hud);
    if (HasFatalFailure()) return;
    GameLayer* board = hud->getGameLayer();
    ASSERT_NE(board, nullptr);

    // Before the prop tutorial: no bomb button, no hammer group.
    UIBase* bomb = control(hud, "bt3");
    UIBase* hammerGroup = control(hud, "or37");
    UIBase* hammer = control(hud, "bt5");
    UIBase* coin = control(hud, "bt4");
    UIBase* boardFrame = control(hud, "tb8");
    ASSERT_TRUE(bomb && hammerGroup && hammer && coin && boardFrame);
    EXPECT_FALSE(shown(bomb));
    EXPECT_FALSE(hammerGroup->isVisible());
    EXPECT_FALSE(shown(hammer));

    // The bar's first box reached: the tutorial of the first held piece.
    const int held = hud->findModeVail();
    ASSERT_EQ(held, 0) << "a fresh hand fills holder 0";
    ObjMode* piece = board->getMode(held);
    ASSERT_NE(piece, nullptr);
    const Vec2 pieceAt = piece->getPosition();
    const int holderBefore = board->getCurrentHolder();
    const int hammers = player()->HammerCount;
    ASSERT_TRUE(testsupport::reachFirstAwardBox(hud));
    EXPECT_EQ(teach()->getTeachIndex(), held);
    EXPECT_EQ(board->getTeachIndex(), held) << "the board reads the manager";
    EXPECT_TRUE(player()->IsTeached);

    // The holder lit. A tap in the step's first 20 frames is dropped for
    // everyone: the board does not claim it either.
    stepToStep(kHolder);
    EXPECT_TRUE(shown(hammer)) << "the bar brought the hammer group up";
    EXPECT_FALSE(shown(bomb)) << "the bomb button comes with the box's gift";
    const Vec2 holderOnScreen = screenPointOf(centreOf(control(hud, "or14")));
    stepToStepFrame(10);
    tapScreen(holderOnScreen);
    et::step(1);
    EXPECT_EQ(teach()->getStepIndex(), kHolder);
    EXPECT_EQ(board->getCurrentHolder(), holderBefore);
    // Outside the hole: swallowed, so neither the next holder nor a prop
    // button of the HUD hears of it.
    stepToStepFrame(30);
    ASSERT_NE(board->getMode(1), nullptr);
    tapScreen(screenPointOf(board->convertToWorldSpace(board->getModePosition(1))));
    tapScreen(screenPointOf(centreOf(coin)));
    et::step(1);
    EXPECT_EQ(teach()->getStepIndex(), kHolder);
    EXPECT_EQ(board->getCurrentHolder(), holderBefore);
    EXPECT_FALSE(hud->isRotatingCoinArmed);
    EXPECT_FALSE(board->isUseRotating());
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);
    // On the hole: the step completes, and the board still has not seen it.
    tapScreen(holderOnScreen);
    stepToStep(kDrag);
    EXPECT_EQ(board->getCurrentHolder(), holderBefore);

    // The drag: let through to the board, which claims it without picking
    // the piece up; entering the board completes the step.
    stepToStepFrame(20);
    const Vec2 boardOnScreen = screenPointOf(centreOf(boardFrame));
    dragScreen(holderOnScreen, boardOnScreen, 8);
    et::step(1);
    EXPECT_EQ(teach()->getStepIndex(), kHammer);
    EXPECT_EQ(board->getCurrentHolder(), held) << "the board claimed the touch";
    EXPECT_FALSE(board->isPickedUp());
    EXPECT_EQ(board->getMode(held), piece);
    EXPECT_EQ(piece->getPosition(), pieceAt) << "the piece stays in its holder";
    finger(et::TouchPhase::Up, boardOnScreen);
    et::step(10);
    EXPECT_EQ(board->getMode(held), piece);
    EXPECT_EQ(piece->getPosition(), pieceAt);

    // The hammer button: a tap before the step's 90 frames does not count,
    // one after does; neither reaches the button.
    EXPECT_TRUE(shown(hammer));
    const Vec2 hammerOnScreen = screenPointOf(centreOf(hammer));
    stepToStepFrame(70);
    tapScreen(hammerOnScreen);
    et::step(1);
    EXPECT_EQ(teach()->getStepIndex(), kHammer);
    stepToStepFrame(95);
    tapScreen(hammerOnScreen);
    stepToStep(kPause);
    EXPECT_EQ(player()->HammerCount, hammers);
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr) << "no hammer offer opened";

    // The pause and the fade end it: idle at once, the overlay gone in the
    // next frame.
    stepToStep(kMaskOut);
    for (int guard = 0; teach()->getTeachIndex() >= 0 && guard < 200; ++guard) et::step(1);
    EXPECT_EQ(teach()->getTeachIndex(), -1);
    EXPECT_EQ(board->getTeachIndex(), -1);
    EXPECT_EQ(overlaysUp(), 1u);
    et::step(1);
    EXPECT_EQ(overlaysUp(), 0u);

    // Now a drag picks the piece up and places it.
    ASSERT_EQ(board->getMode(held), piece);
    std::vector<IntCoord> fits;
    board->calculateCanFillToMapIntCoord(fits, piece->getShapeId(), board->getModeRotation(held));
    ASSERT_FALSE(fits.empty());
    const IntCoord cell = fits.front();
    const int score = board->getScore();
    dragScreen(holderOnScreen, screenPointOf(fingerFor(board, held, cell)), 8);
    EXPECT_TRUE(board->isPickedUp());
    finger(et::TouchPhase::Up, screenPointOf(fingerFor(board, held, cell)));
    et::step(1);
    EXPECT_FALSE(board->isEmptyCell(cell));
    EXPECT_GT(board->getScore(), score);
    for (int guard = 0; board->isDropInProgress() && guard < 200; ++guard) et::step(1);
    EXPECT_FALSE(board->isDropInProgress());
    expectNoProblems();

    // A second launch on the same files, with fresh singletons.
    relaunchOnTheSameFiles();
    if (HasFatalFailure()) return;
    hud = stepToBattle();
    if (!hud) return;
    EXPECT_TRUE(player()->IsTeached);
    ASSERT_TRUE(control(hud, "bt3") && control(hud, "or37"));
    EXPECT_TRUE(control(hud, "bt3")->isVisible());
    EXPECT_TRUE(control(hud, "or37")->isVisible());
    EXPECT_TRUE(hud->isHammerUISetUp());
    // The bar starts nothing once the tutorial was shown.
    EXPECT_FALSE(testsupport::reachFirstAwardBox(hud));
    et::step(60);
    EXPECT_EQ(teach()->getTeachIndex(), -1);
    EXPECT_EQ(overlaysUp(), 0u);
    expectNoProblems();
}

INSTANTIATE_TEST_SUITE_P(Frames, TeachFlow, ::testing::Values(FrameSize{720, 1280}, FrameSize{1080, 2160}),
                         [](const ::testing::TestParamInfo<FrameSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
