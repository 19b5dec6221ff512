// The shrink group: members shown from a system variable pack into the
// first slots, the check box folds and spreads them, a broken member list
// leaves the group inert, the box outlives the group, and the sample form.
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/runtime/GLView.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIShrinkGroup.h"
#include "tests/containers/ContainersFixture.h"
#include "tests/support/LogCapture.h"

namespace containers_test {
namespace {

using engine::Vec2;
using kx::UICheckBox;
using kx::UIShrinkGroup;

kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }

// The toggle's centre is (110, 130) in design space, the members' (270, 180),
// (410, 180), (550, 180) and the appear point (620, 60).
const char* kForms = R"([{"name": "sg", "elements": [
    {"name": "sg", "rect": [0, 0, 720, 1280]},
    {"name": "toggle", "z": 1, "rect": [60, 1100, 100, 100]},
    {"name": "group", "z": 2, "rect": [200, 1000, 500, 200]},
    {"name": "a", "father": "group", "z": 1, "rect": [220, 1050, 100, 100]},
    {"name": "b", "father": "group", "z": 2, "rect": [360, 1050, 100, 100]},
    {"name": "c", "father": "group", "z": 3, "rect": [500, 1050, 100, 100]},
    {"name": "appear", "rect": [600, 1200, 40, 40]}]}])";

// The records with the group's member list, system variable and toggle name.
std::string controls(const std::string& members, int variable = 0, const std::string& toggle = "toggle") {
    // The group's values run: two action ids, the toggle's name, the member list, the system
    // variable, the flight time in seconds and the name of the appear element. Tests vary the
    // list, the variable and the toggle; the 0.5 must stay in step with kDurationFrames.
    return R"([{"name": "sg", "controls": [
        {"element": "toggle", "type": "T5", "values": [0, -1, -1, 1, -1, -1, 1, 0, 0, 1]},
        {"element": "group", "type": "T16", "values": [-1, -1, ")" +
           toggle + R"(", ")" + members + R"(", )" + std::to_string(variable) + R"(, 0.5, "appear"]},
        {"element": "a", "type": "T18", "values": [0, -1, ""]},
        {"element": "b", "type": "T18", "values": [0, -1, ""]},
        {"element": "c", "type": "T18", "values": [0, -1, ""]}]}])";
}
// Triples of name, lowest value at which the member shows, and order. At 0 only a and c qualify;
// at 5 all three do.
const char* kABC = "a|0|1|b|5|2|c|0|3";

// Rects count from the top left, design space from the bottom left of a 1280 high screen. The
// toggle's rect [60, 1100, 100, 100] has its centre at x 60 + 50 = 110 and y 1280 - 1150 = 130;
// the appear rect gives 600 + 20 = 620 and 1280 - 1220 = 60.
const Vec2 kToggle(110, 130), kSlotA(270, 180), kSlotB(410, 180), kSlotC(550, 180), kAppear(620, 60);
constexpr int kDurationFrames = 30;  // 0.5 s

// Members are placed in the group's space and the toggle in the form's. Going through the parent
// makes both comparable with the design points above; the widget must have a parent.
Vec2 world(const UIBase* w) { return w->getParent()->convertToWorldSpace(w->getPosition()); }

// Runs a shrink group with three members, a check box and one system variable through its whole
// life. SetUp loads the variable and sets it to 0, and open() builds the form but lets no frame
// pass, so a test can still alter the box or the variable before the group's first read. From then
// on tests change the variable or the box, step the frames of a flight and compare world positions
// with the slot constants.
class ShrinkGroupTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        const testsupport::Bytes vars =
            testsupport::built("questvar", R"({"count": 1, "variables": [{"index": 0, "kind": 0}]})");
        kx::InputStream s(vars.data(), vars.size());
        ASSERT_TRUE(editor()->initSystemVariatesWithStream(s, "Scene/questvar.bin"));
        // A known start value: the first read of the group then shows a and c and leaves b out.
        editor()->setSystemVariateValue(0, 0);
    }
    void TearDown() override {
        // The manager is a singleton, so its variables would otherwise carry over into the next
        // test.
        editor()->clear();
        ContainersTest::TearDown();
    }
    // Builds the form; the group wires itself and reads the variable in the
    // next frame.
    void open(const std::string& members = kABC, int variable = 0, const std::string& toggle = "toggle") {
        loadBoxes(kForms, controls(members, variable, toggle));
        form = show("sg");
        ASSERT_NE(form, nullptr);
        group = widget<UIShrinkGroup>(form, "group");
        box = widget<UICheckBox>(form, "toggle");
        // Members are looked up through the form, before the first frame, while their placed
        // positions are still untouched.
        a = form->findChildByName("sg", "a");
        b = form->findChildByName("sg", "b");
        c = form->findChildByName("sg", "c");
        ASSERT_TRUE(group && box && a && b && c);
    }
    // A tap on the toggle through the GL view, in screen pixels.
    void tapToggle() {
        const intptr_t id = 1;
        // Converted at the time of the tap, so a test may change the frame size first. Begin and
        // end come in the same frame, with no step between them.
        Vec2 p = view->designToScreen(kToggle);
        view->handleTouchesBegin(1, &id, &p.x, &p.y);
        view->handleTouchesEnd(1, &id, &p.x, &p.y);
    }
    void expectAt(const UIBase* w, const Vec2& p) {
        // A tolerance of a hundredth of a point absorbs the rounding of a flight that ends by
        // interpolation.
        EXPECT_NEAR(world(w).x, p.x, 0.01f);
        EXPECT_NEAR(world(w).y, p.y, 0.01f);
    }

    UIBase* form = nullptr;
    UIShrinkGroup* group = nullptr;
    UICheckBox* box = nullptr;
    UIBase *a = nullptr, *b = nullptr, *c = nullptr;
};

// Follows the packing rule with numbers. At 0 the shown members are a and c, so c moves up into
// slot 1, where b was placed. At 5 the order a, b, c fills slots 0, 1 and 2, so b takes slot 1 and
// c moves on to 2.
TEST_F(ShrinkGroupTest, AtZeroAAndCTakeTheFirstSlotsAndAtFiveBArrivesWhileCBouncesOn) {
    open();
    EXPECT_FALSE(group->isReady());
    et::step(1);
    ASSERT_TRUE(group->isReady());
    EXPECT_EQ(group->getToggle(), box);
    EXPECT_EQ(group->getCurrentValue(), 0);
    // Slots come from the placed positions of all the members, shown or not, so there are three
    // while only two are in use.
    ASSERT_EQ(group->getSlots().size(), 3u);
    EXPECT_FLOAT_EQ(group->getDuration(), 0.5f);
    const Vec2 appear = group->convertToWorldSpace(group->getAppearPoint());
    EXPECT_NEAR(appear.x, kAppear.x, 0.01f);
    EXPECT_NEAR(appear.y, kAppear.y, 0.01f);
    // The box is checked: a and c fly out of it into slots 0 and 1.
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
    // One frame more than the flight lasts, so the moves have ended when the positions are
    // compared.
    et::step(kDurationFrames + 1);
    expectAt(a, kSlotA);
    expectAt(c, kSlotB);
    EXPECT_FALSE(b->isVisible());

    editor()->setSystemVariateValue(0, 5);
    et::step(1);
    EXPECT_EQ(group->getCurrentValue(), 5);
    EXPECT_TRUE(b->isVisible());
    // b starts at the appear point and eases out towards slot 1; c's bounce
    // touches slot 2 before the end and springs back off it.
    const float path = kAppear.distance(kSlotB);
    EXPECT_LT(world(b).distance(kAppear), 0.15f * path);
    float previous = world(b).distance(kSlotB), nearest = 1e9f, awayAfter = 0;
    for (int i = 0; i < kDurationFrames; ++i) {
        et::step(1);
        const float toSlot = world(b).distance(kSlotB);
        // b must come closer in each frame, with no overshoot; the 0.01 allows only for rounding.
        EXPECT_LE(toSlot, previous + 0.01f) << "frame " << i;
        previous = toSlot;
        const float cToSlot = world(c).distance(kSlotC);
        if (cToSlot < nearest) nearest = cToSlot;
        // Tracking begins once c has come within 3 points of its slot. What is recorded after that
        // is how far it springs back, and a plain ease would leave it below the 10 asked for
        // afterwards.
        if (nearest < 3.0f) awayAfter = std::max(awayAfter, cToSlot);
    }
    EXPECT_GT(awayAfter, 10.0f);
    expectAt(a, kSlotA);
    expectAt(b, kSlotB);
    expectAt(c, kSlotC);
    // The same value again moves nothing.
    et::step(5);
    expectAt(c, kSlotC);
}

TEST_F(ShrinkGroupTest, ClosingGathersHidesAndPausesTheToggleAndOpeningSpreadsAgain) {
    open();
    // One frame for the wiring, thirty for the opening flight and one to spare. The box refuses
    // touches during a flight, so the test needs it at rest first.
    et::step(kDurationFrames + 2);
    ASSERT_TRUE(box->getEnableUserTouch());
    box->setChecked(false);
    // The box is locked at once, inside the change callback, before any frame has passed; the
    // members are locked by the next frame.
    EXPECT_FALSE(box->getEnableUserTouch());
    EXPECT_TRUE(a->isVisible());
    et::step(1);
    EXPECT_FALSE(a->getEnableUserTouch());
    et::step(kDurationFrames);
    // b is left out because it was hidden at value 0 and took no part. The other two end on the
    // toggle, hidden, with their touch given back for the next opening.
    for (UIBase* m : {a, c}) {
        expectAt(m, kToggle);
        EXPECT_FALSE(m->isVisible());
        EXPECT_TRUE(m->getEnableUserTouch());
    }
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(box->getEnableUserTouch());

    box->setChecked(true);
    et::step(1);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    et::step(kDurationFrames);
    expectAt(a, kSlotA);
    expectAt(c, kSlotB);
}

TEST_F(ShrinkGroupTest, ABoxUncheckedAtTheFirstReadHidesTheMembersAtOnce) {
    open();
    // Changes the state without telling the delegate, so the group can learn of it only from its
    // first read.
    box->setCheckedWithoutChangeCallFunc(false);
    et::step(2);
    EXPECT_TRUE(group->isReady());
    // Two frames are far too few for a thirty-frame gather, so hidden members here mean the group
    // skipped the flight.
    for (UIBase* m : {a, b, c}) EXPECT_FALSE(m->isVisible());
    et::step(kDurationFrames);
    expectAt(a, kToggle);
    // Showing it again spreads what the variable allows.
    box->setChecked(true);
    et::step(kDurationFrames + 1);
    EXPECT_TRUE(a->isVisible() && c->isVisible());
    EXPECT_FALSE(b->isVisible());
    expectAt(c, kSlotB);
}

// A bad record must stop the group without stopping the form. The rows show how far the wiring
// gets: members ahead of the bad entry are already hidden, later ones keep their looks, and
// nothing moves afterwards.
TEST_F(ShrinkGroupTest, AMissingNameOrAShortTripleLeavesTheGroupInert) {
    struct Row {
        const char* name;
        const char* members;
        const char* toggle;
        bool toggleFound, aHidden, cHidden;
    };
    // In the first two rows a is read before the fault and hidden, while c is never completed.
    // "a|0" fails on its first triple, so nothing is hidden. With no toggle the group stops before
    // it reaches the members.
    const Row rows[] = {
        {"missing member", "a|0|1|zz|0|2|c|0|3", "toggle", true, true, false},
        {"short triple", "a|0|1|c|0", "toggle", true, true, false},
        {"no order", "a|0", "toggle", true, false, false},
        {"missing toggle", kABC, "nothere", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::LogCapture log;
        open(row.members, 0, row.toggle);
        // Taken before the first frame, so these are the positions from the form, which an inert
        // group must keep.
        const Vec2 restA = world(a), restC = world(c);
        et::step(1);
        EXPECT_FALSE(group->isReady());
        EXPECT_EQ(group->getToggle() != nullptr, row.toggleFound);
        // One warning per broken group, carrying its name, not one for each frame or each member.
        EXPECT_EQ(log.count(engine::LogLevel::Warn, "\"group\": "), 1) << log.all();
        EXPECT_EQ(a->isVisible(), !row.aHidden);
        EXPECT_EQ(c->isVisible(), !row.cHidden);
        // Neither the variable nor the box moves anything.
        editor()->setSystemVariateValue(0, 5);
        box->setChecked(false);
        et::step(kDurationFrames + 1);
        // -1 is the value before any read, so an inert group has not even looked at the variable.
        EXPECT_EQ(group->getCurrentValue(), -1);
        expectAt(a, restA);
        expectAt(c, restC);
        EXPECT_EQ(a->isVisible(), !row.aHidden);
        // The next row builds a form of the same name. This one has to be gone, and the variable
        // back at 0, before that.
        form->removeFromParent();
        et::step(1);
        editor()->setSystemVariateValue(0, 0);
    }
}

// With variable -1 the value stays at -1, which only a's lowest value of -1 meets. The checked box
// alone shows nothing at the start; it takes a close and an open to bring a out, while b (5) and c
// (0) stay hidden.
TEST_F(ShrinkGroupTest, WithoutAVariableOnlyTogglingShowsMembersShownFromMinusOne) {
    open("a|-1|1|b|5|2|c|0|3", -1);
    et::step(kDurationFrames + 1);
    ASSERT_TRUE(group->isReady());
    EXPECT_EQ(group->getCurrentValue(), -1);
    for (UIBase* m : {a, b, c}) EXPECT_FALSE(m->isVisible());
    box->setChecked(false);
    et::step(kDurationFrames + 1);
    EXPECT_FALSE(a->isVisible());
    box->setChecked(true);
    et::step(kDurationFrames + 1);
    EXPECT_TRUE(a->isVisible());
    expectAt(a, kSlotA);
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
}

TEST_F(ShrinkGroupTest, TheToggleOutlivesTheGroup) {
    open();
    et::step(kDurationFrames + 2);
    const std::weak_ptr<void> gone = group->lifeToken();
    group->removeFromParent();
    et::step(1);
    // The group must really be freed here, or the checks on the box would prove nothing about a
    // handler whose owner is gone.
    ASSERT_TRUE(gone.expired());
    // The handler stays on the box's delegate and does nothing.
    box->setChecked(false);
    EXPECT_FALSE(box->isChecked());
    // A live group locks the box as soon as it closes; an unlocked one shows that the handler left
    // it alone.
    EXPECT_TRUE(box->getEnableUserTouch());
    tapToggle();
    EXPECT_TRUE(box->isChecked());
    et::step(2);
}

TEST_F(ShrinkGroupTest, TapsOnTheToggleThroughTheViewGatherAndSpread) {
    // Screen pixels unlike design points: 1.5 pixels a point.
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    open();
    et::step(kDurationFrames + 2);
    tapToggle();
    EXPECT_FALSE(box->isChecked());
    // Refused while the members fly.
    et::step(kDurationFrames / 2);
    tapToggle();
    EXPECT_FALSE(box->isChecked());
    // 15 + 16 makes 31 frames since the first tap, one past the end of the flight. The refused tap
    // did not restart it.
    et::step(kDurationFrames / 2 + 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(c->isVisible());
    expectAt(c, kToggle);
    tapToggle();
    EXPECT_TRUE(box->isChecked());
    et::step(kDurationFrames + 1);
    EXPECT_TRUE(a->isVisible() && c->isVisible());
    expectAt(a, kSlotA);
    expectAt(c, kSlotB);
}

// Removal takes two frames. The call itself changes no list; the next frame drops a from the
// members and hides it, still as a child of the group; the frame after that frees it. The raw
// pointer a may be read only up to that last step.
TEST_F(ShrinkGroupTest, ARemovedMemberLeavesItsSlotToTheNext) {
    open();
    et::step(kDurationFrames + 2);
    const std::weak_ptr<void> gone = a->lifeToken();
    group->removeSpecifyChildByName("a");
    EXPECT_EQ(group->getMembers().size(), 3u);
    et::step(1);
    EXPECT_EQ(group->getMembers().size(), 2u);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getParent(), group);
    et::step(1);
    EXPECT_TRUE(gone.expired());
    // Slots are places and do not go with their members. At value 5, b and c take the first two of
    // the three.
    EXPECT_EQ(group->getSlots().size(), 3u);
    editor()->setSystemVariateValue(0, 5);
    et::step(kDurationFrames + 2);
    expectAt(b, kSlotA);
    expectAt(c, kSlotB);
}

// The sample pack's list gallery holds a shrink group over system variable
// 0: its members from 0 show, those from 5 wait.
class GalleryShrinkGroupTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        usePackUI(false);
        // A fatal failure inside the helper returns only from the helper, so SetUp has to ask
        // before it goes on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(editor()->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin"));
        editor()->setSystemVariateValue(0, 0);
        // The toggle's looks are the pack's packed clips.
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        // The configuration is shared by the whole process; the old setting is kept here and put
        // back in TearDown.
        savedPacked = config->packedImage;
        config->packedImage = true;
    }
    void TearDown() override {
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        editor()->clear();
        ContainersTest::TearDown();
    }
    bool savedPacked = false;
};

// Runs a group from real pack data rather than from records written in the test: the first read at
// 0, a tap that gathers, then a change to 5 that spreads all four. The log is watched from before
// the form is built, so a warning from loading counts as well.
TEST_F(GalleryShrinkGroupTest, TheListGalleryFoldsItsGroupFromZeroAndFromFive) {
    testsupport::LogCapture log;
    UIBase* form = show("gallery_lists");
    ASSERT_NE(form, nullptr);
    auto* group = widget<UIShrinkGroup>(form, "shrink");
    auto* box = widget<UICheckBox>(form, "shrink_toggle");
    ASSERT_TRUE(group && box);
    et::step(1);
    ASSERT_TRUE(group->isReady());
    EXPECT_EQ(group->getToggle(), box);
    ASSERT_EQ(group->getMembers().size(), 4u);
    const char* names[] = {"shrink_a", "shrink_b", "shrink_c", "shrink_d"};
    const bool fromZero[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(widget<UIBase>(form, names[i])->isVisible(), fromZero[i]) << names[i];
    // Lets the opening flight end; a tap during it would be refused.
    et::step(20);
    // A tap on the toggle (its block centre) gathers them.
    et::tap(Vec2(110, 1220));
    EXPECT_FALSE(box->isChecked());
    et::step(20);
    for (const char* name : names) EXPECT_FALSE(widget<UIBase>(form, name)->isVisible()) << name;
    // A change of the variable spreads all four, the toggle closed or not.
    editor()->setSystemVariateValue(0, 5);
    et::step(20);
    for (const char* name : names) EXPECT_TRUE(widget<UIBase>(form, name)->isVisible()) << name;
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace containers_test
