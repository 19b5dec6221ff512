// The cover form in its scene: the launch count, the bar frame by frame, the
// sign-in request, the fade into the game scene, the back key while the bar
// fills and while the fade runs; and the scene switch helper it uses.
#include "app/UIFormCover.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/CommonTools.h"
#include "app/CoverScene.h"
#include "app/GameScene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Transition.h"
#include "playerdata/uiData.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "tests/app/SceneFixture.h"

namespace scenetest {
namespace {

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }

// Each test starts from a new cover scene. The tests count frames from zero, so nothing may step
// the loop between entering the scene and the first expected frame.
class CoverForm : public SceneTest {
protected:
    // The cover scene running; its form has not counted yet.
    qor::UIFormCover* enterCover() {
        engine::Scene* scene = enterScene(2);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. Callers therefore have to check the result for null themselves.
        EXPECT_NE(dynamic_cast<qor::CoverScene*>(scene), nullptr);
        auto* form = ui()->getFormByName<qor::UIFormCover*>("cover", 0);
        EXPECT_NE(form, nullptr) << "the cover scene's main form is the cover form";
        if (form) {
            EXPECT_EQ(form->getFrameCount(), 0);
        }
        return form;
    }
};

TEST_F(CoverForm, TheBarShowsOneToAHundredOnConsecutiveFramesAndTheFadeStartsInTheFrameOfAHundred) {
    qor::UIFormCover* form = enterCover();
    ASSERT_NE(form, nullptr);
    // Keeps the form alive for the count that is read during the fade, after the switch to the
    // game scene has begun.
    engine::RefPtr<qor::UIFormCover> keep(form);
    kx::UIProgressBar* bar = form->getLoadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    engine::Scene* cover = running();
    for (int frame = 1; frame <= qor::UIFormCover::kFullCount; ++frame) {
        et::step(1);
        ASSERT_EQ(form->getFrameCount(), frame);
        // Whole numbers up to 100 are exact as floats, so plain equality is enough.
        ASSERT_EQ(bar->getPercent(), static_cast<float>(frame));
        // The frame of 100 is left out because the fade replaces the running scene within that
        // same frame.
        if (frame < qor::UIFormCover::kFullCount) {
            ASSERT_EQ(running(), cover) << "frame " << frame;
        }
    }
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr) << "the fade runs from the frame that shows 100";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_NE(dynamic_cast<qor::GameScene*>(fade->getInScene()), nullptr);
    EXPECT_EQ(fade->getOutScene(), cover);

    // The count stops at 100; the fade takes 30 frames.
    et::step(29);
    EXPECT_EQ(form->getFrameCount(), qor::UIFormCover::kFullCount);
    EXPECT_EQ(running(), fade);
    // 0.5 s at 60 frames a second is 30 frames: after 29 the fade still runs, and this one ends
    // it.
    et::step(1);
    EXPECT_NE(dynamic_cast<qor::GameScene*>(running()), nullptr);
    EXPECT_NE(ui()->getFormByName<kx::UIBase*>("battle", 0), nullptr);
    expectNoWarnings();
}

struct SignInCase {
    bool signedIn;
    int requests;
};
std::ostream& operator<<(std::ostream& out, const SignInCase& c) {
    return out << (c.signedIn ? "signed in" : "signed out");
}

class CoverSignIn : public CoverForm, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(CoverSignIn, TheSilentSignInIsAskedForOnlyWhenSignedOut) {
    JniHelper::callStaticVoidMethod(kCorvan, "setGoogleLogin", GetParam().signedIn);
    ASSERT_NE(enterCover(), nullptr);
    // 99 frames and then one more pin the question to the frame of 100; a check in an earlier
    // frame would already show as a call here.
    et::step(99);
    EXPECT_EQ(javaCalls("isGoogleLogin()"), 0) << "asked in the frame of 100 only";
    et::step(1);
    EXPECT_EQ(javaCalls("isGoogleLogin()"), 1);
    EXPECT_EQ(javaCalls("silentLoginGoogle(0)"), GetParam().requests);
    // The request's outcome changes nothing: the fade runs either way.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(running()), nullptr);
}

// A signed-out player causes one silent request, a signed-in player none.
INSTANTIATE_TEST_SUITE_P(Player, CoverSignIn, ::testing::Values(SignInCase{false, 1}, SignInCase{true, 0}));

// The count rises when the scene is built, so getScene is enough and no frame has to run. Starting
// from a stored 4, two scenes give 6 in memory while the store still says 4, until saveUserData
// writes it.
TEST_F(CoverForm, EachStartRaisesTheLaunchCountByOneInMemoryOnly) {
    player()->load();
    player()->LogOnTime = 4;
    ASSERT_TRUE(player()->saveUserData());
    // The references keep both scenes alive to the end of the test, as neither of them becomes the
    // running scene.
    engine::RefPtr<engine::Scene> first(states()->getScene(2));
    EXPECT_EQ(player()->LogOnTime, 5);
    engine::RefPtr<engine::Scene> second(states()->getScene(2));
    EXPECT_EQ(player()->LogOnTime, 6);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("LogOnTime"), 4)
        << "the next save stores it";
    ASSERT_TRUE(player()->saveUserData());
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("LogOnTime"), 6);
}

// The prompt does not pause the count: 10 frames, 5 with the prompt open and 20 while it leaves
// add up to 35.
TEST_F(CoverForm, BackShowsTheQuitPromptWhileTheBarFillsOn) {
    qor::UIFormCover* form = enterCover();
    ASSERT_NE(form, nullptr);
    et::step(10);
    pressBack();
    EXPECT_EQ(popUps(), std::vector<std::string>{"gameexit"});
    et::step(5);
    EXPECT_EQ(form->getFrameCount(), 15);
    EXPECT_EQ(form->getLoadingBar()->getPercent(), 15.0f);
    // Back again: the prompt leaves by its out action; the bar goes on.
    pressBack();
    et::step(20);
    EXPECT_TRUE(popUps().empty());
    EXPECT_EQ(form->getFrameCount(), 35);
    expectNoWarnings();
}

// The fade drops input: a back press then reaches neither the cover's
// forgotten forms nor the game scene the UI manager already serves.
TEST_F(CoverForm, BackDuringTheFadeReachesNoForm) {
    ASSERT_NE(enterCover(), nullptr);
    et::step(100);
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(running()), nullptr);
    // The presses fall 0, 5 and 10 frames into the fade, so its beginning and its middle are
    // covered.
    for (int press = 0; press < 3; ++press) {
        pressBack();
        EXPECT_FALSE(ui()->isPopUpFormExit());
        et::step(5);
    }
    // 3 * 5 + 15 = 30 frames, the full length of the fade, so the game scene is now running by
    // itself.
    et::step(15);
    ASSERT_NE(dynamic_cast<qor::GameScene*>(running()), nullptr);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    EXPECT_EQ(javaCalls("onQuit()"), 0);
    expectNoWarnings();
}

TEST_F(CoverForm, WithoutItsBarTheCoverStillCountsAndSwitches) {
    // Loads forms without the bar and must come before enterCover, which builds the cover from
    // them.
    loadSceneForms(false);
    qor::UIFormCover* form = enterCover();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getLoadingBar(), nullptr);
    // Exactly one warning: the bar is looked up once and not again in each frame. This is also why
    // the test does not end with expectNoWarnings.
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "\"tb1\""), 1) << log.all();
    et::step(100);
    EXPECT_EQ(form->getFrameCount(), 100);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(running()), nullptr);
}

struct ReplaceCase {
    const char* what;
    int state;
    float seconds;
    bool plainTransition;  // engine::TransitionScene instead of the fade
    bool replaced;
    bool transition;
    // Whether CommonTools::formNameStack is empty after the call.
    bool stackEmptied;
};
std::ostream& operator<<(std::ostream& out, const ReplaceCase& c) { return out << c.what; }

class ReplaceScene : public SceneTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceScene, BuildsTheStatesSceneAndSwitchesToIt) {
    const ReplaceCase& c = GetParam();
    engine::Scene* before = enterScene(3);
    ASSERT_NE(before, nullptr);
    CommonTools::formNameStack = {"a", "b"};
    // The transition type is a template argument, so it cannot come from the row directly and both
    // variants are spelled out.
    engine::Scene* scene = c.plainTransition
                               ? CommonTools::replaceScene<engine::TransitionScene>(c.state, c.seconds)
                               : CommonTools::replaceScene<engine::TransitionFade>(c.state, c.seconds);
    // The new scene takes over with the next frame, so the running scene is compared after one
    // step.
    et::step(1);
    // Checked before the early returns, so the rows without a switch or without a transition are
    // covered too.
    EXPECT_EQ(CommonTools::formNameStack.empty(), c.stackEmptied);
    if (!c.replaced) {
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(running(), before);
        return;
    }
    ASSERT_NE(scene, nullptr);
    if (!c.transition) {
        EXPECT_EQ(running(), scene);
        return;
    }
    auto* shown = dynamic_cast<engine::TransitionScene*>(running());
    ASSERT_NE(shown, nullptr);
    // The function returns the new scene and not the transition that is running in front of it.
    EXPECT_EQ(shown->getInScene(), scene);
    // A fade is also a TransitionScene, so the cast above accepts both and this line tells them
    // apart.
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(shown) != nullptr, !c.plainTransition);
    EXPECT_FLOAT_EQ(shown->getDuration(), c.seconds);
}

// State 5 has no factory, so the call returns null and changes nothing. A time of 0 shows the
// scene directly, without a transition, and leaves the form names in place; the two rows with a
// transition empty them.
INSTANTIATE_TEST_SUITE_P(
    States, ReplaceScene,
    ::testing::Values(ReplaceCase{"no factory: nothing changes", 5, 0.5f, false, false, false, false},
                      ReplaceCase{"a fade empties the form names", 4, 0.5f, false, true, true, true},
                      ReplaceCase{"the plain transition", 6, 0.25f, true, true, true, true},
                      ReplaceCase{"no time: the scene itself, names kept", 4, 0.0f, false, true, false,
                                  false}));

}  // namespace
}  // namespace scenetest
