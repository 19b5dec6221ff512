// The sample pack's forms played through the library's real entry: the boot
// with the JVM, then a scene showing "ui_main" through a game form class,
// the pop-up it opens on a tap, the modal pop-up's own close, deferred
// refresh events, a switch of main forms and a scene switch, with real
// touches through the GL view.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "bridge/SDKConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UICustomBase.h"
#include "qorCore/ui/UIManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackBoot.h"

namespace {

namespace et = engine::testing;
using kx::UIBase;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// What the test form saw; outlives the form.
struct Seen {
    int panelTouchEnds = 0;
    int refreshes = 0;
};
Seen g_seen;

// The main form "ui_main" as the game writes a form: its panel opens the
// pop-up on a touch end, and it subscribes to a refresh event.
class TestMainForm : public kx::CreateSimpleT<TestMainForm, kx::UICustomBase> {
public:
    explicit TestMainForm(kx::CustomControlCreateFuncParameters parameters) {
        initWith(std::move(parameters));
        if (UIBase* panel = findChildByName(getFormName(), "panel")) {
            panel->setTouchEndCallback([](UIBase*) {
                ++g_seen.panelTouchEnds;
                ui()->popUpFormByName("ui_popup", false);
            });
        }
        ui()->registerUIRefreshFunctionWithName("RefreshScoreAward", this, [] { ++g_seen.refreshes; });
    }
};

// Design points (720 x 1280, y up) of the sample forms: the main panel's
// centre, inside the pop-up's box too, and a point outside both.
const engine::Vec2 kPanelCentre(360, 640);
const engine::Vec2 kOutsideTheBox(50, 100);

class UIFlow : public testsupport::PackBootTest {
protected:
    void SetUp() override {
        PackBootTest::SetUp();
        if (HasFatalFailure()) return;
        g_seen = Seen();
        bootNineSteps();
        if (HasFatalFailure()) return;
        // Step 0 read the SDK's identity from the Java stand-in.
        EXPECT_EQ(SDKConfig::appid, "host.app");
        EXPECT_EQ(SDKConfig::version, "1.0.0");

        ui()->registerCustomControlCreateFunc("ui_main", "ui_main",
                                              [](kx::CustomControlCreateFuncParameters p) -> UIBase* {
                                                  return TestMainForm::create(std::move(p));
                                              });
    }

    void TearDown() override {
        ui()->registerCustomControlCreateFunc("ui_main", "ui_main", nullptr);
        ui()->initUISystem(nullptr);
        ui()->clearRefreshRegistries();
        PackBootTest::TearDown();
    }

    // A scene of the framework's base class with the UI system in it and
    // `form` as its main form, running.
    kx::BaseScene* runPreviewScene(const std::string& form) {
        kx::BaseScene* scene = kx::BaseScene::create();
        ui()->initUISystem(scene);
        if (!form.empty()) ui()->runWithFormByName(form, 0);
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
        return scene;
    }
};

TEST_F(UIFlow, APopUpOpensOnATapClosesByItsOwnActionAndEventsEndWithTheScene) {
    testsupport::LogCapture log;
    kx::BaseScene* scene = runPreviewScene("ui_main");
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    auto* form = ui()->getFormByName<TestMainForm*>("ui_main", 0);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isRunning());
    UIBase* panel = form->findChildByName("ui_main", "panel");
    ASSERT_NE(panel, nullptr);

    // Tap the panel: its form opens the pop-up, whose box runs its enter action.
    et::tap(kPanelCentre);
    EXPECT_EQ(g_seen.panelTouchEnds, 1);
    ASSERT_EQ(ui()->getPopUpFormCount(), 1u);
    engine::RefPtr<UIBase> popUp(ui()->getTopPopUpForm());
    EXPECT_EQ(popUp->getFormName(), "ui_popup");
    EXPECT_EQ(popUp->getParent(), ui()->getPopUpLayer());
    UIBase* dim = popUp->findChildByName("ui_popup", "dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_NE(dim->getActionByTag(100), nullptr);
    et::step(1);
    et::advance(0.3f);
    EXPECT_EQ(dim->getActionByTag(100), nullptr);
    EXPECT_FLOAT_EQ(dim->getScale(), 1.0f);

    // The modal box takes every touch: over the main panel nothing reaches
    // it, and inside the box nothing closes.
    et::tap(kPanelCentre);
    et::step(1);
    EXPECT_EQ(g_seen.panelTouchEnds, 1);
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);

    // Outside the box: action 1 shrinks and fades the box, then closes its form.
    et::tap(kOutsideTheBox);
    EXPECT_EQ(g_seen.panelTouchEnds, 1);
    EXPECT_EQ(ui()->getPopUpFormCount(), 1u);
    int frames = 0;
    while (ui()->isPopUpFormExit() && frames < 60) {
        et::step(1);
        ++frames;
    }
    EXPECT_FALSE(ui()->isPopUpFormExit());
    EXPECT_GE(frames, et::framesFor(0.15f));
    EXPECT_LE(frames, et::framesFor(0.15f) + 2);
    EXPECT_EQ(popUp->getParent(), ui()->getPopUpLayer());  // still drawn this frame...
    et::step(1);
    EXPECT_EQ(popUp->getParent(), nullptr);  // ...and gone in the next
    popUp.reset();

    // Three deferred fires: the handler runs once, in the next frame.
    for (int i = 0; i < 3; ++i) ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", true);
    EXPECT_EQ(g_seen.refreshes, 0);
    et::step(1);
    EXPECT_EQ(g_seen.refreshes, 1);
    et::step(1);
    EXPECT_EQ(g_seen.refreshes, 1);

    // Another main form: the current one runs its out actions, the new one
    // its enter actions.
    ui()->runWithFormByName("ui_menu", 0);
    EXPECT_NE(panel->getActionByTag(101), nullptr);
    UIBase* menu = ui()->getFormByName<UIBase*>("ui_menu", 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ui()->getCurrentMainForm(0), menu);
    UIBase* menuPanel = menu->findChildByName("ui_menu", "panel");
    ASSERT_NE(menuPanel, nullptr);
    EXPECT_NE(menuPanel->getActionByTag(100), nullptr);
    et::advance(0.35f);
    EXPECT_FALSE(panel->isVisible());  // left downwards and hid
    EXPECT_EQ(menuPanel->getActionByTag(100), nullptr);
    EXPECT_EQ(menuPanel->getPosition(), menuPanel->getSavedPosition());  // came up to its place

    // A new scene: the old forms left the stage with their subscriptions.
    runPreviewScene("");
    et::step(1);
    EXPECT_EQ(ui()->getFormByName<UIBase*>("ui_main", 0), nullptr);
    ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", true);
    et::step(2);
    ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", false);
    EXPECT_EQ(g_seen.refreshes, 1);
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshScoreAward"), 0u);

    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
