/*
 * Checks what actions do on the way to their end: the node is stepped to a chosen frame at 60
 * frames per second and its value there is compared with one worked out by hand. Other tests cover
 * actions that share a property, game code that writes during a move, and values that must stay in
 * range. The orbit tests use a small camera class that records the eye it is given.
 */
#include "ActionFixture.h"

namespace actions_test {

class ActionPath : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // Must follow the base SetUp, which creates the node. From the origin, offsets read
        // directly as positions; the other start values, such as opacity 200, remain.
        node->setPosition(0, 0);
    }
};

TEST_F(ActionPath, RotateToTakesTheShorterWayRound) {
    struct Case {
        float from, to, halfway;
    };
    // The turn is the difference brought within half a circle by whole turns, and it starts from
    // the angle as stored. For 720 -> 90 the difference -630 becomes +90, so halfway is 720 + 45 =
    // 765. For 0 -> 270 it becomes -90, halfway -45. The tie 0 -> 180 goes the positive way.
    const Case cases[] = {
        {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {-170, 170, -180}, {720, 90, 765}, {0, 180, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        engine::testing::step(15);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
        engine::testing::step(15);
        // The end is the requested angle itself, not the one reached by turning: 350 -> 10 turns
        // towards 370 but must read 10.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionPath, JumpReachesItsHeightHalfwayThroughEachHop) {
    // Two hops in 60 frames make 30 frames each, so the peaks fall on frames 15 and 45. x moves
    // evenly meanwhile: 60 * 15 / 60 = 15.
    node->runAction(JumpBy::create(1.0f, Vec2(60, 0), 40, 2));
    engine::testing::step(15);  // middle of the first hop
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
    engine::testing::step(15);  // between the hops: on the ground
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    engine::testing::step(15);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

TEST_F(ActionPath, BezierPassesThroughItsMidpoint) {
    // A start away from the origin shows that the control points are offsets: 100 + 30 = 130 on
    // both axes.
    node->setPosition(100, 100);
    node->runAction(BezierBy::create(1.0f, Vec2(0, 40), Vec2(60, 40), Vec2(60, 0)));
    engine::testing::step(30);
    // B(1/2) = 3/8 c1 + 3/8 c2 + 1/8 end = (30, 30)
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 130, 1e-3);
}

TEST_F(ActionPath, SplinePassesThroughEveryPoint) {
    const std::vector<Vec2> points = {Vec2(0, 0), Vec2(40, 80), Vec2(100, 20), Vec2(120, 120)};
    // Four points make three segments of equal time, 20 frames each, however long they are. The
    // tension bends the curve between the points but must not move it off them.
    node->runAction(CardinalSplineTo::create(1.0f, points, 0.3f));
    for (int i = 1; i <= 3; ++i) {
        engine::testing::step(20);
        EXPECT_NEAR(node->getPositionX(), points[i].x, 1e-2) << "point " << i;
        EXPECT_NEAR(node->getPositionY(), points[i].y, 1e-2) << "point " << i;
    }
}

TEST_F(ActionPath, CatmullRomTangentIsHalfTheNeighbourChord) {
    // Points 0, 10, 30 along x; halfway through the first segment. Tangents:
    // at 0 (its missing neighbour repeats it) (10 - 0) / 2 = 5, at 10
    // (30 - 0) / 2 = 15. Hermite at u = 1/2: 0 / 2 + 5 / 8 + 10 / 2 - 15 / 8 = 3.75.
    node->runAction(CatmullRomTo::create(1.0f, {Vec2(0, 0), Vec2(10, 0), Vec2(30, 0)}));
    // Two segments share 60 frames, so frame 15 is the middle of the first.
    engine::testing::step(15);
    EXPECT_NEAR(node->getPositionX(), 3.75f, 1e-3);
}

TEST_F(ActionPath, BlinkTogglesTheGivenNumberOfTimes) {
    node->runAction(Blink::create(1.0f, 3));
    int hides = 0;
    bool wasVisible = true;
    for (int i = 0; i < 60; ++i) {
        engine::testing::step(1);
        // Counts changes from visible to hidden, not hidden frames, so wasVisible is updated only
        // after this test.
        if (wasVisible && !node->isVisible()) ++hides;
        wasVisible = node->isVisible();
    }
    EXPECT_EQ(hides, 3);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionPath, BlinkOfAHiddenNodeLeavesItHidden) {
    // Blink has to restore the visibility it found; one that simply showed the node at the end
    // would fail here.
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 2));
    engine::testing::step(30);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionPath, SimultaneousMovesAddUp) {
    // Both actions write the position in the same frames, so each must add its own change to the
    // current value. If each set start plus offset, the later one would wipe out the other's part.
    node->runAction(
        Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), JumpBy::create(0.5f, Vec2(0, 10), 20, 1)));
    engine::testing::step(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 10));
}

TEST_F(ActionPath, MoveMadeByGameCodeDuringAMoveByIsKept) {
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    engine::testing::step(10);
    // After 10 of 30 frames x is 10. The remaining frames must add to the y written here, not
    // return it to the start's 0.
    node->setPosition(node->getPositionX(), 50);
    engine::testing::step(20);
    EXPECT_EQ(node->getPosition(), Vec2(30, 50));
}

TEST_F(ActionPath, OvershootingEasesKeepOpacityAndColourInRange) {
    // Only 5 below the limit, so an ease progress of -0.02 already asks for 250 * 1.02 = 255, and
    // anything further must be clamped.
    node->setOpacity(250);
    node->setColor(Color3B(250, 5, 128));
    node->runAction(EaseBackIn::create(FadeOut::create(0.5f)));
    node->runAction(EaseElasticOut::create(TintTo::create(0.5f, 255, 0, 128)));
    int maxOpacity = 0;
    for (int i = 0; i < 30; ++i) {
        engine::testing::step(1);
        maxOpacity = std::max<int>(maxOpacity, node->getOpacity());
    }
    EXPECT_EQ(maxOpacity, 255);  // back-in swings past the start before fading
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 128));
}

TEST_F(ActionPath, FadeMidwayIsRoundedToTheNearestStep) {
    node->setOpacity(0);
    node->runAction(FadeTo::create(1.0f, 10));
    engine::testing::step(10);
    EXPECT_EQ(node->getOpacity(), 2);  // 1.67
}

// A camera stand-in: a node that looks at a point and lets the orbit move its eye.
class FakeCamera : public Node, public OrbitTarget {
public:
    static FakeCamera* create() {
        auto* c = new FakeCamera();
        c->init();
        c->autorelease();
        return c;
    }
    // Three different coordinates, so a forgotten centre or swapped axes would show in the
    // results.
    Vec3 getOrbitCenter() const override { return Vec3(1, 2, 3); }
    void setOrbitEye(const Vec3& e) override { eye = e; }
    Vec3 eye;
};

TEST_F(ActionPath, OrbitCameraMovesTheEyeOverTheSphere) {
    FakeCamera* camera = FakeCamera::create();
    scene->addChild(camera);
    // From the pole (z angle 0) down to the equator at x angle 90: ends on +y.
    camera->runAction(OrbitCamera::create(0.5f, 10, 0, 0, 90, 90, 0));
    engine::testing::step(30);
    // The eye is the centre plus the radius along +y: (1, 2 + 10, 3).
    EXPECT_NEAR(camera->eye.x, 1, 1e-3);
    EXPECT_NEAR(camera->eye.y, 12, 1e-3);
    EXPECT_NEAR(camera->eye.z, 3, 1e-3);
    // Radius grows from 10 to 20 while the z angle stays at 0: straight up the axis.
    camera->runAction(OrbitCamera::create(0.5f, 10, 10, 0, 0, 0, 0));
    // Halfway the radius is 10 + 10 / 2 = 15.
    engine::testing::step(15);
    EXPECT_NEAR(camera->eye.z, 3 + 15, 1e-3);
}

TEST_F(ActionPath, OrbitCameraOnAPlainNodeLogsOnceAndChangesNothing) {
    LogCapture log;
    // At 6 frames a round, the orbit starts over several times in 30 frames, so a message logged
    // on every start would be counted more than once.
    auto* orbit = OrbitCamera::create(0.1f, 10, 0, 0, 90, 0, 0);
    node->runAction(RepeatForever::create(orbit));
    engine::testing::step(30);
    EXPECT_EQ(log.count("not a camera"), 1u);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

}  // namespace actions_test
