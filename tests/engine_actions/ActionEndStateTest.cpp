/*
 * Plays a table of actions on one node and compares the node's whole state afterwards with a
 * predicted one. A prediction is a snapshot of the start state edited by the table entry, so a
 * property the action should leave alone is checked as well. The same table is walked twice, first
 * frame by frame to pin down the finishing frame, then in a single long step that must give the
 * same result. A last test runs the ease types over one move and expects the plain move's end and
 * duration.
 */
#include <functional>

#include "ActionFixture.h"

namespace actions_test {

// Every property an action can change, read off a node.
struct NodeState {
    Vec3 position, scale, rotation;
    Vec2 skew;
    // Kept as int so that a failed comparison prints a number and not a character.
    int opacity = 0;
    Color3B color;
    bool visible = false;

    // Copies the values out, so the snapshot stays as it was while the node goes on changing.
    // Scale is read per axis because some entries change x and y only: "ScaleTo x y" must leave z
    // at 2.
    static NodeState of(const Node* n) {
        NodeState s;
        s.position = n->getPosition3D();
        s.scale = Vec3(n->getScaleX(), n->getScaleY(), n->getScaleZ());
        s.rotation = n->getRotation3D();
        s.skew = Vec2(n->getSkewX(), n->getSkewY());
        s.opacity = n->getOpacity();
        s.color = n->getColor();
        s.visible = n->isVisible();
        return s;
    }
};

// The tolerance absorbs float rounding in interpolated values. EXPECT, unlike ASSERT, lets a
// failure on one axis still report the other two, and `what` tells which property was off.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what << ".y";
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what << ".z";
}

// Interpolated floats get a tolerance, while opacity, colour and visibility must match exactly, so
// a fade that stops one step short fails.
void expectState(const NodeState& actual, const NodeState& expected) {
    expectNear(actual.position, expected.position, "position");
    expectNear(actual.scale, expected.scale, "scale");
    expectNear(actual.rotation, expected.rotation, "rotation");
    EXPECT_NEAR(actual.skew.x, expected.skew.x, 1e-3) << "skew.x";
    EXPECT_NEAR(actual.skew.y, expected.skew.y, 1e-3) << "skew.y";
    EXPECT_EQ(actual.opacity, expected.opacity) << "opacity";
    EXPECT_EQ(actual.color, expected.color) << "colour";
    EXPECT_EQ(actual.visible, expected.visible) << "visibility";
}

struct EndStateCase {
    const char* name;
    // A factory and not a ready action: the table is built before the tests run and two tests walk
    // it, so every run needs an action of its own.
    std::function<Action*()> make;
    // Seconds times 60, so 0.25 s gives 15, and three repeats of 0.25 s give 45. Instant actions
    // use 1, since they too need a step to be carried out and removed. Only the frame-by-frame
    // test reads this.
    int doneFrame;  // the frame whose step finishes the action (60 frames per second)
    // Gets a copy of the start state and edits just what the action should alter. An empty body
    // therefore demands that nothing changed, as for DelayTime or for Show on a node already
    // visible.
    std::function<void(NodeState&)> change;  // the start state -> the expected end state
};

// Start state (ActionFixture): position (10, 20, 0), scale 2, rotation
// (0, 0, 350), skew (5, 0), opacity 200, colour (100, 150, 200), visible.
const EndStateCase kCases[] = {
    {"MoveBy 2D", [] { return MoveBy::create(0.5f, Vec2(100, -20)); }, 30,
     [](NodeState& s) { s.position = Vec3(110, 0, 0); }},
    {"MoveBy 3D", [] { return MoveBy::create(0.5f, Vec3(1, 2, 3)); }, 30,
     [](NodeState& s) { s.position = Vec3(11, 22, 3); }},
    {"MoveTo 2D", [] { return MoveTo::create(0.25f, Vec2(50, 60)); }, 15,
     [](NodeState& s) { s.position = Vec3(50, 60, 0); }},
    {"MoveTo 3D", [] { return MoveTo::create(0.25f, Vec3(5, 6, 7)); }, 15,
     [](NodeState& s) { s.position = Vec3(5, 6, 7); }},
    {"ScaleTo uniform", [] { return ScaleTo::create(0.5f, 3); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 3, 3); }},
    {"ScaleTo x y", [] { return ScaleTo::create(0.5f, 3, 4); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 4, 2); }},
    {"ScaleTo x y z", [] { return ScaleTo::create(0.5f, 3, 4, 5); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 4, 5); }},
    {"ScaleBy uniform", [] { return ScaleBy::create(0.5f, 1.5f); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 3, 3); }},
    {"ScaleBy x y", [] { return ScaleBy::create(0.5f, 1.5f, 0.5f); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 1, 2); }},
    {"ScaleBy x y z", [] { return ScaleBy::create(0.5f, 1.5f, 0.5f, 2); }, 30,
     [](NodeState& s) { s.scale = Vec3(3, 1, 4); }},
    {"RotateTo 2D", [] { return RotateTo::create(0.5f, 10); }, 30,
     [](NodeState& s) { s.rotation = Vec3(0, 0, 10); }},
    {"RotateTo 3D", [] { return RotateTo::create(0.5f, Vec3(30, -40, 10)); }, 30,
     [](NodeState& s) { s.rotation = Vec3(30, -40, 10); }},
    {"RotateBy 2D", [] { return RotateBy::create(0.5f, 30); }, 30,
     [](NodeState& s) { s.rotation = Vec3(0, 0, 380); }},
    {"RotateBy 3D", [] { return RotateBy::create(0.5f, Vec3(10, 20, 30)); }, 30,
     [](NodeState& s) { s.rotation = Vec3(10, 20, 380); }},
    {"SkewTo", [] { return SkewTo::create(0.5f, 15, -10); }, 30,
     [](NodeState& s) { s.skew = Vec2(15, -10); }},
    {"SkewBy", [] { return SkewBy::create(0.5f, 10, 5); }, 30, [](NodeState& s) { s.skew = Vec2(15, 5); }},
    {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(100, 0), 40, 3); }, 30,
     [](NodeState& s) { s.position = Vec3(110, 20, 0); }},
    {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(0, 0), 40, 2); }, 30,
     [](NodeState& s) { s.position = Vec3(0, 0, 0); }},
    {"BezierBy", [] { return BezierBy::create(0.5f, Vec2(0, 50), Vec2(100, 50), Vec2(100, 0)); }, 30,
     [](NodeState& s) { s.position = Vec3(110, 20, 0); }},
    {"BezierTo", [] { return BezierTo::create(0.5f, Vec2(0, 50), Vec2(100, 50), Vec2(30, 40)); }, 30,
     [](NodeState& s) { s.position = Vec3(30, 40, 0); }},
    {"CardinalSplineTo",
     [] {
         // Points of a "To" spline are absolute: the start at (10, 20) plays no part in the end,
         // which is the last point, (100, 0).
         return CardinalSplineTo::create(0.5f, {Vec2(0, 0), Vec2(50, 50), Vec2(100, 0)}, 0.2f);
     },
     30, [](NodeState& s) { s.position = Vec3(100, 0, 0); }},
    {"CardinalSplineBy",
     [] {
         // Same points as above, but as offsets: the last one is added to the start, (10 + 100, 20
         // + 0) = (110, 20).
         return CardinalSplineBy::create(0.5f, {Vec2(0, 0), Vec2(50, 50), Vec2(100, 0)}, 0.2f);
     },
     30, [](NodeState& s) { s.position = Vec3(110, 20, 0); }},
    {"CatmullRomTo",
     [] {
         return CatmullRomTo::create(1.0f, {Vec2(0, 0), Vec2(5, 5), Vec2(-7, 9)});
     },
     60, [](NodeState& s) { s.position = Vec3(-7, 9, 0); }},
    {"CatmullRomBy",
     [] {
         // Offsets again: (10 - 7, 20 + 9) = (3, 29). At 1.0 s this runs for 60 frames, not 30.
         return CatmullRomBy::create(1.0f, {Vec2(0, 0), Vec2(5, 5), Vec2(-7, 9)});
     },
     60, [](NodeState& s) { s.position = Vec3(3, 29, 0); }},
    {"FadeIn", [] { return FadeIn::create(0.5f); }, 30, [](NodeState& s) { s.opacity = 255; }},
    {"FadeOut", [] { return FadeOut::create(0.5f); }, 30, [](NodeState& s) { s.opacity = 0; }},
    {"FadeTo", [] { return FadeTo::create(0.5f, 77); }, 30, [](NodeState& s) { s.opacity = 77; }},
    {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); }, 30,
     [](NodeState& s) { s.color = Color3B(10, 20, 30); }},
    {"TintBy keeps channels in range", [] { return TintBy::create(0.5f, -50, 200, -300); }, 30,
     [](NodeState& s) { s.color = Color3B(50, 255, 0); }},
    {"Blink restores visibility", [] { return Blink::create(0.5f, 3); }, 30, [](NodeState&) {}},
    {"DelayTime", [] { return DelayTime::create(0.5f); }, 30, [](NodeState&) {}},
    {"OrbitCamera on a plain node", [] { return OrbitCamera::create(0.5f, 10, 0, 0, 90, 0, 0); }, 30,
     [](NodeState&) {}},
    {"Speed x2", [] { return Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), 2); }, 30,
     [](NodeState& s) { s.position = Vec3(70, 20, 0); }},
    {"Sequence",
     [] { return Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(0, 10))); },
     30, [](NodeState& s) { s.position = Vec3(20, 30, 0); }},
    {"Spawn", [] { return Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), FadeOut::create(0.25f)); }, 30,
     [](NodeState& s) {
         // Both children start together and the longer one sets the length: the fade is over at
         // frame 15, yet the spawn ends with the move at frame 30.
         s.position = Vec3(20, 20, 0);
         s.opacity = 0;
     }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 3); }, 45,
     [](NodeState& s) { s.position = Vec3(40, 20, 0); }},
    {"Ease", [] { return EaseBackInOut::create(MoveBy::create(0.5f, Vec2(100, 0))); }, 30,
     [](NodeState& s) { s.position = Vec3(110, 20, 0); }},
    {"Show", [] { return Show::create(); }, 1, [](NodeState&) {}},
    {"Hide", [] { return Hide::create(); }, 1, [](NodeState& s) { s.visible = false; }},
    {"ToggleVisibility", [] { return ToggleVisibility::create(); }, 1,
     [](NodeState& s) { s.visible = false; }},
    {"Place", [] { return Place::create(Vec2(7, 8)); }, 1, [](NodeState& s) { s.position = Vec3(7, 8, 0); }},
    {"CallFunc", [] { return CallFunc::create([] {}); }, 1, [](NodeState&) {}},
    {"CallFuncN", [] { return CallFuncN::create([](Node* n) { n->setOpacity(9); }); }, 1,
     [](NodeState& s) { s.opacity = 9; }},
};

class ActionEndState : public ActionFixture {};

TEST_F(ActionEndState, EveryKindEndsInItsStateOnItsFrame) {
    LogCapture quiet;  // the orbit case logs by design
    for (const EndStateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // All entries share one node, so each must start afresh. After "Hide", for example, the
        // node is invisible, and "ToggleVisibility" would then show it instead of hiding it.
        applyStartState(node);
        // The snapshot has to be taken before the action runs, or the prediction would be built on
        // values already changed.
        NodeState expected = NodeState::of(node);
        c.change(expected);
        node->runAction(c.make());
        // This call also drives the run: it steps until the node is idle, so no action leaks into
        // the next entry. An action that never ends gives 601, which fails here instead of
        // hanging.
        EXPECT_EQ(framesUntilIdle(node), c.doneFrame);
        expectState(NodeState::of(node), expected);
    }
}

// The same end states when the whole run happens in a single long frame.
TEST_F(ActionEndState, OneLongFrameReachesTheSameEnd) {
    LogCapture quiet;
    for (const EndStateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        applyStartState(node);
        NodeState expected = NodeState::of(node);
        c.change(expected);
        node->runAction(c.make());
        // Five seconds is longer than any entry (1.0 s at most), so the time left over must not
        // carry an action past its end: "MoveBy 2D" stops at x = 110, not at 10 + 100 * 10 = 1010.
        // Sequence and Repeat must also get through all their parts within this one step.
        Director::getInstance()->mainLoop(5.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        expectState(NodeState::of(node), expected);
    }
}

TEST_F(ActionEndState, EveryEaseEndsExactlyWhereThePlainActionEnds) {
    // Walks the enum by number, which relies on its values running from 0 to kEaseTypeCount - 1
    // without gaps.
    for (int i = 0; i < kEaseTypeCount; ++i) {
        SCOPED_TRACE(ease::name(static_cast<EaseType>(i)));
        // MoveBy is relative, so without this reset the second ease would end at (200, 100).
        node->setPosition(0, 0);
        node->runAction(ActionEase::create(static_cast<EaseType>(i), MoveBy::create(0.5f, Vec2(100, 50))));
        // An ease bends progress, not time: 0.5 s is still 30 frames, and even a curve that
        // overshoots on the way has to land on the target.
        EXPECT_EQ(framesUntilIdle(node), 30);
        EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    }
}

}  // namespace actions_test
