// Pixels drawn by the GL backend and read back.

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "engine/render/Buffers.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shaders.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/testing/TempFiles.h"

using namespace engine;
using render_test::QuadNode;
using render_test::solidTexture;

namespace {

// Fixture for the single tests of this suite; the cases that vary by parameter have fixtures of
// their own derived from the same base. The window is 64 x 64, so pixel coordinates run from 0 to
// 63.
class GLDraw : public render_test::GLRenderTest {};

TEST_F(GLDraw, ClearThenReadBackGivesTheClearColourEverywhere) {
    renderer->setClearColor(Color4F(1, 0.5f, 0, 1));
    renderer->beginFrame();
    renderer->render();
    // Corners and one interior point are sampled, so a viewport or scissor smaller than the window
    // would show up here.
    for (auto xy : {std::pair<int, int>{0, 0}, {63, 63}, {0, 63}, {31, 17}})
        EXPECT_COLOR_NEAR(pixel(xy.first, xy.second), Color4B(255, 128, 0, 255));
}

// Stretches a 2 x 2 texture over a 32 x 32 quad at (16, 16), so a texel covers a 16 x 16 block.
// Four different colours make a horizontal or vertical flip visible, which a solid texture could
// not do.
TEST_F(GLDraw, QuadLandsOnItsDesignPixelsWithTheTopRowOfTheTextureUp) {
    // 2 x 2 texels: row 0 (the top of the picture) red, green; row 1 blue, white.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto* tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(texels, sizeof texels, PixelFormat::RGBA8888, 2, 2, Size(2, 2), true));
    // Nearest sampling keeps the blocks flat, so a pixel shows one texel rather than a mix of
    // neighbours.
    tex->setAliasTexParameters();
    Scene* scene = render_test::newScene();
    QuadNode* quad = QuadNode::create(tex, 32, 32);
    quad->setPosition(16, 16);
    scene->addChild(quad);

    drawFrame(scene);

    // Read-back rows count from the bottom.
    EXPECT_COLOR_NEAR(pixel(20, 44), Color4B(255, 0, 0, 255));
    // x = 44 is 28 pixels into the quad, past the 16 that the left texel covers, and y = 44 lies
    // in the upper half: row 0, column 1, which is green.
    EXPECT_COLOR_NEAR(pixel(44, 44), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(pixel(20, 20), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(pixel(44, 20), Color4B(255, 255, 255, 255));
    // Edges: covered from 16 to 47, nothing at 15 or 48.
    EXPECT_COLOR_NEAR(pixel(16, 16), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(pixel(47, 47), Color4B(0, 255, 0, 255));
    // Outside the quad the background stays opaque black; left, right and above are probed one
    // pixel past the edge.
    EXPECT_COLOR_NEAR(pixel(15, 30), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(48, 30), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(30, 48), Color4B(0, 0, 0, 255));
}

// One blend setup. The source colour is texel * vertexColor / 255 per channel; the blend function
// then combines it with the background (0, 0, 255, 255).
struct BlendCase {
    const char* name;
    Color4B texel;
    // Tells the texture whether the texel's colour channels are already multiplied by its alpha.
    // It has to agree with the blend function: half red is (128, 0, 0, 128) when premultiplied and
    // (255, 0, 0, 128) when straight.
    bool premultipliedTexture;
    // With premultiplied blending, opacity has to scale all four channels, hence (128, 128, 128,
    // 128) for half-transparent white.
    Color4B vertexColor;
    BlendFunc blend;
    Color4B expected;  // over an opaque blue background
};

class GLBlend : public render_test::GLRenderTest, public ::testing::WithParamInterface<BlendCase> {};

// Fills the window with one tinted quad over blue and compares the centre pixel, alpha included.
TEST_P(GLBlend, SpriteProgramModulatesByVertexColourAndBlendsOverTheBackground) {
    const BlendCase& c = GetParam();
    renderer->setClearColor(Color4F(0, 0, 1, 1));
    Scene* scene = render_test::newScene();
    QuadNode* quad =
        QuadNode::create(solidTexture(c.texel, 4, 4, c.premultipliedTexture), 64, 64, c.vertexColor);
    // The blend function is set on the node before the frame is drawn, because drawing takes it
    // from there.
    quad->blend = c.blend;
    scene->addChild(quad);

    drawFrame(scene);

    EXPECT_COLOR_NEAR(pixel(32, 32), c.expected);
}

// Premultiplied half red: red is 128 + 0, blue is 255 * (1 - 128/255) = 127, alpha is 128 + 127 =
// 255. With straight alpha the source alpha is multiplied by itself too: 128 * 128 / 255 + 127 =
// 191, so the window does not stay opaque. Additive sums saturate at 255, and with blending off
// the texel's own alpha of 128 is written.
INSTANTIATE_TEST_SUITE_P(Cases, GLBlend,
                         ::testing::Values(BlendCase{"whiteTextureTakesTheVertexColour",
                                                     {255, 255, 255, 255},
                                                     true,
                                                     {255, 128, 0, 255},
                                                     BlendFunc::ALPHA_PREMULTIPLIED,
                                                     {255, 128, 0, 255}},
                                           BlendCase{"premultipliedHalfRed",
                                                     {128, 0, 0, 128},
                                                     true,
                                                     {255, 255, 255, 255},
                                                     BlendFunc::ALPHA_PREMULTIPLIED,
                                                     {128, 0, 127, 255}},
                                           BlendCase{"premultipliedOpacityInTheVertexColour",
                                                     {255, 255, 255, 255},
                                                     true,
                                                     {128, 128, 128, 128},
                                                     BlendFunc::ALPHA_PREMULTIPLIED,
                                                     {128, 128, 255, 255}},
                                           BlendCase{"straightAlphaHalfRed",
                                                     {255, 0, 0, 128},
                                                     false,
                                                     {255, 255, 255, 255},
                                                     BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                                     {128, 0, 127, 191}},
                                           BlendCase{"additive",
                                                     {255, 0, 0, 255},
                                                     true,
                                                     {255, 255, 255, 255},
                                                     BlendFunc::ADDITIVE,
                                                     {255, 0, 255, 255}},
                                           BlendCase{"blendingOffReplaces",
                                                     {128, 0, 0, 128},
                                                     true,
                                                     {255, 255, 255, 255},
                                                     BlendFunc::DISABLE,
                                                     {128, 0, 0, 128}}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             // The case name becomes part of the test name, so names have to be
                             // unique within the suite.
                             return std::string(info.param.name);
                         });

// Draws the same scene twice with one program state and changes the uniform in between. The second
// colour shows that the value is taken anew for a frame and not fixed when the state is attached
// to the node.
TEST_F(GLDraw, ProgramFromSourceDrawsWithItsUniformsAsTheyAreAtDrawTime) {
    const char* frag = R"(
        precision mediump float;
        uniform vec4 u_tint;
        void main() { gl_FragColor = u_tint; }
    )";
    GLProgram* program = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMVP_vert, frag);
    ASSERT_NE(program, nullptr);
    // The shader uses u_tint in its output, so the linker keeps it active; a uniform that is
    // declared but unused may be dropped.
    EXPECT_TRUE(program->hasUniform("u_tint"));
    EXPECT_FALSE(program->hasUniform("u_nothing"));
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", Vec4{0, 1, 0, 1});

    Scene* scene = render_test::newScene();
    QuadNode* quad = QuadNode::create(solidTexture(Color4B::WHITE), 64, 64);
    // The shader ignores the texture and the vertex colour, so the pixel shows u_tint alone.
    quad->programState.reset(state);
    scene->addChild(quad);
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(10, 10), Color4B(0, 255, 0, 255));

    // The node is not touched here, just the state it already refers to.
    state->setUniformVec4("u_tint", Vec4{1, 0, 1, 1});
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(10, 10), Color4B(255, 0, 255, 255));
}

// A shader pair that must be rejected, with the text expected in exactly one error line.
struct BadProgram {
    const char* name;
    const char* vert;
    const char* frag;
    const char* logged;
};

class GLBadProgram : public render_test::GLRenderTest, public ::testing::WithParamInterface<BadProgram> {};

// Covers failure in either compile stage and at link time. A failed creation returns null, logs
// once and leaves the backend's program count as it was.
TEST_P(GLBadProgram, IsReportedWithTheInfoLogAndNotCreated) {
    // Capturing starts before the program is created, so that its error line is counted.
    render_test::LogCapture logs;
    const BadProgram& c = GetParam();
    // Taken before the attempt, because programs created earlier may already be counted.
    size_t programsBefore = RenderBackend::get()->programCount();

    GLProgram* program = GLProgram::createWithByteArrays(c.vert, c.frag);

    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(logs.count(LogLevel::Error, c.logged), 1) << logs.all();
    EXPECT_EQ(RenderBackend::get()->programCount(), programsBefore);
}

// A valid fragment shader, so the vertex shader is the sole possible cause of failure in the case
// that uses it.
const char* kPlainFrag = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

// The first case lacks a semicolon and the second assigns an int to a vec4. In the third both
// shaders compile, but the fragment shader reads a varying that the vertex shader does not
// declare, which is found at link time.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLBadProgram,
    ::testing::Values(
        BadProgram{"fragmentSyntaxError", shaders::positionTextureColorNoMVP_vert,
                   "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0) }\n",
                   "fragment shader does not compile"},
        BadProgram{"vertexTypeError", "attribute vec4 a_position;\nvoid main() { gl_Position = 1; }\n",
                   kPlainFrag, "vertex shader does not compile"},
        BadProgram{
            "varyingNeverWritten", "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n",
            "precision mediump float;\nvarying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n",
            "program does not link"}),
    [](const ::testing::TestParamInfo<BadProgram>& info) { return std::string(info.param.name); });

// Draws one scene before and after a simulated loss of the context. The nodes and texture are not
// built again by the test, so the second frame matches only if the renderer has restored what they
// use.
TEST_F(GLDraw, RecreatedContextKeepsTexturesAndProgramsAndTellsListeners) {
    int recreated = 0;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(Renderer::EVENT_RENDERER_RECREATED,
                                                                          [&](Event*) { ++recreated; });
    Scene* scene = render_test::newScene();
    scene->addChild(QuadNode::create(solidTexture(Color4B(0, 200, 100, 255)), 64, 64));
    drawFrame(scene);
    EXPECT_COLOR_NEAR(pixel(5, 5), Color4B(0, 200, 100, 255));

    renderer->simulateContextRecreated();
    // Checked before the next frame: listeners are told during the call itself, and once.
    EXPECT_EQ(recreated, 1);
    drawFrame(scene);

    EXPECT_COLOR_NEAR(pixel(5, 5), Color4B(0, 200, 100, 255));
}

// Draws a green quad over the left half of a 16 x 16 target cleared to red, then reads both the
// target and the window. Commands are queued between beginFrame() and render(), and the pixels
// exist after render().
TEST_F(GLDraw, RenderTargetBracketDrawsIntoItsTextureAndLeavesTheWindowAlone) {
    RenderTarget* target = RenderTarget::create(16, 16);
    ASSERT_NE(target, nullptr);
    RenderTargetClear clear;
    clear.colorValue = Color4F(1, 0, 0, 1);
    renderer->setClearColor(Color4F(0, 0, 0, 1));
    renderer->beginFrame();
    renderer->addRenderTargetBegin(0, target, clear);
    // Maps 16 units to the target's 16 pixels. The window's projection would scale the quad for 64
    // pixels instead. The push is paired with a pop inside the bracket, so later commands get the
    // former projection back.
    renderer->pushViewProjection(Mat4::orthographic(0, 16, 0, 16, -1, 1));
    auto q = render_test::rectQuad(8, 16, Color4B(0, 255, 0, 255));
    Material m;
    m.texture = solidTexture(Color4B::WHITE);
    renderer->addQuadCommand(0, m, &q, 1, Mat4());
    renderer->popViewProjection();
    renderer->addRenderTargetEnd();
    renderer->render();

    EXPECT_COLOR_NEAR(renderer->readPixel(4, 8, target), Color4B(0, 255, 0, 255));
    // x = 12 is beyond the 8-wide quad, so the bracket's clear colour shows.
    EXPECT_COLOR_NEAR(renderer->readPixel(12, 8, target), Color4B(255, 0, 0, 255));
    // The same position in the window, where the quad would have landed had the target not been
    // bound.
    EXPECT_COLOR_NEAR(pixel(4, 8), Color4B(0, 0, 0, 255));
}

// Reads the target in the middle of its own bracket, between two quads. A read may need to bind
// framebuffers, and the second quad proves that the target is bound again afterwards.
TEST_F(GLDraw, ReadingATargetFromACustomCommandLeavesDrawingInThatTarget) {
    RenderTarget* target = RenderTarget::create(16, 16);
    ASSERT_NE(target, nullptr);
    Material m;
    m.texture = solidTexture(Color4B::WHITE);
    auto left = render_test::rectQuad(8, 16, Color4B(0, 255, 0, 255));
    auto right = render_test::rectQuad(8, 16, Color4B(0, 0, 255, 255));
    Color4B seenLeft, seenRight;
    renderer->beginFrame();
    renderer->addRenderTargetBegin(0, target);
    renderer->pushViewProjection(Mat4::orthographic(0, 16, 0, 16, -1, 1));
    renderer->addQuadCommand(0, m, &left, 1, Mat4());
    renderer->addCustomCommand(
        0,
        [&](const CustomDrawContext& ctx) {
            // Runs inside render(), after the left quad and before the right one; the captured
            // locals are therefore filled by the time they are checked.
            seenLeft = ctx.renderer->readPixel(4, 8, target);
            seenRight = ctx.renderer->readPixel(12, 8, target);
        },
        Mat4(), false);
    // Shifts the 8-wide quad to x = 8 to 15, the half that the callback saw empty.
    renderer->addQuadCommand(0, m, &right, 1, Mat4::translation(8, 0));
    renderer->popViewProjection();
    renderer->addRenderTargetEnd();
    renderer->render();

    EXPECT_COLOR_NEAR(seenLeft, Color4B(0, 255, 0, 255));
    // Transparent black: the bracket was opened without a clear argument, and the right quad was
    // not drawn yet.
    EXPECT_COLOR_NEAR(seenRight, Color4B(0, 0, 0, 0));
    EXPECT_COLOR_NEAR(renderer->readPixel(12, 8, target), Color4B(0, 0, 255, 255));
    // Had the read left the window bound, the blue quad would have gone there.
    EXPECT_COLOR_NEAR(pixel(12, 8), Color4B(0, 0, 0, 255));
}

// One clip mode with the colours expected on either side of the shape's edge at x = 32.
struct ClipCase {
    const char* name;
    bool inverted;
    Color4B left, right;  // expected at (10, 32) and (50, 32)
};

class GLStencilClip : public render_test::GLRenderTest, public ::testing::WithParamInterface<ClipCase> {};

// Quads queued after the clip begins form the mask, and those after addStencilClipContent() are
// tested against it. The shape is white but must not show: in the inverted case its area stays
// black.
TEST_P(GLStencilClip, ContentShowsOnlyWhereTheShapeAllows) {
    const ClipCase& c = GetParam();
    Texture2D* white = solidTexture(Color4B::WHITE);
    Material m;
    m.texture = white;
    auto shape = render_test::rectQuad(32, 64, Color4B::WHITE);  // left half
    auto content = render_test::rectQuad(64, 64, Color4B(255, 0, 0, 255));
    renderer->beginFrame();
    renderer->addStencilClipBegin(0, c.inverted);
    renderer->addQuadCommand(0, m, &shape, 1, Mat4());
    renderer->addStencilClipContent();
    renderer->addQuadCommand(0, m, &content, 1, Mat4());
    renderer->addStencilClipEnd();
    renderer->render();

    EXPECT_COLOR_NEAR(pixel(10, 32), c.left);
    EXPECT_COLOR_NEAR(pixel(50, 32), c.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, GLStencilClip,
                         ::testing::Values(ClipCase{"inside", false, {255, 0, 0, 255}, {0, 0, 0, 255}},
                                           ClipCase{"inverted", true, {0, 0, 0, 255}, {255, 0, 0, 255}}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             return std::string(info.param.name);
                         });

// The inner clip opens within the outer one's content, so red shows where both shapes overlap: x
// and y from 0 to 31. The begin and end calls have to balance for the green quad to be drawn
// unclipped.
TEST_F(GLDraw, NestedClipsIntersectAndDrawingAfterThemIsUnclipped) {
    Material m;
    m.texture = solidTexture(Color4B::WHITE);
    auto leftHalf = render_test::rectQuad(32, 64, Color4B::WHITE);
    auto bottomHalf = render_test::rectQuad(64, 32, Color4B::WHITE);
    auto red = render_test::rectQuad(64, 64, Color4B(255, 0, 0, 255));
    auto green = render_test::rectQuad(8, 8, Color4B(0, 255, 0, 255));
    renderer->beginFrame();
    renderer->addStencilClipBegin(0);
    renderer->addQuadCommand(0, m, &leftHalf, 1, Mat4());
    renderer->addStencilClipContent();
    renderer->addStencilClipBegin(0);
    renderer->addQuadCommand(0, m, &bottomHalf, 1, Mat4());
    renderer->addStencilClipContent();
    renderer->addQuadCommand(0, m, &red, 1, Mat4());
    renderer->addStencilClipEnd();
    renderer->addStencilClipEnd();
    // Covers 56 to 63 on both axes, outside both shapes, so any clip still active would hide it.
    renderer->addQuadCommand(0, m, &green, 1, Mat4::translation(56, 56));
    renderer->render();

    EXPECT_COLOR_NEAR(pixel(10, 10), Color4B(255, 0, 0, 255));
    // Inside the left half but above the bottom half; the next check is the reverse. Together they
    // tell an intersection from a union.
    EXPECT_COLOR_NEAR(pixel(10, 50), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(50, 10), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(60, 60), Color4B(0, 255, 0, 255));
}

// Draws a quad from vertex and index buffers, then overwrites part of the vertex buffer and draws
// again.
TEST_F(GLDraw, MeshCommandDrawsNodeSpaceVerticesAndTakesSubDataUpdates) {
    VertexBuffer* vb = VertexBuffer::create(sizeof(V3F_C4B_T2F), 4);
    IndexBuffer* ib = IndexBuffer::create(6);
    ASSERT_NE(vb, nullptr);
    ASSERT_NE(ib, nullptr);
    auto q = render_test::rectQuad(16, 16, Color4B(255, 255, 0, 255));
    ASSERT_TRUE(vb->updateVertices(&q, 4, 0));
    // Two triangles that share the edge between vertices 1 and 2.
    const uint16_t idx[] = {0, 1, 2, 3, 2, 1};
    ASSERT_TRUE(ib->updateIndices(idx, 6, 0));
    // Six indices from position 1 would need seven slots in a buffer of six. The update is
    // refused, and the draws below still use the indices stored before.
    EXPECT_FALSE(ib->updateIndices(idx, 6, 1));  // one past the end

    // Records a whole new frame from the same buffers, so a difference between two calls comes
    // from the buffer contents.
    auto draw = [&] {
        renderer->beginFrame();
        renderer->addMeshCommand(0, Material(), vb, ib, PrimitiveType::TRIANGLES, 0, 6,
                                 Mat4::translation(32, 0));
        renderer->render();
    };
    draw();
    EXPECT_COLOR_NEAR(pixel(40, 8), Color4B(255, 255, 0, 255));
    // Where the quad would be without the matrix, which moves it from x = 0..15 to 32..47.
    EXPECT_COLOR_NEAR(pixel(8, 8), Color4B(0, 0, 0, 255));

    // Only the second half of the vertices changes colour: the quad's right
    // corners (tr, br) turn cyan, and the middle blends.
    V3F_C4B_T2F right[2] = {q.tr, q.br};
    right[0].colors = right[1].colors = Color4B(0, 255, 255, 255);
    // Two vertices starting at vertex 2; the offset counts vertices, not bytes.
    ASSERT_TRUE(vb->updateVertices(right, 2, 2));
    draw();
    // The centre of pixel 47 is 15.5 units into the 16-wide quad, so it is 15.5/16 cyan: red is
    // 255 * 0.5/16 = 8 and blue is 255 - 8 = 247.
    EXPECT_COLOR_NEAR(pixel(47, 8), Color4B(8, 255, 247, 255));
}

// Replaces one texel of a 2 x 2 texture and checks three of the four quadrants it is stretched
// over, 32 x 32 pixels each.
TEST_F(GLDraw, TextureSubRectangleUpdateChangesOnlyThoseTexels) {
    Texture2D* tex = solidTexture(Color4B(255, 0, 0, 255), 2, 2);
    tex->setAliasTexParameters();
    const unsigned char green[] = {0, 255, 0, 255};
    ASSERT_TRUE(tex->updateWithData(green, 1, 0, 1, 1));  // top right texel
    // Columns are 0 and 1, so x = 2 lies outside the texture and the update is refused.
    EXPECT_FALSE(tex->updateWithData(green, 2, 0, 1, 1));
    Scene* scene = render_test::newScene();
    scene->addChild(QuadNode::create(tex, 64, 64));
    drawFrame(scene);

    // Texture row 0 is the top, so the changed texel appears at high y in read-back coordinates.
    EXPECT_COLOR_NEAR(pixel(48, 48), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(pixel(16, 48), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(48, 16), Color4B(255, 0, 0, 255));
}

// The callback makes raw GL calls and deliberately restores nothing. The quad after it appears
// correctly only if the renderer sets its own state again rather than relying on what it set
// before.
TEST_F(GLDraw, CustomCommandRunsInItsPlaceAndDrawingGoesOnAfterIt) {
    Material m;
    m.texture = solidTexture(Color4B::WHITE);
    auto red = render_test::rectQuad(64, 64, Color4B(255, 0, 0, 255));
    auto blue = render_test::rectQuad(8, 8, Color4B(0, 0, 255, 255));
    int runs = 0;
    renderer->beginFrame();
    renderer->addQuadCommand(0, m, &red, 1, Mat4());
    renderer->addCustomCommand(
        0,
        [&](const CustomDrawContext&) {
            ++runs;
            glEnable(GL_SCISSOR_TEST);
            // The scissor confines the clear to the corner from 0 to 15, so red survives
            // elsewhere. Green at (4, 4) shows that the callback ran after the red quad.
            glScissor(0, 0, 16, 16);
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // With no program bound, or with both blend factors zero, the next quad could not come
            // out blue.
            glUseProgram(0);
            glBlendFunc(GL_ZERO, GL_ZERO);
        },
        Mat4());
    // Lies wholly outside the scissor rectangle, so it is visible only once the scissor no longer
    // applies.
    renderer->addQuadCommand(0, m, &blue, 1, Mat4::translation(40, 40));
    renderer->render();

    EXPECT_EQ(runs, 1);
    EXPECT_COLOR_NEAR(pixel(4, 4), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(pixel(30, 30), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(pixel(44, 44), Color4B(0, 0, 255, 255));
    // The scissor the callback left on does not cut what follows.
    EXPECT_COLOR_NEAR(pixel(47, 47), Color4B(0, 0, 255, 255));
}

// Paints the upper half red so that the row order of the image can be told, then saves the image
// and loads it back.
TEST_F(GLDraw, FramebufferImageHasTheTopRowFirstAndSavesAsPNG) {
    Scene* scene = render_test::newScene();
    QuadNode* top = QuadNode::create(solidTexture(Color4B(255, 0, 0, 255)), 64, 32);
    top->setPosition(0, 32);
    scene->addChild(top);
    drawFrame(scene);

    Image* image = renderer->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 64);
    const unsigned char* first = image->getData();
    // Byte offset of column 5 in row 63, the bottom row, at 4 bytes per pixel: (63 * 64 + 5) * 4 =
    // 16148. It is black because the quad starts at y = 32.
    const unsigned char* last = first + (63 * 64 + 5) * 4;
    EXPECT_COLOR_NEAR(Color4B(first[0], first[1], first[2], first[3]), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(Color4B(last[0], last[1], last[2], last[3]), Color4B(0, 0, 0, 255));

    engine::testing::TempDir dir;
    std::string path = dir.fullPath("shot.png");
    ASSERT_TRUE(image->saveToFile(path));
    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(back->initWithImageFile(path));
    EXPECT_EQ(back->getWidth(), 64);
    // PNG is lossless, so the bytes are compared exactly, without a colour tolerance.
    EXPECT_EQ(std::vector<unsigned char>(back->getData(), back->getData() + back->getDataLen()),
              std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()));
}

}  // namespace
