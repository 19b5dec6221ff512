// The tap-highlight type (0) over a real button, on the design screen and on
// a tall fixed-width one: the 60-frame gate, the frames a tap must wait, the
// self-completion and the simulated tap, pass-through touches, what the
// step shows, and how its decorations leave.
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

using Change = std::pair<int, std::string>;

class TapHighlightTest : public TeachTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { startOn(GetParam()); }

    // A tutorial of this tap step, then two probes: the step is done once
    // the manager is at step 1.
    void runTap(std::vector<Change> changes) {
        Values values = tapDefaults();
        for (const Change& c : changes) values.at(static_cast<size_t>(c.first)) = c.second;
        loadTeaches({{step("tap", values), probe(), probe()}});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
    }
    // The step is done and the next one entered.
    bool advanced() const { return manager()->getStepIndex() >= 1; }
    size_t fingersDown() {
        return engine::Director::getInstance()->getEventDispatcher()->getActiveTouchCount();
    }
};

// Positions: 11 frames before a tap counts, 12 the self-completion frame, 23 pass-through.
struct TapCase {
    const char* name;
    std::vector<Change> changes;
    int downAt, upAt;                 // the step's frame count at the finger's down and up
    bool downInside, upInside;        // on the button or elsewhere
    bool completes;                   // the step is done in the frame after the release
    std::vector<std::string> button;  // what the button beneath saw
    int belowBegan;                   // touches the listener beneath everything got
};

const TapCase kTapCases[] = {
    {"a touch in the gate is dropped for everyone", {{23, "1"}}, 60, 62, true, true, false, {}, 0},
    {"the first touch after the gate is claimed and swallowed", {}, 61, 61, true, true, true, {}, 0},
    {"pass-through: the button beneath is clicked",
     {{23, "1"}},
     61,
     61,
     true,
     true,
     true,
     {"btn enter", "btn end"},
     1},
    {"released before the waiting frames: not done", {{11, "90"}}, 65, 70, true, true, false, {}, 0},
    {"released after the waiting frames: done", {{11, "90"}}, 93, 95, true, true, true, {}, 0},
    {"a tap elsewhere is swallowed and does nothing", {{23, "1"}}, 61, 61, false, false, false, {}, 0},
    {"begun elsewhere, released on the target: locked", {}, 61, 62, false, true, false, {}, 0},
    {"begun on the target, released elsewhere", {}, 61, 62, true, false, false, {}, 0},
};

TEST_P(TapHighlightTest, TouchesByTheirFramesAndPlaces) {
    for (const TapCase& c : kTapCases) {
        SCOPED_TRACE(c.name);
        runTap(c.changes);
        seen.clear();
        below = Counts();
        const Vec2 down = c.downInside ? buttonCentre() : elsewhere();
        const Vec2 up = c.upInside ? buttonCentre() : elsewhere();
        stepToFrame(c.downAt);
        et::touchDown(down);
        stepToFrame(c.upAt);
        if (!(down == up)) et::touchMove(up);
        et::touchUp(up);
        et::step(1);
        EXPECT_EQ(advanced(), c.completes);
        EXPECT_EQ(seen, c.button);
        EXPECT_EQ(below.began, c.belowBegan);
        EXPECT_EQ(below.ended, c.belowBegan);
        manager()->setTeachEnd();
        et::step(1);
    }
}

TEST_P(TapHighlightTest, ItCompletesByItselfOnTheUpdateOfItsFrame) {
    runTap({{12, "120"}});
    stepToFrame(120);
    EXPECT_FALSE(advanced());
    et::step(1);  // the update at 120 finishes the step: its decorations go, the advance is queued
    EXPECT_FALSE(advanced());
    EXPECT_EQ(decoration(UITeachLayerBase::kFirstShapeTag), nullptr);
    et::step(1);
    EXPECT_TRUE(advanced());
    EXPECT_EQ(overlay()->getStencil()->getChildren().size(), 0u);
}

TEST_P(TapHighlightTest, ATapAndTheSelfCompletionOfOneStepAdvanceOnce) {
    runTap({{12, "100"}});
    stepToFrame(101);  // done by itself; its advance waits for the next frame
    et::tap(buttonCentre());
    et::step(2);
    EXPECT_EQ(manager()->getStepIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0 1"}));
}

TEST_P(TapHighlightTest, TheSimulatedTapClicksTheButtonBeneathOnce) {
    runTap({{12, "90"}, {23, "1"}});
    stepToFrame(91);  // the tap's begin went in during the update at 90
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter"}));
    et::step(1);  // its end, queued to this frame
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter", "btn end"}));
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(below.ended, 1);
    EXPECT_EQ(fingersDown(), 0u);
    et::step(2);
    EXPECT_EQ(manager()->getStepIndex(), 1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_P(TapHighlightTest, TheSimulatedTapLeavesAFingerHeldElsewhereAlone) {
    runTap({{12, "90"}, {23, "1"}});
    stepToFrame(70);
    et::touchDown(elsewhere(), 0);
    stepToFrame(91);
    et::step(2);
    EXPECT_EQ(fingersDown(), 1u);  // the player's finger, still down
    EXPECT_EQ(manager()->getStepIndex(), 1);
    EXPECT_EQ(below.ended, 1);  // only the simulated tap's end
    et::touchMove(elsewhere() + Vec2(0, 20), 0);
    et::touchUp(elsewhere() + Vec2(0, 20), 0);
    EXPECT_EQ(fingersDown(), 0u);
    EXPECT_EQ(below.began, 1);  // the held finger was swallowed from its start
}

TEST_P(TapHighlightTest, ASimulatedTapInsideTheGateIsDroppedAndTheStepWaits) {
    runTap({{12, "30"}, {23, "1"}});
    stepToFrame(200);
    EXPECT_FALSE(advanced());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(fingersDown(), 0u);
    // A real tap completes it.
    et::tap(buttonCentre());
    et::step(1);
    EXPECT_TRUE(advanced());
}

TEST_P(TapHighlightTest, APassThroughTouchReleasedElsewhereStillEndsBeneath) {
    runTap({{23, "1"}});
    stepToFrame(61);
    et::touchDown(buttonCentre());
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter"}));
    et::touchUp(elsewhere());
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter", "btn cancel"}));
    EXPECT_EQ(below.ended, 1);
    const int ticks = touching;
    et::step(10);
    EXPECT_EQ(touching, ticks);  // not held down any more
    EXPECT_FALSE(advanced());
}

TEST_P(TapHighlightTest, TheMaskedStepLightsItsRectWithTheShape) {
    runTap({{4, "0.25"}});
    const Rect rect = kx::teachViewRectToScene(Rect(200, 500, 200, 100));
    auto* layerColor = dynamic_cast<engine::LayerColor*>(mask());
    ASSERT_NE(layerColor, nullptr);
    EXPECT_EQ(layerColor->getOpacity(), 160);
    EXPECT_EQ(layerColor->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_FLOAT_EQ(overlay()->getClippingNode()->getAlphaThreshold(), 0.25f);
    engine::Node* shape = decoration(UITeachLayerBase::kFirstShapeTag);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getPosition(), Vec2(rect.getMidX(), rect.getMidY()));
    EXPECT_EQ(shape->getPosition(), buttonCentre());
    ASSERT_EQ(shape->getChildren().size(), 1u);
    auto* sprite = dynamic_cast<engine::Sprite*>(shape->getChildren()[0]);
    ASSERT_NE(sprite, nullptr);
    // The 200 x 200 disc fits the 200 x 100 rect.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
    EXPECT_TRUE(overlay()->isTouchCallBackLocked());
}

TEST_P(TapHighlightTest, WithoutTheMaskTheTipAndTheFingerStillShow) {
    runTap({{1, "0"},
            {7, "[0, 0]"},
            {8, "[20, 30]"},
            {13, "1"},
            {14, R"("Tap the button")"},
            {15, "[300, 300, 200, 80]"},
            {16, R"("UI/panel.png")"},
            {19, "[10, 6]"}});
    EXPECT_EQ(mask(), nullptr);
    EXPECT_EQ(decoration(UITeachLayerBase::kFirstShapeTag), nullptr);

    engine::Node* tip = decoration(UITeachLayerBase::kTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getPosition(), centreOf(Rect(300, 300, 200, 80)));
    kx::UIRichTextSimple* text = nullptr;
    engine::Scale9Sprite* frame = nullptr;
    for (engine::Node* child : tip->getChildren()) {
        if (auto* t = dynamic_cast<kx::UIRichTextSimple*>(child)) text = t;
        if (auto* f = dynamic_cast<engine::Scale9Sprite*>(child)) frame = f;
    }
    ASSERT_NE(text, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(text->getPosition(), Vec2::ZERO);
    EXPECT_LT(frame->getLocalZOrder(), text->getLocalZOrder());
    const engine::Size real = text->getRealSize();
    EXPECT_FLOAT_EQ(frame->getContentSize().width, real.width + 20);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, real.height + 12);

    engine::Node* finger = decoration(UITeachLayerBase::kFingerTag);
    ASSERT_NE(finger, nullptr);
    // The offset is in view axes: 20 right, 30 down.
    EXPECT_EQ(finger->getPosition(), buttonCentre() + Vec2(20, -30));
    EXPECT_EQ(finger->getChildren().size(), 1u);
}

TEST_P(TapHighlightTest, DecorationsLeaveThroughTheirExitsAndNoneOutlivesTheTutorial) {
    // Exits: the shape 0.5 s, the tip an id the action data lacks, the finger none.
    loadTeaches({{step(
        "tap", tapDefaults(),
        {{6, "1"}, {7, "[0, 0]"}, {13, "1"}, {14, R"("Tap")"}, {15, "[300, 300, 200, 80]"}, {22, "99"}})}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    UITeachLayerBase* layer = overlay();
    engine::Node* shape = decoration(UITeachLayerBase::kFirstShapeTag);
    engine::Node* tip = decoration(UITeachLayerBase::kTipTag);
    engine::Node* finger = decoration(UITeachLayerBase::kFingerTag);
    ASSERT_TRUE(shape && tip && finger);
    const engine::RefPtr<engine::Node> keepShape(shape), keepTip(tip), keepFinger(finger);
    stepToFrame(61);
    et::tap(buttonCentre());
    // Taken off at once: not found again, still drawn while leaving.
    EXPECT_EQ(shape->getTag(), -1);
    EXPECT_EQ(tip->getTag(), -1);
    EXPECT_EQ(finger->getTag(), -1);
    EXPECT_EQ(shape->getParent(), layer->getStencil());
    EXPECT_EQ(tip->getParent(), layer);
    EXPECT_EQ(manager()->getTeachIndex(), 0);
    et::step(1);  // the queued removals, and the advance that ends the tutorial
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_EQ(tip->getParent(), nullptr);
    EXPECT_EQ(finger->getParent(), nullptr);
    EXPECT_EQ(shape->getParent(), layer->getStencil());  // its exit plays on
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, TapHighlightTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
}  // namespace teach_test
