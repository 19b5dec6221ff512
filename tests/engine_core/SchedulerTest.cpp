/*
 * Checks in which frame, in what order and with what delta the scheduler calls per-frame updates
 * and keyed timers. The cases schedule lambdas for a target, drive frames of a sixtieth of a
 * second with step() or one frame of a chosen length with mainLoop(), and compare the recorded
 * calls. In a frame the updates go first, by priority, and the timers follow target by target.
 * Changes made from inside a callback, such as adding, removing or replacing a schedule, and the
 * lifetime of the target during its own call get cases of their own.
 */
#include <cmath>

#include "CoreFixture.h"
#include "engine/runtime/Scheduler.h"

namespace core_test {
namespace {

using engine::kRepeatForever;
using engine::Node;
using engine::RefPtr;
using engine::Scheduler;
using engine::testing::step;

class SchedulerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The base set-up runs first. The reference that comes with `new` belongs to the fixture
        // and is given back in TearDown().
        target = new Probe(nullptr);
    }
    void TearDown() override {
        // The schedules go first, while `target` is still a valid object and the director still
        // exists. Their lambdas refer to locals of a finished test body, so no frame may run with
        // them any more.
        scheduler()->unscheduleAllForTarget(target);
        target->release();
        CoreTest::TearDown();
    }
    static Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    // Frames counted from 1 from the start of the case.
    static int frame() { return static_cast<int>(engine::Director::getInstance()->getTotalFrames()) + 1; }

    Probe* target = nullptr;
};

// One row of the timing table: the schedule() arguments, the number of frames to run and the
// frames in which calls are expected. A frame is listed once per call, so {1, 2, 2} means one call
// in frame 1 and two in frame 2.
struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first one: 2 gives three calls, 0 gives a single one.
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> callFrames;
};

class TimerTimingTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTimingTest, CallsComeInTheExpectedFrames) {
    const TimerCase& c = GetParam();
    std::vector<int> calls;
    // Inside a callback frame() gives the number of the frame in progress. Taking off the frames
    // already run makes the next frame number 1 for every row.
    const int start = frame() - 1;
    scheduler()->schedule([&](float) { calls.push_back(frame() - start); }, target, c.interval, c.repeat,
                          c.delay, false, "timer");
    step(c.frames);
    // For a delay of 0.01 s, an interval of 0.005 s and 3 repeats, calls are due at 0.01, 0.015,
    // 0.02 and 0.025 s. Frames end at about 0.0167 and 0.0333 s, so two calls fall in each: {1, 1,
    // 2, 2}. The first call comes when the delay is over, not one interval later.
    EXPECT_EQ(calls, c.callFrames);
    const bool finite = c.repeat != kRepeatForever;
    // A timer that has made its first call and all its repeats must have removed itself. Endless
    // timers and runs that stopped short are left out.
    if (finite && calls.size() == c.repeat + 1) {
        EXPECT_FALSE(scheduler()->isScheduled("timer", target));
    }
}

// At 60 frames a second.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTimingTest,
    ::testing::Values(
        TimerCase{"EveryFrame", 0, kRepeatForever, 0, 4, {1, 2, 3, 4}},
        TimerCase{"EveryThreeFrames", 0.05f, kRepeatForever, 0, 10, {3, 6, 9}},
        TimerCase{"RepeatTwoMeansThreeCalls", 0.1f, 2, 0, 30, {6, 12, 18}},
        TimerCase{"RepeatZeroCallsOnce", 0, 0, 0, 5, {1}}, TimerCase{"OnceAfterADelay", 0, 0, 0.5f, 40, {30}},
        TimerCase{"DelayThenInterval", 0.05f, 1, 0.1f, 20, {6, 9}},
        TimerCase{"DelayThenEveryFrame", 0, 2, 0.05f, 10, {3, 4, 5}},
        // One call per whole interval: 1.67 intervals a frame make 1, 2, 2, 1 calls.
        TimerCase{"ShorterThanAFrameCatchesUp", 0.01f, kRepeatForever, 0, 4, {1, 2, 2, 3, 3, 4}},
        TimerCase{"ShorterThanAFrameStopsAfterItsRepeats", 0.01f, 2, 0, 4, {1, 2, 2}},
        TimerCase{"DelayThenShortIntervalsInTheSameFrame", 0.005f, 3, 0.01f, 4, {1, 1, 2, 2}},
        TimerCase{"OneSecondIsSixtyFrames", 1.0f, kRepeatForever, 0, 120, {60, 120}},
        TimerCase{"QuarterSecondsKeepTheirPhase", 0.25f, kRepeatForever, 0, 60, {15, 30, 45, 60}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TimerCallbackGetsTheDelayThenTheInterval) {
    std::vector<float> dts;
    scheduler()->schedule([&](float dt) { dts.push_back(dt); }, target, 0.05f, 2, 0.1f, false, "t");
    step(30);
    // Calls are due at 0.1, 0.15 and 0.2 s, well within the 0.5 s that were run. The check has to
    // stop the case on failure, since the elements are indexed next.
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_NEAR(dts[0], 0.1f, 1e-4) << "the first call includes the delay";
    EXPECT_NEAR(dts[1], 0.05f, 1e-4);
    EXPECT_NEAR(dts[2], 0.05f, 1e-4);
}

TEST_F(SchedulerTest, ALongFrameCallsATimerOncePerWholeInterval) {
    std::vector<float> dts;
    scheduler()->schedule([&](float dt) { dts.push_back(dt); }, target, 0.1f, false, "t");
    // A single frame of 0.35 s holds three whole intervals of 0.1 s, so the timer is called three
    // times within it.
    engine::Director::getInstance()->mainLoop(0.35f);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, 0.1f, 1e-6) << "each call gets the interval";
    engine::Director::getInstance()->mainLoop(0.05f);
    EXPECT_EQ(dts.size(), 4u) << "the 0.05 s left over counts towards the next call";
}

// A bar that moves one point per 0.01 s tick reaches 100 points in one second
// of frames, not one point a frame.
TEST_F(SchedulerTest, TicksOfAHundredthOfASecondCountOneSecondInSixtyFrames) {
    int points = 0;
    scheduler()->schedule(
        [&](float) {
            // Unscheduling from inside the call also stops any further catch-up in that frame, so
            // the count can't run past 100.
            if (++points == 100) scheduler()->unschedule("bar", target);
        },
        target, 0.01f, false, "bar");
    step(59);
    // 59 frames are 0.983 s, which is 98 whole ticks; the 60th frame brings the last two.
    EXPECT_EQ(points, 98);
    step(1);
    EXPECT_EQ(points, 100);
    EXPECT_FALSE(scheduler()->isScheduled("bar", target));
}

TEST_F(SchedulerTest, AStalledFrameCatchesUpAtMostOneSecondOfTicks) {
    std::vector<int> calls;
    scheduler()->schedule([&](float) { calls.push_back(frame()); }, target, 0.25f, false, "t");
    // The frame is long enough for 40 intervals, but only one second of it is caught up, which is
    // four calls, all in frame 1. The next call is due 0.25 s later, 15 frames on, in frame 16.
    engine::Director::getInstance()->mainLoop(10.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 1})) << "one second's worth of a 10 s frame";
    step(15);
    EXPECT_EQ(calls.size(), 5u) << "the dropped ticks are not made up, the phase is kept";
    EXPECT_EQ(calls.back(), 16);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderBeforeTimers) {
    RefPtr<Probe> a(new Probe(nullptr)), b(new Probe(nullptr)), c(new Probe(nullptr));
    // The RefPtr holds a reference of its own, so the one from `new` is given up here; keeping it
    // would leak the probe. Later cases do the same.
    a->release();
    b->release();
    c->release();
    // Scheduled before any of the updates, yet expected last: timers wait until all updates of the
    // frame are done.
    scheduler()->schedule([&](float) { log.push_back("timer"); }, a.get(), 0, false, "t");
    scheduler()->scheduleUpdate(a.get(), 10, false, [&](float) { log.push_back("a10"); });
    scheduler()->scheduleUpdate(b.get(), 0, false, [&](float) { log.push_back("b0"); });
    scheduler()->scheduleUpdate(c.get(), 10, false, [&](float) { log.push_back("c10"); });
    scheduler()->scheduleUpdate(target, -5, false, [&](float) { log.push_back("target-5"); });
    step();
    EXPECT_EQ(log, (Log{"target-5", "b0", "a10", "c10", "timer"}));

    // Same priority again: nothing moves. A new one: last among its equals.
    scheduler()->scheduleUpdate(a.get(), 10, false, [&](float) { log.push_back("a10"); });
    scheduler()->scheduleUpdate(b.get(), 10, false, [&](float) { log.push_back("b10"); });
    log.clear();
    step();
    EXPECT_EQ(log, (Log{"target-5", "a10", "c10", "b10", "timer"}));
    // TearDown() clears only `target`, so schedules for local probes have to be removed before the
    // probes go.
    for (Probe* p : {a.get(), b.get(), c.get()}) scheduler()->unscheduleAllForTarget(p);
}

TEST_F(SchedulerTest, TimersRunTargetByTargetInFirstScheduledOrder) {
    RefPtr<Probe> other(new Probe(nullptr));
    other->release();
    scheduler()->schedule([&](float) { log.push_back("target.x"); }, target, 0, false, "x");
    scheduler()->schedule([&](float) { log.push_back("other.y"); }, other.get(), 0, false, "y");
    // Scheduled after other.y but called before it, because `target` got its first schedule
    // earlier.
    scheduler()->schedule([&](float) { log.push_back("target.z"); }, target, 0, false, "z");
    // Rescheduling a key keeps its place.
    scheduler()->schedule([&](float) { log.push_back("target.x again"); }, target, 0, false, "x");
    step();
    EXPECT_EQ(log, (Log{"target.x again", "target.z", "other.y"}));
    scheduler()->unscheduleAllForTarget(other.get());
}

TEST_F(SchedulerTest, SchedulesAddedDuringAFrameFirstRunInTheNextFrame) {
    RefPtr<Probe> other(new Probe(nullptr));
    other->release();
    scheduler()->scheduleUpdate(target, 0, false, [&](float) {
        log.push_back("target");
        if (!scheduler()->isUpdateScheduled(other.get())) {
            // Priority 100 would still be ahead in this frame, and so would both timers. A log
            // with only "target" after the first step shows that new schedules are held back, not
            // merely sorted behind.
            scheduler()->scheduleUpdate(other.get(), 100, false,
                                        [&](float) { log.push_back("other update"); });
            scheduler()->schedule([&](float) { log.push_back("other timer"); }, other.get(), 0, false, "t");
            scheduler()->schedule([&](float) { log.push_back("target timer"); }, target, 0, false, "t");
        }
    });
    step();
    EXPECT_EQ(log, (Log{"target"}));
    log.clear();
    step();
    // Timers go target by target: `target` was scheduled (its update) first.
    EXPECT_EQ(log, (Log{"target", "other update", "target timer", "other timer"}));
    scheduler()->unscheduleAllForTarget(other.get());
}

TEST_F(SchedulerTest, SchedulesRemovedDuringAFrameNeverRunAgain) {
    RefPtr<Probe> other(new Probe(nullptr));
    other->release();
    scheduler()->scheduleUpdate(target, 0, false, [&](float) {
        log.push_back("target");
        // Both removals happen before the removed callbacks have had their turn, so neither runs
        // even once. In the second frame the same calls find nothing to remove and do no harm.
        scheduler()->unscheduleUpdate(other.get());
        scheduler()->unschedule("later", target);
    });
    scheduler()->scheduleUpdate(other.get(), 1, false, [&](float) { log.push_back("other"); });
    scheduler()->schedule([&](float) { log.push_back("later"); }, target, 0, false, "later");
    step(2);
    EXPECT_EQ(log, (Log{"target", "target"}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleOrRescheduleItself) {
    int calls = 0;
    scheduler()->schedule(
        [&](float) {
            if (++calls == 2) scheduler()->unschedule("self", target);
        },
        target, 0, false, "self");
    step(5);
    EXPECT_EQ(calls, 2);

    // A one-shot that schedules its own key again from its only call.
    int rounds = 0;
    // Needs a named std::function so that the lambda can schedule itself through the reference it
    // captures; it must therefore outlive the schedule.
    std::function<void(float)> again = [&](float) {
        // The single call of the old timer is used up when this adds a new one under the same key.
        // Ending the old timer must not take the new one with it, or `rounds` would stop at 1.
        if (++rounds < 3) scheduler()->schedule(again, target, 0, 0, 0, false, "again");
    };
    scheduler()->schedule(again, target, 0, 0, 0, false, "again");
    step(5);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(scheduler()->isScheduled("again", target));
}

TEST_F(SchedulerTest, ReschedulingAKeyDuringAFrameWaitsForTheNextFrame) {
    std::vector<std::string> calls;
    RefPtr<Probe> other(new Probe(nullptr));
    other->release();
    // "first" runs before "second" (its target was scheduled first) and
    // replaces "second" each frame: a replaced key starts like a new one.
    scheduler()->schedule(
        [&](float) {
            calls.push_back("first");
            scheduler()->schedule([&](float) { calls.push_back("second"); }, other.get(), 0, false, "second");
        },
        target, 0, 1, 0, false, "first");
    scheduler()->schedule([&](float) { calls.push_back("old second"); }, other.get(), 0, false, "second");
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // In frame 2 "first" makes its last call and replaces "second" again, which puts it off once
    // more. Only frame 3 leaves it in place, so it runs there for the first time. "old second" was
    // replaced before its first turn.
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
    scheduler()->unscheduleAllForTarget(other.get());
}

TEST_F(SchedulerTest, CallbackReschedulingItselfEndsTheCatchUpOfItsFrame) {
    int calls = 0;
    std::function<void(float)> tick = [&](float) {
        ++calls;
        // About 16 intervals of 0.001 s fit in a frame, so a catch-up that went on after the
        // replacement would give far more than three calls.
        scheduler()->schedule(tick, target, 0.001f, false, "tick");
    };
    scheduler()->schedule(tick, target, 0.001f, false, "tick");
    step(3);
    EXPECT_EQ(calls, 3) << "each re-scheduling ends its frame's catch-up: one call a frame";
}

TEST_F(SchedulerTest, PausedTargetSkipsFramesAndResumesWhereItWas) {
    std::vector<int> calls;
    scheduler()->schedule([&](float) { calls.push_back(frame()); }, target, 0.05f, false, "t");
    int updates = 0;
    scheduler()->scheduleUpdate(target, 0, false, [&](float) { ++updates; });
    step(2);
    scheduler()->pauseTarget(target);
    EXPECT_TRUE(scheduler()->isTargetPaused(target));
    // Frames 3 to 12 pass while paused and add nothing to the timer, so the missing third of the
    // interval comes in frame 13.
    step(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(updates, 2);
    scheduler()->resumeTarget(target);
    step(1);
    EXPECT_EQ(calls, (std::vector<int>{13})) << "two frames before the pause and one after make the interval";
    EXPECT_EQ(updates, 3);
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    int calls = 0;
    scheduler()->schedule([&](float) { ++calls; }, target, 0, true, "t");
    step(3);
    EXPECT_EQ(calls, 0);
    // The timer starts counting from here; the three frames spent paused are not made up.
    scheduler()->resumeTarget(target);
    step(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, TimeScaleScalesTheFrameDelta) {
    std::vector<float> dts;
    scheduler()->scheduleUpdate(target, 0, false, [&](float dt) { dts.push_back(dt); });
    scheduler()->setTimeScale(0.5f);
    step();
    // Set back before the ASSERT below, which can leave the case early.
    scheduler()->setTimeScale(1.0f);
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_FLOAT_EQ(dts[0], engine::testing::kFrameSeconds * 0.5f);
}

// A node that removes itself from the scene in its own callback loses its last
// outside reference there; the scheduler's hold keeps it alive until the call
// returns.
struct SelfRemovalReport {
    bool destroyed = false;
    int calls = 0;
    // This flag and the next start with the value that fails the test, so an update that never ran
    // can't pass for a good one.
    bool aliveAfterRemoval = false;
    bool scheduledAfterRemoval = true;
};

class SelfRemovingNode : public Node {
public:
    static SelfRemovingNode* create(SelfRemovalReport* report) {
        auto* n = new SelfRemovingNode();
        n->init();
        // Set before anyone else sees the node, since update() and the destructor use the report
        // without a null check.
        n->_report = report;
        n->autorelease();
        return n;
    }
    // Writes into the report, which must therefore outlive the node; the test keeps it on its
    // stack.
    ~SelfRemovingNode() override { _report->destroyed = true; }
    void update(float) override {
        ++_report->calls;
        removeFromParent();
        _report->aliveAfterRemoval = !_report->destroyed;
        _report->scheduledAfterRemoval = getScheduler()->isUpdateScheduled(this);
        setName("still usable");  // touches the object after its removal
    }

private:
    SelfRemovingNode() = default;
    SelfRemovalReport* _report = nullptr;
};

TEST_F(SchedulerTest, NodeRemovedInsideItsOwnCallbackStaysAliveUntilItReturns) {
    LoggedScene* scene = LoggedScene::create("S", &log);
    runAndEnter(scene);
    SelfRemovalReport report;
    auto* node = SelfRemovingNode::create(&report);
    scene->addChild(node);
    step();  // drains the pool: the scene is the node's only owner now
    ASSERT_FALSE(report.destroyed);

    // Scheduled only after the pool has let go, so that the removal inside update() really drops
    // the last reference outside the scheduler.
    node->scheduleUpdate();
    step();
    EXPECT_EQ(report.calls, 1);
    EXPECT_TRUE(report.aliveAfterRemoval);
    EXPECT_FALSE(report.scheduledAfterRemoval) << "removal with cleanup unschedules it";
    EXPECT_TRUE(report.destroyed) << "freed once its callback returned";
    step(2);
    EXPECT_EQ(report.calls, 1);
}

TEST_F(SchedulerTest, LastReferenceDroppedInsideTheCallbackIsFreedAfterIt) {
    bool destroyed = false;
    bool aliveInside = false;
    // Has only the reference from `new`, and the callback below gives that up. The fixture's
    // tear-down knows nothing of this probe.
    auto* self = new Probe(&destroyed);
    scheduler()->schedule(
        [&, self](float) {
            // The scheduler must keep both the target and the running callback through this: the
            // lines below still use the lambda's captures after its schedule is gone.
            scheduler()->unscheduleAllForTarget(self);
            self->release();
            aliveInside = !destroyed;
        },
        self, 0, false, "t");
    step();
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, NullTargetOrCallbackIsRefused) {
    scheduler()->schedule([](float) {}, nullptr, 0, false, "t");
    scheduler()->schedule(nullptr, target, 0, false, "t");
    scheduler()->scheduleUpdate(nullptr, 0, false, [](float) {});
    EXPECT_FALSE(scheduler()->isScheduled("t", target));
    // A frame has to pass without trouble after the refusals, including those with a null target,
    // which the check above does not cover.
    step();
}

}  // namespace
}  // namespace core_test
