// The launch's context attributes choose the EGL configuration and the
// buffers of the window's framebuffer.

#include "RenderFixture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

GLContextAttrs attrs(int r, int g, int b, int a, int depth, int stencil, int samples) {
    GLContextAttrs c;
    c.redBits = r;
    c.greenBits = g;
    c.blueBits = b;
    c.alphaBits = a;
    c.depthBits = depth;
    c.stencilBits = stencil;
    c.multisamplingCount = samples;
    return c;
}

std::string text(const GLContextAttrs& a) {
    return std::to_string(a.redBits) + "/" + std::to_string(a.greenBits) + "/" + std::to_string(a.blueBits) +
           "/" + std::to_string(a.alphaBits) + " depth " + std::to_string(a.depthBits) + " stencil " +
           std::to_string(a.stencilBits) + " samples " + std::to_string(a.multisamplingCount);
}

// The attributes go back to the defaults after each case, which rebuilds
// the window as the other suites expect it.
class ContextAttrs : public render_test::GLRenderTest {
protected:
    void TearDown() override {
        GLView::setGLContextAttrs(GLContextAttrs());
        GLRenderTest::TearDown();
    }

    // Pixels of the 64 x 64 window that are neither black nor white after a
    // white triangle with slanted edges is drawn over black.
    int partlyCoveredPixels() {
        Scene* scene = render_test::newScene();
        scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
        DrawNode* shape = DrawNode::create();
        shape->drawTriangle(Vec2(4, 4), Vec2(60, 14), Vec2(20, 60), Color4F(1, 1, 1, 1));
        scene->addChild(shape);
        drawFrame(scene);
        int partial = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int r = pixel(x, y).r;
                partial += r > 8 && r < 247 ? 1 : 0;
            }
        return partial;
    }
};

struct AttrsCase {
    const char* name;
    GLContextAttrs request;
    GLContextAttrs window;  // what the window's framebuffer has
    int warnings;           // "no EGL configuration" lines
};

class ContextAttrsCases : public ContextAttrs, public ::testing::WithParamInterface<AttrsCase> {};

// Set while the backend runs (as a launch after the first draw would): the
// context is rebuilt with a configuration that has them.
TEST_P(ContextAttrsCases, TheWindowGetsTheBuffersAskedForOrTheDefaultsWithOneLine) {
    const AttrsCase& c = GetParam();
    render_test::LogCapture log;
    GLView::setGLContextAttrs(c.request);
    EXPECT_EQ(text(RenderBackend::get()->windowAttrs()), text(c.window));
    EXPECT_EQ(log.count(LogLevel::Warn, "no EGL configuration has"), c.warnings) << log.all();

    // Drawing still works on the rebuilt window.
    renderer->setClearColor(Color4F(0, 0, 1, 1));
    drawFrame(render_test::newScene());
    EXPECT_COLOR_NEAR(pixel(10, 10), Color4B(0, 0, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextAttrsCases,
    ::testing::Values(
        AttrsCase{"Defaults", attrs(8, 8, 8, 8, 24, 8, 0), attrs(8, 8, 8, 8, 24, 8, 0), 0},
        AttrsCase{"SixteenBitColourNoStencil", attrs(5, 6, 5, 0, 16, 0, 0), attrs(5, 6, 5, 0, 16, 0, 0), 0},
        AttrsCase{"NoDepthNoStencil", attrs(8, 8, 8, 8, 0, 0, 0), attrs(8, 8, 8, 8, 0, 0, 0), 0},
        AttrsCase{"FourSamples", attrs(8, 8, 8, 8, 24, 8, 4), attrs(8, 8, 8, 8, 24, 8, 4), 0},
        AttrsCase{"NoConfigurationHasThem", attrs(8, 8, 8, 8, 24, 16, 0), attrs(8, 8, 8, 8, 24, 8, 0), 1}),
    [](const ::testing::TestParamInfo<AttrsCase>& info) { return info.param.name; });

TEST_F(ContextAttrs, MultisamplingSmoothsTheEdgesOfWhatIsDrawn) {
    EXPECT_EQ(partlyCoveredPixels(), 0);
    GLView::setGLContextAttrs(attrs(8, 8, 8, 8, 24, 8, 4));
    EXPECT_GT(partlyCoveredPixels(), 20);
}

TEST_F(ContextAttrs, SixteenBitColourRoundsWhatIsDrawnToItsBits) {
    renderer->setClearColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    drawFrame(render_test::newScene());
    EXPECT_COLOR_NEAR(pixel(10, 10), Color4B(128, 128, 128, 255));
    GLView::setGLContextAttrs(attrs(5, 6, 5, 0, 24, 8, 0));
    drawFrame(render_test::newScene());
    // Five bits of red: 0.5 lands on 15/31 or 16/31, never on 128/255.
    EXPECT_GT(std::abs(pixel(10, 10).r - 128), 2);
}

// Set before the backend starts (the launch's order): the new backend asks
// EGL with them.
TEST_F(ContextAttrs, ABackendStartedAfterTheRequestUsesIt) {
    renderer.reset();
    GLView::setGLContextAttrs(attrs(5, 6, 5, 0, 16, 0, 0));
    RenderBackend::shutdown();
    ASSERT_EQ(RenderBackend::get()->kind(), RenderBackend::Kind::GL);
    EXPECT_EQ(text(RenderBackend::get()->windowAttrs()), text(attrs(5, 6, 5, 0, 16, 0, 0)));
    renderer = std::make_unique<Renderer>();
}

}  // namespace
