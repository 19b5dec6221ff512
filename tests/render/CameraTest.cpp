// Which camera draws what, and where the default camera puts design points.

#include "RenderFixture.h"
#include "engine/scene/Camera.h"

using namespace engine;
using render_test::QuadNode;
using render_test::solidTexture;

namespace {

// Records the camera that visited it each time it draws.
class CameraProbe : public Node {
public:
    // The new probe is handed to the autorelease pool, so a test has to add it to a parent before
    // the pool is cleared if it wants to keep using it. The mask is set here because it decides
    // which cameras reach draw at all.
    static CameraProbe* create(unsigned short mask) {
        auto* n = new CameraProbe();
        n->init();
        n->setCameraMask(mask);
        n->autorelease();
        return n;
    }
    // Runs once for each camera whose flag matches the mask, so one frame can add several entries.
    // The visiting camera has to be read here, during the visit, because it is null again once the
    // frame is over.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        seen.push_back(Camera::getVisitingCamera());
        Node::draw(renderer, transform, flags);
    }
    // Grows across frames until a test clears it. The pointers own nothing and serve only for
    // comparison, so a camera that has since been removed is not kept alive by its entry.
    std::vector<Camera*> seen;

private:
    CameraProbe() = default;
};

class CameraCommands : public render_test::NullRenderTest {};

// A node is drawn by a camera when its mask shares a bit with the camera's flag. Three nodes
// therefore give four commands: the user camera draws reds 2 and 3, then the default camera draws
// reds 1 and 3. The red value identifies the node, and the stored matrix identifies the camera.
TEST_F(CameraCommands, NodeMaskAgainstCameraFlagDecidesWhichCameraDrawsIt) {
    Scene* scene = render_test::newScene();
    Camera* user = Camera::createOrthographic(64, 64, -100, 100);
    user->setCameraFlag(CameraFlag::USER1);
    scene->addChild(user);
    Texture2D* tex = solidTexture(Color4B::WHITE);
    // Keeps the mask a node starts with, which only the default camera matches here.
    QuadNode* uiOnly = QuadNode::create(tex, 1, 1, Color4B(1, 0, 0, 255));
    QuadNode* worldOnly = QuadNode::create(tex, 1, 1, Color4B(2, 0, 0, 255));
    QuadNode* both = QuadNode::create(tex, 1, 1, Color4B(3, 0, 0, 255));
    worldOnly->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    both->setCameraMask(static_cast<unsigned short>(CameraFlag::DEFAULT) |
                        static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(uiOnly);
    scene->addChild(worldOnly);
    scene->addChild(both);
    scene->onEnter();  // cameras join their scene when they enter the stage

    drawFrame(scene);

    // The user camera (depth -1) draws first, then the default camera (depth 0).
    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 4u);
    Mat4 userVP = user->getViewProjectionMatrix();
    Mat4 defaultVP = Camera::getDefaultCamera(scene)->getViewProjectionMatrix();
    EXPECT_EQ(cmds[0]->vertices[0].colors.r, 2);
    EXPECT_EQ(cmds[1]->vertices[0].colors.r, 3);
    EXPECT_EQ(cmds[2]->vertices[0].colors.r, 1);
    EXPECT_EQ(cmds[3]->vertices[0].colors.r, 3);
    EXPECT_TRUE(cmds[0]->viewProjection == userVP);
    EXPECT_TRUE(cmds[1]->viewProjection == userVP);
    EXPECT_TRUE(cmds[2]->viewProjection == defaultVP);
    EXPECT_TRUE(cmds[3]->viewProjection == defaultVP);
    scene->onExit();
}

TEST_F(CameraCommands, VisitingCameraIsTheOneVisitingAndNullOutsideAVisit) {
    Scene* scene = render_test::newScene();
    Camera* user = Camera::create();
    user->setCameraFlag(CameraFlag::USER2);
    scene->addChild(user);
    // The bit 1 is the one the default camera matches, so both cameras visit the probe and it
    // records two entries in one frame.
    CameraProbe* probe = CameraProbe::create(static_cast<unsigned short>(CameraFlag::USER2) | 1);
    scene->addChild(probe);
    scene->onEnter();

    drawFrame(scene);

    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0], user);
    EXPECT_EQ(probe->seen[1], Camera::getDefaultCamera(scene));
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    scene->onExit();
}

// The depths are -3 for early, -1 for hidden, 0 for the default camera and 5 for late. The
// children are added in a different order, so the expected list can only come from sorting.
// getCameras still lists the invisible camera, while drawing skips it.
TEST_F(CameraCommands, CamerasDrawByDepthThenArrivalAndOnlyWhileOnStageAndVisible) {
    Scene* scene = render_test::newScene();
    Camera* late = Camera::create();
    late->setDepth(5);
    Camera* early = Camera::create();
    early->setDepth(-3);
    Camera* hidden = Camera::create();
    hidden->setVisible(false);
    scene->addChild(late);
    scene->addChild(early);
    scene->addChild(hidden);
    CameraProbe* probe = CameraProbe::create(1);
    scene->addChild(probe);
    scene->onEnter();

    std::vector<Camera*> order = Camera::getCameras(scene);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], early);
    EXPECT_EQ(order[1], hidden);
    EXPECT_EQ(order[2], Camera::getDefaultCamera(scene));
    EXPECT_EQ(order[3], late);

    drawFrame(scene);
    EXPECT_EQ(probe->seen, (std::vector<Camera*>{early, Camera::getDefaultCamera(scene), late}));

    late->removeFromParent();
    // Without this the three entries of the first frame would stay in front of the two expected
    // now.
    probe->seen.clear();
    drawFrame(scene);
    EXPECT_EQ(probe->seen, (std::vector<Camera*>{early, Camera::getDefaultCamera(scene)}));
    scene->onExit();
}

TEST_F(CameraCommands, DefaultCameraProjectsDesignPointsOntoThemselvesAndFollowsTheDesignSize) {
    Scene* scene = render_test::newScene();
    Camera* cam = Camera::getDefaultCamera(scene);
    EXPECT_TRUE(cam->isDefaultCamera());
    EXPECT_EQ(cam->getType(), Camera::Type::PERSPECTIVE);
    EXPECT_EQ(cam->getCameraFlag(), CameraFlag::DEFAULT);
    for (Vec2 p : {Vec2(0, 0), Vec2(64, 64), Vec2(10, 50)}) {
        Vec2 on = cam->project(Vec3(p.x, p.y, 0));
        EXPECT_NEAR(on.x, p.x, 1e-3);
        EXPECT_NEAR(on.y, p.y, 1e-3);
        // A screen point alone stands for a whole ray, so unproject also needs a depth. Taking it
        // from the same point's transformed z makes the round trip return to where it began.
        Vec3 back = cam->unproject(
            Vec3(on.x, on.y, cam->getViewProjectionMatrix().transformPoint(Vec3(p.x, p.y, 0)).z));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    // Closer to the eye, farther from the centre.
    EXPECT_GT(cam->project(Vec3(60, 32, 10)).x, 60);

    // The camera is checked only after another frame has been drawn, so the test requires it to
    // match the new design size by then, not straight after this call.
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(128, 128, ResolutionPolicy::SHOW_ALL);
    drawFrame(scene);
    Vec2 corner = cam->project(Vec3(128, 128, 0));
    EXPECT_NEAR(corner.x, 128, 1e-2);
    EXPECT_NEAR(corner.y, 128, 1e-2);
}

class CameraPixels : public render_test::GLRenderTest {};

// The 32 unit design area fills a 64 pixel frame, a scale of 2. The quad covers 16 to 32 in design
// units and so 32 to 64 in pixels: 33 and 62 fall inside it, 30 just outside.
TEST_F(CameraPixels, DesignAreaSmallerThanTheFrameIsScaledOntoIt) {
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(32, 32, ResolutionPolicy::SHOW_ALL);
    Scene* scene = render_test::newScene();
    QuadNode* q = QuadNode::create(solidTexture(Color4B(255, 0, 0, 255)), 16, 16);
    q->setPosition(16, 16);  // the top-right quarter of the design area
    scene->addChild(q);

    drawFrame(scene);

    EXPECT_COLOR_NEAR(pixel(33, 33), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(62, 62), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(30, 30), Color4B(0, 0, 0, 255));
}

TEST_F(CameraPixels, MovedUserCameraShiftsWhatItDraws) {
    Scene* scene = render_test::newScene();
    Camera* user = Camera::createOrthographic(64, 64, -100, 100);
    user->setCameraFlag(CameraFlag::USER1);
    // Centred on x = 48, the 64 wide view spans 16 to 80. The quad at 24 to 40 then lands on
    // pixels 8 to 24, so 12 is green and 30 is background. Were the move ignored, both samples
    // would swap.
    user->setPosition(32 + 16, 32);  // looks 16 units further right
    scene->addChild(user);
    QuadNode* q = QuadNode::create(solidTexture(Color4B(0, 255, 0, 255)), 16, 16);
    q->setPosition(24, 24);
    q->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(q);
    scene->onEnter();

    drawFrame(scene);

    EXPECT_COLOR_NEAR(pixel(12, 30), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(pixel(30, 30), Color4B(0, 0, 0, 255));
    scene->onExit();
}

}  // namespace
