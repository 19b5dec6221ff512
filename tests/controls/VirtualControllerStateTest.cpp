// The virtual controller state: held levels at once, pulses one frame after
// the report and for one frame only, frame by frame.
#include "qorCore/widgets/ControlManager.h"
#include "tests/uicore/UICoreFixture.h"

namespace controls_test {
namespace {

using kx::ControlManager;
using uicore_test::et::step;

// One object serves all tests in the process, so whatever a test leaves in it is still there for
// the next.
ControlManager* pad() { return kx::SingletonT<ControlManager>::getInstance(); }

// Starts and ends each test with an active controller and empty tables; a test that needs entries
// creates them itself.
class VirtualControllerStateTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        // Brought to a known state before the test as well as after it, so the result does not
        // depend on what ran earlier.
        pad()->setActivate(true);
        pad()->initButtonControlCount(0);
        pad()->initJoyControlCount(0);
    }
    void TearDown() override {
        // One test switches the controller off on purpose. Switching it on here keeps the reports
        // of later tests from being ignored.
        pad()->setActivate(true);
        pad()->initButtonControlCount(0);
        pad()->initJoyControlCount(0);
        UICoreTest::TearDown();
    }
    // The five flags of a button, in state order.
    static std::vector<bool> button(int index) {
        // The index in the result is the value of the state, so the numbering 0 to 4 must keep the
        // order double, pressed, released, held, idle in which the expected flags are written.
        std::vector<bool> flags;
        for (int s = 0; s <= 4; ++s)
            flags.push_back(pad()->testButtonState(index, static_cast<ControlManager::ControlState>(s)));
        return flags;
    }
};

using Flags = std::vector<bool>;
//                   double pressed released held  idle
const Flags kRest = {false, false, false, false, true};

TEST_F(VirtualControllerStateTest, WithoutTablesEveryReportIsIgnoredAndEveryReadIsOff) {
    pad()->setButtonState(0, ControlManager::kPressed, true);
    pad()->setButtonState(0, ControlManager::kHeld, true);
    pad()->setJoyState(0, ControlManager::kHeld, true, 90, 100);
    step(2);
    EXPECT_FALSE(pad()->testButtonState(0, ControlManager::kPressed));
    // Reads outside the tables answer an entry that is off and add nothing.
    EXPECT_FALSE(pad()->testButtonState(0, ControlManager::kIdle));
    // An entry outside the table is not the same as one at rest: here even idle is off, while a
    // real button at rest has idle on. A negative index is answered in the same way.
    EXPECT_FALSE(pad()->testButtonState(-1, ControlManager::kIdle));
    const ControlManager::JoyBaseState joy = pad()->getJoyState(7, ControlManager::kHeld);
    EXPECT_FALSE(joy.on);
    EXPECT_EQ(joy.x, 0);
    EXPECT_EQ(joy.y, 0);
    // Neither the reports nor the reads above have made the tables grow.
    EXPECT_EQ(pad()->getButtonControlCount(), 0u);
    EXPECT_EQ(pad()->getJoyControlCount(), 0u);
}

TEST_F(VirtualControllerStateTest, APressAndReleaseFrameByFrame) {
    // Two entries, so that button 0 can show that reports for button 1 stay with button 1.
    pad()->initButtonControlCount(2);
    EXPECT_EQ(button(1), kRest);
    EXPECT_EQ(button(0), kRest);
    pad()->setButtonState(1, ControlManager::kPressed, true);  // frame 0: reported
    EXPECT_EQ(button(1), kRest);
    step(1);  // frame 1: the pulse
    EXPECT_EQ(button(1), (Flags{false, true, false, false, false}));
    // Held is a level and not a pulse: it shows at once and stays through the next frame, beside
    // the press pulse that is still on.
    pad()->setButtonState(1, ControlManager::kHeld, true);
    EXPECT_EQ(button(1), (Flags{false, true, false, true, false}));
    step(1);  // frame 2: the pulse is gone, still held
    EXPECT_EQ(button(1), (Flags{false, false, false, true, false}));
    // Switching held off does not bring idle back. All five flags are off until the release pulse
    // has come and gone, so a reader must not take "not held" for "idle".
    pad()->setButtonState(1, ControlManager::kHeld, false);
    pad()->setButtonState(1, ControlManager::kReleased, true);
    EXPECT_EQ(button(1), (Flags{false, false, false, false, false}));
    step(1);  // frame 3: the release pulse, not idle yet
    EXPECT_EQ(button(1), (Flags{false, false, true, false, false}));
    step(1);  // frame 4: at rest
    EXPECT_EQ(button(1), kRest);
    EXPECT_EQ(button(0), kRest);  // the other button never moved
}

TEST_F(VirtualControllerStateTest, ADoublePulseAndAnOffReportLeaveTheIdleFlag) {
    pad()->initButtonControlCount(1);
    // A double clears idle when it comes on, but its end does not set idle again. Only the end of
    // a release does that in the frames traced by these tests, so the button is left with all
    // flags off.
    pad()->setButtonState(0, ControlManager::kDouble, true);
    step(1);
    EXPECT_EQ(button(0), (Flags{true, false, false, false, false}));
    step(1);
    EXPECT_EQ(button(0), (Flags{false, false, false, false, false}));
    // Creating the table again with the same count puts its entries back at rest, which the last
    // check of this test relies on.
    pad()->initButtonControlCount(1);
    pad()->setButtonState(0, ControlManager::kPressed, false);  // an off pulse: no second step
    // 9 lies outside the states 0 to 4, so the report has no effect.
    pad()->setButtonState(0, static_cast<ControlManager::ControlState>(9), true);
    step(2);
    EXPECT_EQ(button(0), kRest);
}

TEST_F(VirtualControllerStateTest, DeactivatingDuringAHoldClearsItAndDropsPendingPulses) {
    pad()->initButtonControlCount(1);
    pad()->initJoyControlCount(1);
    pad()->setButtonState(0, ControlManager::kHeld, true);
    pad()->setButtonState(0, ControlManager::kPressed, true);
    pad()->setJoyState(0, ControlManager::kHeld, true, 45, 80);
    pad()->setJoyState(0, ControlManager::kPressed, true, 45, 80);
    // The held level goes at once, without waiting for a frame.
    pad()->setActivate(false);
    EXPECT_EQ(button(0), kRest);
    EXPECT_FALSE(pad()->testJoyState(0, ControlManager::kHeld));
    // Direction and strength survive the reset, so they mean something only while the entry is on.
    EXPECT_EQ(pad()->getJoyState(0, ControlManager::kHeld).x, 45);  // kept by the reset
    step(2);  // the pulses queued before were dropped when they came to run
    EXPECT_EQ(button(0), kRest);
    EXPECT_FALSE(pad()->testJoyState(0, ControlManager::kPressed));
    // While the controller is off, new reports are refused too, both the level and the pulse.
    pad()->setButtonState(0, ControlManager::kHeld, true);
    pad()->setButtonState(0, ControlManager::kPressed, true);
    step(1);
    EXPECT_EQ(button(0), kRest);
    pad()->setActivate(true);
    // A new report is needed after switching on; what was sent meanwhile does not come back.
    pad()->setButtonState(0, ControlManager::kPressed, true);
    step(1);
    EXPECT_EQ(button(0), (Flags{false, true, false, false, false}));
}

TEST_F(VirtualControllerStateTest, APulseWhoseTableShrankMeanwhileIsDropped) {
    pad()->initButtonControlCount(3);
    pad()->initJoyControlCount(3);
    // Both pulses are queued for index 2 and the tables then shrink to one entry. The index has to
    // be tested again when the pulse runs, not just when it is reported.
    pad()->setButtonState(2, ControlManager::kPressed, true);
    pad()->setJoyState(2, ControlManager::kReleased, true, 10, 20);
    pad()->initButtonControlCount(1);
    pad()->initJoyControlCount(1);
    step(2);
    // A dropped pulse must not make the table grow again to fit its index.
    EXPECT_EQ(pad()->getButtonControlCount(), 1u);
    EXPECT_EQ(button(0), kRest);
    // Shrunk between the two steps of a pulse: the second one is dropped too.
    pad()->initButtonControlCount(2);
    pad()->setButtonState(1, ControlManager::kReleased, true);
    // This frame switches the pulse on; the next one would switch it off, but entry 1 is gone by
    // then.
    step(1);
    pad()->initButtonControlCount(1);
    step(1);
    EXPECT_EQ(pad()->getButtonControlCount(), 1u);
}

TEST_F(VirtualControllerStateTest, JoystickReportsCarryDirectionAndStrength) {
    pad()->initJoyControlCount(1);
    pad()->setJoyState(0, ControlManager::kPressed, true, 90, 100);
    pad()->setJoyState(0, ControlManager::kHeld, true, 90, 100);
    ControlManager::JoyBaseState held = pad()->getJoyState(0, ControlManager::kHeld);
    EXPECT_TRUE(held.on);
    EXPECT_EQ(held.x, 90);
    EXPECT_EQ(held.y, 100);
    // The press is still waiting for its frame, while the held report made after it can already be
    // read.
    EXPECT_FALSE(pad()->testJoyState(0, ControlManager::kPressed));
    step(1);
    const ControlManager::JoyBaseState pressed = pad()->getJoyState(0, ControlManager::kPressed);
    EXPECT_TRUE(pressed.on);
    // The pulse brings its direction and strength along, so they are the values of the moment it
    // was reported.
    EXPECT_EQ(pressed.x, 90);
    EXPECT_EQ(pressed.y, 100);
    step(1);
    const ControlManager::JoyBaseState gone = pad()->getJoyState(0, ControlManager::kPressed);
    EXPECT_FALSE(gone.on);
    // The end of a pulse clears direction and strength as well, unlike deactivating, which keeps
    // them.
    EXPECT_EQ(gone.x, 0);
    EXPECT_EQ(gone.y, 0);
    // A joystick's reports never touch its idle entry.
    pad()->setJoyState(0, ControlManager::kHeld, false, 0, 0);
    pad()->setJoyState(0, ControlManager::kReleased, true, 180, 50);
    // Two frames let the release pulse come and go. Idle is on afterwards, as it is for a button
    // after a release.
    step(2);
    EXPECT_TRUE(pad()->testJoyState(0, ControlManager::kIdle));
    EXPECT_FALSE(pad()->testJoyState(0, ControlManager::kHeld));
}

}  // namespace
}  // namespace controls_test
