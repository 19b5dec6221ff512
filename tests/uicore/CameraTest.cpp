// The two camera managers: zoom and shake tables, the game camera's depth,
// clamping and moves, the look-at camera's focus rules and the scene reset.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiObjectsFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "qorCore/base/BaseScene.h"

namespace {

using uiobjects::ObjectsTest;
using uiobjects::TestActor;
using State = kx::CameraScaleState;

class Cameras : public ObjectsTest {
protected:
    const engine::Size& design() const { return kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize; }
    // The camera's height above the scene at scale 1, about 415 for a design height of 480. The
    // scale is inverse to this distance: at scale 2 the camera stands at half of it.
    float standard() const { return design().height / 1.1566f; }
    // A game camera under a node of the scene, at scale 1.
    engine::Camera* withGameCamera() {
        // Until this call the game camera manager has no camera and its operations do nothing, so
        // each test that needs one calls this helper first.
        gameCamera()->init(scene, engine::CameraFlag::USER1);
        return gameCamera()->getCamera();
    }
};

// Zoom to 2.0 in 4 frames, hold 2, return in 4: the scale after each step,
// the same for both managers (one step per update).
const std::vector<float> kZoomScales = {1.0f, 1.25f, 1.5f,  1.75f, 2.0f,  2.0f, 2.0f,
                                        2.0f, 2.0f,  1.75f, 1.5f,  1.25f, 1.0f, 1.0f};
// The state after the same step as in the scale table. The first step of a phase sets its start
// value, so 4 frames take 5 steps: 2.0 is reached at step 5, where the state turns to Hold. Step 8
// already says Return while the scale is still 2.0, and step 13 reaches 1.0 and Idle together.
const std::vector<State> kZoomStates = {
    State::ZoomIn, State::ZoomIn, State::ZoomIn, State::ZoomIn, State::Hold,   State::Hold, State::Hold,
    State::Return, State::Return, State::Return, State::Return, State::Return, State::Idle, State::Idle};

// One manager scales a node, the other moves its camera along z, yet both must follow the same
// table step for step. This is why the two get identical arguments and exactly one step each per
// round.
TEST_F(Cameras, BothManagersZoomInHoldAndReturnByTheTable) {
    engine::Node* scaled = engine::Node::create();
    scene->addChild(scaled);
    camera()->setScaleNode(scaled);
    camera()->setCameraScaleTo(2.0f, 4, 2, 4);
    withGameCamera();
    std::vector<float> reported;
    gameCamera()->setScaleCallback([&](float s) { reported.push_back(s); });
    gameCamera()->setCameraScaleTo(2.0f, 4, 2, 4);

    for (size_t i = 0; i < kZoomScales.size(); ++i) {
        camera()->updateCamera(false);
        gameCamera()->doCameraScaleLogic();
        EXPECT_FLOAT_EQ(scaled->getScale(), kZoomScales[i]) << "step " << i + 1;
        EXPECT_EQ(camera()->getCameraScaleState(), kZoomStates[i]) << "step " << i + 1;
        // Compared with a tolerance because this scale comes from the camera's distance, while the
        // other manager's is the value set on the node.
        EXPECT_NEAR(gameCamera()->getCameraScale(), kZoomScales[i], 1e-4) << "step " << i + 1;
        EXPECT_EQ(gameCamera()->getCameraScaleState(), kZoomStates[i]) << "step " << i + 1;
    }
    // Steps that set a scale are reported: 5 zooming in, 5 returning (hold
    // steps set nothing).
    EXPECT_EQ(reported.size(), 10u);
    EXPECT_NEAR(gameCamera()->getCamera()->getPositionZ(), standard(), 1e-2);
}

TEST_F(Cameras, ALockedHoldStaysUntilAnUnlockedZoomAndNoInFramesSetsTheScaleAtOnce) {
    engine::Node* scaled = engine::Node::create();
    camera()->setScaleNode(scaled);
    camera()->setCameraScaleTo(State::ZoomIn, 2, 3.0f);
    // Far more steps than any counted hold in these tests, so a hold that merely lasted long would
    // show.
    for (int i = 0; i < 200; ++i) camera()->doCameraScaleLogic();
    EXPECT_EQ(camera()->getCameraScaleState(), State::Hold);
    EXPECT_FLOAT_EQ(scaled->getScale(), 3.0f);

    // Return entered directly goes back to 1.0 from where it is.
    camera()->setCameraScaleTo(State::Return, 2, 0.0f);
    // Two frames from 3.0 to 1.0 take three steps: the first sets 3.0 again, the second 2.0, and
    // the third 1.0, which also makes the state Idle.
    camera()->doCameraScaleLogic();
    camera()->doCameraScaleLogic();
    EXPECT_FLOAT_EQ(scaled->getScale(), 2.0f);
    camera()->doCameraScaleLogic();
    EXPECT_FLOAT_EQ(scaled->getScale(), 1.0f);
    EXPECT_EQ(camera()->getCameraScaleState(), State::Idle);

    // Hold and idle cannot be entered that way.
    camera()->setCameraScaleTo(State::Hold, 2, 5.0f);
    EXPECT_EQ(camera()->getCameraScaleState(), State::Idle);

    camera()->setCameraScaleTo(0.5f, 0, 1, 1);
    // Read before any step has run: with no zoom-in frames the call itself sets the scale. Three
    // steps later the state is Return, and two more bring 0.5 up to 1.0, so a return can rise as
    // well as fall.
    EXPECT_FLOAT_EQ(scaled->getScale(), 0.5f);
    for (int i = 0; i < 3; ++i) camera()->doCameraScaleLogic();
    EXPECT_EQ(camera()->getCameraScaleState(), State::Return);
    camera()->doCameraScaleLogic();
    camera()->doCameraScaleLogic();
    EXPECT_FLOAT_EQ(scaled->getScale(), 1.0f);
}

// An alternating shake: each offset swings back past 0, one smaller, every
// third frame, and the shake ends when both are 0.
struct Swing {
    int x, y;
    std::vector<int> xs, ys;  // the distinct values in order, the start included
};

class CameraShake : public Cameras, public ::testing::WithParamInterface<Swing> {};

// Records the distinct offsets on each axis and the frames where something changed, then compares
// them with the expected lists. The 60 frames are far more than the longest case needs, so an
// offset that started moving again after 0 would be recorded too.
TEST_P(CameraShake, AlternatingOffsetsSwingDownToZeroOnBothManagers) {
    const Swing& c = GetParam();
    withGameCamera();
    // The look-at camera's doLogic does nothing while inactive, so without this call its offset
    // would not follow the game camera's.
    camera()->active();
    camera()->shakeAlternating(c.x, c.y);
    gameCamera()->shakeAlternating(c.x, c.y);
    // Both lists begin with the starting offset, so only values that differ from it are added.
    std::vector<int> xs{c.x}, ys{c.y};
    std::vector<int> changedAt;
    for (int frame = 1; frame <= 60; ++frame) {
        camera()->doLogic();
        gameCamera()->update();
        engine::Vec2 a = camera()->getShakeOffset(), b = gameCamera()->getShakeOffset();
        // An ASSERT, because once the managers differ the lists, taken from the first one alone,
        // no longer speak for both.
        ASSERT_EQ(a, b) << "frame " << frame;
        // Must come before the two lines that extend the lists: afterwards the last entries would
        // equal the new offset and no change would be seen. A frame where both axes change is
        // entered once.
        if (static_cast<int>(a.x) != xs.back() || static_cast<int>(a.y) != ys.back())
            changedAt.push_back(frame);
        if (static_cast<int>(a.x) != xs.back()) xs.push_back(static_cast<int>(a.x));
        if (static_cast<int>(a.y) != ys.back()) ys.push_back(static_cast<int>(a.y));
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 3);
}

// The axes run down separately: with -3 and 2, x goes -3, 2, -1, 0 and y goes 2, -1, 0, so y rests
// at 0 while x makes its last change. The case with two zeros must not move at all.
INSTANTIATE_TEST_SUITE_P(Tables, CameraShake,
                         ::testing::Values(Swing{5, 0, {5, -4, 3, -2, 1, 0}, {0}},
                                           Swing{-3, 2, {-3, 2, -1, 0}, {2, -1, 0}}, Swing{0, 0, {0}, {0}}));

TEST_F(Cameras, ARandomShakeDrawsEveryThirdFrameWithinItsAmplitudeAndThenStops) {
    // A fixed seed makes the drawn offsets the same on each run, so the check that something moved
    // cannot fail by chance.
    engine::seedRandom(7);
    camera()->active();
    // An amplitude of 4 for 9 frames: new offsets are drawn at frames 0, 3 and 6 of the loop, and
    // from frame 9 on the offset is zero.
    camera()->shakeRandom(4, 9);
    std::vector<engine::Vec2> seen;
    for (int frame = 0; frame < 12; ++frame) {
        camera()->doLogic();
        seen.push_back(camera()->getShakeOffset());
    }
    bool moved = false;
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_LE(std::fabs(seen[frame].x), 4.0f);
        EXPECT_LE(std::fabs(seen[frame].y), 4.0f);
        // Frames between two draws repeat the one before. Frame 0 is a multiple of 3 and skips
        // this, so frame - 1 is a valid index.
        if (frame % 3 != 0) {
            EXPECT_EQ(seen[frame], seen[frame - 1]) << "frame " << frame;
        }
        moved = moved || seen[frame] != engine::Vec2();
    }
    // Offsets that stayed at zero would meet both the bounds and the repeat check, so at least one
    // of them has to differ from zero.
    EXPECT_TRUE(moved);
    for (int frame = 9; frame < 12; ++frame) EXPECT_EQ(seen[frame], engine::Vec2()) << "frame " << frame;
}

// Covers use before init: targets, updates and scale changes are accepted, but the move callback
// must stay silent and the queries must answer null, zero or an empty rectangle.
TEST_F(Cameras, WithoutACameraTheGameCameraIsInert) {
    int moves = 0;
    gameCamera()->setMoveCallback([&](kx::GameCameraManager*) { ++moves; });
    gameCamera()->lookAtPoint(engine::Vec2(500, 500));
    gameCamera()->update();
    gameCamera()->setCameraScale(2.0f);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(gameCamera()->getCamera(), nullptr);
    EXPECT_EQ(gameCamera()->getCameraScale(), 0.0f);
    // Zero, not the infinity a division by the zero scale gives.
    engine::Vec2 offset = gameCamera()->getCameraOffset();
    EXPECT_EQ(offset, engine::Vec2());
    EXPECT_EQ(gameCamera()->getCameraSceneRect(), engine::Rect());

    TestActor* actor = TestActor::create();
    actor->setPosition(30, 40);
    // With a zero offset the screen position is simply the object's own position.
    EXPECT_EQ(actor->getObjectScreenPosition(), engine::Vec2(30, 40));
}

TEST_F(Cameras, TheGameCamerasProjectionCanBeInverted) {
    engine::Camera* cam = withGameCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->getParent(), scene);
    EXPECT_EQ(cam->getCameraFlag(), engine::CameraFlag::USER1);
    EXPECT_GT(cam->getNearPlane(), 0.0f);
    EXPECT_FLOAT_EQ(cam->getFOV(), 60.0f);
    EXPECT_FLOAT_EQ(cam->getFarPlane(), 1000.0f);
    EXPECT_EQ(cam->getPosition3D(), engine::Vec3(0, 0, standard()));
    EXPECT_NEAR(gameCamera()->getCameraScale(), 1.0f, 1e-6);

    // Unproject inverts the view-projection: a singular projection (near
    // plane 0) would send every point back to nonsense.
    cam->setPosition(400, 200);
    // An off-centre point, the middle of the design area and one near its edge. Each goes from
    // screen to world and back and must return to where it began.
    for (engine::Vec2 p : {engine::Vec2(100, 100), engine::Vec2(427, 240), engine::Vec2(800, 30)}) {
        engine::Vec3 world = cam->unproject(engine::Vec3(p.x, p.y, 0.5f));
        ASSERT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
        engine::Vec2 back = cam->project(world);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
    }
    // The screen's middle at depth -1 lies on the near plane. It must therefore sit on the
    // camera's axis at (400, 200), one near-plane distance in front of the camera.
    engine::Vec3 onAxis = cam->unproject(engine::Vec3(design().width / 2, design().height / 2, -1));
    EXPECT_NEAR(onAxis.x, 400, 0.01f);
    EXPECT_NEAR(onAxis.y, 200, 0.01f);
    EXPECT_NEAR(onAxis.z, standard() - kx::GameCameraManager::kNearPlane, 0.05f);

    gameCamera()->setCameraScaleTo(2.0f);
    EXPECT_NEAR(cam->getPositionZ(), standard() / 2, 1e-3);
    EXPECT_NEAR(gameCamera()->getCameraScale(), 2.0f, 1e-5);
    // Position minus half the design size over the scale.
    engine::Vec2 offset = gameCamera()->getCameraOffset();
    // For the 854 by 480 design at scale 2 this is 400 - 213.5 = 186.5 and 200 - 120 = 80. The
    // actor at (500, 300) then appears at (313.5, 220).
    EXPECT_NEAR(offset.x, 400 - design().width / 4, 1e-3);
    EXPECT_NEAR(offset.y, 200 - design().height / 4, 1e-3);
    TestActor* actor = TestActor::create();
    actor->setPosition(500, 300);
    EXPECT_NEAR(actor->getObjectScreenPosition().x, 500 - offset.x, 1e-3);
    EXPECT_NEAR(actor->getObjectScreenPosition().y, 300 - offset.y, 1e-3);
}

// Where a jump to a look-at point ends, with limits (design 854 x 480).
struct Clamp {
    const char* name;
    float scale;
    engine::Rect sceneRect;  // y down from the top of the design area
    int limits[4];           // x min, x max, y max, y min; -1 = none
    engine::Vec2 point;
    engine::Vec2 expected;
};

class CameraClamp : public Cameras, public ::testing::WithParamInterface<Clamp> {};

TEST_P(CameraClamp, TheTargetStaysInsideTheLimits) {
    const Clamp& c = GetParam();
    engine::Camera* cam = withGameCamera();
    // The scale decides how much the camera sees and with it how close to an edge it may go, so it
    // must be in place before the update that clamps.
    gameCamera()->setCameraScaleTo(c.scale);
    gameCamera()->setSceneRect(c.sceneRect);
    // The limits are set through a static function and belong to no single camera, so each case
    // writes all four, -1 included, and does not depend on what an earlier one set.
    for (int t = 0; t < 4; ++t)
        kx::GameCameraManager::setCameraStaticLimit(
            static_cast<kx::GameCameraManager::CameraStaticLimitType>(t), c.limits[t]);
    // A jump covers the whole way in one update, so the position read below is the clamped target
    // itself.
    gameCamera()->setMoveMode(kx::GameCameraManager::MoveJump);
    gameCamera()->lookAtPoint(c.point);
    gameCamera()->update();
    EXPECT_NEAR(cam->getPositionX(), c.expected.x, 1e-3);
    EXPECT_NEAR(cam->getPositionY(), c.expected.y, 1e-3);
}

// At scale 1 the view reaches 427 to each side and 240 up and down, so the camera may go from 427
// to 1573 in x and from -280 to 240 in y. At scale 2 those halves shrink to 213.5 and 120, which
// moves the upper ends to 1786.5 and 360.
const engine::Rect kWorld(0, 0, 2000, 1000);  // y from 480 - 1000 = -520 up to 480

// Static x limits add or take away half the view: 100 + 427 = 527 and 1000 - 427 = 573. The y
// maximum gives 100 + 240 * 2 = 580, and the y minimum 480 - 300 + 240 / 2 = 300. For the narrow
// scene the lower end is 427 and the upper end 400 - 427 = -27, so the camera goes to -27.
INSTANTIATE_TEST_SUITE_P(
    Tables, CameraClamp,
    ::testing::Values(
        Clamp{"unlimited", 1, engine::Rect(), {-1, -1, -1, -1}, {5000, -5000}, {5000, -5000}},
        Clamp{"insideTheScene", 1, kWorld, {-1, -1, -1, -1}, {1000, 0}, {1000, 0}},
        Clamp{"sceneLowerLeft", 1, kWorld, {-1, -1, -1, -1}, {0, -5000}, {427, -280}},
        Clamp{"sceneUpperRight", 1, kWorld, {-1, -1, -1, -1}, {5000, 5000}, {1573, 240}},
        Clamp{"zoomedInSeesLessSoGoesFurther", 2, kWorld, {-1, -1, -1, -1}, {5000, 5000}, {1786.5f, 360}},
        Clamp{"staticXMin", 1, kWorld, {100, -1, -1, -1}, {0, 0}, {527, 0}},
        Clamp{"staticXMax", 1, kWorld, {-1, 1000, -1, -1}, {5000, 0}, {573, 0}},
        // Kept: the y maximum multiplies the half height by the scale.
        Clamp{"staticYMaxMultipliesByTheScale", 2, engine::Rect(), {-1, -1, 100, -1}, {0, 5000}, {0, 580}},
        Clamp{"staticYMinMeasuredDown", 2, engine::Rect(), {-1, -1, -1, 300}, {0, -5000}, {0, 300}},
        // A scene narrower than the view: the range is empty and its maximum wins.
        Clamp{"narrowScene", 1, engine::Rect(0, 0, 400, 480), {-1, -1, -1, -1}, {0, 0}, {-27, 240}}),
    [](const ::testing::TestParamInfo<Clamp>& info) { return std::string(info.param.name); });

TEST_F(Cameras, EaseAndStepMovesApproachTheTargetAndReportEachMove) {
    engine::Camera* cam = withGameCamera();
    std::vector<engine::Vec2> moves;
    gameCamera()->setMoveCallback(
        [&](kx::GameCameraManager* m) { moves.push_back(m->getCamera()->getPosition()); });
    gameCamera()->lookAtPoint(engine::Vec2(100, 0));
    gameCamera()->setMoveMode(kx::GameCameraManager::MoveEase);
    gameCamera()->update();  // a tenth of the way
    EXPECT_NEAR(cam->getPositionX(), 10, 1e-4);
    gameCamera()->update();
    // Each ease step covers a tenth of what remains: 100 / 10 = 10, then 90 / 10 = 9, which makes
    // 19.
    EXPECT_NEAR(cam->getPositionX(), 19, 1e-4);
    EXPECT_EQ(moves.size(), 2u);

    gameCamera()->setMoveMode(kx::GameCameraManager::MoveStep);
    gameCamera()->setMoveStep(30);
    gameCamera()->setMoveStep(0);  // ignored
    gameCamera()->update();
    // The step goes on from where the ease stopped: 19 + 30 = 49, then 79. The last 21 are less
    // than one step, so the camera lands on 100 and does not run past it.
    EXPECT_NEAR(cam->getPositionX(), 49, 1e-4);
    gameCamera()->update();
    gameCamera()->update();
    EXPECT_NEAR(cam->getPositionX(), 100, 1e-4);  // within one step: there
    size_t before = moves.size();
    gameCamera()->update();
    EXPECT_EQ(moves.size(), before);  // not moved: not reported
    // The same scale as before, yet the next update must report once even though the position
    // stays the same.
    gameCamera()->setCameraScale(1.0f);
    gameCamera()->update();
    EXPECT_EQ(moves.size(), before + 1);  // a scale change forces a report

    // Beyond a limit a step move jumps there at once.
    gameCamera()->setSceneRect(engine::Rect(0, 0, 2000, 1000));
    // The y of -900 is far below the -280 that this scene rectangle allows, so the update goes
    // straight to the target and does not creep back by 30 at a time.
    cam->setPosition(100, -900);
    gameCamera()->lookAtPoint(engine::Vec2(900, 0));
    gameCamera()->update();
    EXPECT_EQ(cam->getPosition(), engine::Vec2(900, 0));

    // Following an object; a null one moves nothing.
    TestActor* actor = TestActor::create();
    actor->setPosition(700, 100);
    gameCamera()->setMoveMode(kx::GameCameraManager::MoveJump);
    gameCamera()->setTargetOffset(engine::Vec2(5, 5));
    gameCamera()->followObject(actor);
    gameCamera()->update();
    // The actor's position plus the target offset, 700 + 5 and 100 + 5, which lies inside the
    // scene limits set above and so is not clamped.
    EXPECT_EQ(cam->getPosition(), engine::Vec2(705, 105));
    gameCamera()->followObject(nullptr);
    gameCamera()->update();
    EXPECT_EQ(cam->getPosition(), engine::Vec2(705, 105));
}

TEST_F(Cameras, StaticLimitsOutsideTheFourTypesAreRefused) {
    using T = kx::GameCameraManager::CameraStaticLimitType;
    kx::GameCameraManager::setCameraStaticLimit(static_cast<T>(4), 50);
    kx::GameCameraManager::setCameraStaticLimit(static_cast<T>(-1), 50);
    EXPECT_EQ(kx::GameCameraManager::getCameraStaticLimit(static_cast<T>(4)), -1);
    EXPECT_EQ(kx::GameCameraManager::getCameraStaticLimit(static_cast<T>(-1)), -1);
    kx::GameCameraManager::setCameraStaticLimit(kx::GameCameraManager::LimitYMin, 12);
    EXPECT_EQ(kx::GameCameraManager::getCameraStaticLimit(kx::GameCameraManager::LimitYMin), 12);
    // The other three types must still be unset, so neither the refused writes nor the one to the
    // y minimum may have landed in a neighbouring entry.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(kx::GameCameraManager::getCameraStaticLimit(static_cast<T>(t)), -1);
}

TEST_F(Cameras, TheCameraSceneRectIsWhatTheCameraShows) {
    engine::Camera* cam = withGameCamera();
    cam->setPosition(1000, 240);
    gameCamera()->setCameraScaleTo(2.0f);
    // x from 1000 - 427 / 2; y down from the top: 480 - (240 + 120).
    EXPECT_EQ(gameCamera()->getCameraSceneRect(), engine::Rect(786.5f, 120, 427, 240));
}

TEST_F(Cameras, TheLookAtCameraFollowsItsPriorityObjectThenItsPointOnlyWhileActive) {
    std::vector<bool> reports;
    // Collects the flag of each report, so the vector shows how often the callback ran as well as
    // whether each move was smooth.
    camera()->setUpdateCallback([&](bool smooth) { reports.push_back(smooth); });
    camera()->setFocusPoint(engine::Vec2(50, 60), false);
    camera()->doLogic();  // inactive: nothing
    EXPECT_TRUE(reports.empty());
    // The focus point was stored, but while inactive the look-at point stays at its start, the
    // middle of the design area.
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(design().width / 2, design().height / 2));

    camera()->active();
    camera()->doLogic();
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(50, 60));
    EXPECT_EQ(reports, std::vector<bool>{false});

    ASSERT_TRUE(objects());
    loadScene(R"({"classes": [{"aiId": 1, "name": "hero"}],
                  "actors": [{"values": [0, 0, 0, 0, 0, 0, 0, 300, 400]}]})");
    // The creator for class 1 has to be registered before the actor is created, since the actor's
    // record leads to its object through that class.
    objects()->registerGameObjectCreator(1, [] { return TestActor::create(); });
    kx::BaseObject* hero = objects()->createGameObjectByActorID(0);
    ASSERT_NE(hero, nullptr);
    // Moves the hero away from the (300, 400) of its record, so the checks below can tell whether
    // a rule reads the object's position or its camera position.
    hero->setPosition(10, 20);

    // Only a focus object: the look-at point waits for doLogicByFocusObj.
    camera()->setFocusObject(hero);
    camera()->doLogic();
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(50, 60));
    camera()->setFocusXOffset(5);
    camera()->doLogicByFocusObj(TestActor::create());  // not the focus object
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(50, 60));
    camera()->doLogicByFocusObj(hero);
    // x is the hero's 10 plus the focus offset of 5. y lies 50 below the hero's 20. This is also
    // the first report with true; the focus point gave false.
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(15, -30));
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));

    // A priority object wins, at its camera position.
    camera()->setPriorityFocusObject(hero);
    camera()->doLogic();
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(300, 400));
    camera()->doLogicByFocusObj(hero);  // ignored while a priority object is set
    EXPECT_EQ(camera()->getLookAtPoint(), engine::Vec2(300, 400));
    EXPECT_EQ(reports, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(camera()->isInCameraRect(hero));

    camera()->inactive();
    camera()->doLogic();
    // Still the three reports from before: a priority object does not get past the inactive state.
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(Cameras, EverySceneResetsTheFocusIdAndRectangle) {
    camera()->setFocusID(7);
    camera()->setFocusRect(engine::Rect(1, 2, 3, 4));
    camera()->setFocusPoint(engine::Vec2(9, 9), true);
    // Creating the scene is enough to trigger the reset; it is neither run nor entered here.
    kx::BaseScene* next = kx::BaseScene::create();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(camera()->getFocusID(), 0);
    EXPECT_EQ(camera()->getFocusRect(), engine::Rect());
    EXPECT_EQ(camera()->getFocusPoint(), engine::Vec2(9, 9));  // nothing else is touched
}

}  // namespace
