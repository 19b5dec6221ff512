// Pixels on the GL backend: the combo effect in its English skin, and
// sprites carried on slots inside and outside a clipping stencil.
#include <gtest/gtest.h>

#include "SkeletonPlayersFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"
#include "tests/support/Pixels.h"

namespace skeletal_players_test {
namespace {

using engine::Color4B;
using engine::testing::step;

std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kStar(255, 220, 60, 255);  // the combo's star picture
const Color4B kBlue(0, 0, 255, 255);

class SkeletonPixelPackTest : public PackSkeletalTest {
protected:
    void SetUp() override {
        if (!setUpWith(engine::RenderBackend::Kind::GL))
            GTEST_SKIP() << "the GL backend cannot start on this machine";
    }
    engine::Renderer renderer;
};

TEST_F(SkeletonPixelPackTest, TheComboShowsItsEnglishTextOverTheStar) {
    const struct {
        const char* skin;
        int frames;
        Color4B centre, above;
    } cases[] = {
        {"en", 24, kWhite, kStar},   // 0.4 s: the star at about 1.25 (40 px at half scale) behind the text
        {"en", 60, kWhite, kBlack},  // past 0.8 s: the star has faded out
        {"", 24, kStar, kStar},      // the default skin has no text
    };
    engine::Scene* scene = runningScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " " + std::to_string(c.frames));
        kx::Spine* combo = kx::Spine::create("combo", "");
        ASSERT_TRUE(combo);
        if (*c.skin) {
            ASSERT_TRUE(combo->setSkin(c.skin));
        }
        combo->setPosition(32, 32);
        combo->setScale(0.5f);  // the text is 32 x 16: x 16..48, y 24..40
        scene->addChild(combo);
        combo->setAnimation(0, "good", false);
        step(c.frames);
        renderer.drawScene(scene);
        const Color4B centre = renderer.readPixel(32, 32), above = renderer.readPixel(32, 45);
        EXPECT_TRUE(testsupport::colorNear(centre, c.centre, 3)) << str(centre);
        EXPECT_TRUE(testsupport::colorNear(above, c.above, 3)) << str(above);
        scene->removeChild(combo);
    }
}

// One root bone; the clipping polygon (x, y -8..8) ends at "top"; three
// empty slots after it.
const char* kStencilJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "mask", "bone": "root", "attachment": "mask"},
            {"name": "mid", "bone": "root"}, {"name": "top", "bone": "root"}, {"name": "after", "bone": "root"}],
  "skins": [{"name": "default", "attachments": {
    "mask": {"mask": {"type": "clipping", "end": "top", "vertexCount": 4, "vertices": [-8, -8, 8, -8, 8, 8, -8, 8]}}}}],
  "animations": {"still": {}}
})";

class SkeletonPixelTest : public SkeletalTest {
protected:
    void SetUp() override {
        if (!setUpWith(engine::RenderBackend::Kind::GL))
            GTEST_SKIP() << "the GL backend cannot start on this machine";
        assets.write("EFFECT/stencil.json", kStencilJson);
        assets.write("EFFECT/atlas.map", "hero:stencil\n");
    }
    engine::Renderer renderer;
};

TEST_F(SkeletonPixelTest, ASlotSpriteIsClippedOnlyBetweenTheClippingAndItsEndSlot) {
    const struct {
        const char* slot;
        bool clipped;
    } cases[] = {{"mid", true}, {"top", false}, {"after", false}};
    engine::Scene* scene = stage(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        kx::SkeletonAnimation* node = kx::SkeletonAnimation::createWithFile("stencil", "");
        ASSERT_TRUE(node);
        node->setPosition(32, 32);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(testsupport::solidTexture(kBlue, 24, 24));
        node->getSlotNode(c.slot)->addChild(sprite);  // x, y 20..44 around the root
        scene->addChild(node);
        step();
        renderer.drawScene(scene);
        const Color4B inside = renderer.readPixel(34, 30), outside = renderer.readPixel(42, 30);
        EXPECT_TRUE(testsupport::colorNear(inside, kBlue, 3)) << str(inside);
        EXPECT_TRUE(testsupport::colorNear(outside, c.clipped ? kBlack : kBlue, 3)) << str(outside);
        EXPECT_TRUE(testsupport::colorNear(renderer.readPixel(46, 30), kBlack, 3)) << "past the sprite";
        scene->removeChild(node);
    }
}

TEST_F(SkeletonPixelTest, AStencilNodeShowsTheFilledPolygonUpright) {
    engine::Director::getInstance()->setRenderer(&renderer);  // the render texture draws through it
    engine::Node* stencil = kx::SkeletonAnimation::createStencil({{4, 4}, {20, 4}, {4, 20}});
    ASSERT_EQ(stencil->getChildrenCount(), 2u);
    engine::Node* picture = stencil->getChildren()[0];
    EXPECT_EQ(picture->getPosition(), engine::Vec2(4, 4)) << "at the points' minimum corner";
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 0));
    engine::Scene* scene = engine::Scene::create();
    stencil->setPosition(16, 16);
    scene->addChild(stencil);
    renderer.drawScene(scene);
    // The triangle's corner is at the bottom left (20, 20) of the screen:
    // (30, 22) lies inside it, (34, 34) outside; a picture upside down
    // would show the triangle's mirror, leaving (30, 22) black.
    EXPECT_TRUE(testsupport::colorNear(renderer.readPixel(30, 22), kWhite, 3))
        << str(renderer.readPixel(30, 22));
    EXPECT_TRUE(testsupport::colorNear(renderer.readPixel(22, 30), kWhite, 3));
    EXPECT_TRUE(testsupport::colorNear(renderer.readPixel(34, 34), kBlack, 3));
    engine::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
}  // namespace skeletal_players_test
