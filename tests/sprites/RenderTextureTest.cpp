// Render textures: drawing into them, their sprite, saving PNG files.

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "AtlasFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shaders.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/Screenshot.h"

using namespace engine;
using namespace sprites_test;

namespace {

// Draws nodes into render textures and compares the pixels, taken from newImage() or from a saved
// PNG, with known colours or with the screen. Tests on the GL fixture look at real pixels, while
// those on the null fixture look at recorded commands, refusals and log lines. Drawing between
// begin and end only queues work, as does saveToFile, so a test must call render() or step a frame
// before it looks at the result. Image rows count from the top, whereas node positions and the
// fixture's pixel() count from the bottom.
const Color4B kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

// A PNG file read back with libpng itself, not with the engine's decoder, so
// a fault shared by our writer and reader cannot hide. RGBA rows, top first.
struct Decoded {
    // Stays false, with width and height zero, unless the whole file was read, so tests check it
    // before they call at().
    bool ok = false;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    Color4B at(int x, int y) const {  // y from the top
        // Four bytes per pixel, rows packed without padding: in an 8 pixel wide picture (6, 1)
        // starts at byte (1 * 8 + 6) * 4 = 56. The caller keeps x and y inside the picture.
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

Decoded decodePng(const std::string& path) {
    Decoded d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng refuses the struct unless the version is set and the rest is zero before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. It makes libpng deliver four channels even for a file
    // without alpha, whose pixels then come out opaque.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first, as at() expects.
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return d;
    }
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.ok = true;
    return d;
}

// 2 x 2 texels: red top left, green top right, blue bottom left, white
// bottom right; nearest filtering.
Texture2D* quadrants() {
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto* t = Texture2D::create();
    t->initWithData(texels, sizeof texels, PixelFormat::RGBA8888, 2, 2, Size(2, 2), true);
    // The tests enlarge these four texels 4, 8 or 10 times. With linear filtering the colours
    // would blend across the quadrants and the probes would not read pure ones.
    t->setAliasTexParameters();
    return t;
}

// The sprite program with red and green swapped: proof the custom one drew.
const char* const kSwapFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_gain;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    gl_FragColor = vec4(c.g, c.r, c.b * u_gain, c.a);
}
)";

class RenderTextureGL : public GLSpritesTest {
protected:
    // saveToFile is given bare file names, and the tests look for the files under this path.
    engine::testing::TempWritablePath writable;
};

TEST_F(RenderTextureGL, AProgramFromSourceDrawsIntoItAndThePngOnDiskHoldsThosePixels) {
    GLProgram* program =
        GLProgram::createWithByteArrays(shaders::positionTextureColorNoMVP_vert, kSwapFragment);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // The fragment shader multiplies blue by u_gain. A uniform that is never set reads as 0, which
    // would turn the blue quadrant black and the white one yellow.
    state->setUniformFloat("u_gain", 1.0f);

    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setGLProgramState(state);
    // 2 texels times 4 is 8 pixels, so centred on (4, 4) the sprite fills the 8 x 8 target
    // exactly.
    s->setScale(4);
    s->setPosition(4, 4);

    int calls = 0;
    std::string savedPath;
    RenderTexture* savedRt = nullptr;
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(s);
    rt->end();
    // The lambda holds references to locals and runs in a later frame, so those locals have to
    // live until the second step below.
    ASSERT_TRUE(rt->saveToFile("shot.png", true, [&](RenderTexture* r, const std::string& path) {
        ++calls;
        savedRt = r;
        savedPath = path;
    }));
    const std::string expectedPath = writable.path() + "shot.png";

    // Drawn and written during the next frame's render; the callback comes
    // at the start of the frame after.
    engine::testing::step(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(expectedPath));
    engine::testing::step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(savedRt, rt);
    EXPECT_EQ(savedPath, expectedPath);

    Decoded png = decodePng(expectedPath);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 8);
    ASSERT_EQ(png.height, 8);
    // Red and green swapped, the picture upright in the file.
    EXPECT_COLOR_NEAR(png.at(1, 1), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(png.at(6, 1), Color4B(255, 0, 0, 255));
    EXPECT_COLOR_NEAR(png.at(1, 6), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(png.at(6, 6), kWhite);

    // Opened only now, so that the error counted below can come from nothing but the faulty
    // shader.
    LogCapture log;
    EXPECT_EQ(
        GLProgram::createWithByteArrays(shaders::positionTextureColorNoMVP_vert, "void main() { oops }"),
        nullptr);
    EXPECT_GE(log.errors("rejected"), 1) << log.all();
}

TEST_F(RenderTextureGL, ItsSpriteShowsThePictureUprightWhileARawTextureSpriteShowsItUpsideDown) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setScale(8);
    s->setPosition(8, 8);
    rt->beginWithClear(0, 0, 0, 1);
    rt->visitNode(s);
    rt->end();

    Scene* scene = Scene::create();
    rt->setPosition(16, 32);  // the sprite is centred on the render texture
    scene->addChild(rt);
    // Uses the same texture without the vertical flip that the render texture's own sprite
    // carries.
    Sprite* raw = Sprite::createWithTexture(rt->getSprite()->getTexture());
    raw->setPosition(48, 32);
    scene->addChild(raw);
    drawFrame(scene);

    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    // Both pictures are 16 x 16. The first covers 8..24 x 24..40, so (10, 36) lies in its top left
    // quarter and (20, 28) in its bottom right. The raw one covers 40..56 x 24..40, and its top
    // left quarter at (42, 36) shows the blue that was drawn at the bottom left.
    EXPECT_COLOR_NEAR(pixel(10, 36), Color4B(255, 0, 0, 255));  // top left
    EXPECT_COLOR_NEAR(pixel(20, 28), kWhite);                   // bottom right
    EXPECT_COLOR_NEAR(pixel(42, 36), Color4B(0, 0, 255, 255));  // raw: bottom left on top
}

TEST_F(RenderTextureGL, BeginKeepsWhatItHoldsAndClearReplacesIt) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    // Plain begin must not clear: the red from the line above has to survive wherever the blue
    // rectangle, x from 0 to 2, does not cover it.
    rt->begin();
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(2, 4), Color4F(0, 0, 1, 1));
    rt->visitNode(d);
    rt->end();
    // Runs the queued clear and drawing. newImage reads what the texture holds at the time of the
    // call, so it has to come after this.
    renderer->render();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    auto at = [&](int x, int y) {
        const unsigned char* p = image->getData() + (static_cast<size_t>(y) * 4 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_COLOR_NEAR(at(0, 0), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(at(3, 3), Color4B(255, 0, 0, 255));

    LogCapture log;
    // The bracket is already closed, so this end and the visit after it are both misuse. Each must
    // log exactly one error.
    rt->end();
    rt->visitNode(d);
    EXPECT_EQ(log.errors("end without begin"), 1);
    EXPECT_EQ(log.errors("outside begin/end"), 1);
}

TEST_F(RenderTextureGL, SixteenBitAndDepthStencilFormatsDrawAndSave) {
    RenderTexture* light = RenderTexture::create(8, 8, PixelFormat::RGBA4444);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getPixelFormat(), PixelFormat::RGBA4444);
    // Four bits hold alpha in steps of 1/15, and 0.5 falls between 7/15 and 8/15. The test expects
    // 8/15, which is 136 of 255, within 10; 7/15 would read 119 and fail.
    light->beginWithClear(1, 0, 0, 0.5f);
    light->end();
    ASSERT_TRUE(light->saveToFile("light.png"));

    // Clipping inside a render texture needs its stencil buffer.
    RenderTexture* masked = RenderTexture::create(16, 16, PixelFormat::RGBA8888, true);
    ASSERT_NE(masked, nullptr);
    EXPECT_TRUE(masked->hasDepthStencil());
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect(Vec2(0, 0), Vec2(8, 16), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(shape);
    Sprite* fill = Sprite::createWithTexture(solidTexture(kWhite, 16, 16));
    fill->setPosition(8, 8);
    clip->addChild(fill);
    // The last two values clear depth and stencil. The clip is decided by the stencil buffer, so
    // it has to start from a known state.
    masked->beginWithClear(0, 0, 0, 1, 1, 0);
    masked->visitNode(clip);
    masked->end();
    ASSERT_TRUE(masked->saveToFile("masked.png", false));
    // One frame carries out both queued saves, so the two files can be read straight after it.
    engine::testing::step(1);

    Decoded a = decodePng(writable.path() + "light.png");
    ASSERT_TRUE(a.ok);
    // 4 bits per channel: half alpha is stored as 8/15.
    EXPECT_TRUE(testsupport::colorNear(a.at(3, 3), Color4B(255, 0, 0, 136), 10))
        << testsupport::colorText(a.at(3, 3));

    Decoded m = decodePng(writable.path() + "masked.png");
    ASSERT_TRUE(m.ok);
    // The shape covers x from 0 to 8. At 3 the white fill shows, while at 12 it is clipped away
    // and the black of the clear remains.
    EXPECT_COLOR_NEAR(m.at(3, 8), kWhite);
    EXPECT_COLOR_NEAR(m.at(12, 8), kBlack);
}

TEST_F(RenderTextureGL, ATextureOfTheWindowSizeCapturesExactlyWhatTheScreenShows) {
    // A wide window: the 64 x 64 design area is letterboxed into 96 x 64.
    auto* view = GLView::createWithRect("wide", Rect(0, 0, 96, 64));
    // SHOW_ALL takes the smaller of 96/64 and 64/64, so the scale is 1 and the 64 wide scene sits
    // between two bars of 16 pixels.
    view->setDesignResolutionSize(kSize, kSize, ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setOpenGLView(view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 128, 0, 255)));
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setScale(10);
    s->setPosition(20, 40);
    scene->addChild(s);
    drawFrame(scene);
    Image* screen = renderer->newImage();
    ASSERT_NE(screen, nullptr);

    RenderTexture* rt = RenderTexture::create(96, 64);
    // Opaque black, to match the bars beside the scene on the screen; another clear colour would
    // differ there.
    rt->beginWithClear(0, 0, 0, 1);
    rt->visitNode(scene);
    rt->end();
    renderer->render();
    Image* shot = rt->newImage();
    ASSERT_NE(shot, nullptr);
    // Stops the test on a mismatch, because the loop below indexes both buffers by one length.
    ASSERT_EQ(shot->getDataLen(), screen->getDataLen());
    // Counts differing bytes, so a bad picture gives one failure with a number instead of
    // thousands. The bytes are promoted to int before the subtraction, so abs sees negative
    // differences too, and 2 steps of rounding are allowed.
    size_t differing = 0;
    for (size_t i = 0; i < shot->getDataLen(); ++i)
        if (std::abs(shot->getData()[i] - screen->getData()[i]) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
}

// The runner's screenshot: an inverted clip over a red scene shows the red
// inside the shape and the clipped child outside it, in the file as on the
// screen (without a stencil the saved picture came out black).
TEST_F(RenderTextureGL, AScreenshotClipsAsTheScreenDoes) {
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(red));
    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect(Vec2(0, 0), Vec2(32, 64), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(shape);
    clip->setInverted(true);
    Sprite* fill = Sprite::createWithTexture(solidTexture(green, kSize, kSize));
    fill->setPosition(kSize / 2, kSize / 2);
    clip->addChild(fill);
    scene->addChild(clip);
    Director::getInstance()->runWithScene(scene);
    engine::testing::step(1);
    // Copied before the screenshot is taken, so it holds the frame as the step above drew it.
    Image* screen = renderer->newImage();
    ASSERT_NE(screen, nullptr);

    std::string why;
    // Unlike RenderTexture's saveToFile, this has written the file by the time it returns, so no
    // frame is stepped before decoding.
    ASSERT_TRUE(engine::testing::saveScreenshot(writable.path() + "shot.png", *renderer, &why)) << why;
    Decoded shot = decodePng(writable.path() + "shot.png");
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.width, kSize);
    ASSERT_EQ(shot.height, kSize);
    // x = 10 is inside the shape, which spans 0 to 32, and the inverted clip hides the green
    // there. x = 50 is outside it, where the green shows.
    EXPECT_COLOR_NEAR(shot.at(10, 30), red);
    EXPECT_COLOR_NEAR(shot.at(50, 30), green);
    ASSERT_EQ(shot.rgba.size(), screen->getDataLen());
    size_t differing = 0;
    for (size_t i = 0; i < shot.rgba.size(); ++i)
        if (std::abs(shot.rgba[i] - screen->getData()[i]) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
}

class RenderTextureNull : public NullSpritesTest {
protected:
    engine::testing::TempWritablePath writable;
};

TEST_F(RenderTextureNull, AScreenshotIsRefusedWithItsReason) {
    Director::getInstance()->runWithScene(Scene::create());
    engine::testing::step(1);
    std::string why;
    EXPECT_FALSE(engine::testing::saveScreenshot(writable.path() + "shot.png", *renderer, &why));
    EXPECT_NE(why.find("draws no pixels"), std::string::npos) << why;
    // A refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable.path() + "shot.png"));
}

TEST_F(RenderTextureNull, RecordsTheBracketButWritesNoFileAndSaysSo) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    RefPtr<RenderTexture> hold(rt);  // past the frames below, which drain the pool
    rt->beginWithClear(1, 1, 1, 1);
    rt->visitNode(Sprite::createWithTexture(solidTexture(kRed)));
    rt->end();
    int calls = 0;
    // Accepting the request only means it was queued. That nothing can be written comes out when
    // the command runs, so the warning is awaited after render() below.
    ASSERT_TRUE(rt->saveToFile("none.png", true, [&](RenderTexture*, const std::string&) { ++calls; }));
    LogCapture log;
    renderer->render();
    // Two more frames are enough for a callback to arrive if one were pending. None may come for a
    // file that was not written.
    engine::testing::step(2);

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(writable.path() + "none.png"));
    EXPECT_EQ(log.count(LogLevel::Warn, "not written"), 1) << log.all();
    EXPECT_EQ(rt->newImage(), nullptr);
}

TEST_F(RenderTextureNull, TheCommandsAreARenderTargetBracketInTheOrderAdded) {
    using T = RenderCommand::Type;
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(Sprite::createWithTexture(solidTexture(kRed)));
    rt->end();
    // The save is recorded as the CUSTOM command, after the end of the bracket, so it runs once
    // the drawing into the target is complete.
    rt->saveToFile("x.png");
    renderer->render();
    std::vector<T> seen;
    // Copies the types out in recorded order, so that one comparison checks the number of commands
    // as well as their sequence.
    for (const RenderCommand* c : renderer->getLastFrameCommands()) seen.push_back(c->type);
    EXPECT_EQ(seen, (std::vector<T>{T::RENDER_TARGET_BEGIN, T::QUADS, T::RENDER_TARGET_END, T::CUSTOM}));
    const RenderCommand* begin = renderer->getLastFrameCommands()[0];
    EXPECT_EQ(begin->target.get(), rt->getRenderTarget());
    EXPECT_TRUE(begin->clear.color);
}

TEST_F(RenderTextureNull, BadRequestsAreRefusedWithALine) {
    LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
    EXPECT_EQ(RenderTexture::create(8, 8, PixelFormat::A8), nullptr);
    RenderTexture* rt = RenderTexture::create(8, 8);
    // The name is judged at the call: the extension alone gets the request refused, before
    // anything is drawn.
    EXPECT_FALSE(rt->saveToFile("shot.jpg"));
    EXPECT_GE(log.errors("0x8"), 1) << log.all();
    EXPECT_GE(log.errors("A8"), 1) << log.all();
    EXPECT_GE(log.errors("shot.jpg"), 1) << log.all();

    // Without a renderer on the director, begin and end draw nothing.
    Director::getInstance()->setRenderer(nullptr);
    rt->begin();
    EXPECT_FALSE(rt->isDrawing());
    rt->end();
    // The file name is acceptable this time, so the refusal comes from the missing renderer.
    EXPECT_FALSE(rt->saveToFile("shot.png"));
}

}  // namespace
