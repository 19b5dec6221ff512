// The blur sprite: its pixels on GL against a CPU tent reference, pass-through
// values, what the null backend records, failures, and a re-created context.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Image.h"
#include "engine/render/Shaders.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/ui/SpriteBlur.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

namespace {

using engine::Color4B;
// Sprite, window and texture share this one size, so a drawn pixel matches one texel. gradient()
// also leans on the value: 4 * 63 = 252 still fits a byte.
constexpr int kSize = 64;  // the view, design area and textures
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// RGBA rows, top first: red left of column 32, blue from it on.
std::vector<unsigned char> halfRedHalfBlue() {
    std::vector<unsigned char> px = testsupport::solidPixels(kSize, kSize, kBlue);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
            px[i] = 255;
            px[i + 2] = 0;
        }
    return px;
}

// Every texel different: (4x, 4y, 255 - 4x) at column x, row y from the top.
std::vector<unsigned char> gradient() {
    std::vector<unsigned char> px(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
            px[i] = static_cast<unsigned char>(4 * x);
            px[i + 1] = static_cast<unsigned char>(4 * y);
            px[i + 2] = static_cast<unsigned char>(255 - 4 * x);
            px[i + 3] = 255;
        }
    return px;
}

engine::Texture2D* textureOf(const std::vector<unsigned char>& px) {
    auto* t = engine::Texture2D::create();
    t->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, kSize, kSize,
                    engine::Size(kSize, kSize), true);
    return t;
}

// A colour within `tolerance` per channel, with where it was read.
void expectColor(const Color4B& got, const Color4B& want, int tolerance, const std::string& where) {
    EXPECT_TRUE(testsupport::colorNear(got, want, tolerance))
        << where << ": got " << testsupport::colorText(got) << ", want " << testsupport::colorText(want);
}

Color4B texel(const std::vector<unsigned char>& px, int x, int y) {
    size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
    return Color4B(px[i], px[i + 1], px[i + 2], px[i + 3]);
}

// The blur of one column of a picture that changes only along x, computed
// as the shader does: offsets from -r in steps of r / n while below r, tent
// weights, linear filtering between texel centres, coordinates clamped to
// the edge. The weights along y are the same for every column, so they
// cancel.
Color4B tentReference(const std::vector<unsigned char>& px, int column, float r, float n) {
    // Needs r and n above 0. With r at 0 the loop would stop before its first sample and total
    // would stay 0, leaving nothing to divide by, so the pass-through tests compare with the plain
    // texture instead.
    n = std::min(n, SpriteBlur::kMaxSampleNum);
    // For r 16 and n 4 the step is 4: offsets -16, -12 and so on up to 12, with weights 0, 4, 8,
    // 12, 16, 12, 8, 4, which total 64.
    const float step = r / n;
    float sum[4] = {0, 0, 0, 0}, total = 0;
    for (int i = 0;; ++i) {
        // Worked out from i instead of adding step each round, so rounding does not pile up. If it
        // still let a sample at r through, its weight would be about 0.
        float x = -r + static_cast<float>(i) * step;
        if (x >= r) break;
        float w = r - std::fabs(x);
        float t = column + x;  // texel-centre units: column c's centre is c
        // floor, not a plain cast, because t goes below 0 near the left edge: -1.2 must give i0 -2
        // and f 0.8, while a cast would give -1 and a negative fraction.
        int i0 = static_cast<int>(std::floor(t));
        float f = t - static_cast<float>(i0);
        // Row 0 stands for any row, since the picture does not change along y. Clamping the two
        // neighbours separately repeats the edge column: at t = 63.5 both become column 63.
        Color4B a = texel(px, std::clamp(i0, 0, kSize - 1), 0);
        Color4B b = texel(px, std::clamp(i0 + 1, 0, kSize - 1), 0);
        const float av[4] = {float(a.r), float(a.g), float(a.b), float(a.a)};
        const float bv[4] = {float(b.r), float(b.g), float(b.b), float(b.a)};
        for (int k = 0; k < 4; ++k) sum[k] += w * (av[k] + (bv[k] - av[k]) * f);
        total += w;
    }
    auto channel = [&](int k) { return static_cast<uint8_t>(std::lround(sum[k] / total)); };
    return Color4B(channel(0), channel(1), channel(2), channel(3));
}

class BlurGL : public testsupport::BackendTest {
protected:
    BlurGL() : BackendTest(engine::RenderBackend::Kind::GL, "blur", true) {}

    // The sprite drawn 1:1 over the whole window.
    void drawAlone(SpriteBlur* blur) {
        // The scene is held only for the length of the call. A test that draws the same sprite
        // more than once keeps its own RefPtr to it, as the image file test does.
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        // A node has one parent at a time, and on a second call the sprite may still sit in the
        // scene of the call before.
        if (blur->getParent()) blur->removeFromParent();
        blur->setPosition(kSize / 2.0f, kSize / 2.0f);
        scene->addChild(blur);
        drawFrame(scene.get());
    }
};

TEST_F(BlurGL, AHalfRedHalfBlueTextureStaysPureAwayFromTheEdgeAndMatchesTheTentAtIt) {
    const std::vector<unsigned char> px = halfRedHalfBlue();
    SpriteBlur* blur = SpriteBlur::createWithTexture(textureOf(px), 16, 4);
    ASSERT_NE(blur, nullptr);
    drawAlone(blur);
    const int row = kSize / 2;
    // The tent's outer samples reach 12 texels (the one at 16 weighs 0).
    for (int x = 0; x < 20; ++x)
        expectColor(pixel(x, row), kRed, 0, std::string("column ") + std::to_string(x));
    // Column 19 + 12 = 31 is still red and 44 - 12 = 32 is already blue, so outside columns 20 to
    // 43 the samples see one colour and tolerance 0 holds.
    for (int x = 44; x < kSize; ++x)
        expectColor(pixel(x, row), kBlue, 0, std::string("column ") + std::to_string(x));
    for (int x = 0; x < kSize; ++x)
        expectColor(pixel(x, row), tentReference(px, x, 16, 4), 2,
                    std::string("column ") + std::to_string(x));
    // Red still left of the edge, blue right of it.
    EXPECT_GT(pixel(31, row).r, pixel(31, row).b);
    // By the tent, column 31 takes weight 40 of 64 from red, about (159, 0, 96), and column 32
    // takes 24 of 64, about (96, 0, 159). A picture shifted by one texel would break one of the
    // two checks.
    EXPECT_LT(pixel(32, row).r, pixel(32, row).b);
    // The same down the whole column: the picture changes only along x.
    for (int y = 0; y < kSize; y += 7)
        expectColor(pixel(30, y), pixel(30, row), 1, std::string("row ") + std::to_string(y));
}

// Radius and sample number against the CPU loop, including steps between
// texels and a sample number above the cap (blurred as the cap).
struct TentCase {
    const char* name;
    float radius, sampleNum;
};

// WithParamInterface adds just the parameter, because BlurGL already brings the test base class;
// TestWithParam would bring a second one.
class BlurTent : public BlurGL, public ::testing::WithParamInterface<TentCase> {};

TEST_P(BlurTent, EveryColumnMatchesTheReference) {
    const TentCase& c = GetParam();
    const std::vector<unsigned char> px = halfRedHalfBlue();
    SpriteBlur* blur = SpriteBlur::createWithTexture(textureOf(px), c.radius, c.sampleNum);
    ASSERT_NE(blur, nullptr);
    drawAlone(blur);
    for (int x = 0; x < kSize; ++x)
        expectColor(pixel(x, 20), tentReference(px, x, c.radius, c.sampleNum), 3,
                    std::string("column ") + std::to_string(x));
}

// 6 / 2.5 steps by 2.4 texels and 3 / 12 by 0.25, so samples land between texel centres and the
// linear filter counts. The reference cuts 40 to the cap, and the sprite is expected to do the
// same.
INSTANTIATE_TEST_SUITE_P(Tables, BlurTent,
                         ::testing::Values(TentCase{"radius6HalfSteps", 6, 2.5f},
                                           TentCase{"radius3Fine", 3, 12}, TentCase{"aboveTheCap", 5, 40}),
                         [](const ::testing::TestParamInfo<TentCase>& info) {
                             return std::string(info.param.name);
                         });

// No blur: the texture comes through texel for texel.
struct PassCase {
    const char* name;
    float radius, sampleNum;
};

class BlurPassThrough : public BlurGL, public ::testing::WithParamInterface<PassCase> {};

TEST_P(BlurPassThrough, TheTextureIsDrawnUnchanged) {
    const PassCase& c = GetParam();
    // Neighbouring texels differ by 4 while the tolerance is 1, so even a shift of one texel would
    // be noticed.
    const std::vector<unsigned char> px = gradient();
    SpriteBlur* blur = SpriteBlur::createWithTexture(textureOf(px), c.radius, c.sampleNum);
    ASSERT_NE(blur, nullptr);
    drawAlone(blur);
    // Texture rows are stored from the top and pixel() counts rows from the bottom, hence the
    // flip: pixel row 0 is compared with texture row 63.
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3)
            expectColor(pixel(x, y), texel(px, x, kSize - 1 - y), 1,
                        std::string("at ") + std::to_string(x) + ", " + std::to_string(y));
}

// In the reference loop a sample number of 1 leaves offsets -16 and 0 with weights 0 and 16, so
// just the centre texel counts. With 0.5 the step is 32 and the one sample has weight 0, which
// gives no mean at all; the plain texture is expected there too, as for a zero or negative radius.
INSTANTIATE_TEST_SUITE_P(Tables, BlurPassThrough,
                         ::testing::Values(PassCase{"radius0", 0, 4}, PassCase{"sampleNum1", 16, 1},
                                           PassCase{"sampleNumBelow1", 16, 0.5f},
                                           PassCase{"negativeRadius", -4, 4}),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BlurGL, AnImageFileDrawsUnblurredUntilRadiusAndSampleNumberAreSet) {
    engine::testing::TempAssetRoot assets;
    engine::testing::TempDir scratch;
    const std::vector<unsigned char> px = halfRedHalfBlue();
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(px.data(), px.size(), kSize, kSize));
    std::vector<unsigned char> png;
    ASSERT_TRUE(image.encodePNG(&png));
    assets.write("pic/half.png", png);

    SpriteBlur* blur = SpriteBlur::create("pic/half.png");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->getBlurRadius(), 0.0f);
    EXPECT_EQ(blur->getBlurSampleNum(), 0.0f);
    // Three draws follow, and the scene of a draw may be gone before the next one; this reference
    // keeps the sprite alive between them.
    engine::RefPtr<SpriteBlur> keep(blur);
    drawAlone(blur);
    EXPECT_COLOR_WITHIN(pixel(31, 10), kRed, 0);
    EXPECT_COLOR_WITHIN(pixel(32, 10), kBlue, 0);

    blur->setBlurRadius(16);
    drawAlone(blur);
    EXPECT_COLOR_WITHIN(pixel(31, 10), kRed, 0);  // one sample per axis still: unblurred
    blur->setBlurSampleNum(4);
    drawAlone(blur);
    EXPECT_COLOR_WITHIN(pixel(31, 10), tentReference(px, 31, 16, 4), 2);
}

TEST_F(BlurGL, ARecreatedContextInstallsTheProgramAgainWithTheSameValues) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const size_t listenersBefore = dispatcher->getListenerCount();
    const std::vector<unsigned char> px = halfRedHalfBlue();
    engine::RefPtr<SpriteBlur> blur(SpriteBlur::createWithTexture(textureOf(px), 16, 4));
    ASSERT_TRUE(blur);
    // Changed after creation, so that the new program state must carry the current value 2 and not
    // the 4 passed to createWithTexture.
    blur->setBlurSampleNum(2);
    // Holding the old state keeps its address in use. If it were freed, the new state could land
    // at the same address and the pointer comparison would fail without cause.
    engine::RefPtr<engine::GLProgramState> before(blur->getCustomGLProgramState());
    ASSERT_TRUE(before);

    renderer->simulateContextRecreated();
    engine::GLProgramState* after = blur->getCustomGLProgramState();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.get());
    ASSERT_NE(after->getUniform("sampleNum"), nullptr);
    EXPECT_EQ(after->getUniform("sampleNum")->floats[0], 2.0f);
    EXPECT_EQ(after->getUniform("blurRadius")->floats[0], 16.0f);
    // With 2 samples column 30 gets weight 24 of 32 from red, about 191; with the 4 it was created
    // with it would get 40 of 64, about 159.
    drawAlone(blur.get());
    EXPECT_COLOR_WITHIN(pixel(30, 5), tentReference(px, 30, 16, 2), 2);

    // A sprite that is gone listens no more.
    if (blur->getParent()) blur->removeFromParent();
    // The autorelease pool may hold a reference too, so the sprite is destroyed only once both the
    // RefPtr and the pool have let go.
    blur.reset();
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(dispatcher->getListenerCount(), listenersBefore);
    // A listener left behind would now call into a destroyed sprite.
    renderer->simulateContextRecreated();
}

class BlurNull : public testsupport::BackendTest {
protected:
    BlurNull() : BackendTest(engine::RenderBackend::Kind::Null, "blur", true) {}
};

TEST_F(BlurNull, DrawnIntoARenderTargetTheBlurProgramAndItsThreeUniformsAreRecorded) {
    // The sides differ, so a swapped width and height would show in resolution.
    SpriteBlur* blur = SpriteBlur::createWithTexture(testsupport::solidTexture(kRed, 48, 20), 16, 4);
    ASSERT_NE(blur, nullptr);
    engine::RenderTexture* target = engine::RenderTexture::create(kSize, kSize);
    ASSERT_NE(target, nullptr);
    blur->setPosition(24, 10);
    // The visit has to lie between begin and end for its quad to be recorded between the two
    // target commands; render() then makes them the last frame's commands.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(blur);
    target->end();
    renderer->render();

    const auto& commands = renderer->getLastFrameCommands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0]->type, engine::RenderCommand::Type::RENDER_TARGET_BEGIN);
    EXPECT_EQ(commands[2]->type, engine::RenderCommand::Type::RENDER_TARGET_END);
    const engine::RenderCommand* quad = commands[1];
    ASSERT_EQ(quad->type, engine::RenderCommand::Type::QUADS);
    ASSERT_TRUE(quad->programState);
    const engine::GLProgram* program = quad->programState->getGLProgram();
    EXPECT_EQ(program->getVertexSource(), engine::shaders::positionTextureColorNoMVP_vert);
    EXPECT_NE(program->getFragmentSource().find("uniform float blurRadius;"), std::string::npos);
    const auto* resolution = quad->programState->getUniform("resolution");
    const auto* radius = quad->programState->getUniform("blurRadius");
    const auto* samples = quad->programState->getUniform("sampleNum");
    ASSERT_TRUE(resolution && radius && samples);
    EXPECT_EQ(resolution->kind, engine::GLProgramState::Uniform::Kind::VEC2);
    EXPECT_EQ(resolution->floats[0], 48.0f);  // the texture's pixels
    EXPECT_EQ(resolution->floats[1], 20.0f);
    EXPECT_EQ(radius->floats[0], 16.0f);
    EXPECT_EQ(samples->floats[0], 4.0f);
    EXPECT_EQ(quad->programState->getUniforms().size(), 3u);

    blur->setBlurRadius(8);
    EXPECT_EQ(blur->getCustomGLProgramState()->getUniform("blurRadius")->floats[0], 8.0f);
}

TEST_F(BlurNull, OverTheSourceSpritesTextureAtItsFullSize) {
    // The source shows just a 5 x 5 piece of its texture; the blur sprite takes the texture but
    // not that rectangle.
    engine::Sprite* source =
        engine::Sprite::createWithTexture(testsupport::solidTexture(kBlue, 30, 12), engine::Rect(2, 2, 5, 5));
    SpriteBlur* blur = SpriteBlur::create(source, 4, 2);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->getTexture(), source->getTexture());
    EXPECT_EQ(blur->getTextureRect(), engine::Rect(0, 0, 30, 12));
    EXPECT_EQ(blur->getContentSize(), engine::Size(30, 12));
    EXPECT_EQ(blur->getBlurRadius(), 4.0f);
    EXPECT_EQ(blur->getBlurSampleNum(), 2.0f);
}

TEST_F(BlurNull, WhatCannotBeInitialisedIsNull) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const size_t listenersBefore = dispatcher->getListenerCount();
    testsupport::LogCapture log;
    EXPECT_EQ(SpriteBlur::create(nullptr, 16, 4), nullptr);
    EXPECT_EQ(SpriteBlur::create(engine::Sprite::create(), 16, 4), nullptr);  // a sprite without texture
    EXPECT_EQ(SpriteBlur::createWithTexture(nullptr, 16, 4), nullptr);
    EXPECT_EQ(SpriteBlur::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(SpriteBlur::create(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(SpriteBlur::create(""), nullptr);
    EXPECT_GE(log.count(engine::LogLevel::Error, "no blur sprite"), 5) << log.all();
    // Nothing half-made is left listening.
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(dispatcher->getListenerCount(), listenersBefore);
}

}  // namespace
