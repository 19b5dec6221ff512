/*
 * Runs actions on the fixture's node and checks what reverse() and clone() make of them. One table
 * of factories feeds two tests: forward then reverse must restore the node, and original and clone
 * must leave it in the same state. The remaining tests take single cases: actions that have no
 * reverse, pairs that reverse into each other, and the timing of reversed spawns and sequences.
 * Actions are created autoreleased and the pool drains after each frame, so an action needed later
 * than its own run is held in a RefPtr.
 */
#include <functional>

#include "ActionFixture.h"

namespace actions_test {

class CloneReverse : public ActionFixture {
protected:
    // Runs an action until the node has none left. A failed ASSERT leaves only this helper, so the
    // calling test goes on to its own checks. The null check comes first so that a missing reverse
    // is reported here and never handed to runAction.
    void runToEnd(Action* a) {
        ASSERT_NE(a, nullptr);
        node->runAction(a);
        // The longest action passed in lasts 0.5 s, which is 30 frames at 60 a second, so 600 is a
        // generous bound that only an action failing to end would reach.
        ASSERT_LE(framesUntilIdle(node), 600);
    }
};

struct RoundTripCase {
    const char* name;
    // A factory instead of an action: the table is built before any test starts, while the actions
    // must be made inside the running test, fresh for each use.
    std::function<FiniteTimeAction*()> make;
};

// Actions whose reverse, run after them, brings the node back to where it was.
const RoundTripCase kRoundTrips[] = {
    {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(40, -30)); }},
    {"MoveBy 3D", [] { return MoveBy::create(0.5f, Vec3(1, 2, 3)); }},
    {"ScaleBy", [] { return ScaleBy::create(0.5f, 1.5f, 0.5f); }},
    {"RotateBy", [] { return RotateBy::create(0.5f, 135); }},
    {"RotateBy 3D", [] { return RotateBy::create(0.5f, Vec3(10, 20, 30)); }},
    {"SkewBy", [] { return SkewBy::create(0.5f, 10, -4); }},
    {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(30, 5), 20, 2); }},
    {"BezierBy", [] { return BezierBy::create(0.5f, Vec2(0, 40), Vec2(60, 40), Vec2(60, 0)); }},
    {"CardinalSplineBy",
     [] {
         return CardinalSplineBy::create(0.5f, {Vec2(0, 0), Vec2(20, 30), Vec2(50, -10)}, 0.3f);
     }},
    {"CatmullRomBy",
     [] {
         return CatmullRomBy::create(0.5f, {Vec2(0, 0), Vec2(20, 30), Vec2(50, -10)});
     }},
    {"TintBy", [] { return TintBy::create(0.5f, -20, 30, 40); }},
    {"Sequence of By actions",
     [] { return Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), RotateBy::create(0.3f, 45)); }},
    {"Spawn of By actions",
     [] { return Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleBy::create(0.25f, 2)); }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 5)), 3); }},
    {"Ease", [] { return EaseBackIn::create(MoveBy::create(0.5f, Vec2(25, 0))); }},
    {"Elastic ease", [] { return EaseElasticOut::create(MoveBy::create(0.5f, Vec2(25, 0)), 0.45f); }},
    {"ToggleVisibility", [] { return ToggleVisibility::create(); }},
    {"Hide", [] { return Hide::create(); }},
};

// The reverse is taken before the forward action has run, so it has to follow from the action's
// own parameters and not from a recorded start. MoveBy (40, -30), for example, must give a move by
// (-40, 30).
TEST_F(CloneReverse, ReverseAfterTheActionReturnsToTheStart) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        // Every case begins from the same state, so a node left off by one case cannot spoil the
        // next.
        applyStartState(node);
        const Vec3 position = node->getPosition3D();
        const Vec3 rotation = node->getRotation3D();
        const float scaleX = node->getScaleX(), scaleY = node->getScaleY();
        const float skewX = node->getSkewX();
        const Color3B color = node->getColor();
        const bool visible = node->isVisible();
        // Held across frames: the pool drains at the end of each one.
        RefPtr<FiniteTimeAction> forward(c.make());
        RefPtr<FiniteTimeAction> backward(forward->reverse());
        ASSERT_TRUE(backward);
        EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
        runToEnd(forward.get());
        runToEnd(backward.get());
        // Positions, angles and scales are floats that were added to and subtracted from over many
        // frames, so they come back close to the start, not bit for bit.
        EXPECT_NEAR(node->getPositionX(), position.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), position.y, 1e-3);
        EXPECT_NEAR(node->getPositionZ(), position.z, 1e-3);
        EXPECT_NEAR(node->getRotation3D().x, rotation.x, 1e-3);
        EXPECT_NEAR(node->getRotation3D().z, rotation.z, 1e-3);
        EXPECT_NEAR(node->getScaleX(), scaleX, 1e-4);
        EXPECT_NEAR(node->getScaleY(), scaleY, 1e-4);
        EXPECT_NEAR(node->getSkewX(), skewX, 1e-4);
        EXPECT_EQ(node->getColor(), color);
        EXPECT_EQ(node->isVisible(), visible);
    }
}

// The clone is taken before either action runs and both start from the same state. Equal steps
// through equal arithmetic give equal floats, which is why the end states are compared exactly
// here.
TEST_F(CloneReverse, CloneRunsLikeTheOriginal) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        RefPtr<FiniteTimeAction> original(c.make());
        RefPtr<FiniteTimeAction> copy(original->clone());
        ASSERT_TRUE(copy);
        // The copy has to be a separate object, because an action instance serves one run on one
        // target at a time.
        EXPECT_NE(copy.get(), original.get());
        EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());

        applyStartState(node);
        runToEnd(original.get());
        const Vec3 position = node->getPosition3D();
        const Vec3 rotation = node->getRotation3D();
        const Color3B color = node->getColor();
        const float scaleX = node->getScaleX();

        // Without this reset the relative actions would add up: two runs of MoveBy (40, -30) would
        // end (80, -60) away and never match the first run.
        applyStartState(node);
        runToEnd(copy.get());
        EXPECT_EQ(node->getPosition3D(), position);
        EXPECT_EQ(node->getRotation3D(), rotation);
        EXPECT_EQ(node->getColor(), color);
        EXPECT_EQ(node->getScaleX(), scaleX);
    }
}

// An action that knows only its end value cannot tell where it began, so it has no opposite.
// ScaleBy with factor 0 has none either, as undoing it would mean dividing by zero. In a sequence,
// spawn, repeat or ease, one such child is enough to make the whole reverse null.
TEST_F(CloneReverse, ActionsWithoutAnOppositeReverseToNullAndLog) {
    LogCapture log;
    const std::function<FiniteTimeAction*()> noReverse[] = {
        [] { return MoveTo::create(1, Vec2(1, 1)); },
        [] { return ScaleTo::create(1, 2); },
        [] { return RotateTo::create(1, 90); },
        [] { return SkewTo::create(1, 1, 1); },
        [] { return JumpTo::create(1, Vec2(1, 1), 5, 1); },
        [] { return BezierTo::create(1, Vec2(), Vec2(), Vec2(1, 1)); },
        [] { return FadeTo::create(1, 9); },
        [] { return TintTo::create(1, 1, 2, 3); },
        [] { return Place::create(Vec2(1, 1)); },
        [] { return ScaleBy::create(1, 0); },
        [] { return Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2())); },
        [] { return Spawn::create(DelayTime::create(1), ScaleTo::create(1, 3)); },
        [] { return Repeat::create(FadeTo::create(1, 3), 2); },
        [] { return EaseSineIn::create(MoveTo::create(1, Vec2())); },
    };
    for (const auto& make : noReverse) {
        // Sampled anew for each action, so that every refusal must add a log line of its own and
        // cannot pass on an earlier one's.
        const size_t before = log.lines.size();
        EXPECT_EQ(make()->reverse(), nullptr);
        EXPECT_GT(log.lines.size(), before);
    }
}

TEST_F(CloneReverse, FadesAndVisibilityReverseToTheirOpposites) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    // Reversing an ease reverses the inner action and also swaps the curve, since a slow start
    // played backwards is a slow end.
    auto* eased = EaseBackIn::create(MoveBy::create(1, Vec2(1, 0)))->reverse();
    ASSERT_NE(eased, nullptr);
    EXPECT_EQ(eased->getType(), EaseType::BackOut);
}

// Forward, the scale is done after 15 frames and the move after 30. Played backwards, the scale
// must therefore hold at 2 for 15 frames and shrink during the last 15. Starting both at once
// would shrink the node while it should still be large.
TEST_F(CloneReverse, ReversedSpawnStartsShorterChildrenLateSoAllEndTogether) {
    node->setPosition(0, 0);
    node->setScale(1);
    // Held because reverse() is called on it after its 30 frames have run and the manager has let
    // it go.
    RefPtr<Spawn> spawn(Spawn::create(MoveBy::create(0.5f, Vec2(60, 0)), ScaleBy::create(0.25f, 2)));
    runToEnd(spawn.get());
    ASSERT_FLOAT_EQ(node->getScaleX(), 2);
    node->runAction(spawn->reverse());
    engine::testing::step(15);  // the scale's reverse waits out the first half
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    engine::testing::step(15);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-5);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

// The reversed order is move by (0, -10), the call, then move by (-10, 0). At frame 15 the first
// move ends and the call, which takes no time, fires in that same step, while x has not changed
// yet.
TEST_F(CloneReverse, ReversedSequenceRunsItsChildrenBackwards) {
    node->setPosition(0, 0);
    std::vector<int> order;
    auto* seq =
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { order.push_back(1); }),
                         MoveBy::create(0.25f, Vec2(0, 10)));
    node->runAction(seq->reverse());
    engine::testing::step(15);  // the reversed last move comes first
    EXPECT_NEAR(node->getPositionY(), -10, 1e-3);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_EQ(order, std::vector<int>({1}));
}

// A clone shares what the callback does but not the tag, so stopping by tag 5 would not touch it.
// Both run on one node in the same frame and each fires once, giving 2.
TEST_F(CloneReverse, ClonedCallsAndTagsAreIndependent) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    call->setTag(5);
    auto* copy = call->clone();
    EXPECT_EQ(copy->getTag(), Action::INVALID_TAG);
    node->runAction(call);
    node->runAction(copy);
    engine::testing::step(1);
    EXPECT_EQ(calls, 2);
}

}  // namespace actions_test
