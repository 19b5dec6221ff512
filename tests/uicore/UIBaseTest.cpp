// The widget and form base: layout from the editor rectangle, alignment on
// several screens, anchors, elements and their pruning, enter and out
// actions, the touch-hide layer, eases and the delegate.
#include <cmath>
#include <functional>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTransform.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Layer.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

// A rect is x, y, width, height with y down from the form's top left corner. It is given in the
// form's units for nested elements too: b's centre (145, 240) is counted from the form, not from
// its father a. The element named like the form describes the form itself.
const char* kForms = R"([{"name": "f", "elements": [
    {"name": "f", "rect": [0, 0, 720, 1280]},
    {"name": "a", "z": 2, "rect": [100, 200, 200, 100]},
    {"name": "b", "father": "a", "rect": [120, 220, 50, 40]},
    {"name": "c", "father": "a", "rect": [0, 0, 10, 10]},
    {"name": "adapt", "rect": [10, 20, 100, 50], "adapt": 1},
    {"name": "still", "rect": [10, 20, 100, 50], "adapt": 0},
    {"name": "hidden", "rect": [0, 0, 10, 10], "hidden": 1}]}])";
const char* kControls = R"([{"name": "f", "controls": [
    {"element": "a", "type": "T0", "values": [0, 0, -1]},
    {"element": "b", "type": "T0", "values": [0, 0, -1]},
    {"element": "c", "type": "T0", "values": [0, 0, -1]},
    {"element": "adapt", "type": "T0"},
    {"element": "still", "type": "T0"},
    {"element": "hidden", "type": "T0"}]}])";

// Builds the form but leaves it off the scene; tests that need it running add it to the main form
// layer themselves. A failed ASSERT in SetUp makes GoogleTest skip the test body, so the bodies
// use form and a unchecked.
class UIBaseTest : public UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        loadUI(kForms, kControls);
        form = ui()->createFormByName("f", false);
        ASSERT_NE(form, nullptr);
        a = form->findChildByName("f", "a");
        ASSERT_NE(a, nullptr);
    }
    UIBase* form = nullptr;
    UIBase* a = nullptr;
};

void expectPoint(const engine::Vec2& got, float x, float y) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
}

// --- placement, layout pass, elements ------------------------------------------

TEST_F(UIBaseTest, BlockPlacementFlipsYAndAddElementKeepsTheOnScreenPlace) {
    // a: centre (200, 250) in editor units, y down -> (200, 1280 - 250).
    expectPoint(a->getPosition(), 200, 1030);
    EXPECT_EQ(a->getContentSize().width, 200);
    EXPECT_EQ(a->getLocalZOrder(), 2);
    // b's world place (145, 1040) stays where it is inside a.
    UIBase* b = form->findChildByName("f", "b");
    // Being adopted by a subtracts a's centre: 145 - 200 = -55 and 1040 - 1030 = 10. The saved
    // position, which the enter action returns to, has to follow, or b would jump to its old
    // numbers.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getParent(), a);
    expectPoint(b->getPosition(), -55, 10);
    expectPoint(b->getSavedPosition(), -55, 10);
    expectPoint(b->getWorldPosition(), 145, 1040);
    EXPECT_FALSE(form->findChildByName("f", "hidden")->isVisible());
}

TEST_F(UIBaseTest, AddElementIgnoresNullAndAdoptedWidgets) {
    const size_t before = form->getElements().size();
    form->addElement(nullptr);
    UIBase* b = form->findChildByName("f", "b");
    form->addElement(b);  // has a father already
    EXPECT_EQ(form->getElements().size(), before);
    EXPECT_EQ(b->getParent(), a);
}

TEST_F(UIBaseTest, LayoutPassMovesOnlyAdaptModeOneAndTruncatesScaledValues) {
    // Plain widgets: type 0 builds an animation box, whose own rule replaces this one.
    UIBase* adapt = UIBase::create("f", "adapt", ui()->getUISourceControlData("f", "adapt"));
    UIBase* still = UIBase::create("f", "still", ui()->getUISourceControlData("f", "still"));
    for (UIBase* w : {adapt, still}) {
        form->addElement(w);
        w->setPosition(1, 1);
        w->setContentSize(engine::Size(1, 1));
    }
    // With these factors 10 becomes 15.5 and 50 becomes 27.5, the fractions that show whether
    // values are truncated or rounded; 27.5 would round to 28.
    ui()->setScreenFactors(engine::Vec2(1.55f, 0.55f));
    form->onFormReady();
    ui()->setScreenFactors(engine::Vec2(1, 1));
    // x 15.5 -> 15, y 11, w 155, h 27.5 -> 27.
    expectPoint(adapt->getPosition(), 15 + 77.5f, 1280 - (11 + 13.5f));
    // Truncation comes before halving: the height 27 gives 13.5, not 13.75, and 1280 - (11 + 13.5)
    // = 1255.5. The layout pass also writes the saved position, so a later enter action returns to
    // the new place.
    expectPoint(adapt->getSavedPosition(), 92.5f, 1255.5f);
    EXPECT_EQ(adapt->getContentSize().width, 155);
    EXPECT_EQ(adapt->getContentSize().height, 27);
    expectPoint(still->getPosition(), 1, 1);
    EXPECT_EQ(still->getContentSize().width, 1);
}

TEST_F(UIBaseTest, WorldPositionSumsUIAncestorsIgnoringScaleAndStopsAtOtherNodes) {
    UIBase* b = form->findChildByName("f", "b");
    // A real transform through a would move b, but the method just adds positions: -55 + 200 = 145
    // and 10 + 1030 = 1040.
    a->setScale(2.0f);
    a->setRotation(90);
    expectPoint(b->getWorldPosition(), 145, 1040);  // kept: the board's holders rely on it
    // The form sits in a plain layer: the sum ends at the form.
    ui()->getMainFormLayer()->addChild(form);
    ui()->getMainFormLayer()->setPosition(500, 500);
    expectPoint(b->getWorldPosition(), 145, 1040);
}

// The search begins at the widget it is called on, so the form finds itself, and covers just what
// lies below: adapt is a's sibling and is not found from a. Negative indexes come back as null,
// and so does an unknown name.
TEST_F(UIBaseTest, FindChildByIndexIsDepthFirstAndRefusesNegativeIndexes) {
    EXPECT_EQ(form->findChildByName("f", "f"), form);
    EXPECT_EQ(form->findChildByName("f", "c")->getParent(), a);
    EXPECT_EQ(form->findChildByIndex(-1, 2), nullptr);
    EXPECT_EQ(form->findChildByIndex(0, -1), nullptr);
    EXPECT_EQ(form->findChildByName("f", "nothing"), nullptr);
    EXPECT_EQ(a->findChildByName("f", "adapt"), nullptr);  // not below a
}

// --- pruning of the element list ---------------------------------------------------

struct Removal {
    const char* name;
    std::function<void(UIBase* father, UIBase* child)> remove;
};

// The element list is kept apart from the node tree's child list, so the several ways to remove a
// child must take it out of both. A leftover entry would point at a destroyed widget, and the
// layout and action walks go through that list.
TEST_F(UIBaseTest, ElementsRemovedThroughTheirFatherAreNoLongerWalked) {
    const Removal removals[] = {
        {"own removeFromParent", [](UIBase*, UIBase* c) { c->removeFromParent(); }},
        {"removeChild", [](UIBase* f, UIBase* c) { f->removeChild(c); }},
        {"removeChildByTag",
         [](UIBase* f, UIBase* c) {
             c->setTag(77);
             f->removeChildByTag(77);
         }},
        {"removeChildByName",
         [](UIBase* f, UIBase* c) {
             c->setName("gone");
             f->removeChildByName("gone");
         }},
        {"removeAllChildren", [](UIBase* f, UIBase*) { f->removeAllChildren(); }},
        {"removeChild without cleanup", [](UIBase* f, UIBase* c) { f->removeChild(c, false); }},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.name);
        UIBase* f = ui()->createFormByName("f", false);
        // The form has no parent, so without this reference emptying the pool could destroy it
        // together with the child.
        engine::RefPtr<UIBase> keepForm(f);
        UIBase* child = f->findChildByName("f", "a");
        r.remove(f, child);
        // The child is freed with the pool; the walks below must not reach it.
        engine::AutoreleasePool::instance().clear();
        for (UIBase* e : f->getElements()) EXPECT_NE(e->getElementName(), "a");
        EXPECT_EQ(f->findChildByName("f", "b"), nullptr);
        f->onFormReady();
        f->beforeRunEnterAction();
        f->runEnterAction();
        f->runOutAction();
    }
}

TEST_F(UIBaseTest, RemovingTheHideLayerByHandForgetsIt) {
    // Turning touch off adds the hide layer as a child of the widget, which is why
    // removeAllChildren takes it away as well.
    a->setTouchEnable(false);
    ASSERT_NE(a->getTouchHideLayer(), nullptr);
    a->removeAllChildren();
    EXPECT_TRUE(a->isTouchEnable());
    a->setTouchEnable(false);  // a fresh one, not the freed one
    EXPECT_NE(a->getTouchHideLayer(), nullptr);
}

TEST_F(UIBaseTest, FitAddSkipsAZeroAxis) {
    a->setContentSize(engine::Size(100, 100));
    engine::Node* flat = engine::Node::create();
    flat->setContentSize(engine::Size(0, 50));
    // The flag scales the child to a's size axis by axis: 100 / 50 = 2 along y. Along x the width
    // 0 would mean a division by zero, so that scale stays at 1.
    a->addChild(flat, 3, true);
    EXPECT_FLOAT_EQ(flat->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(flat->getScaleY(), 2.0f);
    EXPECT_EQ(flat->getLocalZOrder(), 3);
    engine::Node* tagged = engine::Node::create();
    a->addChild(tagged, 4, 9);  // an int third argument is a tag, not the fit flag
    EXPECT_EQ(tagged->getTag(), 9);
}

// --- anchors ---------------------------------------------------------------------

class UIBaseAnchors : public UICoreTest {};

TEST_F(UIBaseAnchors, TouchRectangleFollowsTheAnchorType) {
    struct Row {
        int type;
        float x, y;
    };
    const float w = 100, h = 60;
    // The origin is relative to the widget's position, with y up. Type 0 centres the rectangle,
    // (-50, -30); type 1 has the position at the top left corner, (0, -60); type 8 at the middle
    // of the right side, (-100, -30).
    const Row rows[] = {{0, -w / 2, -h / 2}, {1, 0, -h},     {2, 0, 0},      {3, -w, -h},    {4, -w, 0},
                        {5, -w / 2, -h},     {6, -w / 2, 0}, {7, 0, -h / 2}, {8, -w, -h / 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        engine::RefPtr<UIBase> widget(UIBase::create());
        widget->setAnchorType(static_cast<UIBase::UIAnchorType>(row.type));
        widget->setContentSize(engine::Size(w, h));
        widget->setPosition(300, 400);
        EXPECT_EQ(widget->getTouchRect().origin.x, row.x);
        EXPECT_EQ(widget->getTouchRect().origin.y, row.y);
        // The widget has no parent, so the world origin is position plus local origin: for type 0,
        // 300 - 50 = 250 and 400 - 30 = 370.
        const engine::Rect world = widget->getTouchRectInWorldTransform();
        EXPECT_EQ(world.origin.x, 300 + row.x);
        EXPECT_EQ(world.origin.y, 400 + row.y);
        EXPECT_EQ(world.size.width, w);
        EXPECT_EQ(world.size.height, h);
    }
    engine::RefPtr<UIBase> odd(UIBase::create());
    // Sized before the odd anchor type is set, so there is a 100 x 60 rectangle to keep; type 9 is
    // past the last one in the table. The next resize then leaves that rectangle alone, and the
    // world rectangle has width 0.
    odd->setContentSize(engine::Size(w, h));
    odd->setAnchorType(static_cast<UIBase::UIAnchorType>(9));
    odd->setContentSize(engine::Size(10, 10));
    EXPECT_EQ(odd->getTouchRect().size.width, w);  // unchanged
    EXPECT_EQ(odd->getTouchRectInWorldTransform().size.width, 0);
}

// --- alignment on three screens ------------------------------------------------------

class UIAlignTest : public UICoreTest {
protected:
    // Replaces the base set-up, because the test calls start() itself for each screen.
    void SetUp() override {}
};

TEST_F(UIAlignTest, FlagsKeepEditorDistancesOnEveryScreenUnderTheLaunchPolicies) {
    struct Screen {
        float w, h;
        engine::ResolutionPolicy policy;  // as the launch picks it for the aspect
        float designW, designH;
    };
    // FIXED_WIDTH keeps 720 and derives the height: 2160 * 720 / 1080 = 1440. FIXED_HEIGHT keeps
    // 1280 and derives the width: 1536 * 1280 / 2048 = 960. So the second screen has spare height
    // and the third spare width.
    const Screen screens[] = {{720, 1280, engine::ResolutionPolicy::FIXED_WIDTH, 720, 1280},
                              {1080, 2160, engine::ResolutionPolicy::FIXED_WIDTH, 720, 1440},
                              {1536, 2048, engine::ResolutionPolicy::FIXED_HEIGHT, 960, 1280}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        start(s.w, s.h);
        view->setDesignResolutionSize(720, 1280, s.policy);
        const float W = s.designW, H = s.designH;
        // As the launch sets them: the layout works in the view's design
        // space, alignment measures editor distances on the 720 x 1280 form.
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->designSize = engine::Size(W, H);
        config->editorDesignSize = engine::Size(720, 1280);
        ASSERT_EQ(engine::Director::getInstance()->getWinSize().width, W);
        ASSERT_EQ(engine::Director::getInstance()->getWinSize().height, H);
        loadUI(R"([{"name": "al", "elements": [
            {"name": "al", "rect": [0, 0, 720, 1280]},
            {"name": "centre", "align": 18, "rect": [310, 590, 100, 100]},
            {"name": "corner", "align": 36, "rect": [600, 1180, 100, 80]},
            {"name": "topleft", "align": 9, "rect": [20, 30, 100, 50]},
            {"name": "top64", "align": 65, "rect": [20, 30, 100, 50]},
            {"name": "none", "rect": [20, 30, 100, 50]},
            {"name": "zero", "align": 0, "rect": [20, 30, 100, 50]},
            {"name": "panel", "rect": [100, 100, 400, 400]},
            {"name": "inner", "father": "panel", "align": 9, "rect": [150, 160, 20, 20]}]}])",
               R"([{"name": "al", "controls": [
            {"element": "centre", "type": "T0"}, {"element": "corner", "type": "T0"},
            {"element": "topleft", "type": "T0"}, {"element": "top64", "type": "T0"},
            {"element": "none", "type": "T0"}, {"element": "zero", "type": "T0"},
            {"element": "panel", "type": "T0"}, {"element": "inner", "type": "T0"}]}])");
        UIBase* f = ui()->createFormByName("al", false);
        ASSERT_NE(f, nullptr);
        struct Row {
            const char* name;
            float x, y;
        };
        // The centre of corner, (650, 1220), lies 70 from the right and 60 from the bottom of the
        // 720 x 1280 form, so on the 960 x 1280 design area it lands at (890, 60). The centre of
        // topleft is 55 from the top, so at height 1440 it lands at (70, 1385). For inner the
        // subtracted (300, H - 300) is the place of its father panel.
        const Row rows[] = {
            {"centre", W / 2, H / 2},               // 2 | 16: centred on any screen
            {"corner", W - 70, 60},                 // 4 | 32: same distance to the bottom-right corner
            {"topleft", 70, H - 55},                // 1 | 8
            {"top64", 70, H - 55},                  // 1 | 64
            {"none", 70, H - 55},                   // -1: placed from the block, from the top
            {"zero", 0, H},                         // 0: both axes at 0 from the top-left
            {"inner", 260 - 300, 130 - (H - 300)},  // the father's block is the reference
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            UIBase* w = f->findChildByName("al", row.name);
            ASSERT_NE(w, nullptr);
            expectPoint(w->getPosition(), row.x, row.y);
            expectPoint(w->getSavedPosition(), row.x, row.y);
        }
        // Called by hand so the next start() begins afresh; GoogleTest calls it once more after
        // the test, so it has to bear being called twice in a row.
        TearDown();
    }
}

// --- enter and out actions ---------------------------------------------------------

TEST_F(UIBaseTest, EnterRestoresTheRestPositionAndRunsTaggedActionsDownTheTree) {
    UIBase* b = form->findChildByName("f", "b");
    // In these tests IDs 0 and 1 build an action, 2 builds nothing and -1 stands for no action.
    a->setEnterActionID(0);
    a->setOutActionID(1);
    b->setEnterActionID(1);
    a->setPosition(5, 5);
    a->runEnterAction();
    expectPoint(a->getPosition(), 200, 1030);
    EXPECT_NE(a->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_NE(b->getActionByTag(UIBase::kEnterActionTag), nullptr);
    a->setPosition(5, 5);
    a->runOutAction();
    expectPoint(a->getPosition(), 5, 5);  // the out action does not restore
    EXPECT_EQ(a->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_NE(a->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_EQ(b->getActionByTag(UIBase::kEnterActionTag), nullptr);  // b has no out action; its enter stopped
}

TEST_F(UIBaseTest, SkipSetsSilenceOneElementWithItsWholeWalk) {
    UIBase* b = form->findChildByName("f", "b");
    a->setEnterActionID(0);
    a->setOutActionID(1);
    b->setEnterActionID(0);
    b->setOutActionID(1);
    struct Row {
        const char* set;
        std::function<void()> reg, unreg, run;
        int tag;
    };
    const Row rows[] = {
        {"enter", [] { ui()->registerSkipEnterActionElement("f", "a"); },
         [] { ui()->unRegisterSkipEnterActionElement("f", "a"); }, [this] { a->runEnterAction(); },
         UIBase::kEnterActionTag},
        {"out", [] { ui()->registerSkipOutActionElement("f", "a"); },
         [] { ui()->unRegisterSkipOutActionElement("f", "a"); }, [this] { a->runOutAction(); },
         UIBase::kOutActionTag},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        a->stopAllActions();
        b->stopAllActions();
        // Naming a silences b too, because b is reached only through a's walk. The skip is decided
        // before the position is restored, so a stays at (5, 5).
        row.reg();
        a->setPosition(5, 5);
        row.run();
        EXPECT_EQ(a->getActionByTag(row.tag), nullptr);
        EXPECT_EQ(b->getActionByTag(row.tag), nullptr);
        expectPoint(a->getPosition(), 5, 5);
        row.unreg();
        row.unreg();  // absent: nothing
        row.run();
        EXPECT_NE(a->getActionByTag(row.tag), nullptr);
        EXPECT_NE(b->getActionByTag(row.tag), nullptr);
    }
}

TEST_F(UIBaseTest, WrappersReceiveNullForNoActionAndForAnIdThatBuildsNothing) {
    std::vector<bool> seenNull;
    auto wrap = [&](engine::FiniteTimeAction* action) -> engine::FiniteTimeAction* {
        seenNull.push_back(action == nullptr);
        return action ? action : engine::DelayTime::create(2.0f);
    };
    a->setEnterActionID(-1);
    a->runEnterActionBy(wrap);  // builds from nothing
    ASSERT_NE(a->getActionByTag(UIBase::kEnterActionTag), nullptr);
    a->setOutActionID(2);  // builds nothing
    a->runOutActionBy([&](engine::FiniteTimeAction* action) -> engine::FiniteTimeAction* {
        seenNull.push_back(action == nullptr);
        return action;  // a decorating wrapper passes null through
    });
    EXPECT_EQ(a->getActionByTag(UIBase::kOutActionTag), nullptr);
    a->setEnterActionID(0);
    a->runEnterActionBy(wrap);
    // One entry per call in call order: ID -1, ID 2, then ID 0 with a real action. b and c lie
    // below a but do not pass through the wrapper.
    EXPECT_EQ(seenNull, (std::vector<bool>{true, true, false}));
    a->setEnterActionID(-1);
    a->stopAllActions();
    // The wrapper served the one call it was given to; a later plain call does not use it, or its
    // delay would be running here.
    a->runEnterAction();  // no wrapper, no action: nothing
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(UIBaseTest, StartedDelegatesRunAfterTheActionsStarted) {
    a->setEnterActionID(0);
    a->setOutActionID(1);
    std::vector<std::string> seen;
    // The callback looks the action up by tag, which shows the order: the action is already
    // attached when the delegate fires.
    a->enterActionStartDelegate += [&](UIBase* w) {
        seen.push_back(w->getActionByTag(UIBase::kEnterActionTag) ? "enter running" : "enter missing");
    };
    a->outActionStartDelegate += [&](UIBase* w) {
        seen.push_back(w->getActionByTag(UIBase::kOutActionTag) ? "out running" : "out missing");
    };
    a->runEnterAction();
    a->runOutAction();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter running", "out running"}));
}

TEST_F(UIBaseTest, SceneDelegatesBracketTheStage) {
    std::vector<std::string> seen;
    // isRunning tells the two moments apart: the enter callback comes once the form is on the
    // running stage, the exit callback while it still is.
    form->enterSceneDelegate += [&](UIBase* w) { seen.push_back(w->isRunning() ? "entered" : "not yet"); };
    form->exitSceneDelegate += [&](UIBase* w) { seen.push_back(w->isRunning() ? "leaving" : "gone"); };
    ui()->getMainFormLayer()->addChild(form);
    form->removeFromParent();
    EXPECT_EQ(seen, (std::vector<std::string>{"entered", "leaving"}));
}

// --- delegate ---------------------------------------------------------------------

TEST(DelegateTest, CallsASnapshotInGroupOrder) {
    kx::Delegate<void, UIBase*> delegate;
    std::vector<int> calls;
    // The key applies to the callbacks added after it, and lower keys are called first: group 5 is
    // added first here and called last.
    delegate.setGroupKey(5);
    delegate += [&](UIBase*) {
        calls.push_back(5);
        // The key is 1 by the time this runs, because setGroupKey(1) was the last setting. The
        // call works on a snapshot, so 6 first appears in the second call, after 2 and before
        // group 5.
        delegate += [&](UIBase*) { calls.push_back(6); };  // joins group 1 for the next call
    };
    delegate.setGroupKey(1);
    delegate += [&](UIBase*) { calls.push_back(1); };
    delegate += [&](UIBase*) { calls.push_back(2); };
    delegate(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 5}));
    calls.clear();
    delegate(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 6, 5}));
}

TEST(DelegateTest, ACallbackMayClearTheList) {
    kx::Delegate<void, UIBase*> delegate;
    int calls = 0;
    delegate += [&](UIBase*) {
        ++calls;
        // Clears the list that holds this very lambda. The snapshot keeps both callbacks alive for
        // the rest of the call, so the second still counts and calls ends at 2.
        delegate.clear();
    };
    delegate += [&](UIBase*) { ++calls; };
    delegate(nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(delegate.empty());
}

// --- touch-hide layer -----------------------------------------------------------------

class HideLayerTest : public UIBaseTest {
protected:
    void SetUp() override {
        UIBaseTest::SetUp();
        // A real listener drawn beneath the UI root, taking every touch.
        beneath = engine::Node::create();
        scene->addChild(beneath, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        // Scene graph priority hands a touch to what is drawn on top first, so the hide layer in
        // the form gets its chance before this listener does.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, beneath);
        ui()->getMainFormLayer()->addChild(form);
    }
    int touches = 0;
    engine::Node* beneath = nullptr;
};

TEST_F(HideLayerTest, ClaimsEveryTouchAnywhereUntilRemovedOnTheNextFrame) {
    // A first tap without the layer proves that the listener beneath works; otherwise a count that
    // stays put later would prove nothing.
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(touches, 1);
    form->setTouchEnable(false);
    // The second call must not add another layer, or one removal would leave the form blocked.
    form->setTouchEnable(false);
    int layers = 0;
    for (engine::Node* child : form->getChildren())
        layers += child->getLocalZOrder() == UIBase::kTouchHideLayerZ ? 1 : 0;
    EXPECT_EQ(layers, 1);
    EXPECT_FALSE(form->isTouchEnable());
    for (const engine::Vec2& p : {engine::Vec2(10, 10), engine::Vec2(360, 640), engine::Vec2(715, 1275)})
        et::tap(p);  // whatever the form's size, nothing beneath gets one (kept)
    EXPECT_EQ(touches, 1);
    // The state flips at once but the layer is removed through a queue, so the tap right after it
    // is still claimed.
    form->setTouchEnable(true);
    EXPECT_TRUE(form->isTouchEnable());
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(touches, 1);  // the layer leaves on the next frame
    et::step(1);
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(touches, 2);
    form->setTouchEnable(true);  // already touchable: nothing
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(HideLayerTest, HiddenFormsLayerStillClaims) {
    form->setTouchEnable(false);
    form->setVisible(false);
    et::tap(engine::Vec2(100, 100));
    EXPECT_EQ(touches, 0);
}

TEST_F(HideLayerTest, QueuedRemovalIsSkippedForAFormGoneByThen) {
    form->setTouchEnable(false);
    form->setTouchEnable(true);
    // The form goes while the removal of its layer is still queued, and emptying the pool then
    // destroys it before the queue runs. The queued step must notice that and not reach for the
    // freed form.
    form->removeFromParent();
    engine::AutoreleasePool::instance().clear();
    et::step(2);  // the queued removal finds the form gone
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(touches, 1);
}

// --- eases --------------------------------------------------------------------------

TEST(UIEaseTest, EveryTypeFollowsTheEngineCurveAndOthersPassThrough) {
    namespace e = engine::ease;
    using Curve = std::function<float(float)>;
    // The index is the UIEaseType value, so the order of this table has to match the enum exactly.
    // The elastic curves need a lambda, because they take a period, 0.3, next to the time.
    const Curve curves[30] = {e::backIn,
                              e::backOut,
                              e::backInOut,
                              e::bounceIn,
                              e::bounceOut,
                              e::bounceInOut,
                              e::circleIn,
                              e::circleOut,
                              e::circleInOut,
                              e::cubicIn,
                              e::cubicOut,
                              e::cubicInOut,
                              [](float t) { return e::elasticIn(t, 0.3f); },
                              [](float t) { return e::elasticOut(t, 0.3f); },
                              [](float t) { return e::elasticInOut(t, 0.3f); },
                              e::exponentialIn,
                              e::exponentialOut,
                              e::exponentialInOut,
                              e::quadraticIn,
                              e::quadraticOut,
                              e::quadraticInOut,
                              e::quarticIn,
                              e::quarticOut,
                              e::quarticInOut,
                              e::quinticIn,
                              e::quinticOut,
                              e::quinticInOut,
                              e::sineIn,
                              e::sineOut,
                              e::sineInOut};
    for (int type = 0; type < 30; ++type) {
        SCOPED_TRACE(type);
        // The node starts at x 0 and moves to 1000, so its x after update(t) is 1000 times the
        // eased time; the tolerance of 0.05 is then 0.00005 on the curve itself.
        engine::RefPtr<engine::Node> node(engine::Node::create());
        engine::ActionInterval* move = engine::MoveTo::create(1.0f, engine::Vec2(1000, 0));
        engine::RefPtr<engine::ActionInterval> eased(
            UIBase::createUIEaseAction(static_cast<UIBase::UIEaseType>(type), move));
        ASSERT_NE(eased.get(), move);
        eased->startWithTarget(node.get());
        for (float t : {0.1f, 0.37f, 0.5f, 0.83f}) {
            eased->update(t);
            EXPECT_NEAR(node->getPositionX(), 1000 * curves[type](t), 0.05f) << "t " << t;
        }
    }
    engine::ActionInterval* plain = engine::MoveTo::create(1.0f, engine::Vec2(1, 1));
    // 30 and -1 lie just outside the table's 0 to 29; such types return the action itself,
    // unwrapped.
    EXPECT_EQ(UIBase::createUIEaseAction(static_cast<UIBase::UIEaseType>(30), plain), plain);
    EXPECT_EQ(UIBase::createUIEaseAction(static_cast<UIBase::UIEaseType>(-1), plain), plain);
    EXPECT_EQ(UIBase::createUIEaseAction(UIBase::kEaseSineIn, nullptr), nullptr);
    engine::AutoreleasePool::instance().clear();
}

// --- init ------------------------------------------------------------------------------

TEST_F(UIBaseTest, InitRunsOnceAndCopiesTheManagersTouchMask) {
    ui()->setTouchMask(3);
    engine::RefPtr<UIBase> w(UIBase::create());
    EXPECT_EQ(w->getTouchMask(), 3);
    EXPECT_TRUE(w->isCascadeOpacityEnabled());
    EXPECT_TRUE(w->isCascadeColorEnabled());
    w->setTouchMask(4);
    EXPECT_TRUE(w->init());
    EXPECT_EQ(w->getTouchMask(), 4);  // a second init changes nothing
    // The manager's mask is 3: as bits, 4 shares none with it and is refused, 2 shares one and is
    // accepted.
    EXPECT_FALSE(w->isTouchMaskAccepted());
    w->setTouchMask(2);
    EXPECT_TRUE(w->isTouchMaskAccepted());
    ui()->setTouchMask(1);
}

TEST_F(UIBaseTest, AlignWithStretchesAcrossTheSpanOfTwoWidgets) {
    UIBase* left = form->findChildByName("f", "adapt");  // centre (60, 1235), 100 x 50
    UIBase* right = form->findChildByName("f", "a");     // centre (200, 1030), 200 x 100
    UIBase* bar = form->findChildByName("f", "still");
    bar->setPosition(0, 700);
    bar->alignWith(false, left, right);
    // left edge 10, right edge 300: span 290 centred at 155.
    expectPoint(bar->getPosition(), 155, 700);
    expectPoint(bar->getSavedPosition(), 155, 700);
    EXPECT_EQ(bar->getContentSize().width, 290);
    EXPECT_EQ(bar->getContentSize().height, 50);
    // Along y the span runs between the facing edges, the lower edge of the first widget and the
    // upper edge of the second, while along x it runs between the outer edges.
    bar->alignWith(true, left, right);
    // top 1235 - 25 = 1210, bottom 1030 + 50 = 1080: span 130 centred at 1145.
    expectPoint(bar->getPosition(), 155, 1145);
    EXPECT_EQ(bar->getContentSize().height, 130);
    // With one of the two null there is no span, so the call leaves the bar as it is.
    bar->alignWith(true, nullptr, right);  // nothing to align with
    EXPECT_EQ(bar->getContentSize().height, 130);
}

TEST_F(UIBaseTest, InScreenTestsTheDesignArea) {
    engine::RefPtr<UIBase> w(UIBase::create());
    w->setContentSize(engine::Size(10, 10));
    // The widget is 10 wide about its centre: at -20 it covers -25 to -15 and is out; at -5 it
    // covers -10 to 0, and touching the edge already counts.
    w->setPosition(-20, 5);
    EXPECT_FALSE(w->isInScreen());
    w->setPosition(-5, 5);
    EXPECT_TRUE(w->isInScreen());
}

}  // namespace
}  // namespace uicore_test
