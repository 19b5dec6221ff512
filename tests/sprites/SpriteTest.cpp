// Sprites: quad geometry from rectangles and frames, flips, colour, blend,
// program state, and creation that fails safely.

#include <string>

#include "AtlasFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace sprites_test;

namespace {

// Creates sprites from textures, rectangles, frames and files, then reads back the quad, the
// content size or the command recorded by a frame. Texture coordinates and vertex colours are
// expected to be up to date right after a setter, so most tests never draw; those about commands
// add the sprite to a scene and call drawFrame first. Failing input is checked twice over, by a
// null or unchanged sprite and by a line in the log. The tiling test at the end uses a different
// fixture and compares real pixels.
class SpriteGeometry : public NullSpritesTest {};

struct Corners {
    // Named for the corners of the sprite on screen, not of the texture: with a flip or a quarter
    // turn, bl no longer holds the region's bottom left.
    Vec2 bl, br, tl, tr;  // texture coordinates
};

Corners texCoords(const Sprite* s) {
    const V3F_C4B_T2F_Quad& q = s->getQuad();
    // Turned into Vec2 for its fuzzyEquals, which expectCorners relies on.
    auto v = [](const Tex2F& t) { return Vec2(t.u, t.v); };
    return {v(q.bl.texCoords), v(q.br.texCoords), v(q.tl.texCoords), v(q.tr.texCoords)};
}

void expectCorners(const Corners& got, const Corners& want) {
    // Non-fatal checks, so one run reports all four corners; a swapped pair is what gives away a
    // wrong flip or turn.
    EXPECT_TRUE(got.bl.fuzzyEquals(want.bl, 1e-6f)) << "bl " << got.bl.x << "," << got.bl.y;
    EXPECT_TRUE(got.br.fuzzyEquals(want.br, 1e-6f)) << "br " << got.br.x << "," << got.br.y;
    EXPECT_TRUE(got.tl.fuzzyEquals(want.tl, 1e-6f)) << "tl " << got.tl.x << "," << got.tl.y;
    EXPECT_TRUE(got.tr.fuzzyEquals(want.tr, 1e-6f)) << "tr " << got.tr.x << "," << got.tr.y;
}

struct TexCase {
    const char* name;
    // For a rotated case the size is that of the upright picture, so the region in the texture is
    // height x width texels.
    Rect rect;
    bool rotated, flipX, flipY;
    Corners expected;  // on a 16 x 8 texture
};

class SpriteTexCoords : public SpriteGeometry, public ::testing::WithParamInterface<TexCase> {};

// Plain covers x 4..8 and y 0..4 of a 16 x 8 texture: u = 4 / 16 = 0.25 to 8 / 16 = 0.5, v = 0 to
// 4 / 8 = 0.5. Rotated covers 2 x 4 texels from (8, 0): u = 0.5 to 10 / 16 = 0.625, v = 0 to 0.5.
// BeyondTheTexture runs from -8 / 16 = -0.5 to 24 / 16 = 1.5 and is not clamped.
TEST_P(SpriteTexCoords, MapTheRectangleWithFlipsAndQuarterTurns) {
    const TexCase& c = GetParam();
    Sprite* s = Sprite::createWithTexture(solidTexture(kRed, 16, 8), c.rect, c.rotated);
    ASSERT_NE(s, nullptr);
    // Flips follow the axes of the upright picture even when it is stored turned: RotatedFlipX
    // swaps bl with br and tl with tr, which changes v and leaves u alone.
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    expectCorners(texCoords(s), c.expected);
    // The size never swaps its sides: the rotated 4 x 2 picture is still 4 x 2 on screen.
    EXPECT_EQ(s->getContentSize(), c.rect.size);
}

// u = x / 16, v = y / 8; v = 0 is the top row of the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTexCoords,
    ::testing::Values(TexCase{"Plain",
                              Rect(4, 0, 4, 4),
                              false,
                              false,
                              false,
                              {Vec2(0.25f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.25f, 0), Vec2(0.5f, 0)}},
                      TexCase{"FlipX",
                              Rect(4, 0, 4, 4),
                              false,
                              true,
                              false,
                              {Vec2(0.5f, 0.5f), Vec2(0.25f, 0.5f), Vec2(0.5f, 0), Vec2(0.25f, 0)}},
                      TexCase{"FlipY",
                              Rect(4, 0, 4, 4),
                              false,
                              false,
                              true,
                              {Vec2(0.25f, 0), Vec2(0.5f, 0), Vec2(0.25f, 0.5f), Vec2(0.5f, 0.5f)}},
                      // A 4 x 2 picture in the 2 x 4 texels from (8, 0): its top left is
                      // the region's top right, its bottom left the region's top left.
                      TexCase{"Rotated",
                              Rect(8, 0, 4, 2),
                              true,
                              false,
                              false,
                              {Vec2(0.5f, 0), Vec2(0.5f, 0.5f), Vec2(0.625f, 0), Vec2(0.625f, 0.5f)}},
                      TexCase{"RotatedFlipX",
                              Rect(8, 0, 4, 2),
                              true,
                              true,
                              false,
                              {Vec2(0.5f, 0.5f), Vec2(0.5f, 0), Vec2(0.625f, 0.5f), Vec2(0.625f, 0)}},
                      TexCase{"RotatedFlipY",
                              Rect(8, 0, 4, 2),
                              true,
                              false,
                              true,
                              {Vec2(0.625f, 0), Vec2(0.625f, 0.5f), Vec2(0.5f, 0), Vec2(0.5f, 0.5f)}},
                      // A window larger than the texture, centred on it: coordinates
                      // beyond 0..1, for the wrap modes to fill.
                      TexCase{"BeyondTheTexture",
                              Rect(-8, -4, 32, 16),
                              false,
                              false,
                              false,
                              {Vec2(-0.5f, 1.5f), Vec2(1.5f, 1.5f), Vec2(-0.5f, -0.5f), Vec2(1.5f, -0.5f)}}),
    [](const ::testing::TestParamInfo<TexCase>& info) { return info.param.name; });

TEST_F(SpriteGeometry, TrimmedFramesSitAtTheirOffsetInsideTheOriginalAndFlipsMirrorIt) {
    // Kept 4 x 4 inside an original 6 x 6, its centre 1 right and 1 down of
    // the original's centre: from (2, 0) to (6, 4).
    SpriteFrame* frame = SpriteFrame::createWithTexture(solidTexture(kGreen, 16, 8), Rect(4, 0, 4, 4), false,
                                                        Vec2(1, -1), Size(6, 6));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
    // The margin is (6 - 4) / 2 = 1 on each side; adding the frame's offset (1, -1) gives (2, 0).
    EXPECT_EQ(s->getOffsetPosition(), Vec2(2, 0));
    EXPECT_EQ(s->getQuad().bl.vertices, Vec3(2, 0, 0));
    EXPECT_EQ(s->getQuad().tr.vertices, Vec3(6, 4, 0));
    s->setFlippedX(true);
    s->setFlippedY(true);
    // Mirrored inside the 6 x 6 original: x = 6 - 4 - 2 = 0 and y = 6 - 4 - 0 = 2. Without this a
    // trimmed picture would jump when flipped.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(0, 2));
    // Flips belong to the sprite, not to the frame, so the frame still counts as displayed and the
    // one read back below has its offset unflipped.
    EXPECT_TRUE(s->isFrameDisplayed(frame));

    SpriteFrame* shown = s->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRect(), Rect(4, 0, 4, 4));
    EXPECT_EQ(shown->getOffset(), Vec2(1, -1));
    EXPECT_EQ(shown->getOriginalSize(), Size(6, 6));
}

TEST_F(SpriteGeometry, AFrameNameWithAHashComesFromTheFrameCacheAndUnknownNamesGiveNull) {
    engine::testing::TempAssetRoot root;
    root.write("plist/imgs.plist", atlasPlist(2));
    root.write("plist/atlas.png", atlasPng());
    // Fatal, because without the atlas the name lookups below would fail for the wrong reason.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/imgs.plist"));

    // The hash marks the rest as a frame name instead of a file path; both calls end at the same
    // cache entry.
    Sprite* a = Sprite::create("#green.png");
    Sprite* b = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(6, 6));
    EXPECT_EQ(a->getTexture(), b->getTexture());

    // Switching frames by name keeps the sprite and takes the new geometry.
    a->setSpriteFrame("arrow.png");
    // Green is not rotated and the arrow is, so the switch must carry over the rotation flag along
    // with the rectangle.
    EXPECT_TRUE(a->isTextureRectRotated());
    EXPECT_EQ(a->getContentSize(), Size(4, 2));

    LogCapture log;
    EXPECT_EQ(Sprite::create("#nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // The quotes make this match the bare name only, so the hash has to be gone by the time the
    // message is written. The two null arguments carry no name and do not count here.
    EXPECT_EQ(log.errors("\"nope.png\""), 2) << log.all();
    a->setSpriteFrame("still-nope.png");
    // An unknown name is logged and ignored; the sprite goes on showing the arrow.
    EXPECT_EQ(a->getContentSize(), Size(4, 2));
    EXPECT_EQ(log.errors("still-nope.png"), 1);
}

TEST_F(SpriteGeometry, MissingOrCorruptPictureFilesGiveNullAndALine) {
    engine::testing::TempAssetRoot root;
    std::vector<unsigned char> png = pngOf(solidPixels(4, 4, kRed), 4, 4);
    root.write("img/ok.png", png);
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the size
    // readable and cut into the chunk after it.
    root.write("img/truncated.png", std::vector<unsigned char>(png.begin(), png.begin() + 40));
    root.write("img/garbage.png", std::string("not a picture at all"));

    Sprite* ok = Sprite::create("img/ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), Size(4, 4));
    EXPECT_EQ(ok->getTextureRect(), Rect(0, 0, 4, 4));

    for (const char* bad : {"img/truncated.png", "img/garbage.png", "img/missing.png", ""}) {
        // A new capture for each round, so one file's error cannot satisfy the check for the next.
        LogCapture log;
        EXPECT_EQ(Sprite::create(bad), nullptr) << bad;
        EXPECT_GE(log.errors(bad), 1) << bad << "\n" << log.all();
    }
    LogCapture log;
    ok->setTexture(std::string("img/truncated.png"));
    // A file that cannot be loaded leaves the sprite with the texture it had.
    EXPECT_EQ(ok->getTexture(), TextureCache::getInstance()->getTextureForKey("img/ok.png"));
    EXPECT_GE(log.errors("img/truncated.png"), 1);
}

TEST_F(SpriteGeometry, VertexColourIsTheDisplayedColourAndOpacityPremultipliedForPremultipliedTextures) {
    Node* parent = Node::create();
    // Without the two cascade switches the child would ignore its parent's opacity and colour.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 128, 0));
    Sprite* s = Sprite::createWithTexture(solidTexture(kRed));
    parent->addChild(s);
    // Changed after the sprite joined its parent, so the displayed colour must be worked out
    // again: 200 * 128 / 255 gives 100 for green, and the parent's 0 removes blue. Premultiplying
    // then turns 200 into 100 and 100 into 50.
    s->setColor(Color3B(200, 200, 200));
    // Displayed: (200, 100, 0) at 128; premultiplied: rgb * 128 / 255.
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(100, 50, 0, 128));
    EXPECT_TRUE(s->isOpacityModifyRGB());

    // A straight-alpha texture keeps the rgb.
    auto* straight = Texture2D::create();
    std::vector<unsigned char> px = solidPixels(2, 2, kRed);
    // The last argument declares the pixels not premultiplied.
    straight->initWithData(px.data(), px.size(), PixelFormat::RGBA8888, 2, 2, Size(2, 2), false);
    // The new texture changes how the vertex colour is stored, so the quad has to be recoloured
    // here even though neither colour nor opacity changed.
    s->setTexture(straight);
    EXPECT_FALSE(s->isOpacityModifyRGB());
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(200, 100, 0, 128));
}

TEST_F(SpriteGeometry, BlendFollowsTheTextureUntilSetAndTheNextTextureResetsIt) {
    Sprite* s = Sprite::createWithTexture(solidTexture(kRed));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    s->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);

    auto* straight = Texture2D::create();
    std::vector<unsigned char> px = solidPixels(2, 2, kRed);
    straight->initWithData(px.data(), px.size(), PixelFormat::RGBA8888, 2, 2, Size(2, 2), false);
    // An explicit blend lasts only until the next texture. Code that wants additive blending has
    // to set it again after changing the picture.
    s->setTexture(straight);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // With no texture the sprite falls back to the premultiplied blend.
    s->setTexture(nullptr);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(SpriteGeometry, DrawsOneQuadCommandWithItsTextureBlendAndProgramState) {
    Scene* scene = Scene::create();
    Texture2D* tex = solidTexture(kRed);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(10, 20);
    s->setBlendFunc(BlendFunc::ADDITIVE);
    // Built for a program other than the default sprite one, so the check on the command cannot
    // pass by accident.
    GLProgramState* state = GLProgramState::create(
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    s->setGLProgramState(state);
    scene->addChild(s);
    // It has neither texture nor rectangle, so the scene is expected to yield one command, not
    // two.
    Sprite* empty = Sprite::create();  // nothing to draw
    scene->addChild(empty);
    drawFrame(scene);

    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->type, RenderCommand::Type::QUADS);
    // The command keeps the sprite's own texture object, compared by identity.
    EXPECT_EQ(cmds[0]->texture.get(), tex);
    EXPECT_EQ(cmds[0]->blend, BlendFunc::ADDITIVE);
    EXPECT_EQ(cmds[0]->programState.get(), state);
    EXPECT_EQ(s->getGLProgramState(), state);
    // Centred on its position: a 4 x 4 quad from (8, 18).
    EXPECT_EQ(cmds[0]->vertices[1].vertices, Vec3(8, 18, 0));

    // Null does not leave the sprite without a program; it brings back the shared default state.
    s->setGLProgramState(nullptr);
    EXPECT_EQ(s->getGLProgramState(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_SPRITE));
}

TEST_F(SpriteGeometry, AnUntexturedSpriteWithARectangleDrawsItInItsColour) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create();
    // The rectangle alone gives the sprite its size and makes it drawable. No one has called
    // setTexture, and that separates this sprite from one whose picture was taken away.
    s->setTextureRect(Rect(0, 0, 10, 5));
    s->setColor(Color3B(0, 0, 255));
    scene->addChild(s);
    drawFrame(scene);
    ASSERT_EQ(renderer->getLastFrameCommands().size(), 1u);
    // The command is issued without a texture, so the fill comes from the vertex colours alone.
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->texture.get(), nullptr);
    EXPECT_EQ(s->getQuad().tl.colors, Color4B(0, 0, 255, 255));
    EXPECT_EQ(s->getContentSize(), Size(10, 5));
}

// A picture taken away (the clip player hides an element this way) leaves
// nothing on screen, not a white quad; a new texture brings it back.
TEST_F(SpriteGeometry, ASpriteWhoseTextureIsSetToNullDrawsNothingUntilItGetsOneAgain) {
    Scene* scene = Scene::create();
    Texture2D* tex = solidTexture(kRed);
    Sprite* s = Sprite::createWithTexture(tex);
    scene->addChild(s);
    // The rectangle and size may remain, so the sprite must remember that its texture was removed
    // and skip the draw, unlike the untextured sprite of the test before.
    s->setTexture(nullptr);
    drawFrame(scene);
    EXPECT_TRUE(renderer->getLastFrameCommands().empty());

    s->setTexture(tex);
    drawFrame(scene);
    ASSERT_EQ(renderer->getLastFrameCommands().size(), 1u);
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->texture.get(), tex);

    // Made untextured on purpose, then cleared: nothing either.
    Sprite* plain = Sprite::create();
    plain->setTextureRect(Rect(0, 0, 10, 5));
    // The call itself is what hides the sprite, even though there was no texture to take away.
    plain->setTexture(nullptr);
    // It has its texture again and would add a command of its own, hiding whether the plain sprite
    // draws.
    s->removeFromParent();
    scene->addChild(plain);
    drawFrame(scene);
    EXPECT_TRUE(renderer->getLastFrameCommands().empty());
}

}  // namespace

namespace {

// Needs a real GL context, because wrapping happens when the texture is sampled and does not show
// in the recorded commands.
class SpriteGL : public GLSpritesTest {};

// A texture rectangle larger than the texture, with repeat wrapping, tiles
// the picture; centred on it, the picture's middle lands on the sprite's.
TEST_F(SpriteGL, ARectangleBeyondARepeatingTextureTilesIt) {
    // 2 x 2 texels: red top left, green top right, blue bottom left, white bottom right.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto* tex = Texture2D::create();
    ASSERT_TRUE(tex->initWithData(texels, sizeof texels, PixelFormat::RGBA8888, 2, 2, Size(2, 2), true));
    TexParams p;
    // Nearest filtering keeps neighbouring texels from mixing, so each sampled pixel has one pure
    // colour.
    p.minFilter = p.magFilter = gl::NEAREST;
    // Repeat is what turns coordinates outside 0..1 into copies of the picture; clamping would
    // smear its border texels instead.
    p.wrapS = p.wrapT = gl::REPEAT;
    tex->setTexParameters(p);
    // A 4 x 4 window centred on the 2 x 2 picture, each texel 8 pixels.
    Sprite* s = Sprite::createWithTexture(tex, Rect(-1, -1, 4, 4));
    // 4 texels * 8 = 32 pixels, centred on 32, which gives the range 16..48.
    s->setScale(8);
    s->setPosition(32, 32);
    Scene* scene = Scene::create();
    scene->addChild(s);
    drawFrame(scene);

    // Samples sit in the middle of a texel's 8 x 8 pixels. For pixel (28, 36), x is (28 - 16) / 8
    // = 1.5, so column 1 of the window, which starts at -1: texel 0. Pixel y counts upwards, so
    // the row is (48 - 36) / 8 = 1.5, texel 0 as well.
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    // The window's texel (x, y), counted from the picture's top left, shows
    // texel (x mod 2, y mod 2); the window covers x, y = -1 .. 2 on 16..48.
    EXPECT_COLOR_NEAR(pixel(28, 36), red);    // texel (0, 0)
    EXPECT_COLOR_NEAR(pixel(36, 36), green);  // texel (1, 0)
    EXPECT_COLOR_NEAR(pixel(28, 28), blue);   // texel (0, 1)
    EXPECT_COLOR_NEAR(pixel(36, 28), white);  // texel (1, 1)
    // Samples left of and above the picture, where the coordinates are negative: -1 has to wrap to
    // 1, not to 0.
    EXPECT_COLOR_NEAR(pixel(20, 44), white);  // texel (-1, -1) repeats (1, 1)
    EXPECT_COLOR_NEAR(pixel(44, 20), red);    // texel (2, 2) repeats (0, 0)
}

}  // namespace
