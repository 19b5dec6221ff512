// The two joysticks under real touches: readings, the thumb, the pads'
// windows, the double taps of both listening modes and the reports.
#include <cmath>
#include <functional>

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/ControlManager.h"
#include "qorCore/widgets/UIJoyStick.h"
#include "qorCore/widgets/UIJoyStickWithFourButton.h"
#include "tests/controls/ControlsTouchFixture.h"

namespace controls_test {
namespace {

using kx::ControlManager;
using kx::UIJoyStick;
using kx::UIJoyStickBase;
using kx::UIJoyStickWithFourButton;

// "stick": r 200 round (360, 680), virtual id 0. "pads": r 100 round
// (260, 280), pads centred on 0, 90, 180 and 270 degrees, 45 either side,
// strength 10. "pads30": pad 0 centred on 30 degrees, 20 either side,
// strength 50. "flat": a block of width 0 at (650, 630). "nested": r 100
// round (200, 1130), inside a container placed at its own centre.
const char* kForms = R"([{"name": "js", "elements": [
    {"name": "js", "rect": [0, 0, 720, 1280]},
    {"name": "stick", "z": 2, "rect": [160, 400, 400, 400], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "pads", "rect": [160, 900, 200, 200], "ani1": [2, 0, -1]},
    {"name": "pads30", "rect": [400, 900, 200, 200]},
    {"name": "flat", "rect": [650, 600, 0, 100]},
    {"name": "box", "rect": [0, 0, 720, 300]},
    {"name": "nested", "father": "box", "rect": [100, 50, 200, 200]}]}])";
// T10 slots are read here as: 1 and 2 the enter and out actions, 3 the virtual id. T14 goes on
// with four pairs of pad centre and half width in degrees, then the four strengths. For "pads30"
// the first pair is 30, 20 and the first strength 50; its other pads have width and strength 0.
const char* kControls = R"([{"name": "js", "controls": [
    {"element": "stick", "type": "T10", "values": [0, 0, 1, 0]},
    {"element": "pads", "type": "T14", "values": [0, -1, -1, -1, 0, 45, 90, 45, 180, 45, 270, 45, 10, 10, 10, 10]},
    {"element": "pads30", "type": "T14", "values": [0, -1, -1, -1, 30, 20, 90, 0, 180, 0, 270, 0, 50, 0, 0, 0]},
    {"element": "flat", "type": "T10", "values": [0, -1, -1, -1]},
    {"element": "box", "type": "T24", "values": [0, -1, -1]},
    {"element": "nested", "type": "T10", "values": [0, -1, -1, -1]}]}])";

// Rects count y down from the top of a 1280 high form, touch points count it up from the bottom.
// The stick's block has its centre at 400 + 200 = 600 from the top, so y is 1280 - 600 = 680. A
// rect changed above needs its point changed here too.
const Vec2 kStick(360, 680);
const Vec2 kPads(260, 280);
const Vec2 kPads30(500, 280);
const Vec2 kFlat(650, 630);
const Vec2 kNested(200, 1130);

// A point at `distance` from `centre` in the direction of `degrees`
// clockwise from up (true degrees).
Vec2 at(const Vec2& centre, float degrees, float distance) {
    // Trace: 90 degrees at distance 80 gives sine 1 and cosine 0, so the point lies 80 to the
    // right of the centre.
    const float a = degrees * 3.14159265f / 180.0f;
    // Sine feeds x and cosine feeds y, the reverse of the usual polar form, because 0 degrees
    // points up and angles grow clockwise.
    return centre + Vec2(std::sin(a), std::cos(a)) * distance;
}

// Shows a fresh form with all six blocks for each test. The controller tables and the touch mask
// live outside the form, so they have to be put back by hand after each test.
class JoystickTest : public ControlsTouchTest {
protected:
    void SetUp() override {
        ControlsTouchTest::SetUp();
        load(kForms, kControls);
        form = show("js");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use form without checking it again.
        ASSERT_NE(form, nullptr);
        // One frame passes before the test body, so touches and readings start from a form that
        // has already been stepped.
        et::step(1);
    }
    void TearDown() override {
        // The joystick table belongs to a singleton and outlives the form. Back at 0 entries, it
        // ignores the reports of a stick with virtual id 0 in the next test.
        kx::SingletonT<ControlManager>::getInstance()->initJoyControlCount(0);
        // Mask 1 is what the ring stick needs to hear touches; a test that leaves 2 behind would
        // silence it for the tests that follow.
        ui()->setTouchMask(1);
        ControlsTouchTest::TearDown();
    }
    template <class T = UIJoyStickBase>
    T* stick(const char* name) {
        // The cast gives null both for a name that is not in the form and for a control of another
        // class. The default type is the common base, which is enough for tests that treat both
        // sticks alike.
        return dynamic_cast<T*>(form->findChildByName("js", name));
    }
    // Both callbacks write to one list, so a test can check the order of enter and end as well as
    // their number. Two watched sticks share the list too, and the entries do not tell which stick
    // wrote them.
    void watch(UIJoyStickBase* s) {
        s->setTouchEnterCallback([this](UIBase*) { seen.push_back("enter"); });
        s->setTouchEndCallback([this](UIBase*) { seen.push_back("end"); });
    }
    // Steps frames until the stick's tick counter has grown by `ticks`.
    static void stepTicks(UIJoyStickBase* s, int ticks) {
        // Waits on the stick's own counter and does not assume one tick a frame, since the double
        // tap limits are counted in ticks.
        const int target = s->getTick() + ticks;
        // The guard ends the loop after 1000 frames if the counter stands still, so a stalled
        // stick fails the test and does not hang it.
        for (int guard = 0; s->getTick() < target && guard < 1000; ++guard) et::step(1);
        // Equality also catches a counter that jumps past the target, which would make an exact
        // limit such as 15 against 16 meaningless. A failure here leaves this helper but not the
        // test that called it.
        ASSERT_EQ(s->getTick(), target);
    }

    // Looked up afresh by stick() on each call, so a test that shows the form again must store the
    // new pointer here first.
    UIBase* form = nullptr;
    std::vector<std::string> seen;
};

// Compares each getter with the slot or rect it comes from. "stick" uses different values for
// enter, out and virtual id where it can, and "pads" has -1 as virtual id, meaning it has no entry
// to report to.
TEST_F(JoystickTest, DefaultCreatorsBuildBothSticksFromTheirSlots) {
    UIJoyStick* s = stick<UIJoyStick>("stick");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getRadius(), 200);
    EXPECT_EQ(s->getCentre(), kStick);
    // At rest the target is the centre itself, which is also where it returns on release.
    EXPECT_EQ(s->getTarget(), kStick);
    EXPECT_EQ(s->getContentSize(), engine::Size(400, 400));
    EXPECT_EQ(s->getVirtualID(), 0);
    EXPECT_EQ(s->getEnterActionID(), 0);
    EXPECT_EQ(s->getOutActionID(), 1);
    EXPECT_EQ(s->getTouchMode(), UIBase::kTouchAllAtOnce);
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getUIZOrder(), 2);
    ASSERT_NE(s->getRing(), nullptr);
    ASSERT_NE(s->getThumb(), nullptr);
    // Ring and thumb carry the world position themselves, since the stick node adds no offset of
    // its own.
    EXPECT_EQ(s->getRing()->getPosition(), kStick);
    EXPECT_EQ(s->getThumb()->getPosition(), kStick);
    // The stick node itself stays on the world origin.
    EXPECT_EQ(s->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);

    UIJoyStickWithFourButton* p = stick<UIJoyStickWithFourButton>("pads");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getCentre(), kPads);
    EXPECT_EQ(p->getVirtualID(), -1);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(p->getPad(k), nullptr);
        // All four pads sit on the stick's centre. What tells them apart is the angle window, not
        // the position.
        EXPECT_EQ(p->getPad(k)->getPosition(), kPads);
        // The slots hold 0, 90, 180 and 270, so pad k is centred on 90 * k.
        EXPECT_FLOAT_EQ(p->getPadCentre(k), 90.0f * k);
        EXPECT_FLOAT_EQ(p->getPadHalfWidth(k), 45);
        EXPECT_FLOAT_EQ(p->getPadStrength(k), 10);
        EXPECT_FALSE(p->isPadLit(k));
    }
    EXPECT_EQ(stick<UIJoyStickWithFourButton>("pads30")->getPad(0), nullptr);  // no animation
}

TEST_F(JoystickTest, ReadingsOnTheRimAndInEveryDirection) {
    struct Row {
        const char* name;
        Vec2 finger;  // relative to the centre, in r
        float degree;
        int strength;
    };
    // 3.14 for pi: a quarter turn reads 90.05, not 90.
    const float quarter = 3.14159265f / 2 * 180 / 3.14f;
    // Strength follows the square of the distance: half of r gives 0.5 * 0.5 * 100 = 25, and the
    // rim gives 100. Beyond the rim it stays at 100, as at 1.5 r and 3 r. Degrees run clockwise
    // from up, so left reads 360 - 90.05 = 269.95 and down reads 180.09.
    const Row rows[] = {
        {"right, 1.5 r", {1.5f, 0}, quarter, 100},
        {"up, half r", {0, 0.5f}, 0, 25},
        {"down, on the rim", {0, -1}, 2 * quarter, 100},
        {"left, far out", {-3, 0}, 360 - quarter, 100},
    };
    UIJoyStick* s = stick<UIJoyStick>("stick");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The press lands a little off the centre and well inside the ring, so the stick takes the
        // finger before it moves out, even to 3 r.
        down(kStick + Vec2(10, 10));
        move(kStick + row.finger * 200);
        EXPECT_NEAR(s->getDegree(), row.degree, 1e-3);
        EXPECT_EQ(s->getStrength(), row.strength);
        // The target is held on the rim however far the finger goes; the extra 0.001 allows for
        // float rounding in the length.
        EXPECT_LE((s->getTarget() - kStick).length(), 200.001f);
        EXPECT_NEAR(s->getDirection().length(), 1.0f, 1e-5);
        // The release recentres target and strength at once: both are read back without a frame in
        // between.
        up(kStick + row.finger * 200);
        EXPECT_EQ(s->getTarget(), kStick);
        EXPECT_EQ(s->getStrength(), 0);
    }
    // Pins the expected value itself, so the rows cannot drift along with a changed formula for
    // the quarter turn.
    EXPECT_NEAR(quarter, 90.05f, 0.01f);
}

TEST_F(JoystickTest, TheThumbHalvesItsDistanceToTheTargetEveryFrame) {
    UIJoyStick* s = stick<UIJoyStick>("stick");
    engine::Node* second = engine::Node::create();
    // The second thumb has to start on the centre like the first one. From another start, halving
    // the distance would give other positions and the shared expected values would not fit.
    second->setPosition(kStick);
    s->setSecondThumb(second);
    down(kStick);
    move(kStick + Vec2(300, 0));  // the target is on the rim: 200 to the right
    // The target is 200 to the right and each frame covers half of what is left: 0 to 100, then
    // 150, 175 and 187.5.
    const float expected[] = {100, 150, 175, 187.5f};
    for (float x : expected) {
        et::step(1);
        EXPECT_FLOAT_EQ(s->getThumb()->getPositionX() - kStick.x, x);
        EXPECT_FLOAT_EQ(second->getPositionX() - kStick.x, x);
    }
    // The thumb does not jump back on release. The target is the centre again, so the next frame
    // halves 187.5 to 93.75.
    up(kStick + Vec2(300, 0));
    et::step(1);
    EXPECT_FLOAT_EQ(s->getThumb()->getPositionX() - kStick.x, 93.75f);
}

TEST_F(JoystickTest, DoubleTapWindowsOfBothSticksInBothModes) {
    struct Row {
        const char* stick;
        int mode;
        Vec2 centre;
        int ticks;
        bool twice;
    };
    // Each pair of rows straddles one limit: the last gap that still makes a double and the first
    // that does not. The ring stick takes 15 ticks in mode 1 and 19 in mode 0, the pads take 4 and
    // 7.
    const Row rows[] = {
        {"stick", 1, kStick, 15, true},  {"stick", 1, kStick, 16, false}, {"stick", 0, kStick, 19, true},
        {"stick", 0, kStick, 20, false}, {"pads", 1, kPads, 4, true},     {"pads", 1, kPads, 5, false},
        {"pads", 0, kPads, 7, true},     {"pads", 0, kPads, 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stick) + " mode " + std::to_string(row.mode) + " after " +
                     std::to_string(row.ticks));
        // Showing the form again gives each row a stick with no earlier tap behind it. The old
        // form goes first, together with its callback, which refers to the counter of the previous
        // row.
        form->removeFromParent();
        form = show("js");
        UIJoyStickBase* s = stick(row.stick);
        ASSERT_NE(s, nullptr);
        s->setTouchMode(row.mode);
        int doubles = 0;
        s->setTouchDoubleCallback([&doubles](UIBase*) { ++doubles; });
        et::step(1);
        tap(row.centre);
        // The gap is counted from the end of the first tap, in ticks of this stick.
        stepTicks(s, row.ticks);
        tap(row.centre);
        EXPECT_EQ(doubles, row.twice ? 1 : 0);
        // A double starts over; a late second tap is the new first one.
        stepTicks(s, 1);
        // The third tap tells the two cases apart. After a double it begins a new pair, so the
        // count stays 1; after a miss it pairs with the late second tap, so the count goes from 0
        // to 1. Either way the row ends at 1.
        tap(row.centre);
        EXPECT_EQ(doubles, 1);
    }
}

TEST_F(JoystickTest, PadWindowsRoundTheCircle) {
    struct Row {
        const char* stick;
        Vec2 centre;
        float degrees;
        float distance;  // in r
        int lit;         // -1: none
    };
    // A pad lights when the angle is inside its window and the strength is high enough. 350
    // degrees is 10 away from pad 0 across the wrap at 360. At 0.2 r the strength is 4, below 10.
    // For "pads30", 355 is 35 away and 60 is 30 away, both over 20, and 0.5 r gives 25, below 50,
    // although the angle is exact.
    const Row rows[] = {
        {"pads", kPads, 350, 0.8f, 0},      {"pads", kPads, 10, 0.8f, 0},
        {"pads", kPads, 100, 0.8f, 1},      {"pads", kPads, 200, 0.8f, 2},
        {"pads", kPads, 300, 0.8f, 3},      {"pads", kPads, 350, 0.2f, -1},
        {"pads30", kPads30, 15, 0.8f, 0},   {"pads30", kPads30, 45, 0.8f, 0},
        {"pads30", kPads30, 355, 0.8f, -1}, {"pads30", kPads30, 60, 0.8f, -1},
        {"pads30", kPads30, 30, 0.5f, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stick) + " at " + std::to_string(row.degrees));
        auto* p = stick<UIJoyStickWithFourButton>(row.stick);
        down(row.centre);
        move(at(row.centre, row.degrees, row.distance * 100));
        // The lit flags are read after a tick, not straight after the move.
        stepTicks(p, 1);
        // With lit at -1 the comparison is false for all four pads, so one loop covers both a
        // single lit pad and none.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p->isPadLit(k), k == row.lit) << "pad " << k;
        up(row.centre);
        stepTicks(p, 1);
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(p->isPadLit(k));
    }
}

TEST_F(JoystickTest, ALitPadShowsItsLitAction) {
    auto* p = stick<UIJoyStickWithFourButton>("pads");
    ASSERT_NE(p->getPad(1)->getPlayer(), nullptr);
    EXPECT_EQ(p->getPad(1)->getPlayer()->getActionID(), 2);  // a + 2k at rest
    down(kPads);
    // The finger goes to (340, 280): 90 degrees is the middle of pad 1, and 0.8 r gives strength
    // 64, well over 10.
    move(at(kPads, 90, 80));
    stepTicks(p, 1);
    EXPECT_TRUE(p->isPadLit(1));
    EXPECT_EQ(p->getPad(1)->getPlayer()->getActionID(), 3);  // a + 2k + 1 while lit
    // Pad 0 keeps its rest action 0, so lighting one pad leaves the look of its neighbour alone.
    EXPECT_EQ(p->getPad(0)->getPlayer()->getActionID(), 0);
    up(kPads);
    stepTicks(p, 1);
    EXPECT_EQ(p->getPad(1)->getPlayer()->getActionID(), 2);
}

// With r at 0 the distance in r has no value, so the stick must answer with rest readings and not
// divide.
TEST_F(JoystickTest, ABlockOfWidthZeroReadsNothing) {
    UIJoyStickBase* s = stick("flat");
    EXPECT_FLOAT_EQ(s->getRadius(), 0);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        s->setTouchMode(mode);
        watch(s);
        down(kFlat);
        // The finger ends 50 away from the centre, so a zero reading does not come from a finger
        // that stayed in place.
        move(kFlat + Vec2(40, 30));
        EXPECT_EQ(s->getTarget(), kFlat);
        EXPECT_EQ(s->getStrength(), 0);
        // Just a real number is asked for here: a NaN would compare false with every window and
        // spread through later arithmetic.
        EXPECT_FALSE(std::isnan(s->getDegree()));
        EXPECT_EQ(s->getDirection(), Vec2::ZERO);
        up(kFlat + Vec2(40, 30));
    }
}

TEST_F(JoystickTest, SeveralFingersAreReadInTheSticksOwnSpaceWithinROfTheCentre) {
    UIJoyStickBase* s = stick("nested");
    ASSERT_NE(s, nullptr);
    // The stick hangs below the container, so a touch must be converted into its own space before
    // it is compared with the centre.
    EXPECT_NE(s->getParent(), form);
    watch(s);
    // The first finger of the batch is off the stick, the second on its corner.
    batch(Phase::Down, {{0, kNested + Vec2(0, -150)}, {1, kNested + Vec2(-95, 95)}});
    // One enter for a batch of two fingers: (0, -150) misses the 200 x 200 block, while (-95, 95)
    // is inside it.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(s->getTrackedTouchID(), 1);
    // The press keeps the raw point as target. The corner is about 134 from the centre, beyond r =
    // 100, and is not pulled in to the rim.
    EXPECT_EQ(s->getTarget(), kNested + Vec2(-95, 95));
    batch(Phase::Move, {{0, kNested + Vec2(0, -160)}});
    EXPECT_EQ(s->getTarget(), kNested + Vec2(-95, 95));
    batch(Phase::Up, {{0, kNested + Vec2(0, -160)}});
    // Lifting a finger that is not the tracked one must not end the press.
    EXPECT_TRUE(s->isPressed());
    batch(Phase::Move, {{1, kNested + Vec2(0, 50)}});
    EXPECT_EQ(s->getTarget(), kNested + Vec2(0, 50));
    batch(Phase::Up, {{1, kNested + Vec2(0, 50)}});
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
    EXPECT_FALSE(s->isPressed());
    EXPECT_EQ(s->getTrackedTouchID(), -1);
    // One finger at a time takes only the round ring: the corner is outside.
    s->setTouchMode(0);
    seen.clear();
    // The same corner that was taken before: 134 is more than r, so the round test refuses it. The
    // next point, (-60, 60), is about 85 away and is taken.
    tap(kNested + Vec2(-95, 95));
    EXPECT_TRUE(seen.empty());
    tap(kNested + Vec2(-60, 60));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
}

TEST_F(JoystickTest, OnlyTheRingStickReadsMaskBitZeroAndItShowsItself) {
    UIJoyStickBase* s = stick("stick");
    UIJoyStickBase* p = stick("pads");
    watch(s);
    watch(p);
    // Mask 2 has bit 0 clear, which shuts out the ring stick but not the pads.
    ui()->setTouchMask(2);
    tap(kStick);
    EXPECT_TRUE(seen.empty());
    tap(kPads);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
    ui()->setTouchMask(1);
    // Hidden by hand, the ring stick still takes the press and turns itself visible on it, before
    // the finger is lifted.
    s->setVisible(false);
    down(kStick);
    EXPECT_TRUE(s->isVisible());
    up(kStick);
}

TEST_F(JoystickTest, InactiveSticksIgnoreTouchesAndActiveOnesMoveTheirThumbAgain) {
    UIJoyStick* s = stick<UIJoyStick>("stick");
    watch(s);
    s->InActive();
    EXPECT_FALSE(s->isActive());
    down(kStick + Vec2(100, 0));
    EXPECT_TRUE(seen.empty());
    // The finger is lifted before the stick is active again, so the next press starts from no
    // finger down.
    up(kStick + Vec2(100, 0));
    s->Active();
    down(kStick + Vec2(100, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    et::step(1);
    // The press alone sets the target 100 to the right; one frame covers half of it.
    EXPECT_FLOAT_EQ(s->getThumb()->getPositionX() - kStick.x, 50);
    up(kStick + Vec2(100, 0));
}

TEST_F(JoystickTest, AVirtualIdReportsDirectionAndStrength) {
    ControlManager* pad = kx::SingletonT<ControlManager>::getInstance();
    // One entry is enough for virtual id 0. Without a table the reports would be ignored.
    pad->initJoyControlCount(1);
    UIJoyStick* s = stick<UIJoyStick>("stick");
    // The block reaches 200 to each side of the centre, so a press at 300 misses it, though a
    // finger already taken may move that far.
    down(kStick + Vec2(300, 0));  // outside the square: not taken
    EXPECT_FALSE(pad->testJoyState(0, ControlManager::kHeld));
    up(kStick + Vec2(300, 0));
    down(kStick + Vec2(0, 100));
    // The held report is there without a frame. x carries the direction and y the strength:
    // straight up at half of r gives 0 and 25.
    ControlManager::JoyBaseState held = pad->getJoyState(0, ControlManager::kHeld);
    EXPECT_TRUE(held.on);
    EXPECT_EQ(held.x, 0);
    EXPECT_EQ(held.y, 25);
    move(kStick + Vec2(300, 0));
    et::step(1);  // the touching report of the frame and the press pulse
    held = pad->getJoyState(0, ControlManager::kHeld);
    // The reading of 90.05 degrees arrives as the whole number 90.
    EXPECT_EQ(held.x, 90);
    EXPECT_EQ(held.y, 100);
    EXPECT_TRUE(pad->testJoyState(0, ControlManager::kPressed));
    up(kStick + Vec2(300, 0));
    EXPECT_FALSE(pad->testJoyState(0, ControlManager::kHeld));
    EXPECT_FALSE(s->isPressed());
    et::step(1);
    // The release is a pulse and needs the frame stepped above, while the held entry was already
    // off right after the finger went up.
    const ControlManager::JoyBaseState released = pad->getJoyState(0, ControlManager::kReleased);
    EXPECT_TRUE(released.on);
    EXPECT_EQ(released.x, 90);  // the several-fingers end reports before the stick recentres
    EXPECT_EQ(released.y, 100);
}

}  // namespace
}  // namespace controls_test
