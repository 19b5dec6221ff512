// The sample pack's clips drawn: real pixels on the GL backend, the command
// list on the null backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "qorCore/animation/ClipAniPlayer.h"
#include "qorCore/animation/SpriteEx.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"

namespace {

// The pack as the game reads it: its folder as the root, packed pictures on.
class PackClips : public testsupport::BackendTest {
protected:
    explicit PackClips(engine::RenderBackend::Kind kind) : BackendTest(kind, "clips", false) {}
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedPacked = config->packedImage;
        config->packedImage = true;
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
        ASSERT_TRUE(
            kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithFile("Scene/scene.config"));
        scene = engine::Scene::create();
        scene->retain();
    }
    void TearDown() override {
        if (scene) scene->release();
        if (!savedRoots.empty()) engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->clear();
        BackendTest::TearDown();
    }
    // A frozen self-updating player of the stem's first frame, at the view's centre.
    kx::ClipAniPlayer* show(const std::string& stem, bool flipped) {
        kx::ClipAniPlayer* p =
            kx::ClipAniPlayer::create(stem, 0, 0, true, kx::AniPlayStateFrozen, kx::AniPlayTypeForward);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->setFlippedX(flipped);
        p->setPosition(engine::Vec2(kSize / 2, kSize / 2));
        scene->addChild(p);
        return p;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> savedRoots;
    bool savedPacked = false;
};

class PackClipsOnGL : public PackClips {
protected:
    PackClipsOnGL() : PackClips(engine::RenderBackend::Kind::GL) {}
};

class PackClipsOnNull : public PackClips {
protected:
    PackClipsOnNull() : PackClips(engine::RenderBackend::Kind::Null) {}
};

// Frame 0 of "item_rotate" is piece (0, 0, 32, 32) of its picture centred
// on the player: a gold square with a light centre and a red mark in its top
// left corner (picture pixels 4-9), which the flip moves to the top right.
TEST_F(PackClipsOnGL, TheRotatingCoinsFirstFrameDrawsPlainAndFlipped) {
    const engine::Color4B gold(240, 190, 40, 255), light(255, 230, 120, 255), red(200, 40, 40, 255),
        clear(0, 0, 0, 255);
    // Screen pixel (y from the bottom) of picture pixel (x, y from the top).
    const auto at = [&](int x, int y) { return pixel(16 + x, 47 - y); };

    ASSERT_NE(show("item_rotate", false), nullptr);
    drawFrame(scene);
    EXPECT_COLOR_WITHIN(at(6, 6), red, 3);
    EXPECT_COLOR_WITHIN(at(25, 6), gold, 3);
    EXPECT_COLOR_WITHIN(at(6, 20), gold, 3);
    EXPECT_COLOR_WITHIN(at(16, 16), light, 3);
    EXPECT_COLOR_WITHIN(at(1, 1), clear, 3);      // the picture's transparent border
    EXPECT_COLOR_WITHIN(pixel(8, 32), clear, 3);  // outside the piece

    scene->removeAllChildren();
    ASSERT_NE(show("item_rotate", true), nullptr);
    drawFrame(scene);
    EXPECT_COLOR_WITHIN(at(25, 6), red, 3);  // mirrored about the player's origin
    EXPECT_COLOR_WITHIN(at(6, 6), gold, 3);
    EXPECT_COLOR_WITHIN(at(16, 16), light, 3);
}

// Every element of one picture goes into one batch: one draw call.
TEST_F(PackClipsOnNull, ElementsOfOnePictureDrawInOneCall) {
    for (const char* stem : {"item_hammer", "item_bomb", "item_box"}) {
        SCOPED_TRACE(stem);
        scene->removeAllChildren();
        kx::ClipAniPlayer* p = show(stem, false);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->getElementSprites().size(), 2u);
        drawFrame(scene);
        EXPECT_EQ(renderer->getLastFrameCommands().size(), 2u) << "one quad per element";
        EXPECT_EQ(renderer->getLastFrameDrawCalls(), 1u);
        ASSERT_EQ(renderer->getLastFrameBatches().size(), 1u);
        EXPECT_EQ(renderer->getLastFrameBatches()[0].texture, p->getElementSprites()[0]->getTexture());
    }
}

}  // namespace
