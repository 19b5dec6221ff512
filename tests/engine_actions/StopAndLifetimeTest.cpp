/*
 * Covers how actions end early and who keeps nodes and actions alive meanwhile. Actions are
 * stopped by pointer, by tag, by removing the node or from inside their own callbacks, and a call
 * counter shows whether anything fired afterwards. A weak token taken from the node tells whether
 * it has been destroyed without touching it. Pausing, refused additions and a manager stepped by
 * hand complete the set.
 */
#include <memory>

#include "ActionFixture.h"

namespace actions_test {

class StopAndLifetime : public ActionFixture {
protected:
    // Holds the counter by reference, so the counter must outlive the action.
    CallFunc* count(int& calls) {
        return CallFunc::create([&calls] { ++calls; });
    }
    int calls = 0;
};

// Stopped at frame 10 of 30. The 60 frames after that go well past the moment when the call was
// due.
TEST_F(StopAndLifetime, StoppedSequenceFiresNoLaterCall) {
    Action* seq = node->runAction(Sequence::create(DelayTime::create(0.5f), count(calls)));
    engine::testing::step(10);
    node->stopAction(seq);
    engine::testing::step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Rounds end at frames 6 and 12, so frame 15 lies in the middle of the third one.
TEST_F(StopAndLifetime, StoppedRepeatForeverStopsMidway) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), count(calls))));
    engine::testing::step(15);
    EXPECT_EQ(calls, 2);
    node->stopAllActions();
    engine::testing::step(60);
    EXPECT_EQ(calls, 2);
}

// Two actions share tag 7 and the one added first is found and stopped first.
TEST_F(StopAndLifetime, StopByTagStopsOnlyThatTag) {
    Action* a = MoveBy::create(1.0f, Vec2(60, 0));
    a->setTag(7);
    Action* b = FadeOut::create(1.0f);
    b->setTag(8);
    Action* c = ScaleTo::create(1.0f, 4);
    c->setTag(7);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), b);
    EXPECT_EQ(node->getActionByTag(9), nullptr);

    node->stopActionByTag(7);  // the first one with the tag only
    EXPECT_EQ(node->getActionByTag(7), c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    engine::testing::step(60);
    // The stopped move never took a step, so x is still at its starting 10, while the fade and the
    // scale ran to their ends.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 4);

    Action* d = DelayTime::create(1.0f);
    d->setTag(3);
    Action* e = DelayTime::create(1.0f);
    e->setTag(3);
    node->runAction(d);
    node->runAction(e);
    // Untagged, so it has to survive. The earlier actions have finished by now, which makes it the
    // one left in the count.
    node->runAction(DelayTime::create(1.0f));
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
}

// Two blinks in 1 s take 30 frames each and hide the node for the first 15. Stopping at frame 5
// has to undo that, or the node would stay hidden for good.
TEST_F(StopAndLifetime, StoppedBlinkPutsVisibilityBack) {
    node->runAction(Blink::create(1.0f, 2));
    engine::testing::step(5);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

// The callback removes the node whose action is being stepped, and that also stops the running
// sequence. Node and sequence must both last until the step is over. The counting call would be
// due in the same step, so a count of 0 shows that the sequence was dropped at once.
TEST_F(StopAndLifetime, TargetRemovedWithCleanupInItsOwnCallIsSafe) {
    std::weak_ptr<void> alive = node->lifeToken();
    node->runAction(Sequence::create(CallFunc::create([this] { node->removeFromParent(); }), count(calls),
                                     MoveBy::create(0.5f, Vec2(10, 0))));
    engine::testing::step(1);
    EXPECT_EQ(calls, 0);
    engine::testing::step(60);
    EXPECT_EQ(calls, 0);
    // Nothing holds the node any more: the manager let it go after the step.
    EXPECT_TRUE(alive.expired());
}

// Removal happens at frame 6 and takes the rest of the sequence with it. From then on the node
// pointer may no longer be used, so the checks go through the token and the scene.
TEST_F(StopAndLifetime, RemoveSelfWithCleanupEndsTheSequence) {
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(true), count(calls)));
    std::weak_ptr<void> alive = node->lifeToken();
    engine::testing::step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Without cleanup the sequence is not stopped, and the counting call, which needs no time, still
// fires in the step that removed the node.
TEST_F(StopAndLifetime, RemoveSelfWithoutCleanupLetsTheSequenceFinish) {
    RefPtr<Node> keep(node);
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(false), count(calls)));
    engine::testing::step(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(StopAndLifetime, NodeRemovedWithCleanupStopsItsActions) {
    // Removal with cleanup ends both the scene's and the manager's hold, and the node is still
    // read afterwards.
    RefPtr<Node> keep(node);
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), count(calls))));
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    engine::testing::step(30);
    EXPECT_EQ(calls, 0);
}

// Removal without cleanup keeps the action but pauses it: 30 frames pass and the call due at 15
// does not fire. Meanwhile the manager's hold is the only one on the node.
TEST_F(StopAndLifetime, ManagerKeepsTheTargetAliveWhileItHoldsItsActions) {
    std::weak_ptr<void> alive = node->lifeToken();
    node->runAction(Sequence::create(DelayTime::create(0.25f), count(calls)));
    // The scene lets go; off stage the action is held, paused.
    node->removeFromParentAndCleanup(false);
    engine::testing::step(30);
    EXPECT_FALSE(alive.expired());
    EXPECT_EQ(calls, 0);
    // Dropping the last action destroys the node, so the pointer is dead after this line and only
    // the token is asked.
    manager()->removeAllActionsFromTarget(node);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(calls, 0);
}

// The call stops the very repeat that is running it, at frame 6. The repeat must not begin another
// round and the move beside it must go too. Left running, 30 frames would have brought 5 calls.
TEST_F(StopAndLifetime, CallThatStopsEverythingOnItsTargetIsSafe) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                                               ++calls;
                                                               node->stopAllActions();
                                                           }))));
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    engine::testing::step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Actions of a node are stepped in the order they were added, so the call comes before the move
// and removes it ahead of its turn. The node stays at x = 10.
TEST_F(StopAndLifetime, CallThatStopsALaterActionOfTheSameFrameKeepsItFromStepping) {
    Action* later = MoveBy::create(1.0f, Vec2(60, 0));
    node->runAction(CallFunc::create([&] { node->stopAction(later); }));
    node->runAction(later);
    engine::testing::step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Paused time does not count: 15 of 30 frames are done before the pause, and exactly 15 remain
// after it.
TEST_F(StopAndLifetime, PausedTargetDoesNotAdvance) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, Vec2(60, 0)));
    engine::testing::step(15);
    node->pause();
    EXPECT_TRUE(manager()->isTargetPaused(node));
    engine::testing::step(100);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->resume();
    EXPECT_EQ(framesUntilIdle(node), 15);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

// An action run on a node outside the scene is held paused and starts when the node enters. The 10
// frames before that use up nothing, so all 30 remain.
TEST_F(StopAndLifetime, NodeOffStageHoldsItsActionsUntilItEnters) {
    Node* offStage = Node::create();
    offStage->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    engine::testing::step(10);
    EXPECT_EQ(offStage->getPositionX(), 0);
    scene->addChild(offStage);
    EXPECT_EQ(framesUntilIdle(offStage), 30);
    EXPECT_EQ(offStage->getPositionX(), 30);
}

// Four additions are refused, each with a log line: a null action, a null target, a second run on
// the same node and a run on another node. An action has one target and one progress, so the first
// run must stay as it was.
TEST_F(StopAndLifetime, ManagerRefusesNullsAndDoubleRuns) {
    LogCapture log;
    ActionManager* am = manager();
    am->addAction(nullptr, node, false);
    am->addAction(DelayTime::create(1), nullptr, false);
    Action* a = DelayTime::create(1);
    node->runAction(a);
    node->runAction(a);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(a);
    EXPECT_EQ(am->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_GE(log.lines.size(), 4u);
    EXPECT_EQ(a->getTarget(), node);
}

TEST_F(StopAndLifetime, RemoveAllActionsEmptiesTheManager) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(DelayTime::create(1));
    other->runAction(RepeatForever::create(DelayTime::create(1)));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 2u);
    manager()->removeAllActions();
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    // An emptied manager must still get through a step.
    engine::testing::step(1);
}

// Stepping the manager by hand, with no director frame around it.
TEST(ActionManagerAlone, StepsRetainsAndReleases) {
    Director::reset();
    RefPtr<ActionManager> am(new ActionManager());
    // The new object starts with one reference and RefPtr adds a second, so the first is given
    // back here.
    am->release();  // RefPtr holds the only reference
    Node* target = Node::create();
    std::weak_ptr<void> alive = target->lifeToken();
    int calls = 0;
    am->addAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })), target,
                  false);
    AutoreleasePool::instance().clear();  // only the manager holds the node and the action now
    EXPECT_FALSE(alive.expired());
    // After 29 updates the 0.5 s delay is one step short. The thirtieth ends it and fires the
    // call, and with its last action gone the manager releases the target.
    for (int i = 0; i < 29; ++i) am->update(1.0f / 60);
    EXPECT_EQ(calls, 0);
    am->update(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(am->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(alive.expired());

    Node* paused = Node::create();
    // Added as paused: a full second of update has no effect and is not made up for later. After
    // resuming, a single update of 1 s completes the move.
    am->addAction(MoveBy::create(1, Vec2(5, 0)), paused, true);
    am->update(1);
    EXPECT_EQ(paused->getPositionX(), 0);
    am->resumeTarget(paused);
    am->update(1);
    // The manager has released the node by now, but the autorelease pool has not been cleared
    // since its creation, so it can still be read.
    EXPECT_EQ(paused->getPositionX(), 5);
    Director::reset();
}

}  // namespace actions_test
