#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/VideoPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

namespace ui_test {

namespace et = engine::testing;
using Log = std::vector<std::string>;

using testsupport::LogCapture;

// A running scene on a fresh director with a 720 x 1280 view (design points
// equal screen points, y flipped); textures, frames and video lengths are
// dropped afterwards.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("ui", engine::Rect(0, 0, 720, 1280)));
        scene = engine::Scene::create();
        director->runWithScene(scene);
        et::step(1);
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override {
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::ui::VideoPlayer::clearDurations();
        EXPECT_EQ(engine::ui::EditBox::getEditingBox(), nullptr);
    }

    // A w x h texture of one colour in the texture cache under `key`, so
    // widgets load it by that name as they would a file.
    static engine::Texture2D* addTexture(const std::string& key, int w, int h,
                                         const engine::Color4B& c = engine::Color4B::WHITE) {
        auto* t = testsupport::solidTexture(c, w, h, false);
        engine::TextureCache::getInstance()->addTexture(t, key);
        return t;
    }

    engine::Scene* scene = nullptr;
};

}  // namespace ui_test
