// The check box: its looks, its three setters, its placement by anchor type
// and its taps under real touches.
#include <functional>

#include "qorCore/animation/AniPlayer.h"
#include "qorCore/widgets/UICheckBox.h"
#include "tests/controls/ControlsTouchFixture.h"

namespace controls_test {
namespace {

using kx::UICheckBox;

// Boxes of 200 x 100. "box" toggles and runs action 0 (1 s) when checked;
// "over" draws its checked look over the normal one and starts checked;
// "bare" has no looks and no actions; "silent" refuses the user's touches;
// "odd" checks with an action the library does not hold; "inpanel" sits in
// a plain container.
const char* kForms = R"([{"name": "cb", "elements": [
    {"name": "cb", "rect": [0, 0, 720, 1280]},
    {"name": "box", "kind": 3, "z": 4, "rect": [100, 200, 200, 100],
     "ani1": [0, 0, -1], "ani2": [1, 0, -1], "ani3": [2, 0, 0]},
    {"name": "over", "rect": [400, 200, 200, 100], "ani1": [0, 0, -1], "ani2": [1, 0, -1]},
    {"name": "bare", "rect": [100, 500, 200, 100]},
    {"name": "silent", "rect": [400, 500, 200, 100]},
    {"name": "odd", "rect": [100, 1100, 200, 100]},
    {"name": "panel", "rect": [0, 700, 720, 300]},
    {"name": "inpanel", "father": "panel", "rect": [100, 800, 200, 100], "ani1": [0, 0, -1]}]}])";
// The slots are those of a T5 record: anchor, enter, out, starts checked, check action, uncheck
// action, user touch, look mode, language, swallow. An action of -1 means none, so "box" plays
// action 0 when checked and nothing when unchecked. "odd" asks for action 77, and "silent" has 0
// in the user touch slot. The panel's type takes three values.
const char* kControls = R"([{"name": "cb", "controls": [
    {"element": "box", "type": "T5", "values": [0, -1, -1, 0, 0, -1, 1, 0, 0, 1]},
    {"element": "over", "type": "T5", "values": [0, -1, -1, 1, 1, -1, 1, 1, 1, 1]},
    {"element": "bare", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]},
    {"element": "silent", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 0, 0, 0, 1]},
    {"element": "odd", "type": "T5", "values": [0, -1, -1, 0, 77, -1, 1, 0, 0, 1]},
    {"element": "panel", "type": "T24", "values": [0, -1, -1]},
    {"element": "inpanel", "type": "T5", "values": [0, -1, -1, 0, -1, -1, 1, 0, 0, 1]}]}])";

// Block centres (design points, y up).
const Vec2 kBox(200, 1280 - 250);
// Each centre is the block's corner plus half its size, with y turned over: (400 + 100, 200 + 50)
// gives (500, 250), and 1280 - 250 = 1030.
const Vec2 kOver(500, 1280 - 250);
const Vec2 kBare(200, 1280 - 550);
const Vec2 kSilent(500, 1280 - 550);
const Vec2 kOdd(200, 1280 - 1150);
// A child's block is given in the design's coordinates and not in its container's, so the same
// formula holds inside the panel: 800 + 50 = 850 and 1280 - 850 = 430.
const Vec2 kInPanel(200, 1280 - 850);

// Tests drive boxes through touches or setters and compare seen, an ordered log of callbacks and
// changes. An empty log after a tap means the box refused the press itself, since an accepted
// press writes "enter".
class CheckBoxTest : public ControlsTouchTest {
protected:
    void SetUp() override {
        ControlsTouchTest::SetUp();
        load(kForms, kControls);
        form = show("cb");
        ASSERT_NE(form, nullptr);
        et::step(1);
    }
    UICheckBox* box(const char* name) { return dynamic_cast<UICheckBox*>(form->findChildByName("cb", name)); }
    // Records the box's callbacks and changes, with the state the change saw.
    void watch(UICheckBox* b) {
        // The three touch callbacks are replaced by a second call, but the change handler below is
        // added to a list. A test that watches the same box again has to clear onCheckChanged
        // first, or each change is logged twice.
        b->setTouchEnterCallback([this](UIBase*) { seen.push_back("enter"); });
        b->setTouchEndCallback([this](UIBase*) { seen.push_back("end"); });
        b->setTouchCancelCallback([this](UIBase*) { seen.push_back("cancel"); });
        b->onCheckChanged += [this](UIBase* w) {
            // The state is read inside the delegate, so the entry also shows that the box had
            // already changed when it was told.
            seen.push_back(static_cast<UICheckBox*>(w)->isChecked() ? "checked" : "unchecked");
        };
    }
    // Looks for the running check or uncheck action by its tag, so actions with other tags do not
    // count.
    static bool acting(UICheckBox* b) { return b->getActionByTag(UICheckBox::kCheckActionTag) != nullptr; }

    UIBase* form = nullptr;
    std::vector<std::string> seen;
};

TEST_F(CheckBoxTest, DefaultCreatorBuildsTheBoxWithItsSlotsAndLooks) {
    UICheckBox* b = box("box");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getLocalZOrder(), 4);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(b->getCheckActionID(), 0);
    EXPECT_EQ(b->getUncheckActionID(), -1);
    EXPECT_EQ(b->getLookMode(), UICheckBox::kLookReplace);
    EXPECT_TRUE(b->isSwallowTouches());
    EXPECT_TRUE(b->getEnableUserTouch());
    ASSERT_NE(b->getNormalLook(), nullptr);
    ASSERT_NE(b->getCheckedLook(), nullptr);
    ASSERT_NE(b->getThirdLook(), nullptr);
    // The checked look lies one step above the normal one, which matters in the look mode where
    // both are visible.
    EXPECT_EQ(b->getNormalLook()->getLocalZOrder(), 0);
    EXPECT_EQ(b->getCheckedLook()->getLocalZOrder(), 1);
    EXPECT_TRUE(b->getNormalLook()->isVisible());
    EXPECT_FALSE(b->getCheckedLook()->isVisible());
    EXPECT_FALSE(b->getThirdLook()->isVisible());
    // Anchor 0 is the centre, so the box stands at the middle of its block: (200, 1030).
    EXPECT_EQ(b->getWorldPosition(), kBox);
    EXPECT_EQ(b->getSavedPosition(), b->getPosition());
    // Looks come only from blocks that name an animation.
    EXPECT_EQ(box("bare")->getNormalLook(), nullptr);
    EXPECT_EQ(box("over")->getThirdLook(), nullptr);
    EXPECT_FALSE(box("silent")->getEnableUserTouch());
    EXPECT_TRUE(box("over")->isLanguageFollowed());
}

TEST_F(CheckBoxTest, BuiltCheckedPlaysTheCheckActionOnceAndBuiltUncheckedItsUncheckAction) {
    UICheckBox* over = box("over");
    EXPECT_TRUE(over->isChecked());
    // The box was built checked and nothing has touched it since, so this action comes from its
    // creation.
    EXPECT_TRUE(acting(over));
    et::advance(0.6f);  // action 1 lasts 0.5 s
    EXPECT_FALSE(acting(over));
    EXPECT_FALSE(over->isBusy());

    // A box built unchecked with an uncheck action plays it at creation.
    const std::string records = R"([{"name": "cb", "controls": [
        {"element": "bare", "type": "T5", "values": [0, -1, -1, 0, -1, 1, 1, 0, 0, 1]}]}])";
    // New records replace the old ones while the first form stays on screen. They affect boxes
    // created from here on, such as the one below.
    load(kForms, records);
    // The box gets no parent, so the RefPtr is what keeps it alive to the end of the test.
    engine::RefPtr<UIBase> made(ui()->createUIControlByName<UIBase*>("cb", "bare", false));
    auto* fresh = dynamic_cast<UICheckBox*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isChecked());
    EXPECT_TRUE(acting(fresh));
}

TEST_F(CheckBoxTest, TheThreeSettersAgainstTheState) {
    struct Row {
        const char* name;
        bool start;
        std::function<void(UICheckBox*)> call;
        bool fired;
        bool action;  // the check action (this box has no uncheck action)
        bool after;
    };
    // setChecked does nothing when the state is already right. The silent setter also acts on a
    // difference alone and plays the action, but leaves the delegate out. The forced one does both
    // in either case. "force other" expects no action because it ends unchecked and this box has
    // no uncheck action.
    const Row rows[] = {
        {"setChecked same", false, [](UICheckBox* b) { b->setChecked(false); }, false, false, false},
        {"setChecked other", false, [](UICheckBox* b) { b->setChecked(true); }, true, true, true},
        {"setChecked same, checked", true, [](UICheckBox* b) { b->setChecked(true); }, false, false, true},
        {"silent same", true, [](UICheckBox* b) { b->setCheckedWithoutChangeCallFunc(true); }, false, false,
         true},
        {"silent other", false, [](UICheckBox* b) { b->setCheckedWithoutChangeCallFunc(true); }, false, true,
         true},
        {"force same", true, [](UICheckBox* b) { b->setCheckedForce(true); }, true, true, true},
        {"force other", true, [](UICheckBox* b) { b->setCheckedForce(false); }, true, false, false},
    };
    UICheckBox* b = box("box");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Brings the box to the row's start state. This can itself start the check action, which
        // is stopped next so that acting() reports what the row's call did.
        b->setCheckedWithoutChangeCallFunc(row.start);
        b->stopAllActions();
        int fired = 0;
        // The handler of the previous row counts into a variable that is gone by now, so it must
        // leave the list before the box changes again.
        b->onCheckChanged.clear();
        b->onCheckChanged += [&fired](UIBase*) { ++fired; };
        row.call(b);
        EXPECT_EQ(fired, row.fired ? 1 : 0);
        EXPECT_EQ(acting(b), row.action);
        EXPECT_EQ(b->isChecked(), row.after);
        EXPECT_EQ(b->getCheckedLook()->isVisible(), row.after);
        // This box replaces its look, so exactly one of the two is visible: the normal look when
        // unchecked, the checked one otherwise.
        EXPECT_EQ(b->getNormalLook()->isVisible(), !row.after);
    }
}

TEST_F(CheckBoxTest, ATapTogglesAndFiresTheDelegateAfterTheEndCallback) {
    UICheckBox* b = box("box");
    watch(b);
    tap(kBox);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end", "checked"}));
    EXPECT_TRUE(b->isChecked());
    et::advance(1.1f);         // past the 1 s check action
    // The block is 200 x 100, so from its centre it reaches 100 sideways and 50 up. (95, 45) is
    // just inside and (105, 0) just outside. The wait before this tap is needed because a running
    // action makes the box refuse it.
    tap(kBox + Vec2(95, 45));  // inside, near the corner
    EXPECT_FALSE(b->isChecked());
    tap(kBox + Vec2(105, 0));  // outside: not even pressed
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end", "checked", "enter", "end", "unchecked"}));
}

TEST_F(CheckBoxTest, CheckModeOneOnlyChecks) {
    UICheckBox* b = box("bare");
    // "bare" has no actions, so the taps can follow one another without any waiting.
    b->setCheckMode(UICheckBox::kCheckOnly);
    watch(b);
    tap(kBare);
    EXPECT_TRUE(b->isChecked());
    tap(kBare);  // a checked radio member: the end callback, no change
    EXPECT_TRUE(b->isChecked());
    b->setCheckMode(2);  // any other mode: taps change nothing
    // The mode governs taps, not setters: code can still uncheck the box in a mode where touches
    // change nothing. The call logs "unchecked", hence the clearing that follows.
    b->setChecked(false);
    seen.clear();
    tap(kBare);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end"}));
}

TEST_F(CheckBoxTest, ATapWhileTheActionRunsIsRefusedAndAStoppedActionLeavesNoBusyBox) {
    UICheckBox* b = box("box");
    watch(b);
    tap(kBox);
    et::step(1);  // the sequence's first step marks the box busy
    EXPECT_TRUE(b->isBusy());
    seen.clear();
    // Refused at the press: not even "enter" is logged, and the check stays.
    tap(kBox);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(b->isChecked());
    et::advance(1.1f);
    EXPECT_FALSE(b->isBusy());
    tap(kBox);
    EXPECT_FALSE(b->isChecked());

    // Checked again, then the action is stopped halfway (a form stopping
    // every action of its tree): the box takes taps at once.
    b->setChecked(true);
    et::step(2);
    ASSERT_TRUE(b->isBusy());
    // Stopping the actions also cuts off the end of the sequence, so the busy state must not
    // depend on the sequence running out. Otherwise the box would refuse taps from here on.
    b->stopAllActions();
    EXPECT_FALSE(b->isBusy());
    seen.clear();
    tap(kBox);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "end", "unchecked"}));
}

TEST_F(CheckBoxTest, AnActionTheLibraryDoesNotHoldIsSafe) {
    UICheckBox* b = box("odd");
    watch(b);
    tap(kOdd);
    EXPECT_TRUE(b->isChecked());
    et::step(2);
    // The missing action 77 must neither start anything nor leave the box busy, or the tap below
    // would be refused instead of unchecking it.
    EXPECT_FALSE(b->isBusy());
    EXPECT_FALSE(acting(b));
    tap(kOdd);
    EXPECT_FALSE(b->isChecked());
}

TEST_F(CheckBoxTest, LookModeOneKeepsTheNormalLookAndSetSelectShowsTheThirdLook) {
    UICheckBox* over = box("over");
    EXPECT_TRUE(over->getNormalLook()->isVisible());
    // The look mode of 1 draws the checked look over the normal one, so both are visible here.
    // Unchecking hides just the upper one.
    EXPECT_TRUE(over->getCheckedLook()->isVisible());
    over->setChecked(false);
    EXPECT_TRUE(over->getNormalLook()->isVisible());
    EXPECT_FALSE(over->getCheckedLook()->isVisible());

    UICheckBox* b = box("box");
    watch(b);
    b->setSelect(false);
    // setSelect(false) puts the third look in place of both others, whatever the check state is.
    EXPECT_FALSE(b->getNormalLook()->isVisible());
    EXPECT_FALSE(b->getCheckedLook()->isVisible());
    EXPECT_TRUE(b->getThirdLook()->isVisible());
    b->setChecked(true);  // not selectable: nothing changes
    tap(kBox);
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(seen.empty());
}

TEST_F(CheckBoxTest, RefusedTouches) {
    struct Row {
        const char* name;
        const char* box;
        Vec2 at;
        std::function<void(UICheckBox*)> before;
        int finger;
    };
    // Each row takes away one condition for a touch and leaves the rest as they are. The two
    // action rows set an action id first, because the record of "bare" has -1 for both and would
    // start nothing.
    const Row rows[] = {
        {"user touch off", "silent", kSilent, [](UICheckBox*) {}, 0},
        {"hidden", "bare", kBare, [](UICheckBox* b) { b->setVisible(false); }, 0},
        {"hidden container", "inpanel", kInPanel, [](UICheckBox* b) { b->getParent()->setVisible(false); },
         0},
        {"mask bit missing", "bare", kBare, [](UICheckBox* b) { b->setTouchMask(3); }, 0},
        {"enter action", "bare", kBare,
         [](UICheckBox* b) {
             b->setEnterActionID(0);
             b->runEnterAction();
         },
         0},
        {"out action", "bare", kBare,
         [](UICheckBox* b) {
             b->setOutActionID(1);
             b->runOutAction();
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row leaves its form changed, with something hidden, a different mask or an action
        // running. A new form stops one row from causing the refusal of the next, and the box must
        // be looked up again since it belongs to the new form.
        form->removeFromParent();  // a fresh form for every row
        form = show("cb");
        ASSERT_NE(form, nullptr);
        UICheckBox* b = box(row.box);
        seen.clear();
        watch(b);
        row.before(b);
        tap(row.at, row.finger);
        // The log has to be empty and not just free of "checked": a refused touch may not reach
        // the enter callback either.
        EXPECT_TRUE(seen.empty());
        EXPECT_FALSE(b->isChecked());
    }
}

TEST_F(CheckBoxTest, ASecondFingerNeverChecks) {
    UICheckBox* b = box("bare");
    watch(b);
    down(kBox);      // the first finger on another box
    down(kBare, 1);  // the second finger has touch id 1
    up(kBare, 1);
    up(kBox);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(b->isChecked());
    // The first finger's tap still counts although a second finger came and went during it.
    EXPECT_TRUE(box("box")->isChecked());
}

TEST_F(CheckBoxTest, ABoxMovedWithItsContainerTwentyPointsIsNoTap) {
    struct Row {
        const char* name;
        float shift;
        bool ignoreScroll;
        bool tapped;
    };
    // The limit is 20 points of movement by the box itself: 19 is still a tap and 20 is not. The
    // last row repeats the 25 points with the check turned off and gets its tap back.
    const Row rows[] = {
        {"19 points", 19, false, true},
        {"20 points", 20, false, false},
        {"25 points", 25, false, false},
        {"25 points, scroll check off", 25, true, true},
    };
    UICheckBox* b = box("inpanel");
    UIBase* panel = dynamic_cast<UIBase*>(b->getParent());
    ASSERT_NE(panel, nullptr);
    const Vec2 rest = panel->getPosition();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that ended in a tap leaves the box checked. It is reset without the delegate so
        // that the next tap checks it again.
        b->setCheckedWithoutChangeCallFunc(false);
        panel->setPosition(rest);
        ui()->setIgnoreScrollCheck(row.ignoreScroll);
        seen.clear();
        b->onCheckChanged.clear();
        watch(b);
        down(kInPanel);
        // The container scrolls with the finger; the finger ends on the box.
        panel->setPosition(rest + Vec2(0, row.shift));
        // The finger travels as far as the panel and so stays at the box's centre. A cancel
        // therefore comes from the movement and not from a release outside.
        move(kInPanel + Vec2(0, row.shift));
        up(kInPanel + Vec2(0, row.shift));
        EXPECT_EQ(b->isChecked(), row.tapped);
        EXPECT_EQ(seen, row.tapped ? (std::vector<std::string>{"enter", "end", "checked"})
                                   : (std::vector<std::string>{"enter", "cancel"}));
    }
    // The switch belongs to the shared UI object and not to this form, and the last row turned it
    // on, so it is put back.
    ui()->setIgnoreScrollCheck(false);
}

TEST_F(CheckBoxTest, AReleaseOutsideCancels) {
    UICheckBox* b = box("bare");
    watch(b);
    down(kBare);
    // The block reaches 50 above its centre, so a release at 60 is 10 points outside. The box was
    // pressed and gets "cancel" in place of "end".
    up(kBare + Vec2(0, 60));
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "cancel"}));
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(b->isPressed());
}

TEST_F(CheckBoxTest, AnchorTypesPlaceTheBoxAndOffsetItsLooks) {
    // Block (100, 200, 200, 100) on a design height of 1280; the father's
    // block (0, 700, 720, 300) has its centre at (360, 850).
    struct Row {
        int type;
        Vec2 alone, look;
    };
    // Position and look offset add up to the block's centre in each row. For type 1, the top-left
    // corner, (100, 1080) + (100, -50) = (200, 1030). The picture thus stays put whatever the
    // anchor is.
    const Row rows[] = {
        {0, {200, 1030}, {0, 0}},      {1, {100, 1080}, {100, -50}}, {2, {100, 980}, {100, 50}},
        {3, {300, 1080}, {-100, -50}}, {4, {300, 980}, {-100, 50}},  {5, {200, 1080}, {0, -50}},
        {6, {200, 980}, {0, 50}},      {7, {100, 1030}, {100, 0}},   {8, {300, 1030}, {-100, 0}},
        {9, {200, 1030}, {0, 0}},
    };
    engine::RefPtr<UIBase> made(ui()->createUIControlByName<UIBase*>("cb", "box", false));
    auto* b = dynamic_cast<UICheckBox*>(made.get());
    ASSERT_NE(b, nullptr);
    engine::RefPtr<UIBase> father(UIBase::create());
    father->setBlockRect(engine::Rect(0, 700, 720, 300));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The row before left the box in the father. It is taken out so that the first checks see
        // a box without a parent; made still holds it.
        if (b->getParent()) b->removeFromParentAndCleanup(false);
        b->setAnchorType(static_cast<UIBase::UIAnchorType>(row.type));
        EXPECT_EQ(b->getPosition(), row.alone);
        EXPECT_EQ(b->getSavedPosition(), row.alone);
        EXPECT_EQ(b->getNormalLook()->getPosition(), row.look);
        EXPECT_EQ(b->getCheckedLook()->getPosition(), row.look);
        // The offset goes to the normal and the checked look; the third one stays at the box's
        // origin.
        EXPECT_EQ(b->getThirdLook()->getPosition(), Vec2::ZERO);
        EXPECT_EQ(b->getContentSize(), engine::Size(200, 100));
        // In the father: relative to its block's centre.
        father->addChild(b);
        // Setting the type again makes the box work out its place anew, this time against the
        // father. The father's centre is (360, 430) with y up, so type 0 gives (200 - 360, 1030 -
        // 430) = (-160, 600).
        b->setAnchorType(static_cast<UIBase::UIAnchorType>(row.type));
        EXPECT_EQ(b->getPosition(), row.alone - Vec2(360, 1280 - 850));
        EXPECT_EQ(b->getNormalLook()->getPosition(), row.look);
    }
    // The touch rectangle follows the anchor: type 9 has none.
    EXPECT_EQ(b->getTouchRectInWorldTransform(), engine::Rect::ZERO);
}

TEST_F(CheckBoxTest, ATopLeftAnchoredBoxTakesTapsOnItsBlock) {
    // The same block, anchored at its top-left corner: the looks and the
    // touch area stay on the block.
    const std::string records = R"([{"name": "cb", "controls": [
        {"element": "bare", "type": "T5", "values": [1, -1, -1, 0, -1, -1, 1, 0, 0, 1]}]}])";
    load(kForms, records);
    // The form on screen was built from the earlier records and keeps its centre anchor, so it has
    // to be built again.
    form->removeFromParent();
    form = show("cb");
    ASSERT_NE(form, nullptr);
    UICheckBox* b = box("bare");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getWorldPosition(), Vec2(100, 780));
    // This is the point (105, 775), inside the block of x 100 to 300 and y 680 to 780. A touch
    // area centred on the box's position (100, 780) would take it too, so the second tap at (200,
    // 785) is the one that tells them apart.
    tap(kBare + Vec2(-95, 45));
    EXPECT_TRUE(b->isChecked());
    tap(kBare + Vec2(0, 55));  // above the block
    // Still checked: this box toggles, so a tap accepted above the block would have unchecked it.
    EXPECT_TRUE(b->isChecked());
}

TEST_F(CheckBoxTest, SetAnimationIdSwapsALookInTheNextFrame) {
    UICheckBox* b = box("box");
    kx::AniPlayer* old = b->getNormalLook();
    // The old look leaves the box in the next frame. This reference keeps it alive so that its
    // parent can still be asked for afterwards.
    engine::RefPtr<kx::AniPlayer> keep(old);
    kx::AnimationID none;
    none.classId = 999;  // no such class: no new look
    b->setAnimationID(none, 0);
    // The getter lets go of the old look at once, while the node remains a child of the box until
    // the next frame.
    EXPECT_EQ(b->getNormalLook(), nullptr);
    EXPECT_EQ(old->getParent(), b);
    et::step(1);
    EXPECT_EQ(old->getParent(), nullptr);
    b->setAnimationID(none, 5);  // nothing
    // Index 0 was the normal look. An index of 5 matches no look, and the checked one is still
    // there after it.
    EXPECT_NE(b->getCheckedLook(), nullptr);
}

}  // namespace
}  // namespace controls_test
