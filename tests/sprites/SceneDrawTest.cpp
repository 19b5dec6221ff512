// A small scene of every drawing node, drawn with GL (chosen pixels) and
// recorded on the null backend (the command list).

#include <string>
#include <vector>

#include "AtlasFixture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace sprites_test;

namespace {

const Color4B kBackground(0, 0, 64, 255), kWhite(255, 255, 255, 255), kMagenta(255, 0, 255, 255),
    kCyan(0, 255, 255, 255);

struct SmallScene {
    Scene* scene = nullptr;
    Texture2D* atlas = nullptr;
    Label* label = nullptr;
};

// On a 64 x 64 design area:
//   a colour layer over everything;
//   atlas sprites: red x2 at (8, 56) -> 4..12 x 52..60; the quarter-turned
//   arrow x4 at (40, 56) -> 32..48 x 52..60 (blue top half, yellow bottom);
//   the trimmed green x2 at (56, 40): kept part 54..62 x 34..42;
//   a nine-slice of a 6 x 6 panel (2-texel red frame, white inside) at
//   20 x 12 around (14, 30) -> 4..24 x 24..36;
//   a clipped magenta square 24..40 x 16..32 seen through a draw-node
//   rectangle 28..36 x 20..28;
//   a radial progress timer at 25% over a cyan 16 x 16 at (52, 16): the
//   quarter 52..60 x 16..24.
SmallScene buildScene(const engine::testing::TempAssetRoot& root) {
    root.write("plist/imgs.plist", atlasPlist(2));
    root.write("plist/atlas.png", atlasPng());
    std::vector<unsigned char> panel = solidPixels(6, 6, kRed);
    paint(panel, 6, 2, 2, 2, 2, kWhite);
    root.write("img/panel.png", pngOf(panel, 6, 6));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/imgs.plist"));

    SmallScene s;
    s.scene = Scene::create();
    s.scene->addChild(LayerColor::create(kBackground));

    Sprite* red = Sprite::create("#red.png");
    red->setScale(2);
    red->setPosition(8, 56);
    s.scene->addChild(red);
    Sprite* arrow = Sprite::createWithSpriteFrameName("arrow.png");
    arrow->setScale(4);
    arrow->setPosition(40, 56);
    s.scene->addChild(arrow);
    Sprite* green = Sprite::create("#green.png");
    green->setScale(2);
    green->setPosition(56, 40);
    s.scene->addChild(green);
    s.atlas = red->getTexture();
    // Texel-exact colours at the probes: nearest filtering.
    s.atlas->setAliasTexParameters();

    Scale9Sprite* nine = Scale9Sprite::create("img/panel.png", Rect::ZERO, Rect(2, 2, 2, 2));
    nine->getTexture()->setAliasTexParameters();
    nine->setPreferredSize(Size(20, 12));
    nine->setPosition(14, 30);
    s.scene->addChild(nine);

    DrawNode* shape = DrawNode::create();
    shape->drawSolidRect(Vec2(28, 20), Vec2(36, 28), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(shape);
    Sprite* clipped = Sprite::createWithTexture(solidTexture(kMagenta, 16, 16));
    clipped->setPosition(32, 24);
    clip->addChild(clipped);
    s.scene->addChild(clip);

    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(solidTexture(kCyan, 16, 16)));
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    timer->setPosition(52, 16);
    s.scene->addChild(timer);

    s.label = Label::createWithSystemFont("\xE2\x96\x88", "sans", 12);
    EXPECT_NE(s.label, nullptr);
    if (s.label) {
        s.label->setPosition(12, 10);
        s.scene->addChild(s.label);
    }
    return s;
}

class SceneDrawGL : public GLSpritesTest {};

TEST_F(SceneDrawGL, ChosenPixelsShowEveryNodeWhereItBelongs) {
    engine::testing::TempAssetRoot root;
    SmallScene s = buildScene(root);
    drawFrame(s.scene);

    struct Probe {
        const char* what;
        int x, y;
        Color4B expected;
    };
    const Probe probes[] = {
        {"background", 2, 2, kBackground},
        {"red sprite", 8, 56, kRed},
        {"left of red", 2, 56, kBackground},
        {"arrow top half", 40, 58, kBlue},
        {"arrow bottom half", 40, 53, kYellow},
        {"arrow left end", 33, 58, kBlue},
        {"right of arrow", 50, 56, kBackground},
        {"green kept part", 58, 38, kGreen},
        {"green trimmed border", 51, 44, kBackground},
        {"nine-slice left frame", 5, 30, kRed},
        {"nine-slice top frame", 14, 35, kRed},
        {"nine-slice right frame", 23, 30, kRed},
        {"nine-slice centre", 14, 30, kWhite},
        {"nine-slice stretched centre", 8, 28, kWhite},
        {"outside the nine-slice", 26, 30, kBackground},
        {"clipped inside the shape", 32, 24, kMagenta},
        {"clipped, left of the shape", 25, 24, kBackground},
        {"clipped, above the shape", 32, 30, kBackground},
        {"timer's quarter", 56, 20, kCyan},
        {"timer, top-left quarter", 48, 20, kBackground},
        {"timer, bottom-right quarter", 56, 12, kBackground},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_COLOR_NEAR(pixel(p.x, p.y), p.expected);
    }
    ASSERT_NE(s.label, nullptr);
    Vec2 middle = s.label->convertToWorldSpace(
        Vec2(s.label->getContentSize().width / 2, s.label->getContentSize().height / 2));
    EXPECT_COLOR_NEAR(pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), kWhite);
    EXPECT_COLOR_NEAR(pixel(2, 10), kBackground);
}

class SceneDrawNull : public NullSpritesTest {};

TEST_F(SceneDrawNull, TheSameSceneRecordsTheExpectedCommandList) {
    engine::testing::TempAssetRoot root;
    SmallScene s = buildScene(root);
    drawFrame(s.scene);

    using T = RenderCommand::Type;
    struct Expected {
        T type;
        size_t vertices;
        bool atlas;  // drawn with the atlas texture
    };
    const std::vector<Expected> expected = {
        {T::QUADS, 4, false},                 // colour layer
        {T::QUADS, 4, true},                  // red
        {T::QUADS, 4, true},                  // arrow
        {T::QUADS, 4, true},                  // green
        {T::QUADS, 36, false},                // nine-slice: nine quads
        {T::STENCIL_CLIP_BEGIN, 0, false},    //
        {T::TRIANGLES, 6, false},             // the clip shape
        {T::STENCIL_CLIP_CONTENT, 0, false},  //
        {T::QUADS, 4, false},                 // the clipped sprite
        {T::STENCIL_CLIP_END, 0, false},      //
        {T::TRIANGLES, 6, false},             // the timer: two triangles of the quarter
        {T::QUADS, 4, false},                 // the label's one glyph
    };
    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), expected.size());
    for (size_t i = 0; i < cmds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(renderCommandTypeName(cmds[i]->type), renderCommandTypeName(expected[i].type));
        EXPECT_EQ(cmds[i]->vertices.size(), expected[i].vertices);
        if (expected[i].atlas) {
            EXPECT_EQ(cmds[i]->texture.get(), s.atlas);
        }
    }
    EXPECT_FALSE(cmds[5]->inverted);
    EXPECT_EQ(cmds[0]->vertices[0].colors, kBackground);

    // The three atlas sprites share one draw call.
    bool found = false;
    for (const DrawBatch& b : renderer->getLastFrameBatches())
        if (b.texture == s.atlas) {
            EXPECT_EQ(b.commandCount, 3u);
            found = true;
        }
    EXPECT_TRUE(found);
}

}  // namespace
