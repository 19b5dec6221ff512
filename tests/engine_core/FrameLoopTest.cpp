/*
 * Pins down what one stepped frame does and in which order, from the queued functions to the drain
 * of the autorelease pool. The tests hang lambdas on logged nodes, on the scheduler or on actions,
 * step a known number of frames and compare the log or some counters. Further cases stop, end and
 * reset the director, and check how the frame driver turns seconds into whole frames of 1/60 s.
 */
#include <atomic>
#include <thread>

#include "CoreFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Transition.h"

namespace core_test {
namespace {

using engine::Director;
using engine::Node;
using engine::Scheduler;
using engine::testing::step;

class FrameLoopTest : public CoreTest {};

TEST_F(FrameLoopTest, OneFrameRunsQueueUpdatesTimersActionsSwitchVisitThenDrainsThePool) {
    LoggedScene* a = LoggedScene::create("A", &log);
    runAndEnter(a);

    // All three have z 0, so the scene's exit and cleanup calls reach them in the order late,
    // first, early. Their updates run as first, late, early, which keeps child order and update
    // priority apart in the log.
    auto* late = LoggedNode::create("late", &log);
    auto* first = LoggedNode::create("first", &log);
    auto* early = LoggedNode::create("early", &log);
    a->addChild(late);
    a->addChild(first);
    a->addChild(early);
    LoggedScene* b = LoggedScene::create("B", &log);
    // Only B logs its visits; the line in the log shows that the new scene is already drawn in the
    // frame that switched to it.
    b->logVisits = true;

    // Equal priorities run in the order they were scheduled; lower first.
    late->onUpdate = [&](float) { log.push_back("update 5 (first scheduled)"); };
    late->scheduleUpdateWithPriority(5);
    first->onUpdate = [&](float) {
        log.push_back("update -1");
        // Asked for in the very first update, yet A still gets its other updates, its timer and
        // its action: the switch waits until they are done.
        director()->replaceScene(b);
    };
    first->scheduleUpdateWithPriority(-1);
    early->onUpdate = [&](float) { log.push_back("update 5 (second scheduled)"); };
    early->scheduleUpdateWithPriority(5);
    // With no interval given the timer is due in every frame, so one step is enough to see it.
    first->schedule([&](float) { log.push_back("timer"); }, "t");
    first->runAction(StepAction::create([&] { log.push_back("action"); }));
    director()->getScheduler()->performFunctionInMainThread([&] {
        // The probe made next has the pool as its only holder, so its "destroyed" line marks the
        // drain. Born in the first phase and gone after the visit, it shows that the pool is not
        // drained between phases.
        log.push_back("queue");
        (new Probe(nullptr, &log, "pooled"))->autorelease();
    });

    // Drops the enter lines of A and its children, leaving the log to the one frame under test.
    log.clear();
    step();

    const Log expected = {"queue",
                          "update -1",
                          "update 5 (first scheduled)",
                          "update 5 (second scheduled)",
                          "timer",
                          "action",
                          "A.exitStart",
                          "late.exitStart",
                          "first.exitStart",
                          "early.exitStart",
                          "A.exit",
                          "late.exit",
                          "first.exit",
                          "early.exit",
                          "A.cleanup",
                          "late.cleanup",
                          "first.cleanup",
                          "early.cleanup",
                          "B.enter",
                          "B.enterDone",
                          "B.visit",
                          "pooled.destroyed"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(FrameLoopTest, WorkQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
    Scheduler* s = director()->getScheduler();
    s->performFunctionInMainThread([&] {
        log.push_back("first");
        // Queued while the queue is being run, so it is left for the next frame. A function that
        // keeps queueing itself therefore cannot hold up a frame forever.
        s->performFunctionInMainThread([&] { log.push_back("queued by first"); });
    });
    s->performFunctionInMainThread([&] { log.push_back("second"); });
    EXPECT_TRUE(log.empty()) << "queued work waits for a frame";

    step();
    EXPECT_EQ(log, (Log{"first", "second"}));
    EXPECT_EQ(s->queuedFunctionCount(), 1u);

    step();
    EXPECT_EQ(log, (Log{"first", "second", "queued by first"}));
    EXPECT_EQ(s->queuedFunctionCount(), 0u);
}

TEST_F(FrameLoopTest, WorkQueuedFromOtherThreadsRunsOnTheMainThreadInQueueOrder) {
    Scheduler* s = director()->getScheduler();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> seen;
    // Counts functions that run on a wrong thread, and is atomic because they would then race. The
    // plain vector needs no lock as long as the functions run on the main thread.
    std::atomic<int> offMain{0};
    constexpr int kPerThread = 200;

    std::thread t1([&] {
        // The lambda copies i, since the loop is over by the time the function runs.
        for (int i = 0; i < kPerThread; ++i)
            s->performFunctionInMainThread([&, i] {
                if (std::this_thread::get_id() != mainThread) ++offMain;
                seen.push_back(i);
            });
    });
    std::thread t2([&] {
        for (int i = 0; i < kPerThread; ++i)
            s->performFunctionInMainThread([&, i] { seen.push_back(1000 + i); });
    });
    t1.join();
    t2.join();
    // Both threads have finished queueing and still nothing has run.
    EXPECT_TRUE(seen.empty());

    step();
    ASSERT_EQ(seen.size(), 2u * kPerThread);
    EXPECT_EQ(offMain.load(), 0);
    // Each thread's own work keeps its order.
    int last1 = -1, last2 = 999;
    // The threads may interleave in any way, so only the order within each is checked. Values 0 to
    // 199 come from t1 and 1000 to 1199 from t2; the starting marks -1 and 999 lie just below each
    // range. Strictly rising values also rule out duplicates.
    for (int v : seen) {
        if (v < 1000) {
            EXPECT_GT(v, last1);
            last1 = v;
        } else {
            EXPECT_GT(v, last2);
            last2 = v;
        }
    }
}

TEST_F(FrameLoopTest, StoppedLoopAdvancesNothingUntilStarted) {
    LoggedScene* scene = LoggedScene::create("S", &log);
    runAndEnter(scene);
    int updates = 0, timers = 0, queued = 0;
    scene->onUpdate = [&](float) { ++updates; };
    scene->scheduleUpdate();
    scene->schedule([&](float) { ++timers; }, 0.05f, "t");
    const uint64_t frames = director()->getTotalFrames();

    director()->stopAnimation();
    director()->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    // Half a second of frames, enough for the 0.05 s timer to fire many times if the loop were
    // running.
    step(30);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(director()->getTotalFrames(), frames);

    director()->startAnimation();
    // 3 / 60 s is 0.05 s, just the timer's interval, so it fires once. The function queued during
    // the stop was kept and runs now.
    step(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(timers, 1) << "the timer did not count the stopped frames";
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(director()->getTotalFrames(), frames + 3);
}

TEST_F(FrameLoopTest, EndReleasesTheScenesAtTheNextFrameAndStopsForGood) {
    bool destroyed = false;
    LoggedScene* scene = LoggedScene::create("S", &log, &destroyed);
    runAndEnter(scene);
    int updates = 0;
    scene->onUpdate = [&](float) { ++updates; };
    scene->scheduleUpdate();

    log.clear();
    director()->end();
    // Calling end() only asks for the end; the scene stays alive and running until the next frame.
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(scene->isRunning());

    step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (Log{"S.exitStart", "S.exit", "S.cleanup"}));
    // The frame that ends the director no longer runs updates.
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);

    const uint64_t frames = director()->getTotalFrames();
    // Has no effect after the end: the frame count stands still.
    director()->startAnimation();
    step(2);
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

TEST_F(FrameLoopTest, AutoreleasePoolDrainsAtTheEndOfEveryFrameEvenWithoutAScene) {
    bool betweenFrames = false, duringFrame = false, aliveAtEndOfItsFrame = false;
    (new Probe(&betweenFrames))->autorelease();
    Node* holder = Node::create();
    holder->retain();
    director()->getScheduler()->performFunctionInMainThread(
        [&] { (new Probe(&duringFrame))->autorelease(); });
    // Runs after the function that makes the probe, in the same frame. The flag still being false
    // there means that the probe is alive until the drain.
    director()->getScheduler()->performFunctionInMainThread([&] { aliveAtEndOfItsFrame = !duringFrame; });

    ASSERT_EQ(director()->getRunningScene(), nullptr);
    step();
    EXPECT_TRUE(betweenFrames);
    EXPECT_TRUE(duringFrame);
    EXPECT_TRUE(aliveAtEndOfItsFrame);
    // Two references before the frame, the pool's and the one from retain(); the drain takes the
    // first.
    EXPECT_EQ(holder->getReferenceCount(), 1) << "the pool gave up its reference, the holder keeps its own";
    holder->release();
}

TEST_F(FrameLoopTest, ResetTearsDownScenesSchedulesAndQueueAndBuildsFreshServices) {
    bool destroyed = false;
    LoggedScene* scene = LoggedScene::create("S", &log, &destroyed);
    runAndEnter(scene);
    int ran = 0;
    scene->schedule([&](float) { ++ran; }, "t");
    director()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    Scheduler* old = director()->getScheduler();
    // If the reset freed it, a new scheduler could land at the same address and look like the old
    // one.
    old->retain();  // kept only to compare identities

    Director::reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_NE(director()->getScheduler(), old);
    EXPECT_EQ(director()->getScheduler()->queuedFunctionCount(), 0u);
    EXPECT_EQ(director()->getWinSize(), engine::Size::ZERO);
    step(2);
    // Neither the timer nor the queued function survived the reset.
    EXPECT_EQ(ran, 0);
    old->release();
}

TEST_F(FrameLoopTest, AdvanceRunsWholeFramesUntilTheTimeHasPassed) {
    const uint64_t start = director()->getTotalFrames();
    EXPECT_EQ(engine::testing::advance(0.5f), 30);
    // 0.51 s is 30.6 frames, so 31 are run.
    EXPECT_EQ(engine::testing::advance(0.51f), 31) << "a part of a frame counts as a whole one";
    EXPECT_EQ(engine::testing::advance(0), 0);
    // 30 + 31 + 0 frames.
    EXPECT_EQ(director()->getTotalFrames(), start + 61);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), engine::testing::kFrameSeconds);
}

TEST_F(FrameLoopTest, ScopedClockFixesTheClockAndGivesTheSystemClockBack) {
    {
        // The clock takes microseconds; the LL suffix keeps the product from overflowing an int.
        engine::testing::ScopedClock clock(1700000000LL * 1000000);
        EXPECT_TRUE(engine::Clock::isFixed());
        EXPECT_EQ(engine::Clock::nowSecondsInt(), 1700000000);
        step(120);
        EXPECT_EQ(engine::Clock::nowSecondsInt(), 1700000000) << "frames do not move the wall clock";
        clock.advanceSeconds(2.5);
        EXPECT_EQ(engine::Clock::nowMicroseconds(), 1700000002500000LL);
    }
    EXPECT_FALSE(engine::Clock::isFixed());
}

TEST_F(FrameLoopTest, ResetDuringATransitionLeavesNothingBehind) {
    bool aDestroyed = false, bDestroyed = false;
    runAndEnter(LoggedScene::create("A", &log, &aDestroyed));
    director()->pushScene(engine::TransitionFade::create(1.0f, LoggedScene::create("B", &log, &bDestroyed)));
    // Ten frames are a sixth of the one-second fade, so the reset comes in its middle.
    step(10);
    ASSERT_TRUE(director()->isInTransition());
    log.clear();
    Director::reset();
    EXPECT_TRUE(aDestroyed);
    EXPECT_TRUE(bDestroyed);
    // A was pushed over, not replaced, so it is still held and must be cleaned up too; its cleanup
    // comes after B's.
    EXPECT_EQ(log, (Log{"A.exit", "B.exit", "B.cleanup", "A.cleanup"}));
}

// The frame driver, the timers and the actions share one time slack: a wait
// of d seconds is over after exactly framesFor(d) frames, by every clock.
TEST_F(FrameLoopTest, FrameDriverRoundsTimesToTheFramesTheClocksAgreeOn) {
    // Seconds against frames at 60 a second. As a float 0.3 lies slightly above its decimal value,
    // so plain rounding up could give 19 frames instead of 18; 0.51 s is 30.6 frames and does
    // round up, to 31.
    const struct {
        float seconds;
        int frames;
    } cases[] = {{0, 0},     {1.0f / 60, 1}, {0.1f, 6},  {0.25f, 15}, {0.3f, 18},
                 {0.5f, 30}, {0.51f, 31},    {1.0f, 60}, {2.5f, 150}, {1.0f / 3, 20}};
    engine::Scheduler* scheduler = director()->getScheduler();
    LoggedScene* scene = LoggedScene::create("S", &log);
    runAndEnter(scene);
    for (const auto& c : cases) {
        EXPECT_EQ(engine::testing::framesFor(c.seconds), c.frames) << c.seconds;
        // No frame is run for a wait of zero, so neither callback would get a chance to fire.
        if (c.frames == 0) continue;
        const int start = static_cast<int>(director()->getTotalFrames());
        // -1 stands for "did not fire", which no expected frame count equals.
        int timerFrame = -1, actionFrame = -1;
        // The frame count goes up only after the callbacks have run. In the first frame the
        // difference is still 0, and the + 1 makes it frame 1.
        scheduler->schedule(
            [&](float) { timerFrame = static_cast<int>(director()->getTotalFrames()) - start + 1; }, scene, 0,
            0, c.seconds, false, "wait");
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(c.seconds), engine::CallFunc::create([&] {
                actionFrame = static_cast<int>(director()->getTotalFrames()) - start + 1;
            })));
        // Runs just the expected number of frames: a callback that came one frame late would leave
        // its -1 in place.
        engine::testing::advance(c.seconds);
        EXPECT_EQ(timerFrame, c.frames) << c.seconds;
        EXPECT_EQ(actionFrame, c.frames) << c.seconds;
    }
}

TEST_F(FrameLoopTest, WindowSizesComeFromTheView) {
    EXPECT_EQ(director()->getWinSize(), engine::Size(720, 1280));
    engine::GLView* view = director()->getOpenGLView();
    view->setFrameSize(1080, 1920);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    // Compared with the view's own getters, so the test does not depend on what the policy makes
    // of the height.
    EXPECT_EQ(director()->getWinSize(), view->getDesignResolutionSize());
    EXPECT_EQ(director()->getVisibleSize(), view->getVisibleSize());
    EXPECT_EQ(director()->getVisibleOrigin(), view->getVisibleOrigin());
}

}  // namespace
}  // namespace core_test
