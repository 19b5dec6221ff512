// Scissor clips: the rectangle each one really gets on the device, nested
// ones cut to the enclosing ones, on both backends.

#include "RenderFixture.h"
#include "engine/render/NullBackend.h"

using namespace engine;
using render_test::rectQuad;
using Type = RenderCommand::Type;

namespace {

// A quad of one colour over the design rectangle `r` (the default camera).
void addRect(Renderer* renderer, const Rect& r, const Color4B& color) {
    // The quad is built at the origin and moved into place by the matrix, so Rect(36, 0, 28, 8)
    // covers x from 36 to 64.
    V3F_C4B_T2F_Quad q = rectQuad(r.size.width, r.size.height, color);
    Material m;
    // There is no texture, and the colours are given with straight alpha.
    m.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    renderer->addQuadCommand(0, m, &q, 1, Mat4::translation(r.origin.x, r.origin.y, 0));
}

class NullScissor : public render_test::NullRenderTest {};

TEST_F(NullScissor, NestedRectanglesAreCutToTheEnclosingOnesInFramebufferPixels) {
    // A 32 x 32 design area shown in the 64 x 64 frame: a point is 2 pixels.
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(32, 32, ResolutionPolicy::SHOW_ALL);
    renderer->beginFrame();
    // Rectangles are given in design points: at 2 pixels a point this one becomes (0, 0, 32, 32)
    // in the framebuffer.
    renderer->addScissorClipBegin(0, Rect(0, 0, 16, 16));
    addRect(renderer.get(), Rect(0, 0, 32, 32), Color4B(1, 0, 0, 255));
    // Scaled, this is (16, 16, 32, 32), reaching to 48. The first clip ends at 32, so 16 x 16
    // pixels remain.
    renderer->addScissorClipBegin(0, Rect(8, 8, 16, 16));
    addRect(renderer.get(), Rect(0, 0, 32, 32), Color4B(2, 0, 0, 255));
    // Scaled, it starts at (40, 40), past the enclosing clip's edge at 32, so its size must come
    // out as 0 and not negative.
    renderer->addScissorClipBegin(0, Rect(20, 20, 4, 4));  // wholly outside the first
    renderer->addScissorClipEnd();
    renderer->addScissorClipEnd();
    renderer->addScissorClipEnd();
    renderer->render();

    struct Seen {
        Type type;
        bool active;
        Rect pixels;
    };
    std::vector<Seen> got;
    for (const RenderCommand* c : renderer->getLastFrameCommands())
        if (c->type == Type::SCISSOR_CLIP_BEGIN || c->type == Type::SCISSOR_CLIP_END)
            got.push_back({c->type, c->scissorActive, c->scissorPixels});
    // This has to stop the test on a mismatch, because the loop below indexes want by the size of
    // got.
    ASSERT_EQ(got.size(), 6u);
    // An end command carries the state that holds after it: the enclosing rectangle while one is
    // open, or an inactive scissor once the outermost has ended.
    const Seen want[] = {
        {Type::SCISSOR_CLIP_BEGIN, true, Rect(0, 0, 32, 32)},
        {Type::SCISSOR_CLIP_BEGIN, true, Rect(16, 16, 16, 16)},  // cut to the first
        {Type::SCISSOR_CLIP_BEGIN, true, Rect(40, 40, 0, 0)},    // nothing left of it
        {Type::SCISSOR_CLIP_END, true, Rect(16, 16, 16, 16)},
        {Type::SCISSOR_CLIP_END, true, Rect(0, 0, 32, 32)},
        {Type::SCISSOR_CLIP_END, false, Rect::ZERO},
    };
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].active, want[i].active);
        EXPECT_FLOAT_EQ(got[i].pixels.size.width, want[i].pixels.size.width);
        EXPECT_FLOAT_EQ(got[i].pixels.size.height, want[i].pixels.size.height);
        // An empty rectangle clips everything wherever it lies, so its origin is not compared.
        if (want[i].pixels.size.width > 0) {
            EXPECT_FLOAT_EQ(got[i].pixels.origin.x, want[i].pixels.origin.x);
            EXPECT_FLOAT_EQ(got[i].pixels.origin.y, want[i].pixels.origin.y);
        }
    }
    // isScissorEnabled() is reached through the null backend's own type, so the cast also confirms
    // which backend is running.
    auto* backend = dynamic_cast<NullBackend*>(RenderBackend::get());
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->isScissorEnabled()) << "nothing is left clipped after the frame";
}

TEST_F(NullScissor, BracketsBreakBatchesAndStrayOrOpenOnesAreMended) {
    render_test::LogCapture logs;
    renderer->beginFrame();
    addRect(renderer.get(), Rect(0, 0, 8, 8), Color4B::WHITE);
    renderer->addScissorClipEnd();  // stray
    renderer->addScissorClipBegin(0, Rect(0, 0, 8, 8));
    addRect(renderer.get(), Rect(0, 0, 8, 8), Color4B::WHITE);
    // render() has to close the open clip itself, or it would carry on past the frame.
    renderer->render();  // still open
    EXPECT_EQ(logs.count(LogLevel::Error, "scissor clip end without its begin"), 1) << logs.all();
    EXPECT_EQ(logs.count(LogLevel::Error, "scissor clip was still open"), 1) << logs.all();
    std::vector<Type> types;
    for (const RenderCommand* c : renderer->getLastFrameCommands()) types.push_back(c->type);
    // The stray end leaves no command behind, and the last end is the one added for the clip left
    // open.
    EXPECT_EQ(types, (std::vector<Type>{Type::QUADS, Type::SCISSOR_CLIP_BEGIN, Type::QUADS,
                                        Type::SCISSOR_CLIP_END}));
    // Both quads have the same material, so it is the begin between them that keeps them in
    // separate batches.
    EXPECT_EQ(renderer->getLastFrameBatches().size(), 2u) << "the quads on both sides of a scissor are apart";
}

class GLScissor : public render_test::GLRenderTest {};

TEST_F(GLScissor, ContentShowsOnlyWhereEveryEnclosingScissorLetsIt) {
    const Color4B blue(0, 0, 255, 255), red(255, 0, 0, 255), white(255, 255, 255, 255), green(0, 255, 0, 255);
    // Same as the clear colour, so a probe expecting it checks that nothing was drawn there.
    const Color4B none(0, 0, 0, 255);
    renderer->setClearColor(Color4F(0, 0, 0, 1));
    renderer->beginFrame();
    renderer->addScissorClipBegin(0, Rect(0, 0, 40, 40));
    addRect(renderer.get(), Rect(0, 0, 64, 64), blue);
    // Reaches from 20 to 60, but only 20 to 40 lies inside the outer clip, so red may show in that
    // square alone.
    renderer->addScissorClipBegin(0, Rect(20, 20, 40, 40));
    addRect(renderer.get(), Rect(0, 0, 64, 64), red);
    renderer->addScissorClipEnd();
    // Lies wholly outside the inner rectangle, so it shows only if ending the inner clip brought
    // the outer one back.
    addRect(renderer.get(), Rect(0, 0, 8, 8), white);  // the outer scissor again
    // Crosses the outer clip's edge at x 40: column 38 must be white and column 41 must stay
    // clear.
    addRect(renderer.get(), Rect(36, 0, 28, 8), white);
    renderer->addScissorClipEnd();
    // Lies outside the outer rectangle, so it shows only if the last end switched the scissor off.
    addRect(renderer.get(), Rect(56, 56, 8, 8), green);  // no scissor
    renderer->render();

    struct Probe {
        int x, y;
        Color4B want;
        const char* where;
    };
    // The probe at (50, 50) tells cutting from replacing: if the inner rectangle simply took the
    // outer one's place, it would be red. Probe y counts upwards, as the design coordinates do.
    const Probe probes[] = {
        {10, 10, blue, "inside the outer only"},
        {30, 30, red, "inside both"},
        {30, 10, blue, "inside the outer, below the inner"},
        {50, 50, none, "inside the inner, outside the outer"},
        {45, 10, none, "outside both"},
        {4, 4, white, "after the inner ended, the outer holds"},
        {38, 4, white, "the outer's last column"},
        {41, 4, none, "past the outer's edge"},
        {60, 60, green, "after both ended"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_COLOR_NEAR(pixel(p.x, p.y), p.want);
    }
}

}  // namespace
