// Clipping: the stencil bracket, the inverted flag, the missing stencil and
// the alpha threshold.

#include <vector>

#include "AtlasFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace sprites_test;

namespace {

const Color4B kMagenta(255, 0, 255, 255), kBlack(0, 0, 0, 255);

// Lists the last frame's command types in order, so a test can check the stencil bracket without
// looking at pixels.
std::vector<RenderCommand::Type> types(const Renderer& r) {
    std::vector<RenderCommand::Type> t;
    for (const RenderCommand* c : r.getLastFrameCommands()) t.push_back(c->type);
    return t;
}

// Takes two opposite corners, not a corner and a size. The shape is drawn as TRIANGLES while
// sprites give QUADS, which lets the command lists tell a stencil from the children.
DrawNode* rectShape(float x0, float y0, float x1, float y1) {
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(x0, y0), Vec2(x1, y1), Color4F(1, 1, 1, 1));
    return d;
}

// A magenta sprite over the whole 64 x 64 area.
Sprite* fullSprite() {
    Sprite* s = Sprite::createWithTexture(solidTexture(kMagenta, 64, 64));
    s->setPosition(32, 32);
    return s;
}

class Clipping : public NullSpritesTest {};

TEST_F(Clipping, WrapsTheStencilAndTheChildrenInOneBracketCarryingTheInvertedFlag) {
    using T = RenderCommand::Type;
    // Each pass builds a fresh scene, so nothing carries over from the other value of the flag.
    for (bool inverted : {false, true}) {
        Scene* scene = Scene::create();
        ClippingNode* clip = ClippingNode::create(rectShape(0, 0, 10, 10));
        clip->setInverted(inverted);
        EXPECT_EQ(clip->isInverted(), inverted);
        clip->addChild(fullSprite());
        clip->addChild(fullSprite());
        scene->addChild(clip);
        drawFrame(scene);
        // The stencil is drawn between BEGIN and CONTENT, the children between CONTENT and END.
        // Both children share the one bracket instead of getting one each.
        EXPECT_EQ(types(*renderer),
                  (std::vector<T>{T::STENCIL_CLIP_BEGIN, T::TRIANGLES, T::STENCIL_CLIP_CONTENT, T::QUADS,
                                  T::QUADS, T::STENCIL_CLIP_END}));
        // The flag travels on the opening command, at index 0.
        EXPECT_EQ(renderer->getLastFrameCommands()[0]->inverted, inverted);
    }
}

TEST_F(Clipping, WithoutAStencilNothingShowsUnlessInvertedAndWithoutChildrenNothingIsAdded) {
    using T = RenderCommand::Type;
    Scene* scene = Scene::create();
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(fullSprite());
    scene->addChild(clip);
    drawFrame(scene);
    EXPECT_TRUE(types(*renderer).empty());

    // With no stencil there is nothing to cut out, so the inverted clip shows its child in full.
    // It is drawn plainly, with no bracket commands around it.
    clip->setInverted(true);
    drawFrame(scene);
    EXPECT_EQ(types(*renderer), std::vector<T>{T::QUADS});

    // An invisible stencil counts as none.
    clip->setInverted(false);
    DrawNode* shape = rectShape(0, 0, 8, 8);
    shape->setVisible(false);
    // The stencil is set while the clip is already in the scene, and the next frame takes it into
    // account.
    clip->setStencil(shape);
    drawFrame(scene);
    EXPECT_TRUE(types(*renderer).empty());

    // Here the stencil is visible but there is nothing to clip, so not even the stencil is drawn.
    ClippingNode* empty = ClippingNode::create(rectShape(0, 0, 8, 8));
    Scene* other = Scene::create();
    other->addChild(empty);
    drawFrame(other);
    EXPECT_TRUE(types(*renderer).empty());
}

TEST_F(Clipping, AnAlphaThresholdGivesTheStencilSpritesTheAlphaTestProgramAndTakesItBack) {
    Scene* scene = Scene::create();
    Sprite* stencil = Sprite::createWithTexture(solidTexture(kRed, 8, 8));
    Sprite* inner = Sprite::createWithTexture(solidTexture(kRed, 2, 2));
    // A child of the stencil sprite shows that the program reaches the whole stencil subtree, not
    // just its root.
    stencil->addChild(inner);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(fullSprite());
    scene->addChild(clip);

    clip->setAlphaThreshold(0.25f);
    // A frame is drawn before the program is examined, since sprites in the stencil may receive it
    // during the draw.
    drawFrame(scene);
    GLProgramState* state = stencil->getCustomGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getGLProgram(), GLProgramCache::getInstance()->getGLProgram(
                                         GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP));
    // The uniform is checked for null first because the next line reads through the pointer.
    ASSERT_NE(state->getUniform(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE), nullptr);
    EXPECT_FLOAT_EQ(state->getUniform(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE)->floats[0], 0.25f);
    // Both sprites hold the same state object, so a single threshold value serves them both.
    EXPECT_EQ(inner->getCustomGLProgramState(), state);
    // Command 0 opens the bracket, so command 1 is the stencil sprite itself, and it must be drawn
    // with that state.
    EXPECT_EQ(renderer->getLastFrameCommands()[1]->programState.get(), state);

    // A threshold of 1 switches the alpha test off. The sprites lose the program in the setter
    // itself, with no further frame needed.
    clip->setAlphaThreshold(1);
    EXPECT_EQ(stencil->getCustomGLProgramState(), nullptr);
    EXPECT_EQ(inner->getCustomGLProgramState(), nullptr);
}

TEST_F(Clipping, TheStencilEntersAndLeavesTheStageWithTheClippingNode) {
    Director::getInstance()->runWithScene(Scene::create());
    // One pass of the main loop makes the scene the running one, so a node added afterwards enters
    // at once.
    Director::getInstance()->mainLoop(1.0f / 60);
    DrawNode* shape = rectShape(0, 0, 8, 8);
    ClippingNode* clip = ClippingNode::create(shape);
    Director::getInstance()->getRunningScene()->addChild(clip);
    // The shape was handed over as the stencil and not added with addChild, so the clip has to
    // pass enter and exit on to it.
    EXPECT_TRUE(shape->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(shape->isRunning());
}

class ClippingGL : public GLSpritesTest {};

struct PixelCase {
    const char* name;
    bool inverted;
    // 1 means no alpha test, so the whole quad clips; a lower value drops texels by their alpha.
    float threshold;
    // Where the 64 x 64 magenta shows, probed at three points: inside the
    // stencil's opaque half, inside its transparent half, outside it.
    Color4B opaqueHalf, transparentHalf, outside;
};

class ClippingPixels : public ClippingGL, public ::testing::WithParamInterface<PixelCase> {};

// The stencil: a 16 x 16 sprite at 16..32 x 16..32 whose left half is opaque
// and right half fully transparent.
TEST_P(ClippingPixels, ShowTheChildrenOnlyWhereTheStencilLetsThemThrough) {
    const PixelCase& c = GetParam();
    std::vector<unsigned char> px = solidPixels(16, 16, Color4B(0, 0, 0, 0));
    paint(px, 16, 0, 0, 8, 16, Color4B(255, 255, 255, 255));
    auto* tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(px.data(), px.size(), PixelFormat::RGBA8888, 16, 16, Size(16, 16), true));
    // Nearest sampling keeps the border between the opaque and the transparent half sharp. Linear
    // filtering would blend alpha values across it.
    tex->setAliasTexParameters();
    Sprite* stencil = Sprite::createWithTexture(tex);
    stencil->setPosition(24, 24);

    Scene* scene = Scene::create();
    // The black layer is added first and so lies behind the clip, giving the hidden spots a known
    // colour.
    scene->addChild(LayerColor::create(kBlack));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.threshold);
    clip->addChild(fullSprite());
    scene->addChild(clip);
    drawFrame(scene);

    // The sprite's halves meet at x 24: 20 falls in the opaque half 16..24, 28 in the transparent
    // half 24..32, and (48, 48) is outside the quad.
    EXPECT_COLOR_NEAR(pixel(20, 24), c.opaqueHalf);
    EXPECT_COLOR_NEAR(pixel(28, 24), c.transparentHalf);
    EXPECT_COLOR_NEAR(pixel(48, 48), c.outside);
}

// Each inverted row is the exact opposite of the plain row with the same threshold. With 0.5 the
// transparent half counts as outside the stencil: black in the plain case, magenta in the inverted
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClippingPixels,
    ::testing::Values(PixelCase{"WholeQuadClips", false, 1.0f, kMagenta, kMagenta, kBlack},
                      PixelCase{"AlphaThresholdCutsTheTransparentHalf", false, 0.5f, kMagenta, kBlack,
                                kBlack},
                      PixelCase{"Inverted", true, 1.0f, kBlack, kBlack, kMagenta},
                      PixelCase{"InvertedWithThreshold", true, 0.5f, kBlack, kMagenta, kMagenta}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

// A picture that reaches the stencil after the clip was first drawn clips
// by its opaque pixels as well, not by its whole quad.
TEST_F(ClippingGL, ASpriteAddedToTheStencilLaterClipsOnlyByItsOpaquePixels) {
    // 16 x 16, opaque only in its middle 8 x 8.
    std::vector<unsigned char> px = solidPixels(16, 16, Color4B(0, 0, 0, 0));
    paint(px, 16, 4, 4, 8, 8, Color4B(255, 255, 255, 255));
    auto* tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(px.data(), px.size(), PixelFormat::RGBA8888, 16, 16, Size(16, 16), true));
    tex->setAliasTexParameters();

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlack));
    // A bare node as the stencil draws nothing, so the first frame lets no child through.
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(fullSprite());
    scene->addChild(clip);
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(24, 24), kBlack);

    Sprite* picture = Sprite::createWithTexture(tex);
    picture->setPosition(24, 24);  // the quad covers 16..32, its opaque middle 20..28
    stencil->addChild(picture);
    // The threshold was set and a frame drawn before the picture arrived, so the alpha test must
    // also reach sprites added later. Otherwise (17, 17) and (30, 25), which lie in the quad but
    // off its middle, would turn magenta.
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(24, 24), kMagenta);
    EXPECT_COLOR_NEAR(pixel(17, 17), kBlack);  // inside the quad, transparent
    EXPECT_COLOR_NEAR(pixel(30, 25), kBlack);
    EXPECT_COLOR_NEAR(pixel(48, 48), kBlack);
}

TEST_F(ClippingGL, NestedClipsShowOnlyWhereBothShapesOverlap) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBlack));
    ClippingNode* outer = ClippingNode::create(rectShape(0, 0, 40, 40));
    // The two shapes overlap in 20..40 both ways. (10, 10) is inside the outer shape alone and
    // (50, 50) inside the inner one alone, so the second probe would turn magenta if the inner
    // clip replaced the outer instead of narrowing it.
    ClippingNode* inner = ClippingNode::create(rectShape(20, 20, 64, 64));
    inner->addChild(fullSprite());
    outer->addChild(inner);
    scene->addChild(outer);
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(30, 30), kMagenta);
    EXPECT_COLOR_NEAR(pixel(10, 10), kBlack);
    EXPECT_COLOR_NEAR(pixel(50, 50), kBlack);
}

}  // namespace
