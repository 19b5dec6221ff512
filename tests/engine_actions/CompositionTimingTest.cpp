/*
 * Pins down on which frame each part of a composed action happens, for sequences, spawns, repeats,
 * eases and speed changes. The tests step the engine frame by frame at 60 a second, so 0.5 s is 30
 * frames, and compare recorded frame numbers or node positions. Calls placed inside the
 * compositions write the current frame number into lists kept by the fixture. Checks one frame
 * before and at the expected end catch actions that finish early as well as late.
 */
#include <vector>

#include "ActionFixture.h"

namespace actions_test {

// Counts frames from the moment an action is run (frame 1 is the first step
// after it) and records on which frame each call fires.
class CompositionTiming : public ActionFixture {
protected:
    // The counter goes up before the step, so a call fired during that step records the step's own
    // number, and the first one is 1.
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            engine::testing::step(1);
        }
    }
    // The list is captured by reference and must outlive the action, which is why the tests pass
    // the fixture's own members.
    CallFunc* record(std::vector<int>& into) {
        return CallFunc::create([this, &into] { into.push_back(frame); });
    }

    // Advanced by stepFrames alone. Frames stepped by framesUntilIdle are not counted here, so
    // calls fired during them record the old number.
    int frame = 0;
    std::vector<int> fired, other;
};

// The call takes no time and so costs no frame of its own: it fires in step 30 together with the
// end of the delay, and the sequence is gone after that same step.
TEST_F(CompositionTiming, CallAfterADelayFiresOnTheFrameTheDelayEnds) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), record(fired)));
    stepFrames(29);
    EXPECT_TRUE(fired.empty());
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<int>({30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The ends add up to 0.25, 0.5 and 0.6 s, which are frames 15, 30 and 36. The sequence must still
// be running at frame 35.
TEST_F(CompositionTiming, CallsBetweenDelaysFireAtTheirOwnMoments) {
    node->runAction(Sequence::create(DelayTime::create(0.25f), record(fired), DelayTime::create(0.25f),
                                     record(other), DelayTime::create(0.1f)));
    stepFrames(35);
    EXPECT_EQ(fired, std::vector<int>({15}));
    EXPECT_EQ(other, std::vector<int>({30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);  // the last delay ends 0.6 s in
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The leading call waits for the first step instead of firing inside runAction, and it does not
// push the delay back: the second call still comes at frame 30.
TEST_F(CompositionTiming, CallAtTheStartOfASequenceFiresOnTheFirstStep) {
    node->runAction(Sequence::create(record(fired), DelayTime::create(0.5f), record(other)));
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<int>({1}));
    stepFrames(40);
    EXPECT_EQ(other, std::vector<int>({30}));
}

// A child must read its start position when its turn comes, not when the sequence starts.
// Otherwise the second move would begin at x = 0 and pull the node back from 100.
TEST_F(CompositionTiming, SecondChildStartsFromWhereTheFirstLeftTheTarget) {
    node->setPosition(0, 0);
    node->runAction(
        Sequence::create(MoveTo::create(0.25f, Vec2(100, 0)), MoveBy::create(0.25f, Vec2(0, 60))));
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    stepFrames(5);  // a third of the second move
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(CompositionTiming, SpawnFiresInstantChildrenAtOnceAndLastsAsLongAsItsLongestChild) {
    node->runAction(Spawn::create(DelayTime::create(0.5f), record(fired), DelayTime::create(0.25f)));
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<int>({1}));
    // One frame is already counted, so 29 more make up the 0.5 s of the longest child.
    EXPECT_EQ(framesUntilIdle(node) + frame, 30);
    EXPECT_EQ(fired.size(), 1u);
}

// A round is 0.1 s or 6 frames. The 30 frames stepped go past the end at 18, so a surplus fourth
// round would show up at 24.
TEST_F(CompositionTiming, RepeatFiresEachRoundAtItsEnd) {
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), record(fired)), 3));
    stepFrames(30);
    EXPECT_EQ(fired, std::vector<int>({6, 12, 18}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Rounds of zero length use up no time, so nothing spreads them over frames and all three fall
// into one step.
TEST_F(CompositionTiming, RepeatOfAnInstantActionRunsAllRoundsOnTheFirstStep) {
    node->runAction(Repeat::create(record(fired), 3));
    stepFrames(1);
    EXPECT_EQ(fired, std::vector<int>({1, 1, 1}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each round starts from where the last one ended. With 6 frames a round, 9 frames give 10 + 5 =
// 15, and 24 frames give exactly 40.
TEST_F(CompositionTiming, RepeatAddsUpRelativeMoves) {
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 4));
    stepFrames(9);  // one and a half rounds
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));
}

// Twenty seconds hold 80 rounds of 15 frames, the last ending at frame 1200. Time lost or gained
// at the seam between rounds would add up and shift the later calls by a frame.
TEST_F(CompositionTiming, RepeatForeverKeepsItsRhythmWithoutDrift) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), record(fired))));
    stepFrames(60 * 20);
    ASSERT_EQ(fired.size(), 80u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], static_cast<int>(15 * (i + 1)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Unlike the counted repeat, an endless one cannot run all its rounds in one step, as a round
// without length would never use the step up. One round per frame is the rule.
TEST_F(CompositionTiming, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
    node->runAction(RepeatForever::create(Sequence::create(std::vector<FiniteTimeAction*>{record(fired)})));
    stepFrames(3);
    EXPECT_EQ(fired, std::vector<int>({1, 2, 3}));
}

// A repeat-forever nested in a composition runs as it does on its own, and
// the composition never ends.
TEST_F(CompositionTiming, RepeatForeverInsideASequenceRunsAndTheSequenceStaysOnIt) {
    // The endless child begins at frame 30, so its rounds end at 45, 60 and so on up to 120.
    node->runAction(Sequence::create(
        DelayTime::create(0.5f), record(other),
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), record(fired))), record(other)));
    stepFrames(120);
    EXPECT_EQ(other, std::vector<int>({30})) << "what follows the endless child never runs";
    EXPECT_EQ(fired, std::vector<int>({45, 60, 75, 90, 105, 120}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The move ends at frame 30, but the spawn cannot end while one child is endless. The enclosing
// sequence therefore never reaches its last call.
TEST_F(CompositionTiming, RepeatForeverInsideASpawnRunsOnAfterTheOthersFinish) {
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)),
                      RepeatForever::create(Sequence::create(DelayTime::create(0.25f), record(fired)))),
        record(other)));
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(60, 20));
    stepFrames(90);
    EXPECT_EQ(fired, std::vector<int>({15, 30, 45, 60, 75, 90, 105, 120}));
    EXPECT_EQ(node->getPosition(), Vec2(60, 20)) << "the finished move stays where it ended";
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// An endless action has no total duration to bend, so the curve applies to each round. From x =
// 10, half a round covers 0.25 of 100 and gives 35, the full round gives 110, and the next round
// repeats this from there with 135 and 210.
TEST_F(CompositionTiming, EaseOverRepeatForeverShapesEveryRound) {
    node->runAction(EaseQuadraticIn::create(RepeatForever::create(MoveBy::create(1.0f, Vec2(100, 0)))));
    const struct {
        // Frames to step since the previous check, not a running total.
        int frames;
        float x;
    } checks[] = {{30, 35}, {30, 110}, {30, 135}, {30, 210}};
    for (const auto& c : checks) {
        stepFrames(c.frames);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-2) << "frame " << frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A call that runs the next action: each link of the chain takes its own
// duration, no frame lost in between.
TEST_F(CompositionTiming, ChainedActionsAddUpExactly) {
    // The inner sequence is added during step 30 and first steps in 31, so its 24 frames end at
    // 54.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                         fired.push_back(frame);
                                         node->runAction(
                                             Sequence::create(DelayTime::create(0.4f), record(other)));
                                     })));
    stepFrames(60);
    EXPECT_EQ(fired, std::vector<int>({30}));
    EXPECT_EQ(other, std::vector<int>({54}));
}

// An action added while the manager is updating waits for the next frame, even on another node.
// Its start shifts but its length does not: x is 0 after frame 1, 30/30 = 1 after frame 2, and 29
// frames remain.
TEST_F(CompositionTiming, ActionAddedDuringTheUpdateFirstStepsInTheNextFrame) {
    node->setPosition(0, 0);
    Node* other_node = Node::create();
    scene->addChild(other_node);
    node->runAction(CallFunc::create([&] { other_node->runAction(MoveBy::create(0.5f, Vec2(30, 0))); }));
    stepFrames(1);
    EXPECT_EQ(other_node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other_node->getPositionX(), 0);
    stepFrames(1);
    EXPECT_NEAR(other_node->getPositionX(), 1, 1e-4);
    EXPECT_EQ(framesUntilIdle(other_node), 29);
}

// Timers run before the actions within a frame, so the new action gets its first of 30 steps in
// the timer's own frame. A timer firing in frame 1 puts the call at frame 30.
TEST_F(CompositionTiming, ActionRunFromASchedulerCallbackCountsThatFrame) {
    int timerFrame = 0;
    node->scheduleOnce(
        [&](float) {
            timerFrame = frame;
            node->runAction(Sequence::create(DelayTime::create(0.5f), record(fired)));
        },
        0.0f, "start");
    stepFrames(40);
    ASSERT_EQ(fired.size(), 1u);
    // Frame numbers start at 1, so 0 means that the timer never fired.
    ASSERT_GT(timerFrame, 0);
    // The action is stepped in the frame whose timer started it.
    EXPECT_EQ(fired[0], timerFrame + 29);
}

// The elastic curve rises above 1 and swings back before it settles, so the eased progress can
// cross the call's moment several times. It must still fire once.
TEST_F(CompositionTiming, EasedSequenceFiresItsCallOnce) {
    node->runAction(EaseElasticOut::create(Sequence::create(DelayTime::create(0.5f), record(fired))));
    stepFrames(60);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(CompositionTiming, EaseBendsTheProgressOfItsAction) {
    node->setPosition(0, 0);
    node->runAction(EaseQuadraticIn::create(MoveBy::create(1.0f, Vec2(100, 0))));
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
}

// Half speed for 0.5 s covers a quarter of the move, x = 15. Speed 0 freezes it without ending it.
// The 0.75 s left then take 0.25 s at speed 3, which is 15 frames.
TEST_F(CompositionTiming, SpeedScalesTimeAndCanChangeWhileRunning) {
    node->setPosition(0, 0);
    auto* speed = Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), 0.5f);
    node->runAction(speed);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    speed->setSpeed(0);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    speed->setSpeed(3);
    EXPECT_EQ(framesUntilIdle(node), 15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

// Null entries are dropped when the composition is created and add nothing to its size or
// duration.
TEST_F(CompositionTiming, NullChildrenAreSkipped) {
    auto* seq = Sequence::create(
        std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(0.25f), nullptr, record(fired), nullptr});
    EXPECT_EQ(seq->getActions().size(), 2u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.25f);
    node->runAction(seq);
    stepFrames(20);
    EXPECT_EQ(fired, std::vector<int>({15}));

    // A sequence with nothing left in it has no length and ends on its first step.
    auto* empty = Sequence::create(std::vector<FiniteTimeAction*>{nullptr});
    node->runAction(empty);
    EXPECT_EQ(framesUntilIdle(node), 1);
    EXPECT_EQ(
        Spawn::create(std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(0.1f)})->getActions().size(),
        1u);
    // A wrapper around a single action has nothing to run when that action is null, so create
    // itself returns null.
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

// The blink ends at frame 15, halfway through the spawn. By frame 17 it must have shown the node
// again, although the spawn itself runs on to frame 30.
TEST_F(CompositionTiming, ShorterSpawnChildIsFinishedAndStoppedOnItsOwnTime) {
    node->setVisible(true);
    node->runAction(Spawn::create(Blink::create(0.25f, 1), DelayTime::create(0.5f)));
    stepFrames(5);  // first half of the only blink: hidden
    EXPECT_FALSE(node->isVisible());
    stepFrames(12);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace actions_test
