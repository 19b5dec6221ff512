/*
 * Checks in which frame a scene change asked of the director takes effect, and in which order the
 * scenes involved hear about it. The cases make a request, drive frames with step() and compare
 * the director's state with the log that the LoggedScene objects write. A request waits as the
 * next scene until the switch point of a frame, which lies after the scheduler's updates and
 * before the scenes are visited. The later cases put a transition between two scenes: it takes one
 * frame to come in and then runs for its own duration.
 */
#include "CoreFixture.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"  // EventListenerTouch.h needs it first
#include "engine/runtime/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/testing/TouchInjector.h"

namespace core_test {
namespace {

using engine::Scene;
using engine::TransitionFade;
using engine::TransitionScene;
using engine::testing::framesFor;
using engine::testing::step;

class SceneSwitchTest : public CoreTest {};

TEST_F(SceneSwitchTest, RunWithSceneTakesEffectInTheNextFrame) {
    LoggedScene* s = LoggedScene::create("S", &log);
    director()->runWithScene(s);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getNextScene(), s);
    EXPECT_FALSE(s->isRunning());
    step();
    EXPECT_EQ(director()->getRunningScene(), s);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(log, (Log{"S.enter", "S.enterDone"}));
    EXPECT_TRUE(s->isRunning());
}

TEST_F(SceneSwitchTest, ReplaceAskedInAnUpdateShowsFromTheSameFramesDraw) {
    bool aDestroyed = false;
    LoggedScene* a = LoggedScene::create("A", &log, &aDestroyed);
    runAndEnter(a);
    LoggedScene* b = LoggedScene::create("B", &log);
    a->logVisits = b->logVisits = true;
    // Updates run ahead of the switch point, so this request is served in the frame that makes it.
    // A is gone before the visit, which is why the log ends with B.visit and has no A.visit.
    a->onUpdate = [&](float) { director()->replaceScene(b); };
    a->scheduleUpdate();

    log.clear();
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "A.cleanup", "B.enter", "B.enterDone", "B.visit"}));
    EXPECT_TRUE(aDestroyed) << "the replaced scene was released";
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(SceneSwitchTest, ReplaceAskedDuringTheVisitTakesEffectInTheNextFrame) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    LoggedScene* b = LoggedScene::create("B", &log);
    bool asked = false;
    // By the time a scene is visited the frame's switch point has passed, so the request stays
    // pending: the first step ends with A running and B next, the second one switches.
    a->onVisit = [&] {
        if (!asked) director()->replaceScene(b);
        asked = true;
    };
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getNextScene(), b);
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(SceneSwitchTest, TheLastRequestBeforeTheSwitchWins) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    bool bDestroyed = false;
    LoggedScene* b = LoggedScene::create("B", &log, &bDestroyed);
    LoggedScene* c = LoggedScene::create("C", &log);
    // Cleared before the two requests, because the second replaceScene() is what writes B.cleanup,
    // ahead of the lines from the switch itself.
    log.clear();
    director()->replaceScene(b);
    director()->replaceScene(c);
    step();
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(log, (Log{"B.cleanup", "A.exitStart", "A.exit", "A.cleanup", "C.enter", "C.enterDone"}))
        << "the dropped request is cleaned up at once and never enters";
}

TEST_F(SceneSwitchTest, PushKeepsTheSceneBelowWithItsSchedulesAndPopBringsItBack) {
    bool bDestroyed = false;
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    int aUpdates = 0;
    a->onUpdate = [&](float) { ++aUpdates; };
    a->scheduleUpdate();
    LoggedScene* b = LoggedScene::create("B", &log, &bDestroyed);

    director()->pushScene(b);
    log.clear();
    step();
    // The update comes before the switch in the frame of the push, so A is counted once more and
    // only then paused.
    EXPECT_EQ(aUpdates, 1) << "A still ran in the frame of the push";
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "B.enter", "B.enterDone"}))
        << "no cleanup for a pushed-over scene";
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 2u);

    step(5);
    EXPECT_EQ(aUpdates, 1) << "A is paused while below";
    // Pausing must not drop the schedule: nothing here schedules A again after the pop, so its
    // updates can resume only if the entry was kept.
    EXPECT_TRUE(director()->getScheduler()->isUpdateScheduled(a));

    director()->popScene();
    log.clear();
    step();
    EXPECT_EQ(log, (Log{"B.exitStart", "B.exit", "B.cleanup", "A.enter", "A.enterDone"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(bDestroyed);
    // The frame of the pop ran its updates while A was still paused, so the count was still 1
    // after it. This is the first frame in which A is updated again.
    step();
    EXPECT_EQ(aUpdates, 2);
}

TEST_F(SceneSwitchTest, PopToRootSceneDropsEverySceneAbove) {
    bool bDestroyed = false, cDestroyed = false;
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    director()->pushScene(LoggedScene::create("B", &log, &bDestroyed));
    // Lets B really enter before C is pushed. Popping to the root then has to deal with one scene
    // that has already exited and one that is running.
    step();
    director()->pushScene(LoggedScene::create("C", &log, &cDestroyed));
    step();
    ASSERT_EQ(director()->getSceneCount(), 3u);

    log.clear();
    director()->popToRootScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(bDestroyed);
    EXPECT_TRUE(cDestroyed);
    // B exited when C was pushed over it, so it gets its cleanup alone. C was running and goes
    // through the full exit first.
    EXPECT_EQ(log, (Log{"B.cleanup", "C.exitStart", "C.exit", "C.cleanup", "A.enter", "A.enterDone"}));
}

TEST_F(SceneSwitchTest, PoppingTheLastSceneEndsTheDirector) {
    bool destroyed = false;
    runAndEnter(LoggedScene::create("A", &log, &destroyed));
    director()->popScene();
    step();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(SceneSwitchTest, PushThenPopInOneFrameLeavesTheRunningSceneAlone) {
    bool bDestroyed = false;
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    log.clear();
    director()->pushScene(LoggedScene::create("B", &log, &bDestroyed));
    // B is dropped before any switch point, so it gets a cleanup without enter or exit, and A
    // hears nothing at all.
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(log, (Log{"B.cleanup"}));
}

TEST_F(SceneSwitchTest, NullScenesAreRefused) {
    director()->runWithScene(nullptr);
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    // Popping with no scene on the stack is ignored, unlike popping the last scene, which ends the
    // director.
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isEnded());
}

// --- transitions ---------------------------------------------------------

class TransitionTest : public CoreTest {
protected:
    // A touch listener at a fixed priority, so it hears every touch that the
    // dispatcher lets through.
    void installTouchCounter() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // Only the start of a touch is counted, so one tap adds one whatever phases follow.
            ++touches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }
    int touches = 0;
};

TEST_F(TransitionTest, FadeBlocksInputAndHandsOverAfterItsDuration) {
    bool aDestroyed = false;
    LoggedScene* a = LoggedScene::create("A", &log, &aDestroyed);
    runAndEnter(a);
    LoggedScene* b = LoggedScene::create("B", &log);
    installTouchCounter();

    TransitionFade* fade = TransitionFade::create(0.5f, b);
    ASSERT_NE(fade, nullptr);
    director()->replaceScene(fade);
    log.clear();
    step();
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    // Coming in splits both hand-over pairs: A has only begun to exit and B has entered without
    // enterDone. The other halves follow when the fade ends.
    EXPECT_EQ(log, (Log{"A.exitStart", "B.enter"}));
    EXPECT_TRUE(a->isRunning()) << "the outgoing scene runs until the fade ends";

    engine::testing::tap(engine::Vec2(360, 640));
    EXPECT_EQ(touches, 0) << "input is dropped during the transition";

    log.clear();
    const int frames = framesFor(0.5f);
    ASSERT_EQ(frames, 30);
    // The fade's time starts after the frame that brought it in. Of its 30 frames, 29 leave it
    // running without a word to either scene, and the 30th hands over.
    step(frames - 1);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(log, (Log{"A.exit", "B.enterDone", "A.cleanup"}));
    EXPECT_TRUE(aDestroyed);
    // A fade hides the incoming scene during its first half, so B has to be visible again by the
    // time it runs alone.
    EXPECT_TRUE(b->isVisible());

    engine::testing::tap(engine::Vec2(360, 640));
    EXPECT_EQ(touches, 1);
}

TEST_F(TransitionTest, FadeCoversTheOutgoingSceneThenUncoversTheIncomingOne) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    LoggedScene* b = LoggedScene::create("B", &log);
    TransitionFade* fade = TransitionFade::create(1.0f, b, engine::Color3B::RED);
    director()->replaceScene(fade);
    step();
    engine::LayerColor* layer = fade->getColorLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), engine::Color3B::RED);
    EXPECT_EQ(layer->getOpacity(), 0);

    // One second is 60 frames, and the layer goes from 0 to 255 in the first 30. After 15 of them
    // it stands at 127.5, hence 128 with a tolerance of 2.
    step(15);  // a quarter
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_NEAR(layer->getOpacity(), 128, 2);
    step(15);  // half
    EXPECT_EQ(layer->getOpacity(), 255);
    // The scenes trade visibility at the moment the layer is fully opaque, so the swap itself is
    // never seen.
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // Frame 45 of 60: the layer is halfway back to clear. The fade is still the running scene
    // here, so `fade` and `layer` are still valid.
    step(15);
    EXPECT_NEAR(layer->getOpacity(), 128, 2);
}

TEST_F(TransitionTest, PlainTransitionSwitchesAfterItsDuration) {
    runAndEnter(LoggedScene::create("A", &log));
    LoggedScene* b = LoggedScene::create("B", &log);
    director()->replaceScene(TransitionScene::create(0.25f, b));
    step();
    // 0.25 s is 15 frames; after the frame that brings the transition in, 14 leave it running and
    // the 15th ends it.
    step(framesFor(0.25f) - 1);
    EXPECT_TRUE(director()->isInTransition());
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(TransitionTest, PushedTransitionKeepsTheOutgoingSceneForThePop) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    // Gives A a schedule that can be looked for after the push; a cleanup would have removed it.
    a->scheduleUpdate();
    LoggedScene* b = LoggedScene::create("B", &log);
    director()->pushScene(TransitionFade::create(0.2f, b));
    log.clear();
    step(1 + framesFor(0.2f));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(log, (Log{"A.exitStart", "B.enter", "A.exit", "B.enterDone"})) << "no cleanup of A";
    EXPECT_TRUE(director()->getScheduler()->isUpdateScheduled(a));
    // The fade hid A at its halfway point and must undo that, or the pop below would bring back an
    // invisible scene.
    EXPECT_TRUE(a->isVisible());

    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
}

TEST_F(TransitionTest, TransitionIntoNothingOrTheRunningSceneIsRefused) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    // A is running, so it would be the outgoing and the incoming scene at once. create() answers
    // with null, which callers have to expect.
    EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);
}

TEST_F(TransitionTest, TransitionAsTheFirstSceneFadesInFromNothing) {
    LoggedScene* b = LoggedScene::create("B", &log);
    director()->runWithScene(TransitionFade::create(0.1f, b));
    // With no outgoing scene the timing is unchanged: one frame to come in, then the duration. The
    // log holds B's lines alone.
    step(1 + framesFor(0.1f));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(log, (Log{"B.enter", "B.enterDone"}));
}

}  // namespace
}  // namespace core_test
