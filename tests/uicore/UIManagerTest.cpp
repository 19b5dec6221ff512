// The UI manager: building forms from the UI data, the pop-up stack, main
// forms by layer, and forms freed behind the manager's back.
#include <functional>
#include <typeinfo>

#include "engine/runtime/Scheduler.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/ui/UICustomBase.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

// Each form's first element carries the form's own name and is its root. "never" and
// "under_nocreator" hang below elements that build no widget, so they show whether a gap in the
// tree cuts off what lies under it.
const char* kForms = R"([
    {"name": "main", "elements": [
        {"name": "main", "rect": [0, 0, 720, 1280]},
        {"name": "panel", "rect": [100, 100, 200, 200]},
        {"name": "label", "father": "panel", "rect": [110, 110, 20, 20]},
        {"name": "layout_only", "rect": [0, 0, 10, 10]},
        {"name": "never", "father": "layout_only", "rect": [0, 0, 10, 10]},
        {"name": "nocreator", "rect": [0, 0, 10, 10]},
        {"name": "under_nocreator", "father": "nocreator", "rect": [0, 0, 10, 10]}]},
    {"name": "pop", "elements": [{"name": "pop", "rect": [0, 0, 720, 1280]},
                                 {"name": "box", "rect": [200, 200, 100, 100]}]},
    {"name": "other", "elements": [{"name": "other", "rect": [0, 0, 720, 1280]},
                                   {"name": "x", "rect": [0, 0, 10, 10]}]},
    {"name": "bare", "elements": [{"name": "bare"}]}])";
// "layout_only" has no record here and "nocreator" has type T24, which has no creator, yet the
// children of both are recorded as plain T0. A missing child is therefore due to its father and
// not to its own record. "bare" has no entry at all.
const char* kControls = R"([
    {"name": "main", "controls": [
        {"element": "panel", "type": "T0"}, {"element": "label", "type": "T1"},
        {"element": "never", "type": "T0"}, {"element": "nocreator", "type": "T24"},
        {"element": "under_nocreator", "type": "T0"}]},
    {"name": "pop", "controls": [{"element": "box", "type": "T0"}]},
    {"name": "other", "controls": [{"element": "x", "type": "T0"}]}])";

// A game form as the game writes one.
class TestForm : public kx::CreateSimpleT<TestForm, kx::UICustomBase> {
public:
    // The type is copied out first because `p` is handed over by the move on the next line and
    // shouldn't be read after it.
    explicit TestForm(kx::CustomControlCreateFuncParameters p) {
        controlType = p.controlType;
        initWith(std::move(p));
    }
    // A value no creator in these tests is given: a form's creator gets -1 and an element's gets
    // its type id, 0 or above.
    int controlType = -2;
};

// The UI manager is a singleton that outlives each test, so whatever a test registers or stores
// there has to be taken back in TearDown.
class UIManagerTest : public UICoreTest {
protected:
    // The base class goes first, as it sets up the director, the actions and the running UI
    // system. A fatal failure inside loadUI makes gtest skip the test body, so tests can count on
    // both data sets being loaded.
    void SetUp() override {
        UICoreTest::SetUp();
        loadUI(kForms, kControls);
    }
    // Custom creators registered by a test may hold references to its local variables, such as
    // `seen`. They are overwritten with null here, before another test could build "main" and call
    // them.
    void TearDown() override {
        ui()->registerCustomControlCreateFunc("main", "main", nullptr);
        ui()->registerCustomControlCreateFunc("main", "panel", nullptr);
        ui()->clearAllPreCreateUI();
        UICoreTest::TearDown();
    }
    // Counts the functions waiting for the main thread. Tests compare it with an earlier reading
    // rather than with a fixed number, so functions already waiting don't matter.
    static size_t queued() { return engine::Director::getInstance()->getScheduler()->queuedFunctionCount(); }
};

// --- building --------------------------------------------------------------------

TEST_F(UIManagerTest, FormsBuildTheirRecordedElementsOnly) {
    UIBase* form = ui()->createFormByName("main", false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getFormName(), "main");
    EXPECT_EQ(form->getElementName(), "main");
    ASSERT_NE(form->findChildByName("main", "label"), nullptr);
    // The label is found from the form although its father is the panel, so the search goes below
    // the direct children.
    EXPECT_EQ(form->findChildByName("main", "label")->getParent(), form->findChildByName("main", "panel"));
    // Layout only: no widget, nor for anything below it.
    EXPECT_EQ(form->findChildByName("main", "layout_only"), nullptr);
    // Its own record is a valid T0, so it is missing because its father built nothing.
    EXPECT_EQ(form->findChildByName("main", "never"), nullptr);
    // A type id without creator builds nothing while building a tree...
    EXPECT_EQ(form->findChildByName("main", "nocreator"), nullptr);
    EXPECT_EQ(form->findChildByName("main", "under_nocreator"), nullptr);
    // ...and a plain widget when asked for alone (kept).
    UIBase* plain = ui()->createUIControlBySourceControlType(
        24, "main", "nocreator", ui()->getUISourceControlData("main", "nocreator"));
    ASSERT_NE(plain, nullptr);
    // typeid on the dereferenced pointer demands exactly UIBase; a dynamic_cast would let any
    // derived widget pass.
    EXPECT_EQ(typeid(*plain), typeid(UIBase));
    EXPECT_EQ(ui()->createFormByName("bare", false), nullptr);  // no control records
    EXPECT_EQ(ui()->createFormByName("missing", false), nullptr);
}

TEST_F(UIManagerTest, ControlByNameBuildsOneElementWithOrWithoutItsSubtree) {
    UIBase* panel = ui()->createUIControlByName<UIBase*>("main", "panel", true);
    ASSERT_NE(panel, nullptr);
    // The one element is the label. The same call with false, below, gives a panel without it.
    EXPECT_EQ(panel->getElements().size(), 1u);
    UIBase* alone = ui()->createUIControlByName<UIBase*>("main", "panel", false);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->getElements().empty());
    EXPECT_EQ(ui()->createUIControlByName<UIBase*>("main", "layout_only", true), nullptr);  // no record
    EXPECT_EQ(ui()->createUIControlByName<UIBase*>("main", "ghost", true), nullptr);
}

TEST_F(UIManagerTest, CreatorsReplaceAndANullWidgetIsLeftOut) {
    int calls = 0;
    // Type 1 is the label's type in kControls. Registering it again replaces the default creator
    // for that id, and the single call counted below shows that the build asked the new one once.
    ui()->registerUIControlCreateFunc(
        1, [&](const std::string&, const std::string&, const kx::UISourceControlData&) -> UIBase* {
            ++calls;
            return nullptr;
        });
    UIBase* form = ui()->createFormByName("main", false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(form->findChildByName("main", "label"), nullptr);
    // The manager still holds the lambda above, which refers to the local `calls`. Registering the
    // defaults again replaces it before that variable goes away.
    kx::registerUIDefaultCreater();
}

TEST_F(UIManagerTest, CustomCreatorsBuildFormsAndElements) {
    // Collects one entry per creator call, as "form/element type", so both the order of the calls
    // and the types passed can be checked at once.
    std::vector<std::string> seen;
    ui()->registerCustomControlCreateFunc(
        "main", "main", [&](kx::CustomControlCreateFuncParameters p) -> UIBase* {
            seen.push_back(*p.formName + "/" + *p.elementName + " " + std::to_string(p.controlType));
            EXPECT_EQ(p.blockTree, ui()->getFormTree("main"));
            EXPECT_EQ(p.controls, ui()->getFormControls("main"));
            return TestForm::create(p);
        });
    ui()->registerCustomControlCreateFunc(
        "main", "panel", [&](kx::CustomControlCreateFuncParameters p) -> UIBase* {
            seen.push_back(*p.formName + "/" + *p.elementName + " " + std::to_string(p.controlType));
            return TestForm::create(p);  // the element's control, with its tree inside
        });
    auto* form = dynamic_cast<TestForm*>(ui()->createFormByName("main", false));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controlType, -1);
    // The form's creator runs before the panel's. The panel comes with its recorded type 0, the
    // form itself with -1. The label is absent because it has no custom creator and is built by
    // its type.
    EXPECT_EQ(seen, (std::vector<std::string>{"main/main -1", "main/panel 0"}));
    UIBase* label = form->findChildByName("main", "label");
    ASSERT_NE(label, nullptr);
    UIBase* panel = form->findChildByName("main", "panel");
    ASSERT_NE(panel, nullptr);
    // panel's creator made a form holding the panel control, the label inside it.
    EXPECT_EQ(label->getParent(), panel);
    EXPECT_NE(dynamic_cast<TestForm*>(panel->getParent()), nullptr);
    // Replaces the creator registered above for the same pair. Its null ends the build:
    // createFormByName returns null and doesn't fall back to a plain form.
    ui()->registerCustomControlCreateFunc(
        "main", "main", [](kx::CustomControlCreateFuncParameters) -> UIBase* { return nullptr; });
    EXPECT_EQ(ui()->createFormByName("main", false), nullptr);
}

TEST_F(UIManagerTest, PreCreatedWidgetsAreUsedAndRetainedByTheStore) {
    UIBase* kept = UIBase::create();
    EXPECT_TRUE(ui()->preCreateUI("main", "panel", kept));
    EXPECT_TRUE(ui()->isPreCreateUIExist("main", "panel"));
    // A widget from create() is held by the autorelease pool at first. Draining the pool leaves
    // the store as its owner; without that reference the check on `kept` below would read freed
    // memory.
    engine::AutoreleasePool::instance().clear();  // the store's reference keeps it
    UIBase* form = ui()->createFormByName("main", false);
    EXPECT_EQ(kept->getParent(), form);
    EXPECT_EQ(form->findChildByName("main", "label"), nullptr);  // its subtree is not built
    ui()->clearAllPreCreateUI();
    EXPECT_EQ(ui()->getPreCreateUI("main", "panel"), nullptr);
}

TEST_F(UIManagerTest, ChainedLayoutsStopAtTheDepthCap) {
    // Builds one long chain as JSON: e0 has an empty father and so sits right under the form, e1
    // has the father e0, and so on to e299.
    std::string elements = R"({"name": "chain", "rect": [0, 0, 10, 10]})";
    std::string controls;
    for (int i = 0; i < 300; ++i) {
        const std::string father = i == 0 ? "" : "e" + std::to_string(i - 1);
        elements += R"(, {"name": "e)" + std::to_string(i) + R"(", "father": ")" + father + R"("})";
        controls +=
            std::string(i ? ", " : "") + R"({"element": "e)" + std::to_string(i) + R"(", "type": "T0"})";
    }
    // Replaces the data loaded in SetUp, since loadUI empties the manager first.
    loadUI(R"([{"name": "chain", "elements": [)" + elements + "]}]",
           R"([{"name": "chain", "controls": [)" + controls + "]}]");
    testsupport::LogCapture log;
    UIBase* form = ui()->createFormByName("chain", true);
    ASSERT_NE(form, nullptr);
    int depth = 0;
    // Each widget has at most one element, so following the front one walks the whole chain. The
    // form counts as 0 and e0 as 1, so the cap is on the levels below the form.
    for (UIBase* w = form; !w->getElements().empty(); w = w->getElements().front()) ++depth;
    EXPECT_EQ(depth, UIManager::kMaxElementDepth);
    // One warning for the whole build, however many elements of the chain are left out.
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "deeper than"), 1);
}

// --- pop-ups -----------------------------------------------------------------------

TEST_F(UIManagerTest, SameNameTwiceStacksTwoAndClosingByNameTakesTheUpperFirst) {
    UIBase* first = ui()->popUpFormByName("pop", false);
    UIBase* second = ui()->popUpFormByName("pop", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(ui()->getPopUpFormCount(), 2u);
    EXPECT_EQ(first->getParent(), ui()->getPopUpLayer());
    EXPECT_TRUE(ui()->isPopUpFormExit("pop"));
    EXPECT_FALSE(ui()->isPopUpFormExit("box"));  // the form name counts, not an element's
    EXPECT_EQ(ui()->getPopUpForm<UIBase*>("pop"), second);
    // Keeps the closed form alive past its removal, so that its parent can still be read after the
    // frame.
    const engine::RefPtr<UIBase> watch(second);
    // The stack and the scene graph change at different times: the entry is gone at once, as the
    // next check shows, while the node waits for the queue.
    ui()->removePopUpFormByName("pop");
    EXPECT_EQ(ui()->getTopPopUpForm(), first);
    EXPECT_NE(second->getParent(), nullptr);  // leaves the scene graph on the next frame
    et::step(1);
    EXPECT_EQ(second->getParent(), nullptr);
    ui()->removePopUpFormByName("nothing");
    ui()->removePopUpForm();
    EXPECT_FALSE(ui()->isPopUpFormExit());
    ui()->removePopUpForm();  // empty: nothing
    EXPECT_EQ(ui()->getTopPopUpForm(), nullptr);
}

TEST_F(UIManagerTest, ClosingTheLastPopUpQueuesTheBlurRemovalToo) {
    ui()->popUpFormByName("pop", false);
    ui()->popUpFormByName("pop", false);
    // No frame runs before the last line, so nothing leaves the queue and the checks are running
    // totals: 1 for the first close, 2 more for the second, 1 for the blurred opening, 0 for the
    // one after it.
    const size_t before = queued();
    ui()->removePopUpForm();
    EXPECT_EQ(queued(), before + 1);  // the removal
    ui()->removePopUpForm();
    EXPECT_EQ(queued(), before + 3);  // the removal and the blur, shown or not
    ui()->popUpFormByName("pop", true);
    EXPECT_EQ(queued(), before + 4);  // blur on an empty stack
    ui()->popUpFormByName("pop", true);
    EXPECT_EQ(queued(), before + 4);  // not again while one is open
    et::step(1);
}

TEST_F(UIManagerTest, PopUpsNeedTheUISystemAndABuildableForm) {
    EXPECT_EQ(ui()->popUpFormByName("missing", false), nullptr);
    // From here the form could be built, but there are no layers to put it in. Both the pop-up and
    // the main form call must then give nothing instead of using an old layer.
    ui()->resetSceneState();
    EXPECT_EQ(ui()->popUpFormByName("pop", false), nullptr);
    ui()->runWithFormByName("main", 0);
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", 0), nullptr);
}

TEST_F(UIManagerTest, ACloseThenASceneSwitchInOneFrameLeavesNothingToTouch) {
    // The three ways to close a pop-up, each tried in a round of its own, since each queues a
    // removal that can outlive the form.
    const std::function<void()> closes[] = {
        [] { ui()->removePopUpForm(); },
        [] { ui()->removePopUpFormByName("pop"); },
        [] { ui()->removeAllPopUpForm(); },
    };
    for (const auto& close : closes) {
        UIBase* form = ui()->popUpFormByName("pop", false);
        ASSERT_NE(form, nullptr);
        // A weak token tells when the form is freed without keeping it alive; a RefPtr would hold
        // the form and hide the case under test.
        std::weak_ptr<void> token = form->lifeToken();
        engine::Scene* next = engine::Scene::create();
        // Both inside one frame: the switch frees the old scene with the form
        // before the queued removal runs.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([&close, next] {
            // `close` may be captured by reference because the step below runs this function
            // within the same round of the loop.
            close();
            ui()->initUISystem(next);
            engine::Director::getInstance()->replaceScene(next);
        });
        et::step(1);
        EXPECT_TRUE(token.expired());
        et::step(1);  // the queued removal finds the form gone
        // The old scene is gone, so the fixture's pointer moves on to the one now running. The
        // next round opens its pop-up there.
        scene = next;
    }
}

TEST_F(UIManagerTest, APopUpRemovedByOtherCodeDropsOffTheStack) {
    UIBase* under = ui()->popUpFormByName("pop", false);
    UIBase* top = ui()->popUpFormByName("other", false);
    top->removeFromParent();  // as an action removing its node does
    // Drops references still pending in the pool, so the form is really freed and the manager has
    // to notice that by itself.
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(ui()->getTopPopUpForm(), under);
    EXPECT_FALSE(ui()->isPopUpFormExit("other"));
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
    under->removeFromParent();
    engine::AutoreleasePool::instance().clear();
    // Every form is freed by now. Both ways of closing must cope with a stack whose forms are
    // gone, and the step at the end runs anything they queued.
    ui()->removePopUpForm();
    ui()->removePopUpFormByName("pop");
    EXPECT_FALSE(ui()->isPopUpFormExit());
    et::step(1);
}

TEST_F(UIManagerTest, VisibleCountRuleIsInertByDefaultAndFadesTheLowerFormsWhenSet) {
    UIBase* a = ui()->popUpFormByName("pop", false);
    UIBase* b = ui()->popUpFormByName("pop", false);
    UIBase* c = ui()->popUpFormByName("pop", false);
    et::advance(1.5f);
    EXPECT_TRUE(a->isVisible() && b->isVisible() && c->isVisible());
    ui()->setMaxVisiblePopUps(1);
    // Closing `c` leaves `a` and `b` with a limit of 1, so `b` on top stays and `a` starts to
    // fade. After 1.1 s it is hidden.
    ui()->removePopUpForm();  // the rule runs after every change
    EXPECT_NE(a->getActionByTag(UIManager::kVisibleCountActionTag), nullptr);
    et::advance(1.1f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    ui()->removePopUpForm();
    // With `b` closed, `a` is the top form again. It is visible at once and fades in under the
    // same action tag.
    EXPECT_TRUE(a->isVisible());
    EXPECT_NE(a->getActionByTag(UIManager::kVisibleCountActionTag), nullptr);
    // The limit lives in the singleton, so it is set back to -1, which turns the rule off.
    ui()->setMaxVisiblePopUps(-1);
}

// --- main forms ---------------------------------------------------------------------

TEST_F(UIManagerTest, MainFormsSwitchWithOutAndEnterActions) {
    ui()->runWithFormByName("main", 0);
    UIBase* main = ui()->getFormByName<UIBase*>("main", 0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getParent(), ui()->getMainFormLayer());
    // Action 0 lasts 1 s and action 1 lasts 0.5 s. No frame is stepped in this test, so neither
    // can end before it is looked up by its tag.
    main->setEnterActionID(0);
    main->setOutActionID(1);
    ui()->runWithFormByName("main", 0);  // the current form: only its enter action again
    EXPECT_NE(main->getActionByTag(UIBase::kEnterActionTag), nullptr);
    EXPECT_EQ(ui()->getMainFormLayer()->getChildrenCount(), 1u);
    ui()->runWithFormByName("other", 0);
    UIBase* other = ui()->getFormByName<UIBase*>("other", 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ui()->getCurrentMainForm(0), other);
    EXPECT_NE(main->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_EQ(main->getParent(), ui()->getMainFormLayer());  // main forms stay in the scene
    other->setOutActionID(0);
    ui()->runWithFormByName("main", 0);  // known: out on other, enter on main
    EXPECT_EQ(ui()->getCurrentMainForm(0), main);
    EXPECT_NE(other->getActionByTag(UIBase::kOutActionTag), nullptr);
    EXPECT_NE(main->getActionByTag(UIBase::kEnterActionTag), nullptr);
    // A name that can't be built leaves the current form in place.
    ui()->runWithFormByName("missing", 0);
    EXPECT_EQ(ui()->getCurrentMainForm(0), main);
}

TEST_F(UIManagerTest, FormByNameInAnyLayerFindsTheLowestLayerFirst) {
    // Layer 1 is filled first on purpose: a search with -1 that went by age instead of by layer
    // would return the wrong form.
    ui()->runWithFormByName("main", 1);
    ui()->runWithFormByName("main", 0);
    UIBase* zero = ui()->getFormByName<UIBase*>("main", 0);
    UIBase* one = ui()->getFormByName<UIBase*>("main", 1);
    ASSERT_NE(zero, one);
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", -1), zero);
    EXPECT_EQ(one->getLocalZOrder(), 1);
    EXPECT_EQ(ui()->getFormByName<TestForm*>("main", 0), nullptr);  // not a TestForm
}

TEST_F(UIManagerTest, ForgettingAMainFormKeepsItCurrentSoItsNameBuildsASecondInstance) {
    ui()->runWithFormByName("main", 0);
    UIBase* first = ui()->getCurrentMainForm(0);
    // Gives the form an out action, so the last check can see that the switch still treated it as
    // the current one.
    first->setOutActionID(1);
    ui()->removeExistFormFromMapByName("main", -1);
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", 0), nullptr);
    EXPECT_EQ(ui()->getCurrentMainForm(0), first);
    ui()->runWithFormByName("main", 0);
    UIBase* second = ui()->getCurrentMainForm(0);
    EXPECT_NE(second, first);
    // The forgotten form was never taken out of the scene, so both instances are children of the
    // layer.
    EXPECT_EQ(ui()->getMainFormLayer()->getChildrenCount(), 2u);
    EXPECT_NE(first->getActionByTag(UIBase::kOutActionTag), nullptr);
}

TEST_F(UIManagerTest, MainFormsRemovedByOtherCodeAreDroppedNotTouched) {
    // A main form closed by an action (or any node removal) is freed while
    // the manager still knows it: the next switch must not run its out action.
    ui()->runWithFormByName("main", 0);
    UIBase* main = ui()->getCurrentMainForm(0);
    main->removeFromParent();
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", -1), nullptr);
    ui()->runWithFormByName("other", 0);
    EXPECT_NE(ui()->getCurrentMainForm(0), nullptr);
    ui()->runWithFormByName("main", 0);  // builds afresh
    UIBase* again = ui()->getFormByName<UIBase*>("main", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getParent(), ui()->getMainFormLayer());
    // The current form freed: runWithFormByName of a known name.
    UIBase* other = ui()->getFormByName<UIBase*>("other", 0);
    // "main" is current here, so this frees the form the next switch would send out. "other" is
    // still known and is reused, not rebuilt.
    again->removeFromParent();
    engine::AutoreleasePool::instance().clear();
    ui()->runWithFormByName("other", 0);
    EXPECT_EQ(ui()->getCurrentMainForm(0), other);
}

TEST_F(UIManagerTest, BuildingASceneForgetsThePreviousScenesForms) {
    ui()->runWithFormByName("main", 0);
    ui()->popUpFormByName("pop", false);
    int calls = 0;
    UIBase* owner = ui()->getTopPopUpForm();
    // The refresh function belongs to a form of the old scene. Once the new scene is built it must
    // not run, which `calls` staying at 0 proves.
    ui()->registerUIRefreshFunction(owner, [&] { ++calls; });
    // Creating the scene is enough to make the manager forget; it is never run here.
    engine::RefPtr<kx::BaseScene> next(kx::BaseScene::create());
    EXPECT_EQ(ui()->getFormByName<UIBase*>("main", -1), nullptr);
    EXPECT_EQ(ui()->getCurrentMainForm(0), nullptr);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    EXPECT_EQ(ui()->getPopUpLayer(), nullptr);
    ui()->callUIRefreshFunctions(false);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui()->isFormExist("main"));  // the data and the creators stay
    EXPECT_TRUE(ui()->hasUIControlCreateFunc(0));
}

// --- switches ----------------------------------------------------------------------

TEST_F(UIManagerTest, TouchLockCountsDownOncePerFrameToZero) {
    ui()->setTouchLockCounter(3);
    et::step(1);
    EXPECT_EQ(ui()->getTouchLockCounter(), 2);
    // Five more frames from 2 would reach -3 if the counter didn't stop at zero.
    et::step(5);
    EXPECT_EQ(ui()->getTouchLockCounter(), 0);
}

TEST_F(UIManagerTest, InitUISystemBuildsTheLayersInTheirOrder) {
    engine::Node* root = ui()->getUIRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(root->getLocalZOrder(), 100);
    EXPECT_EQ(ui()->getMainFormLayer()->getLocalZOrder(), 100);
    EXPECT_EQ(ui()->getPopUpLayer()->getLocalZOrder(), 102);
    EXPECT_EQ(ui()->getTeachLayer()->getLocalZOrder(), 103);
    EXPECT_EQ(root->getChildrenCount(), 4u);
    // The countdown of the touch lock is scheduled on the main form layer, so it depends on that
    // layer being there.
    EXPECT_TRUE(ui()->getMainFormLayer()->isScheduled(UIManager::kTouchLockSchedule));
    ui()->initUISystem(nullptr);
    EXPECT_EQ(ui()->getPopUpLayer(), nullptr);
}

}  // namespace
}  // namespace uicore_test
