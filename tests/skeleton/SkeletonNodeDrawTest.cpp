// Drawing the skeleton: commands, the per-slot hooks, pixels on the GL backend.

#include <algorithm>

#include "SkeletonFixture.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonClipper.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Writes its hook calls as "start <slot>" and "end <slot>".
class HookNode : public SkeletonNode {
public:
    // Loading can fail, so the node is built in two steps: a failed load gives up the one
    // reference and returns null, a good one leaves that reference to the autorelease pool. The
    // caller therefore has to check for null and give the node a parent to keep it.
    static HookNode* create() {
        auto* n = new HookNode();
        if (!n->initWithJsonFile("EFFECT/hero.json", "EFFECT/hero.atlas")) {
            n->release();
            return nullptr;
        }
        n->autorelease();
        return n;
    }
    // The call is logged before the base runs, so the log keeps the order in which hooks arrive.
    // Forwarding matters: the base does the real clipping, and without it the arm would not come
    // out as triangles.
    void clipStart(Renderer* r, const Mat4& t, uint32_t f, Slot* slot) override {
        calls.push_back("start " + slot->getData().name);
        SkeletonNode::clipStart(r, t, f, slot);
    }
    void clipEnd(Renderer* r, const Mat4& t, uint32_t f, Slot* slot) override {
        calls.push_back("end " + slot->getData().name);
        SkeletonNode::clipEnd(r, t, f, slot);
    }
    std::vector<std::string> calls;
};

class DrawTest : public skeleton_test::SkeletonTest {
protected:
    // The renderer exists before anything is drawn, and the scene holds the node. The position
    // (32, 32) is what the expected screen coordinates in the tests rest on.
    void SetUp() override {
        SkeletonTest::SetUp();
        renderer = std::make_unique<Renderer>();
        node = HookNode::create();
        ASSERT_TRUE(node);
        node->setPosition(32, 32);
        scene = Scene::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the renderer and its stored frame go before
        // the base fixture.
        renderer.reset();
        SkeletonTest::TearDown();
    }
    // Reduces the last frame to its command types in drawing order, which is enough to tell an
    // unclipped slot (QUADS) from a clipped one (TRIANGLES).
    std::vector<RenderCommand::Type> frameTypes() const {
        std::vector<RenderCommand::Type> types;
        for (const RenderCommand* c : renderer->getLastFrameCommands()) types.push_back(c->type);
        return types;
    }

    std::unique_ptr<Renderer> renderer;
    HookNode* node = nullptr;
    Scene* scene = nullptr;
};

struct HookCase {
    const char* name;
    float walkTime;  // < 0: setup pose
    std::vector<std::string> calls;
    std::vector<RenderCommand::Type> commands;
};

class Hooks : public DrawTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(Hooks, ComeInDrawOrderForEverySlotWithAClipStartAtTheClippingOne) {
    const HookCase& c = GetParam();
    ASSERT_TRUE(node->setSkin("en"));
    // A negative time skips the animation altogether. Zero would still start "walk" and pose it at
    // its first moment.
    if (c.walkTime >= 0) {
        ASSERT_TRUE(node->setAnimation(0, "walk", false));
        // One step takes the animation to the wanted time: 0.6 lies past the change of draw order
        // at 0.5, and 0.8 also past the hiding of the body at 0.75.
        node->update(c.walkTime);
    }
    renderer->drawScene(scene);
    // The log is not cleared beforehand, so it must hold exactly the hooks of this one draw.
    EXPECT_EQ(node->calls, c.calls);
    EXPECT_EQ(frameTypes(), c.commands);
}

using T = RenderCommand::Type;
// Each case has four hook calls, because three slots end and the clipping slot also starts. The
// commands vary: the clipping slot adds none, a visible slot adds one, so "bodyHidden" is left
// with the arm's quad alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hooks,
    ::testing::Values(
        // The arm comes after the clipping slot: clipped into triangles.
        HookCase{"setup", -1, {"end body", "start clip", "end clip", "end arm"}, {T::QUADS, T::TRIANGLES}},
        // From 0.5 the arm draws first, so nothing clips it.
        HookCase{"armFirst", 0.6f, {"end arm", "end body", "start clip", "end clip"}, {T::QUADS, T::QUADS}},
        // The body shows nothing from 0.75; its hook still comes.
        HookCase{"bodyHidden", 0.8f, {"end arm", "end body", "start clip", "end clip"}, {T::QUADS}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

TEST_F(DrawTest, ClippedTrianglesStayInsideThePolygonAndKeepTheirTextureCoordinates) {
    ASSERT_TRUE(node->setSkin("en"));
    renderer->drawScene(scene);
    const auto& commands = renderer->getLastFrameCommands();
    // Guards the index below: in the setup pose command 0 is the body and command 1 the clipped
    // arm.
    ASSERT_EQ(commands.size(), 2u);
    const RenderCommand& arm = *commands[1];
    ASSERT_EQ(arm.type, RenderCommand::Type::TRIANGLES);
    ASSERT_FALSE(arm.indices.empty());
    // The limits start far outside any coordinate used here, so the first vertex replaces all
    // four.
    float minX = 1e9f, maxX = -1e9f, minU = 1e9f, maxU = -1e9f;
    for (const V3F_C4B_T2F& v : arm.vertices) {
        minX = std::min(minX, v.vertices.x);
        maxX = std::max(maxX, v.vertices.x);
        minU = std::min(minU, v.texCoords.u);
        maxU = std::max(maxU, v.texCoords.u);
    }
    // The arm spans x 24..40 on screen; the clip keeps x <= 32, the left
    // half, and with it the left half of the region (u 0.25..0.5).
    EXPECT_NEAR(minX, 24, 1e-3);
    EXPECT_NEAR(maxX, 32, 1e-3);
    // Texture coordinates are interpolated at the cut: the arm's 16 units of x map to u 0.25..0.5,
    // so x 32 gives 0.25 + 8 / 16 * 0.25 = 0.375.
    EXPECT_NEAR(minU, 0.25f, 1e-5);
    EXPECT_NEAR(maxU, 0.375f, 1e-5);
    EXPECT_EQ(arm.texture.get(), node->getAtlas()->getPages()[0]->texture.get());
    EXPECT_EQ(arm.blend, BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(DrawTest, ColourAndOpacityTintTheVerticesAndBlendModesChooseTheBlend) {
    ASSERT_TRUE(node->setSkin("en"));
    node->setOpacity(128);
    // The node's opacity and the skeleton's colour multiply. Alpha is 128, red is 255 * 128 / 255
    // = 128, and green is halved once more to 64.
    node->getSkeleton()->color = Color4F(1, 0.5f, 1, 1);
    node->setBlendFunc(BlendFunc::ADDITIVE);
    renderer->drawScene(scene);
    const RenderCommand& body = *renderer->getLastFrameCommands()[0];
    ASSERT_EQ(body.type, RenderCommand::Type::QUADS);
    // Premultiplied: rgb times alpha.
    EXPECT_EQ(body.vertices[0].colors, Color4B(128, 64, 128, 128));
    EXPECT_EQ(body.blend, BlendFunc::ADDITIVE);  // normal slots take the node's blend
    // The body and the arm span the same 16 units in x, so the width is 16.
    EXPECT_EQ(node->getSkeletonBounds().size.width, 16);
}

TEST_F(DrawTest, WithoutARendererOnlyTheHooksRun) {
    // The visit is made directly, with no scene and no skin chosen, yet the hooks match those of
    // the "setup" case.
    node->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(node->calls, (std::vector<std::string>{"end body", "start clip", "end clip", "end arm"}));
}

// The L is a 2 x 1 bar with a 1 x 1 block on its left end, hence area 3. Its inward corner is at
// (1, 1), and (2, 0.5) is the point on the straight edge.
TEST(ClipperTriangulation, ConcavePolygonsAreCutIntoTrianglesOfTheSameArea) {
    // An L shape, clockwise, with a point on a straight edge.
    std::vector<Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0.5f}, {2, 0}};
    std::vector<Vec2> t = SkeletonClipper::triangulate(l);
    ASSERT_EQ(t.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        // Half the cross product of two edges is the signed area. Its sign gives the winding, so
        // the check also rejects flat triangles of area 0.
        const float a =
            ((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 1].y - t[i].y) * (t[i + 2].x - t[i].x)) /
            2;
        EXPECT_GT(a, 0);  // counter-clockwise
        area += a;
    }
    EXPECT_NEAR(area, 3, 1e-5);
    // Three points on one line enclose nothing, so no triangle comes back.
    EXPECT_TRUE(SkeletonClipper::triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
}

struct PixelCase {
    const char* name;
    const char* skin;
    uint8_t opacity;
    bool flipX;
    // Left and right are sides of the screen, so a mirrored skeleton swaps the two arm colours.
    Color4B body, armLeft, armRight;
};

class GLPixels : public DrawTest, public ::testing::WithParamInterface<PixelCase> {
protected:
    // Repeats the steps of DrawTest::SetUp instead of calling it, because the backend has to be
    // chosen through setUpWith. When GL cannot start, the skip leaves the renderer null and the
    // test body does not run.
    void SetUp() override {
        if (!setUpWith(RenderBackend::Kind::GL))
            GTEST_SKIP() << "the GL backend cannot start on this machine";
        renderer = std::make_unique<Renderer>();
        node = HookNode::create();
        ASSERT_TRUE(node);
        node->setPosition(32, 32);
        scene = Scene::create();
        scene->addChild(node);
    }
};

// Allows a difference of 2 per channel for rounding in blending. Alpha is not compared, and str()
// leaves it out as well.
bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_P(GLPixels, TheBodyAndTheClippedArmLandOnTheirPixels) {
    const PixelCase& c = GetParam();
    ASSERT_TRUE(node->setSkin(c.skin));
    node->setOpacity(c.opacity);
    if (c.flipX) {
        node->getSkeleton()->scaleX = -1;
        // The scale is written straight into the skeleton and no update runs before the draw, so
        // the world transforms are recomputed here. Mirroring about x 32 moves the kept half of
        // the arm from the left to the right.
        node->updateWorldTransform();
    }
    renderer->drawScene(scene);
    const Color4B black(0, 0, 0, 255);
    // Node at (32, 32): the body covers 24..39 both ways, the arm x 24..39,
    // y 44..51; the clip keeps the arm's half on the clip's side.
    const struct {
        int x, y;
        Color4B want;
    } probes[] = {{28, 30, c.body}, {36, 30, c.body}, {28, 47, c.armLeft}, {36, 47, c.armRight},
                  {20, 30, black},  {44, 30, black},  {28, 55, black},     {32, 42, black}};
    // The black probes lie left and right of the body, beyond the arm at y 55, and between body
    // and arm at y 42. A failed probe does not stop the loop, so one run reports them all.
    for (const auto& p : probes) {
        Color4B got = renderer->readPixel(p.x, p.y);
        EXPECT_TRUE(near(got, p.want))
            << "at (" << p.x << ", " << p.y << ") got " << str(got) << ", want " << str(p.want);
    }
}

// The skin changes the arm's colour but not the body's. At opacity 128 over black, 255 becomes 255
// * 128 / 255 = 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLPixels,
    ::testing::Values(
        PixelCase{"english", "en", 255, false, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}},
        PixelCase{"french", "fr", 255, false, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}},
        PixelCase{"halfOpacity", "en", 128, false, {128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 0, 255}},
        PixelCase{"mirrored", "en", 255, true, {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 255, 0, 255}}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

}  // namespace
