/*
 * Covers the path of a touch through the dispatcher. A down is offered to one-by-one listeners in
 * priority order, and those that return true claim it and get its later phases; what is not
 * swallowed goes on to all-at-once listeners. The tests build small trees with the fixture's
 * helpers, inject fingers by pointer id and compare a shared log. Around this path they check
 * cancelling, propagation, touch ids, nodes that are off stage or paused, and changes made from
 * inside a callback. Active and claimed touch counts show whether a finger was let go even when
 * nobody heard it end.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/runtime/EventListenerKeyboard.h"

namespace events_test {

using engine::Event;
using engine::EventListenerTouchAllAtOnce;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;

const Vec2 kPoint(100, 200);

TEST_F(EventsTest, OrderIsFixedNegativeThenTopmostNodeFirstThenFixedPositive) {
    // Scene children in draw order: back (z -1), a (z 0), b (z 0, arrived
    // after a), and a's child a1 (z 1, drawn after a) and a0 (z -1, drawn
    // before a). front has a global z above everything else.
    Node* back = addNode(nullptr, -1);
    // Added before `b` with the same z, so `b` is drawn later and is asked first.
    Node* a = addNode();
    Node* b = addNode();
    Node* a1 = addNode(a, 1);
    Node* a0 = addNode(a, -1);
    Node* front = addNode(back);
    // Its parent is at the bottom, yet the global z lifts this node above everything with global z
    // 0, so it leads the scene-graph group.
    front->setGlobalZOrder(1);
    // Registered in a scrambled order on purpose: registration must not matter
    // across nodes.
    fixed(3, "fixed+3", false);
    onNode(a0, "a0", false);
    onNode(back, "back", false);
    fixed(-1, "fixed-1", false);
    onNode(a, "a", false);
    onNode(front, "front", false);
    onNode(scene, "scene", false);
    onNode(b, "b", false);
    fixed(1, "fixed+1", false);
    onNode(a1, "a1", false);
    fixed(-5, "fixed-5", false);
    // A second listener on the same node. Position in the tree cannot separate the two, so within
    // one node the earlier registration goes first.
    onNode(a, "a-second", false);

    et::touchDown(kPoint);
    // The scene draws itself after its z < 0 child `back`, so it is above it.
    EXPECT_EQ(log, (Log{"fixed-5:began", "fixed-1:began", "front:began", "b:began", "a1:began", "a:began",
                        "a-second:began", "a0:began", "scene:began", "back:began", "fixed+1:began",
                        "fixed+3:began"}));
    // Needed before the next down: a repeated begin of a pointer that is still down is ignored.
    et::touchUp(kPoint);

    // Reordering gives a new arrival: a now draws after b, so it comes first.
    scene->reorderChild(a, 0);
    log.clear();
    et::touchDown(kPoint);
    // The whole subtree moves with its parent: a1, a and a0 now come before `b`, and their order
    // among themselves is unchanged.
    EXPECT_EQ(log,
              (Log{"fixed-5:began", "fixed-1:began", "front:began", "a1:began", "a:began", "a-second:began",
                   "a0:began", "b:began", "scene:began", "back:began", "fixed+1:began", "fixed+3:began"}));
    et::touchUp(kPoint);
}

// Each refused call has to leave the listener as it was. Priority 0 does not register it at all;
// the later scene-graph call finds it registered and changes neither its priority 2 nor its empty
// node.
TEST_F(EventsTest, FixedPriorityZeroAndDoubleRegistrationAreRefused) {
    auto* l = recorder("l", true);
    dispatcher()->addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(l, 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode());
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(l->getFixedPriority(), 2);
    EXPECT_EQ(l->getSceneGraphPriority(), nullptr);
}

// The answer and the flag of the upper listener, and the log that follows from them. The lower
// listener claims in every case.
struct ClaimCase {
    const char* name;
    bool upperClaims;
    // Has an effect only together with a claim: a listener that refuses the touch passes it on
    // even when this is set.
    bool upperSwallows;
    Log expected;
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimAndSwallow : public EventsTest, public ::testing::WithParamInterface<ClaimCase> {};

// One finger goes down, moves and lifts over two nodes, with an all-at-once listener behind them
// at priority 10. Just a claimed and swallowed touch stops at the upper node.
TEST_P(ClaimAndSwallow, DecidesWhoSeesWhichPhase) {
    const ClaimCase& c = GetParam();
    Node* lower = addNode();
    Node* upper = addNode();
    onNode(upper, "upper", c.upperClaims, c.upperSwallows);
    onNode(lower, "lower", true);
    // Has no callback for moves, so the expected logs hold its began and ended entries but none
    // for the move.
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) {
        log.push_back("all:began x" + std::to_string(t.size()));
    };
    all->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) {
        log.push_back("all:ended x" + std::to_string(t.size()));
    };
    dispatcher()->addEventListenerWithFixedPriority(all, 10);

    et::touchDown(kPoint);
    et::touchMove(kPoint + Vec2(5, 5));
    et::touchUp(kPoint + Vec2(5, 5));
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimAndSwallow,
    ::testing::Values(ClaimCase{"ClaimedAndSwallowedStaysWithTheClaimant",
                                true,
                                true,
                                {"upper:began", "upper:moved", "upper:ended"}},
                      ClaimCase{"ClaimedWithoutSwallowingIsSharedWithLowerClaimants",
                                true,
                                false,
                                {"upper:began", "lower:began", "all:began x1", "upper:moved", "lower:moved",
                                 "upper:ended", "lower:ended", "all:ended x1"}},
                      ClaimCase{"RefusedTouchGoesOnDespiteSwallowing",
                                false,
                                true,
                                {"upper:began", "lower:began", "all:began x1", "lower:moved", "lower:ended",
                                 "all:ended x1"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

// The flag is read after the began callback returns, so a listener may decide on swallowing while
// looking at the touch. The lower node would claim, but it is never asked.
TEST_F(EventsTest, SwallowSetInsideBeganAppliesToThatTouch) {
    Node* lower = addNode();
    Node* upper = addNode();
    auto* top = onNode(upper, "upper", true, false);
    top->onTouchBegan = [this, top](Touch*, Event*) {
        log.push_back("upper:began");
        top->setSwallowTouches(true);
        return true;
    };
    onNode(lower, "lower", true);
    et::touchDown(kPoint);
    EXPECT_EQ(log, (Log{"upper:began"}));
}

// A claim is kept for each listener, but whether a later phase goes further down depends on the
// flag at that moment. The first move reaches the upper listener alone, the second reaches both,
// and the third stops at the upper one again.
TEST_F(EventsTest, LaterPhasesFollowTheSwallowFlagAsItIsNow) {
    Node* lower = addNode();
    Node* upper = addNode();
    auto* top = onNode(upper, "upper", true, false);
    auto* bottom = onNode(lower, "lower", true);
    et::touchDown(kPoint);  // both claim: upper did not swallow
    top->setSwallowTouches(true);
    et::touchMove(kPoint);
    top->setSwallowTouches(false);
    et::touchMove(kPoint);
    // Switched on inside its own moved callback: the lower claimant misses it.
    top->onTouchMoved = [this, top](Touch*, Event*) {
        log.push_back("upper:moved");
        top->setSwallowTouches(true);
    };
    et::touchMove(kPoint);
    // The flag is still on from the last move, so the end also goes to the upper listener alone.
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"upper:began", "lower:began", "upper:moved", "upper:moved", "lower:moved",
                        "upper:moved", "upper:ended"}));
    EXPECT_EQ(top->getClaimedTouchCount(), 0u);
    EXPECT_EQ(bottom->getClaimedTouchCount(), 0u);  // it missed the end, not the finger's going
}

// The refusing node is on top and is asked first. Having refused, it hears neither the move nor
// the end.
TEST_F(EventsTest, MovesAndEndsGoOnlyToClaimants) {
    Node* n1 = addNode();
    Node* n2 = addNode();
    onNode(n1, "claims", true);
    onNode(n2, "refuses", false);
    et::touchDown(kPoint);
    et::touchMove(kPoint + Vec2(0, 10));
    et::touchUp(kPoint + Vec2(0, 10));
    EXPECT_EQ(log, (Log{"refuses:began", "claims:began", "claims:moved", "claims:ended"}));
}

// A cancel takes the place of the end: the claimant gets it once, and the finger is no longer
// tracked.
TEST_F(EventsTest, SystemCancelReachesClaimantsOnlyAndFreesTheId) {
    onNode(addNode(), "claims", true);
    onNode(addNode(), "refuses", false);
    et::touchDown(kPoint);
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
    et::touchCancel(kPoint);
    EXPECT_EQ(log, (Log{"refuses:began", "claims:began", "claims:cancelled"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    // The finger is gone: its later reports are ignored.
    log.clear();
    et::touchMove(kPoint);
    et::touchUp(kPoint);
    EXPECT_TRUE(log.empty());
}

// Fingers are cancelled in the order of their ids, 0 and then 1, and the claims are dropped along
// with them.
TEST_F(EventsTest, CancelAllTouchesCancelsEveryFingerForItsClaimants) {
    std::vector<int> cancelledIds;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchCancelled = [&cancelledIds](Touch* t, Event*) { cancelledIds.push_back(t->getId()); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode());
    et::touchDown(kPoint, 0);
    // The same point as the first finger on purpose: fingers are told apart by pointer id and not
    // by place.
    et::touchDown(kPoint, 1);
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(cancelledIds, (std::vector<int>{0, 1}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    EXPECT_EQ(l->getClaimedTouchCount(), 0u);
    dispatcher()->cancelAllTouches();  // nothing down: nothing happens
    EXPECT_EQ(cancelledIds.size(), 2u);
}

// Cancels the touch while its own began is still being dispatched. The listener at -1 had claimed
// it and is told; the one at 1 has not been asked yet and never will be.
TEST_F(EventsTest, CancelAllTouchesFromABeganHandlerStopsThatTouch) {
    auto* first = onNode(addNode(), "first", true);
    // Replaces the callback the helper installed, so it writes its own log entry.
    first->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher()->cancelAllTouches();
        return true;  // too late: the touch is gone
    };
    fixed(-1, "before", true);
    fixed(1, "after", true);
    et::touchDown(kPoint);
    EXPECT_EQ(log, (Log{"before:began", "first:began", "before:cancelled"}));
    // The claim returned after the cancel must not be recorded, or it would stay behind with no
    // finger to end it.
    EXPECT_EQ(first->getClaimedTouchCount(), 0u);
}

// Unlike swallowing, which needs a claim, stopping the event works from a listener that returns
// false. It also keeps the event from the all-at-once listeners.
TEST_F(EventsTest, StopPropagationEndsTheDispatchEvenWithoutClaim) {
    fixed(-1, "first", false);
    auto* stopper = onNode(addNode(), "stopper", false);
    stopper->onTouchBegan = [this](Touch*, Event* e) {
        log.push_back("stopper:began");
        e->stopPropagation();
        return false;
    };
    fixed(1, "after", true);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log.push_back("all:began"); };
    dispatcher()->addEventListenerWithFixedPriority(all, 2);
    et::touchDown(kPoint);
    EXPECT_EQ(log, (Log{"first:began", "stopper:began"}));
}

// Both listeners claim, then the upper one stops the event at the end phase. The lower one hears
// no end, but its claim must still be released.
TEST_F(EventsTest, StopPropagationKeepsLaterPhasesFromLowerClaimants) {
    auto* top = onNode(addNode(), "top", true);
    auto* lower = fixed(1, "lower", true);
    et::touchDown(kPoint);
    // Installed after the down, so the began phase runs through the helper's own callback and both
    // claims exist.
    top->onTouchEnded = [this](Touch*, Event* e) {
        log.push_back("top:ended");
        e->stopPropagation();
    };
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"top:began", "lower:began", "top:ended"}));
    // The finger is gone for the lower claimant all the same.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    EXPECT_EQ(lower->getClaimedTouchCount(), 0u);
}

// The dispatcher gives out its own small ids in place of the platform's numbers. Pointer 17 gets 0
// and 42 gets 1; when 17 lifts, 5 takes the free 0, and 17 on its return gets 2 because 0 and 1
// are in use.
TEST_F(EventsTest, TouchIdsAreTheLowestFreeFromZero) {
    std::vector<std::string> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&seen](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(t->getId()));
        return true;
    };
    l->onTouchEnded = [&seen](Touch* t, Event*) { seen.push_back("ended " + std::to_string(t->getId())); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode());
    // Platform pointer ids are arbitrary numbers.
    et::touchDown(kPoint, 17);
    et::touchDown(kPoint, 42);
    et::touchUp(kPoint, 17);
    et::touchDown(kPoint, 5);   // takes the freed 0
    et::touchDown(kPoint, 17);  // 0 and 1 are busy
    // From here the fingers lift in an order unlike that of their ids, 1, 0, 2, which shows that
    // each pointer kept its own id.
    et::touchUp(kPoint, 42);
    et::touchUp(kPoint, 5);
    et::touchUp(kPoint, 17);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0", "began 1", "ended 0", "began 0", "began 2",
                                              "ended 1", "ended 0", "ended 2"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// A move or an up without a down does nothing, and a second down of the same pointer neither calls
// the listener again nor adds a finger.
TEST_F(EventsTest, RepeatedBeginAndUnknownPointersAreIgnored) {
    onNode(addNode(), "l", true);
    et::touchMove(kPoint, 3);
    et::touchUp(kPoint, 3);
    et::touchDown(kPoint, 3);
    et::touchDown(kPoint, 3);
    EXPECT_EQ(log, (Log{"l:began"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);
}

TEST_F(EventsTest, TwoFingersAreClaimedSeparately) {
    std::vector<std::string> seen;
    auto* left = EventListenerTouchOneByOne::create();
    left->setSwallowTouches(true);
    // Claims by position: the finger at x 100 is taken and swallowed, while the one at x 600 is
    // refused and so goes on to the all-at-once listener.
    left->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 360; };
    left->onTouchMoved = [&seen](Touch* t, Event*) {
        seen.push_back("left moved " + std::to_string(t->getId()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(left, addNode());
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&seen](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) seen.push_back("all moved " + std::to_string(t->getId()));
    };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);

    et::touchDown(Vec2(100, 100), 0);
    et::touchDown(Vec2(600, 100), 1);
    // Goes to the view directly, because this test needs a single report that moves both fingers
    // at once.
    auto* view = engine::Director::getInstance()->getOpenGLView();
    intptr_t ids[2] = {0, 1};
    float xs[2] = {110, 610};
    // Screen points with y down: in a view 1280 high, 1180 is the design height 1280 - 1180 = 100,
    // the same as at the down.
    float ys[2] = {1180, 1180};
    view->handleTouchesMove(2, ids, xs, ys);
    // One report is split by claim. The claimant gets finger 0, and the batch for the other
    // listener holds just finger 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"left moved 0", "all moved 1"}));
}

TEST_F(EventsTest, TouchReportsDesignLocationsAndMotion) {
    // A design size unlike the frame, so that a location left in pixels would not match the
    // expected points.
    engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        360, 640, engine::ResolutionPolicy::SHOW_ALL);
    Vec2 start, previous, now, inView;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Overwrites the values at every move, so after two moves they describe the second one. The
    // start is still the down point, and the previous location is that of the first move.
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
        inView = t->getLocationInView();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode());
    et::touchDown(Vec2(10, 20));
    et::touchMove(Vec2(15, 30));
    et::touchMove(Vec2(40, 50));
    EXPECT_TRUE(start.fuzzyEquals(Vec2(10, 20), 1e-3f));
    EXPECT_TRUE(previous.fuzzyEquals(Vec2(15, 30), 1e-3f));
    EXPECT_TRUE(now.fuzzyEquals(Vec2(40, 50), 1e-3f));
    // The same point counted from the top of the design: 640 - 50 = 590.
    EXPECT_TRUE(inView.fuzzyEquals(Vec2(40, 590), 1e-3f));  // y down from the design top
}

// Five claiming or refusing listeners, four of them unable to hear for different reasons. The one
// that can hear refuses the touch, so nothing it does hides the others.
TEST_F(EventsTest, ListenersOfNodesOffStageOrPausedOrDisabledGetNothing) {
    Node* detached = engine::Node::create();  // never added
    onNode(detached, "detached", true);
    Node* removed = addNode();
    // Keeps the node alive while it has no parent; the matching release comes once the scene has
    // taken it again.
    removed->retain();
    onNode(removed, "removed", true);
    scene->removeChild(removed, false);  // off stage, listener kept
    Node* paused = addNode();
    onNode(paused, "paused", true);
    paused->pause();
    auto* disabled = onNode(addNode(), "disabled", true);
    disabled->setEnabled(false);
    onNode(addNode(), "live", false);

    et::touchDown(kPoint);
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"live:began"}));

    // Back on stage, resumed, enabled: all of them hear again.
    log.clear();
    scene->addChild(removed);
    removed->release();
    paused->resume();
    disabled->setEnabled(true);
    et::touchDown(kPoint);
    // The node added again counts as the latest arrival and so comes first, and the rest follow
    // from the newest to the oldest. The detached node was never added to the scene and is still
    // silent.
    EXPECT_EQ(log, (Log{"removed:began", "live:began", "disabled:began", "paused:began"}));
}

// The node leaves without cleanup, so its listener stays registered; being off stage is what keeps
// the later phases from it.
TEST_F(EventsTest, ClaimantLeavingTheStageMidTouchGetsNoMoreAndLosesTheClaim) {
    Node* node = addNode();
    node->retain();
    auto* l = onNode(node, "l", true);
    et::touchDown(kPoint);
    scene->removeChild(node, false);
    et::touchMove(kPoint);
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"l:began"}));
    // The claim has to go although no end or cancel was delivered, otherwise the listener would
    // count a finger that is no longer down.
    EXPECT_EQ(l->getClaimedTouchCount(), 0u);
    node->release();
}

// The upper node was added last and is asked first. It removes the lower listener after the
// dispatch has begun, and that listener must be skipped in the same event.
TEST_F(EventsTest, RemovalDuringDispatchSilencesTheListenerAtOnce) {
    auto* lower = onNode(addNode(), "lower", true);
    auto* upper = onNode(addNode(), "upper", false);
    upper->onTouchBegan = [this, lower](Touch*, Event*) {
        log.push_back("upper:began");
        dispatcher()->removeEventListener(lower);
        return false;
    };
    et::touchDown(kPoint);
    EXPECT_EQ(log, (Log{"upper:began"}));
    EXPECT_FALSE(lower->isRegistered());
}

// The first move is the last thing it hears. The second move and the up find no listener and leave
// no entry.
TEST_F(EventsTest, ListenerRemovingItselfGetsNoLaterPhases) {
    auto* l = onNode(addNode(), "self", true);
    l->onTouchMoved = [this, l](Touch*, Event*) {
        log.push_back("self:moved");
        dispatcher()->removeEventListener(l);  // the dispatcher held the last reference
    };
    et::touchDown(kPoint);
    et::touchMove(kPoint);
    et::touchMove(kPoint);
    et::touchUp(kPoint);
    EXPECT_EQ(log, (Log{"self:began", "self:moved"}));
}

// A listener added from a callback must not be called for the event being dispatched; it joins at
// the second down.
TEST_F(EventsTest, ListenerAddedDuringDispatchJoinsFromTheNextEvent) {
    auto* adder = fixed(-1, "adder", false);
    adder->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("adder:began");
        // Adds the second listener once: the count is 1 at the first down and 2 at the next.
        if (dispatcher()->getListenerCount() == 1) fixed(1, "added", false);
        return false;
    };
    et::touchDown(kPoint);
    et::touchUp(kPoint);
    et::touchDown(kPoint);
    EXPECT_EQ(log, (Log{"adder:began", "adder:began", "added:began"}));
}

// Leaving with cleanup reaches the whole subtree. Removing the parent also drops both listeners of
// the child, the touch one and the keyboard one, and the count falls from 3 to 0.
TEST_F(EventsTest, NodeRemovedWithCleanupUnregistersItsListeners) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    auto* l1 = onNode(parent, "parent", true);
    auto* l2 = onNode(child, "child", true);
    auto* keyboard = engine::EventListenerKeyboard::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, child);
    EXPECT_EQ(dispatcher()->getListenerCount(), 3u);
    parent->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    EXPECT_FALSE(l1->isRegistered());
    EXPECT_FALSE(l2->isRegistered());
}

// The callback removes the node it was called for and then still uses both the node and the
// listener, so the dispatcher must hold on to them until the callback returns.
TEST_F(EventsTest, NodeAndListenerStayAliveThroughTheirOwnCallback) {
    Node* node = addNode();
    node->setTag(7);
    et::step(1);  // drains the pool: from now on the parent holds the only reference
    auto* l = EventListenerTouchOneByOne::create();
    // This and the flag below start at values opposite to what is expected, so the test also fails
    // if the callback never runs.
    int tagAfterRemoval = 0;
    bool registeredAfterRemoval = true;
    // The node and the listener are captured as plain pointers. Retaining them here would keep
    // them alive and defeat the test.
    l->onTouchBegan = [&, node, l](Touch*, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), node);
        node->removeFromParent();  // the parent held the node's last reference
        tagAfterRemoval = node->getTag();
        registeredAfterRemoval = l->isRegistered();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    et::touchDown(kPoint);
    et::touchUp(kPoint);
    EXPECT_EQ(tagAfterRemoval, 7);
    EXPECT_FALSE(registeredAfterRemoval);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// Switching the dispatcher off silences the callbacks, but downs and ups must still be followed,
// or the ids and claims would be wrong once it is on again.
TEST_F(EventsTest, DisabledDispatcherDropsTouchesButKeepsTrackOfFingers) {
    auto* l = onNode(addNode(), "l", true);
    et::touchDown(kPoint, 0);
    dispatcher()->setEnabled(false);
    et::touchUp(kPoint, 0);    // lost for the claimant, the claim goes
    et::touchDown(kPoint, 1);  // not seen, but id 0 is taken
    dispatcher()->setEnabled(true);
    EXPECT_EQ(l->getClaimedTouchCount(), 0u);
    // Counts pointer 1, which went down unheard; pointer 0 has lifted and given back its id.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 1u);

    int secondId = -1;
    // Stores the id without logging, so the log keeps the single entry from before the switch.
    l->onTouchBegan = [&secondId](Touch* t, Event*) {
        secondId = t->getId();
        return true;
    };
    et::touchDown(kPoint, 2);
    // Id 0 was freed by the first finger and taken by the unheard one, so the lowest free id is 1.
    EXPECT_EQ(secondId, 1);
    EXPECT_EQ(log, (Log{"l:began"}));
}

}  // namespace events_test
