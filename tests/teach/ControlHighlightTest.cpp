// The game's control-highlight type (6) over real buttons, on the design
// screen and on a tall fixed-width one: the 20-frame gate, pass-through and
// tap-anywhere touches, what the step shows, the target looked up by form and
// control (main form first, then the pop-ups from the top), a control that
// moves or goes away, the content size standing in for an empty block, a
// step without its target skipped, and the skip button.
#include "app/UICustomizeTeachType.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "tests/support/LogCapture.h"
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

using Change = std::pair<int, std::string>;

class ControlHighlightTest : public TeachTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        startOn(GetParam());
        qor::registerUICustomizeTeachType();
    }

    void load(const std::vector<std::vector<std::string>>& teaches) {
        loadTeaches(teaches, controlTeachTypes());
    }
    // A tutorial of this step, then two probes: the step is done once the
    // manager is at step 1.
    void runControl(const std::vector<Change>& changes) {
        Values values = controlDefaults();
        for (const Change& c : changes) values.at(static_cast<size_t>(c.first)) = c.second;
        load({{step("control", values), probe(), probe()}});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
    }
    bool advanced() const { return manager()->getStepIndex() >= 1; }
    engine::Node* shape() { return decoration(UITeachLayerBase::kFirstShapeTag); }
    engine::Node* finger() { return decoration(UITeachLayerBase::kFingerTag); }
    static void moveBy(engine::Node* node, const Vec2& by) { node->setPosition(node->getPosition() + by); }
};

// Positions: 10 frames before a tap counts, 24 pass-through, 25 a tap anywhere.
struct TouchCase {
    const char* name;
    std::vector<Change> changes;
    int downAt, upAt;                 // the step's frame count at the finger's down and up
    bool downInside, upInside;        // on the button or elsewhere
    bool completes;                   // the step is done in the frame after the release
    std::vector<std::string> button;  // what the button beneath saw
    int belowBegan;                   // touches the listener beneath everything got
};

const TouchCase kTouchCases[] = {
    {"a touch in the first 21 updates is dropped for everyone",
     {{24, "1"}},
     20,
     22,
     true,
     true,
     false,
     {},
     0},
    {"the next one is claimed and swallowed", {}, 21, 21, true, true, true, {}, 0},
    {"pass-through: the control itself is tapped",
     {{24, "1"}},
     21,
     21,
     true,
     true,
     true,
     {"btn enter", "btn end"},
     1},
    {"anywhere: a tap elsewhere completes, swallowed", {{25, "1"}}, 21, 21, false, false, true, {}, 0},
    {"anywhere swallows even a pass-through tap", {{24, "1"}, {25, "1"}}, 21, 21, true, true, true, {}, 0},
    {"released before the waiting frames: not done", {{10, "60"}}, 30, 40, true, true, false, {}, 0},
    {"released after the waiting frames: done", {{10, "60"}}, 58, 60, true, true, true, {}, 0},
    {"a tap elsewhere is swallowed and does nothing", {{24, "1"}}, 21, 21, false, false, false, {}, 0},
    {"begun elsewhere, released on the control: locked", {}, 21, 22, false, true, false, {}, 0},
    {"begun on the control, released elsewhere", {}, 21, 22, true, false, false, {}, 0},
};

TEST_P(ControlHighlightTest, TouchesByTheirFramesAndPlaces) {
    for (const TouchCase& c : kTouchCases) {
        SCOPED_TRACE(c.name);
        runControl(c.changes);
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

TEST_P(ControlHighlightTest, TheStepLightsItsControlAndShowsFingerAndTip) {
    // Finger and character take entrance action 0 (a 1 s delay), the tip none.
    runControl({{6, "[0, 0]"},
                {7, "[30, -40]"},
                {8, "0"},
                {12, "1"},
                {13, R"("Tap")"},
                {14, "[40, 300, 300, 80]"},
                {15, "[10, 5]"},
                {16, R"("UI/panel.png")"},
                {17, "[1, 0]"},
                {26, R"("UI/circle.png")"},
                {27, "[120, 50]"}});
    ASSERT_NE(mask(), nullptr);
    EXPECT_EQ(mask()->getOpacity(), 160);

    // The hole: the picture scaled to the button's block, centred on it.
    ASSERT_NE(shape(), nullptr);
    EXPECT_EQ(shape()->getPosition(), buttonCentre());
    auto* sprite = dynamic_cast<engine::Sprite*>(shape()->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width * sprite->getScaleX(), 200);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.height * sprite->getScaleY(), 100);

    // The finger: the offset in scene axes.
    ASSERT_NE(finger(), nullptr);
    EXPECT_EQ(finger()->getPosition(), buttonCentre() + Vec2(30, -40));
    EXPECT_EQ(finger()->getNumberOfRunningActions(), 1u);

    // The tip, from the centre of the visible area.
    engine::Node* tip = decoration(UITeachLayerBase::kTipTag);
    ASSERT_NE(tip, nullptr);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(tip->getPosition(), Vec2(visible.width / 2 + 40, visible.height / 2 + 300));
    kx::UIRichTextSimple* text = nullptr;
    engine::Scale9Sprite* frame = nullptr;
    engine::Node* character = nullptr;
    for (engine::Node* child : tip->getChildren()) {
        if (auto* t = dynamic_cast<kx::UIRichTextSimple*>(child)) text = t;
        if (auto* f = dynamic_cast<engine::Scale9Sprite*>(child)) frame = f;
        if (!child->getChildren().empty() && dynamic_cast<kx::AniPlayer*>(child->getChildren().at(0)))
            character = child;
    }
    ASSERT_TRUE(text && frame && character);
    EXPECT_EQ(text->getPosition(), Vec2(10, 5));
    EXPECT_EQ(frame->getPosition(), Vec2(10, 5));
    EXPECT_EQ(frame->getLocalZOrder(), -1);
    EXPECT_EQ(character->getPosition(), Vec2::ZERO);
    EXPECT_EQ(character->getLocalZOrder(), -1);
    // The finger's entrance is the character's too.
    EXPECT_EQ(character->getNumberOfRunningActions(), 1u);
    engine::Node* skip = tip->getChildByName(qor::kTeachSkipName);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getPosition(), Vec2(120, 50));
}

TEST_P(ControlHighlightTest, TheMainFormComesFirstThenThePopUpsFromTheTop) {
    // Two pop-ups "tp", and a pop-up "tf" over the main form "tf", each
    // button moved elsewhere.
    UIBase* lower = ui()->popUpFormByName("tp", false);
    UIBase* upper = ui()->popUpFormByName("tp", false);
    UIBase* second = ui()->popUpFormByName("tf", false);
    ASSERT_TRUE(lower && upper && second);
    UIBase* lowerButton = lower->findChildByName("tp", "pbtn");
    UIBase* upperButton = upper->findChildByName("tp", "pbtn");
    UIBase* secondButton = second->findChildByName("tf", "btn");
    moveBy(lowerButton, Vec2(0, -300));
    moveBy(upperButton, Vec2(-150, -150));
    moveBy(secondButton, Vec2(0, 200));
    et::step(1);

    const struct {
        const char* form;
        const char* control;
        UIBase* expected;
    } cases[] = {{"tp", "pbtn", upperButton}, {"tf", "btn", button}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const qor::TeachTarget target = qor::findTeachTarget(c.form, c.control);
        EXPECT_EQ(target.control, c.expected);
        runControl({{28, std::string("\"") + c.form + "\""}, {29, std::string("\"") + c.control + "\""}});
        const Vec2 centre = c.expected->convertToWorldSpace(Vec2::ZERO);
        ASSERT_NE(shape(), nullptr);
        EXPECT_EQ(shape()->getPosition(), centre);
        stepToFrame(21);
        et::tap(centre);
        et::step(1);
        EXPECT_TRUE(advanced());
        manager()->setTeachEnd();
        et::step(1);
    }
}

TEST_P(ControlHighlightTest, HoleFingerAndHitTestFollowTheControlWithinAndBetweenSteps) {
    const Changes withFinger{{6, "[0, 0]"}, {7, "[30, -40]"}};
    load({{control(withFinger), control(withFinger), probe()}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    stepToFrame(5);
    const Vec2 before = buttonCentre();
    moveBy(button, Vec2(100, 150));
    et::step(1);
    EXPECT_EQ(shape()->getPosition(), buttonCentre());
    EXPECT_EQ(finger()->getPosition(), buttonCentre() + Vec2(30, -40));

    // Where the button was no tap counts any more; where it is one does.
    stepToFrame(25);
    et::tap(before);
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 0);
    et::tap(buttonCentre());
    // Moved again before the next step is entered: that step finds it there.
    moveBy(button, Vec2(-150, -300));
    et::step(1);
    ASSERT_EQ(manager()->getStepIndex(), 1);
    EXPECT_EQ(shape()->getPosition(), buttonCentre());
    EXPECT_EQ(finger()->getPosition(), buttonCentre() + Vec2(30, -40));
    stepToFrame(21);
    et::tap(buttonCentre());
    et::step(1);
    EXPECT_EQ(manager()->getStepIndex(), 2);
    EXPECT_TRUE(seen.empty());
}

TEST_P(ControlHighlightTest, TheSimulatedTapClicksTheControlWhereItIsNow) {
    runControl({{11, "60"}, {24, "1"}});
    stepToFrame(30);
    moveBy(button, Vec2(0, 250));
    stepToFrame(61);  // the tap's begin went in during the update at 60
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter"}));
    et::step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"btn enter", "btn end"}));
    et::step(1);
    EXPECT_TRUE(advanced());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_P(ControlHighlightTest, TheContentSizeStandsInForAnEmptyBlock) {
    // A point inside the button's 200 x 100 box but outside a 40 x 40 one.
    const Vec2 nearTheEdge(90, 40);
    const struct {
        const char* name;
        Rect block;
        engine::Size content;
    } cases[] = {
        {"the block rectangle wins over the content size", Rect(200, 500, 200, 100), engine::Size(40, 40)},
        {"no block rectangle: the content size", Rect(), engine::Size(200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->setBlockRect(c.block);
        button->setContentSize(c.content);
        const qor::TeachTarget target = qor::findTeachTarget("tf", "btn");
        EXPECT_EQ(target.rect.size, engine::Size(200, 100));
        runControl({});
        stepToFrame(21);
        et::tap(buttonCentre() + Vec2(110, 0));  // outside either way
        et::step(1);
        EXPECT_FALSE(advanced());
        et::tap(buttonCentre() + nearTheEdge);
        et::step(1);
        EXPECT_TRUE(advanced());
        manager()->setTeachEnd();
        et::step(1);
    }
}

TEST_P(ControlHighlightTest, AStepWithoutItsTargetIsSkippedAtItsEnter) {
    const struct {
        const char* form;
        const char* control;
    } cases[] = {{"nope", "btn"}, {"tf", "nope"}, {"tp", "pbtn"}};  // "tp" is not open
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.control);
        events.clear();
        testsupport::LogCapture log;
        load({{control({{28, std::string("\"") + c.form + "\""}, {29, std::string("\"") + c.control + "\""}}),
               probe()}});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
        EXPECT_EQ(manager()->getStepIndex(), 1);
        EXPECT_EQ(events, (std::vector<std::string>{"enter 0 1"}));
        EXPECT_EQ(shape(), nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Warn, "skipped"), 1) << log.all();
        EXPECT_EQ(log.count(engine::LogLevel::Warn), 1) << log.all();
        manager()->setTeachEnd();
        et::step(1);
    }
    // A tutorial of nothing but such a step ends at once.
    testsupport::LogCapture log;
    load({{control({{29, R"("nope")"}})}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
}

TEST_P(ControlHighlightTest, AControlGoneMidStepTakesNoTapAndTheStepEndsByItself) {
    runControl({{11, "60"}, {24, "1"}});
    stepToFrame(30);
    const Vec2 where = buttonCentre();
    const engine::RefPtr<UIButton> keep(button);
    button->removeFromParent();
    et::step(1);
    et::tap(where);
    et::step(1);
    EXPECT_FALSE(advanced());
    EXPECT_EQ(below.began, 0);
    stepToFrame(61);  // finished on the update at 60, with nothing to tap
    et::step(1);
    EXPECT_TRUE(advanced());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(below.began, 0);
}

TEST_P(ControlHighlightTest, TheSkipButtonEndsTheWholeTutorialLockedOrNot) {
    // The tip far from the button, its skip button at the tip's origin.
    const std::vector<Change> withSkip{
        {12, "1"}, {13, R"("Tap")"}, {14, "[0, -400, 300, 80]"}, {26, R"("UI/circle.png")"}, {27, "[0, 0]"}};
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 skip(visible.width / 2, visible.height / 2 - 400);

    // Inside the gate a tap on it is dropped.
    runControl(withSkip);
    stepToFrame(10);
    et::tap(skip);
    et::step(1);
    EXPECT_EQ(manager()->getTeachIndex(), 0);

    // After it, a touch begun elsewhere (locked) and released on it ends the
    // tutorial at once; the overlay goes in the next frame.
    stepToFrame(30);
    et::touchDown(elsewhere());
    et::touchMove(skip);
    et::touchUp(skip);
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    EXPECT_FALSE(advanced());
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    EXPECT_TRUE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlHighlightTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace teach_test
