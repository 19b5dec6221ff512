// The push button under real touches: one table of touch scripts for the
// one-finger and several-fingers modes (a button in a real list view
// dragged with it among them), the 0.05 s ticks (touching, double within 4
// ticks, hold at 0.5 s), the press looks, and its slots.
#include <functional>

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/ControlManager.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UIListView.h"
#include "tests/controls/AniBoxFixture.h"

namespace controls_test {
namespace {

using kx::UIButton;

// Button values: anchor, enter, out, press, release, touch mode, virtual
// button, click, swallow, press look, language.
const char* kForms = R"([
  {"name": "b", "elements": [
    {"name": "b", "rect": [0, 0, 720, 1280]},
    {"name": "holder", "rect": [100, 400, 520, 300]},
    {"name": "one", "father": "holder", "rect": [200, 500, 200, 100], "ani1": [0, 1, -1]},
    {"name": "multi", "rect": [200, 900, 200, 100]}]},
  {"name": "listed", "elements": [
    {"name": "listed", "rect": [0, 0, 720, 1280]},
    {"name": "list", "rect": [100, 40, 520, 300]},
    {"name": "inlist", "father": "list", "z": 1, "rect": [0, 0, 200, 100], "ani1": [0, 1, -1]},
    {"name": "filler", "father": "list", "z": 2, "rect": [0, 0, 520, 400]}]},
  {"name": "looks", "elements": [
    {"name": "looks", "rect": [0, 0, 720, 1280]},
    {"name": "shrink", "rect": [0, 0, 200, 100], "ani1": [0, 1, -1]},
    {"name": "once", "rect": [0, 200, 200, 100], "ani1": [0, 1, -1], "ani2": [1, 0, -1]},
    {"name": "loop", "rect": [0, 400, 200, 100], "ani1": [0, 1, -1], "ani2": [1, 0, -1]},
    {"name": "acted", "rect": [0, 600, 200, 100], "ani1": [0, 1, -1], "ani2": [1, 0, -1]},
    {"name": "nine", "rect": [0, 800, 200, 100], "ani1": [0, 1, -1], "ani2": [1, 0, -1]}]}
])";
// Values follow the slot order listed above the forms, counted from 0. For "one", slots 1 and 2
// give enter action 0 and out action 1, slot 6 virtual button 3, slot 7 click action 1 and slot 10
// the language flag. "nine" stops after slot 8, so its press look and language flag must come from
// defaults.
const char* kControls = R"([
  {"name": "b", "controls": [
    {"element": "holder", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]},
    {"element": "one", "type": "T1", "values": [0, 0, 1, -1, -1, 0, 3, 1, 1, 0, 1]},
    {"element": "multi", "type": "T1", "values": [0, 0, -1, -1, -1, 1, -1, 1, 0, 0, 0]}]},
  {"name": "listed", "controls": [
    {"element": "list", "type": "T8", "values": [0, -1, -1, 1, 0, 2, 0.0, 0, 0, 0, 0, 0]},
    {"element": "inlist", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0]},
    {"element": "filler", "type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]}]},
  {"name": "looks", "controls": [
    {"element": "shrink", "type": "T1", "values": [0, -1, -1, -1, -1, 0, 2, -1, 1, 0, 0]},
    {"element": "once", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 1, 1, 0]},
    {"element": "loop", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 1, 2, 0]},
    {"element": "acted", "type": "T1", "values": [0, -1, -1, 0, 1, 0, -1, -1, 1, 1, 0]},
    {"element": "nine", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 1]}]}
])";

// Members are public because the scripts are lambdas that reach them through a ButtonTest
// reference. The watched buttons write to the shared "seen" and "touching", so a test that needs a
// fresh record has to clear them first.
class ButtonTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        load(kForms, kControls);
        form = show("b");
        ASSERT_NE(form, nullptr);
        one = button(form, "one");
        multi = button(form, "multi");
        ASSERT_NE(one, nullptr);
        ASSERT_NE(multi, nullptr);
        UIBase* listed = show("listed");
        ASSERT_NE(listed, nullptr);
        list = dynamic_cast<kx::UIListView*>(listed->findChildByName("listed", "list"));
        inList = button(listed, "inlist");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(inList, nullptr);
        // The two items are "inlist" and "filler"; without both the list could not scroll and the
        // drag scripts would prove nothing.
        ASSERT_EQ(list->getCustomListView()->getItemCount(), 2);
        // Watching also sets a touching callback, which schedules the tick that stepTicks() waits
        // for on these three buttons.
        for (UIButton* b : {one, multi, inList}) watch(b);
        et::step(1);
    }
    // Gives null both for a missing name and for a control of another class. Tests that use the
    // result unchecked rely on the form data above.
    UIButton* button(UIBase* f, const char* name) {
        return dynamic_cast<UIButton*>(f->findChildByName(f->getFormName(), name));
    }
    // Order matters for the named events, so they go into one list. Touching repeats on each tick
    // of a press and is only counted, which keeps the expected lists independent of how long a
    // finger stays down. The 0.5 s hold delay equals 10 ticks of 0.05 s.
    void watch(UIButton* b) {
        b->setTouchEnterCallback([this](UIBase*) { seen.push_back("enter"); });
        b->setTouchEndCallback([this](UIBase*) { seen.push_back("end"); });
        b->setTouchCancelCallback([this](UIBase*) { seen.push_back("cancel"); });
        b->setTouchingCallback([this](UIBase*) { ++touching; });
        b->setTouchDoubleCallback([this](UIBase*) { seen.push_back("double"); });
        b->setTouchAndHoldCallback([this](UIBase*) { seen.push_back("hold"); }, 0.5f);
    }
    UIBase* holder() { return form->findChildByName("b", "holder"); }
    // Where the button is on the screen now (design points): the centre of
    // its touch rectangle, and its origin.
    static engine::Vec2 centreOf(UIButton* b) {
        // Read from the world transform at the time of the call, so the point follows a button
        // that its list has scrolled.
        const engine::Rect r = b->getTouchRectInWorldTransform();
        return engine::Vec2(r.getMidX(), r.getMidY());
    }
    static engine::Vec2 originOf(UIButton* b) { return b->convertToWorldSpace(engine::Vec2::ZERO); }
    // A real drag of `points` upwards from the listed button's centre, in
    // five moves a frame apart; the list carries the button with the finger.
    void dragList(float points) {
        // Both points are taken before the drag, since the list moves the button and later calls
        // would return the new place.
        const engine::Vec2 from = centreOf(inList), start = originOf(inList);
        et::dragOverFrames(from, from + engine::Vec2(0, points), 5);
        // Proves that the list really carried the button. Otherwise a cancel could come from the
        // finger leaving a button that stood still.
        EXPECT_NEAR(originOf(inList).y - start.y, points, 0.5f);
        EXPECT_FLOAT_EQ(originOf(inList).x, start.x);
        EXPECT_EQ(kx::CustomListView::scrollingListView_, nullptr);  // the release ended the drag
    }
    // Steps frames until the button's tick counter has grown by `ticks`.
    static void stepTicks(UIButton* b, int ticks) {
        // The target is relative to the present count, so calls can follow one another in a
        // script. The limit of 1000 frames ends the loop for a button whose tick is not scheduled;
        // nothing is reported then, and the caller's own checks have to notice.
        const int target = b->getTickCount() + ticks;
        for (int frames = 0; b->getTickCount() < target && frames < 1000; ++frames) et::step(1);
    }

    // Set by SetUp() to form "b"; holder() goes through it, so it must not be null when a script
    // runs.
    UIBase* form = nullptr;
    UIButton* one = nullptr;    // one finger, block (200, 500, 200, 100), in "holder"
    UIButton* multi = nullptr;  // several fingers, block (200, 900, 200, 100)
    // A vertical list without bounce or inertia (view 520 x 300 at block
    // (100, 40)) holding a one-finger button that lets touches through
    // (slot 8 is 0) over a tall filler item, so it can scroll.
    kx::UIListView* list = nullptr;
    UIButton* inList = nullptr;
    std::vector<std::string> seen;
    int touching = 0;
};

TEST_F(ButtonTest, SlotsOfTheStandAloneButton) {
    EXPECT_EQ(one->getButtonTouchMode(), UIBase::kTouchOneByOne);
    EXPECT_TRUE(one->isSwallowTouches());
    // Slot 8 is 0 for "multi" and 1 for "one", so the two buttons cover both values of the swallow
    // flag.
    EXPECT_FALSE(button(form, "multi")->isSwallowTouches());
    EXPECT_EQ(one->getEnterActionID(), 0);
    EXPECT_EQ(one->getOutActionID(), 1);
    EXPECT_EQ(one->getClickActionID(), 1);
    EXPECT_EQ(one->getVirtualButtonID(), 3);
    EXPECT_TRUE(one->isLanguagePictures());
    EXPECT_EQ(one->getMask(), nullptr);  // the box's slots 3-8 are the button's own
    EXPECT_EQ(one->getBoxTouchMode(), kx::UIAniBox::kTouchNone);
    EXPECT_EQ(multi->getButtonTouchMode(), UIBase::kTouchAllAtOnce);
    // The touch mode decides which listener exists: a several-fingers button has the multi-touch
    // one and no one-finger listener beside it.
    EXPECT_NE(multi->getMultiTouchListener(), nullptr);
    EXPECT_EQ(multi->getTouchListener(), nullptr);
    UIBase* looks = show("looks");
    // Exactly 9 values: no press-look mode, no language flag.
    UIButton* nine = button(looks, "nine");
    // With slot 9 absent the look falls back to shrinking, the same as an explicit 0.
    EXPECT_EQ(nine->getPressLookMode(), UIButton::kPressShrink);
    EXPECT_FALSE(nine->isLanguagePictures());
    EXPECT_EQ(nine->getClickActionID(), -1);
    UIButton* once = button(looks, "once");
    // "ani1" [0, 1, -1] gives class 0, action 1 for the normal look, and "ani2" [1, 0, -1] gives
    // class 1 for the pressed one. "once" and "loop" have equal animation data, so their different
    // play states come from slot 9, which is 1 and 2.
    EXPECT_EQ(once->getNormalAnimation().classId, 0);
    EXPECT_EQ(once->getNormalAnimation().actionId, 1);
    EXPECT_EQ(once->getPressedAnimation().classId, 1);
    EXPECT_EQ(once->getPressedAnimation().playState, kx::AniPlayStateOnce);
    EXPECT_EQ(button(looks, "loop")->getPressedAnimation().playState, kx::AniPlayStateLoop);
}

// One row of the table: "run" plays the touches, and "events" is the complete ordered list that
// "seen" must equal afterwards. An extra event fails a row just as a lost one does.
struct Script {
    const char* name;
    std::function<void(ButtonTest&)> run;
    std::vector<std::string> events;
};

// The button's centre (300, 730) in design points; (500, 200) is outside both.
const engine::Vec2 kOne(300, 730), kMulti(300, 330), kOut(600, 100);

// Rows run in turn on one fixture and the same buttons. A row that changes shared state either
// puts it back itself or relies on the cleanup at the end of the loop.
TEST_F(ButtonTest, TouchScriptsOfBothModes) {
    const Script scripts[] = {
        {"press and release inside", [](ButtonTest&) { et::tap(kOne); }, {"enter", "end"}},
        {"a second finger never presses",
         [](ButtonTest&) {
             // Finger 0 is down elsewhere when finger 1 lands on the button. One-finger mode
             // ignores finger 1 even though the first finger never touched this button.
             et::touchDown(kOut, 0);
             et::touchDown(kOne, 1);
             et::touchUp(kOne, 1);
             et::touchUp(kOut, 0);
         },
         {}},
        {"a press while the enter action runs",
         [](ButtonTest& t) {
             // The running enter action alone blocks the press here, as the loop has already set
             // the click lock to 0.
             t.one->runEnterAction();
             et::tap(kOne);
         },
         {}},
        {"a press while the click lock is above 0",
         [](ButtonTest&) {
             ui()->setTouchLockCounter(3);
             et::tap(kOne);
         },
         {}},
        {"a release while the click lock is above 0",
         [](ButtonTest&) {
             // The lock is raised after the press was taken, so "enter" is already recorded. The
             // release then gives neither "end" nor "cancel", yet the button must not stay
             // pressed, which the loop checks.
             et::touchDown(kOne);
             ui()->setTouchLockCounter(3);
             et::touchUp(kOne);
         },
         {"enter"}},
        {"moved 25 points with its father box",
         [](ButtonTest& t) {
             // The box and the finger both go up 25 points, so the finger is still inside: the
             // button now spans y 705 to 805 and the finger is at 755. The cancel therefore comes
             // from how far the button travelled, not from sliding out.
             UIBase* h = t.holder();
             et::touchDown(kOne);
             h->setPositionY(h->getPositionY() + 25);
             et::touchMove(kOne + engine::Vec2(0, 25));
             et::touchUp(kOne + engine::Vec2(0, 25));
         },
         {"enter", "cancel"}},
        {"moved 15 points with its father box",
         [](ButtonTest& t) {
             // The finger stays at x 300 while the button shifts to x 185 to 385, so it is still
             // inside. Fifteen points cause no cancel and 25 do, which puts the scroll limit
             // between them.
             UIBase* h = t.holder();
             et::touchDown(kOne);
             h->setPositionX(h->getPositionX() - 15);
             et::touchUp(kOne);
         },
         {"enter", "end"}},
        {"moved 25 points by a real list it is an item of",
         [](ButtonTest& t) { t.dragList(25); },
         {"enter", "cancel"}},
        {"moved 15 points by a real list it is an item of",
         [](ButtonTest& t) { t.dragList(15); },
         {"enter", "end"}},
        {"moved 25 points while scroll checks are ignored",
         [](ButtonTest& t) {
             UIBase* h = t.holder();
             // The same 25-point shift as the cancelled row, but with the check off it ends as a
             // click. The flag lives on the shared manager, so the row must clear it again or
             // later scroll rows would fail.
             ui()->setIgnoreScrollCheck(true);
             et::touchDown(kOne);
             h->setPositionY(h->getPositionY() + 25);
             et::touchUp(kOne + engine::Vec2(0, 25));
             ui()->setIgnoreScrollCheck(false);
         },
         {"enter", "end"}},
        {"slid out and released outside",
         [](ButtonTest&) {
             // The finger returns before the release, so the release point is inside the button.
             // There is still no "end", because leaving the rectangle has already finished the
             // press.
             et::touchDown(kOne);
             et::touchMove(kOut);
             et::touchMove(kOut + engine::Vec2(5, 5));
             et::touchMove(kOne);  // back inside: no new press, no click
             et::touchUp(kOne);
         },
         {"enter", "cancel", "cancel"}},
        {"double at 4 ticks",
         [](ButtonTest& t) {
             // Four ticks is the last gap that counts. "double" is reported during the second
             // press, after its "enter" and before its "end".
             et::tap(kOne);
             stepTicks(t.one, 4);
             et::tap(kOne);
         },
         {"enter", "end", "enter", "double", "end"}},
        {"no double at 5 ticks; the second press is the new first",
         [](ButtonTest& t) {
             // The second tap comes 5 ticks after the first, which is too late, so it starts a new
             // pair. The third comes 2 ticks after the second and makes the double.
             UIButton* b = t.one;
             et::tap(kOne);
             stepTicks(b, 5);
             et::tap(kOne);
             stepTicks(b, 2);
             et::tap(kOne);
         },
         {"enter", "end", "enter", "end", "enter", "double", "end"}},
        {"hold at 0.5 s, once",
         [](ButtonTest& t) {
             UIButton* b = t.one;
             et::touchDown(kOne);
             // Nine ticks are 0.45 s, so only "enter" may be there. The tenth reaches 0.5 s and
             // reports the hold; ten more would show a repeated hold. The release still gives
             // "end".
             stepTicks(b, 9);
             EXPECT_TRUE(t.seen == std::vector<std::string>{"enter"});
             stepTicks(b, 1);
             stepTicks(b, 10);
             et::touchUp(kOne);
         },
         {"enter", "hold", "end"}},
        {"a system cancel, one finger",
         [](ButtonTest& t) {
             UIButton* b = t.one;
             et::touchDown(kOne);
             stepTicks(b, 2);
             et::touchCancel(kOne);
             // The count is saved right after the cancel. Twelve further ticks pass the 10-tick
             // hold delay too, so a press that lived on would show up as more touching or as a
             // late "hold".
             const int held = t.touching;
             stepTicks(b, 12);
             EXPECT_EQ(t.touching, held);
             EXPECT_FALSE(b->isPressed());
         },
         {"enter", "cancel"}},
        {"several fingers: press and release inside", [](ButtonTest&) { et::tap(kMulti); }, {"enter", "end"}},
        {"several fingers: a second finger presses, the first is elsewhere",
         [](ButtonTest&) {
             // The same finger order as the one-finger row above, with the opposite result: here
             // finger 1 may press while finger 0 is down elsewhere.
             et::touchDown(kOut, 0);
             et::touchDown(kMulti, 1);
             et::touchUp(kMulti, 1);
             et::touchUp(kOut, 0);
         },
         {"enter", "end"}},
        {"several fingers: slid out",
         [](ButtonTest&) {
             // Leaving the rectangle cancels the press, and the release outside adds no second
             // event.
             et::touchDown(kMulti);
             et::touchMove(kOut);
             et::touchUp(kOut);
         },
         {"enter", "cancel"}},
        {"several fingers: no click lock",
         [](ButtonTest&) {
             // A lock of 3 stops both press and release in one-finger mode; this mode reports both
             // as usual.
             ui()->setTouchLockCounter(3);
             et::tap(kMulti);
         },
         {"enter", "end"}},
        {"several fingers: a system cancel ends the press",
         [](ButtonTest& t) {
             // Checks that touching stops and no late hold follows, then taps again: a press left
             // half open by the cancel could block the next one.
             UIButton* b = t.multi;
             et::touchDown(kMulti);
             stepTicks(b, 2);
             et::touchCancel(kMulti);
             const int held = t.touching;
             stepTicks(b, 12);
             EXPECT_EQ(t.touching, held);
             EXPECT_FALSE(b->isPressed());
             et::tap(kMulti);  // a new press is taken
         },
         {"enter", "cancel", "enter", "end"}},
        {"several fingers: disabled",
         [](ButtonTest& t) {
             t.multi->setTouchEnable(false);
             et::tap(kMulti);
             t.multi->setTouchEnable(true);
         },
         {}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        seen.clear();
        touching = 0;
        // A row may leave the lock above 0, and the next row's press on "one" would then be
        // refused.
        ui()->setTouchLockCounter(0);
        s.run(*this);
        EXPECT_EQ(seen, s.events);
        EXPECT_FALSE(one->isPressed());
        EXPECT_FALSE(multi->isPressed());
        EXPECT_FALSE(inList->isPressed());
        // Let the press looks, the click action and the lock settle.
        one->stopAllActions();
        multi->stopAllActions();
        inList->stopAllActions();
        // Undoes the shifts of the scroll rows; kOne is a fixed point and has to lie on the button
        // again.
        holder()->setPosition(holder()->getSavedPosition());
        list->jumpToTop();
        // Six ticks are more than the 4-tick double window, so the next row's first tap cannot
        // pair with this row's last one.
        stepTicks(one, 6);
    }
}

TEST_F(ButtonTest, AClickRunsTheClickActionAndResetsTheLockWhileTouchingTicks) {
    // Starts from an open lock, as a one-finger press is refused above 0.
    ui()->setTouchLockCounter(0);
    et::touchDown(kOne);
    EXPECT_TRUE(one->isPressed());
    stepTicks(one, 3);
    // One call for each tick held: the other watched buttons share this counter but are not
    // pressed, so they add nothing.
    EXPECT_EQ(touching, 3);
    et::touchUp(kOne);
    // The release look and click action 1 (0.5 s).
    EXPECT_EQ(one->getNumberOfRunningActions(), 2u);
    stepTicks(one, 3);
    EXPECT_EQ(touching, 3);  // released: no more touching
    EXPECT_EQ(ui()->getTouchLockCounter(), 0);
    // A press outside the rectangle is not taken.
    seen.clear();
    et::tap(kOut);
    EXPECT_TRUE(seen.empty());
}

// Only the ancestors are hidden, never the buttons themselves, so the press test has to take the
// visibility of parents into account in both touch modes.
TEST_F(ButtonTest, AButtonInAHiddenContainerCannotPress) {
    form->findChildByName("b", "holder")->setVisible(false);
    et::tap(kOne);
    multi->getParent()->setVisible(false);
    et::tap(kMulti);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ButtonTest, RefusedByUserTouchAndTouchMask) {
    one->setEnableUserTouch(false);
    et::tap(kOne);
    // User touch is allowed again before the mask is changed, so the next refusal can come from
    // the mask alone.
    one->setEnableUserTouch(true);
    one->setTouchMask(8);
    et::tap(kOne);
    multi->setTouchMask(8);
    et::tap(kMulti);
    EXPECT_TRUE(seen.empty());
    // With mask 1 the same tap works, which shows that the earlier silence came from the refusals
    // and not from a missed button.
    one->setTouchMask(1);
    et::tap(kOne);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
}

TEST_F(ButtonTest, TheTickIsScheduledByTheFirstTouchingDoubleOrHoldCallback) {
    UIBase* looks = show("looks");
    // The variable holds "nine", which has no virtual button id. The form's real "shrink" has id 2
    // and is ticked from the start for its reports, so it could not show an idle tick.
    UIButton* shrink = button(looks, "nine");
    EXPECT_FALSE(shrink->isUpdateScheduled());
    et::step(10);
    EXPECT_EQ(shrink->getTickCount(), 0);
    shrink->setTouchAndHoldCallback([](UIBase*) {}, 0.2f);
    EXPECT_TRUE(shrink->isUpdateScheduled());
    EXPECT_FLOAT_EQ(shrink->getHoldDelay(), 0.2f);
    stepTicks(shrink, 2);
    EXPECT_EQ(shrink->getTickCount(), 2);
}

TEST_F(ButtonTest, AVirtualButtonReportsItsTouchesToTheController) {
    kx::ControlManager* pad = kx::SingletonT<kx::ControlManager>::getInstance();
    // Three controls have the ids 0 to 2, which just covers the id 2 of "shrink".
    pad->initButtonControlCount(3);
    UIBase* looks = show("looks");
    UIButton* shrink = button(looks, "shrink");
    EXPECT_EQ(shrink->getVirtualButtonID(), 2);
    EXPECT_TRUE(shrink->isUpdateScheduled());  // its touching report needs the tick
    using S = kx::ControlManager;
    // Five flags in the order double, pressed, released, held, idle, so "01000" means pressed and
    // nothing else. Comparing the whole string also catches a state that is on when it should not
    // be.
    auto states = [pad] {
        std::string flags;
        for (S::ControlState s : {S::kDouble, S::kPressed, S::kReleased, S::kHeld, S::kIdle})
            flags += pad->testButtonState(2, s) ? '1' : '0';
        return flags;
    };
    const engine::Vec2 centre(100, 1230);
    // Press and release are pulses that appear on the next frame and last one frame, while held
    // starts with a tick and drops at once on release. Between the release and its pulse no flag
    // is set, hence "00000", and idle returns a frame after the pulse.
    et::touchDown(centre);
    EXPECT_EQ(states(), "00001");  // the pulse comes next frame
    et::step(1);
    EXPECT_EQ(states(), "01000");
    stepTicks(shrink, 1);
    EXPECT_EQ(states(), "00010");  // held on the tick
    et::touchUp(centre);
    EXPECT_EQ(states(), "00000");  // held off at once
    et::step(1);
    EXPECT_EQ(states(), "00100");
    et::step(1);
    EXPECT_EQ(states(), "00001");
    // A second tap within 4 ticks reports a double.
    et::tap(centre);
    et::step(1);
    EXPECT_EQ(states()[0], '1');
    // A form's own callback replaces that kind's report.
    et::step(3);
    shrink->setTouchEnterCallback([](UIBase*) {});
    // Waits past the 4-tick double window, so the press below is a plain one and its missing
    // pressed flag is due to the replaced callback.
    stepTicks(shrink, 6);
    et::touchDown(centre);
    et::step(1);
    EXPECT_EQ(states()[1], '0');
    et::touchUp(centre);
    // The controller is a singleton that outlives this test, so its controls are taken away again.
    pad->initButtonControlCount(0);
}

TEST_F(ButtonTest, CodeBuiltButtonsFromAStemOrFromDataIndexes) {
    // From a stem: that animation, a swallowing one-finger listener.
    UIButton* byStem = UIButton::create();
    byStem->initWith("idle", 0, kx::AniPlayStateLoop, 0);
    ASSERT_NE(byStem->getAniPlayer(), nullptr);
    EXPECT_EQ(byStem->getAniPlayer()->getPlayer()->getClassID(), 1);
    EXPECT_TRUE(byStem->isSwallowTouches());
    // From the indexes of "looks"/"shrink": its block's animation and place.
    const auto& index = ui()->getUIDataIndexByName("looks", "shrink");
    UIButton* byIndex = UIButton::create();
    // The last argument is the touch mode: 1 gives the multi-touch listener checked below, where
    // the stem form passed 0 and got a swallowing one-finger one.
    byIndex->initWith(index.formIndex, index.elementIndex, 1);
    ASSERT_NE(byIndex->getAniPlayer(), nullptr);
    EXPECT_EQ(byIndex->getAniPlayer()->getPlayer()->getActionID(), 1);
    // Block (0, 0, 200, 100) counts y downwards from 1280, so its centre is x 100 and y 1280 - 50
    // = 1230.
    EXPECT_EQ(byIndex->getPosition(), engine::Vec2(100, 1230));
    EXPECT_EQ(byIndex->getContentSize(), engine::Size(200, 100));
    EXPECT_NE(byIndex->getMultiTouchListener(), nullptr);
    // The test puts this button into the scene itself, since no form does so. The tap at (150,
    // 1250) lies inside its area, x 0 to 200 and y 1180 to 1280.
    scene->addChild(byIndex, 5);
    int ends = 0;
    byIndex->setTouchEndCallback([&ends](UIBase*) { ++ends; });
    et::tap(engine::Vec2(150, 1250));
    EXPECT_EQ(ends, 1);
}

TEST_F(ButtonTest, PressLookPerMode) {
    UIBase* looks = show("looks");
    // Turns a block's top into the touch point at its centre: for "loop", y 400 gives 1280 - 450 =
    // 830.
    auto centre = [](float y) { return engine::Vec2(100, 1280 - (y + 50)); };
    // Mode 0: to 0.7 in 0.05 s, back to 1.0 on release.
    UIButton* shrink = button(looks, "shrink");
    et::touchDown(centre(0));
    et::step(1);
    // After one frame the scale is still on its way, so the look is an action over time and not a
    // jump; four frames in all take it past 0.05 s.
    EXPECT_GT(shrink->getScale(), 0.7f);
    et::step(3);
    EXPECT_FLOAT_EQ(shrink->getScale(), 0.7f);
    et::touchUp(centre(0));
    et::step(4);
    EXPECT_FLOAT_EQ(shrink->getScale(), 1.0f);
    // Modes 1 and 2: the pressed animation (once, looped), the normal one back.
    const struct {
        const char* name;
        float y;
        kx::AniPlayState pressed;
    } rows[] = {{"once", 200, kx::AniPlayStateOnce}, {"loop", 400, kx::AniPlayStateLoop}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UIButton* b = button(looks, row.name);
        et::touchDown(centre(row.y));
        et::step(2);
        kx::BaseAniPlayer* p = b->getAniPlayer()->getPlayer();
        EXPECT_EQ(p->getClassID(), 1);
        EXPECT_EQ(p->getPlayState(), row.pressed);
        // The animation looks replace the shrinking, so the scale stays at 1.
        EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
        et::touchUp(centre(row.y));
        et::step(2);
        // The player is fetched again because the switch of animation may have put another one in
        // place.
        p = b->getAniPlayer()->getPlayer();
        EXPECT_EQ(p->getClassID(), 0);
        EXPECT_EQ(p->getActionID(), 1);
        EXPECT_EQ(p->getPlayState(), kx::AniPlayStateLoop);
    }
    // A press action wins over the look: action 0 runs, no animation switch.
    UIButton* acted = button(looks, "acted");
    et::touchDown(centre(600));
    EXPECT_EQ(acted->getNumberOfRunningActions(), 1u);
    et::step(2);
    EXPECT_EQ(acted->getAniPlayer()->getPlayer()->getClassID(), 0);
    EXPECT_FLOAT_EQ(acted->getScale(), 1.0f);
    et::touchUp(centre(600));
    EXPECT_EQ(acted->getNumberOfRunningActions(), 1u);  // the press action stopped, the release one runs
}

}  // namespace
}  // namespace controls_test
