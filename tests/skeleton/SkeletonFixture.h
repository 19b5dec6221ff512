#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/HandMadeSkeleton.h"
#include "tests/support/LogCapture.h"

namespace skeleton_test {

using testsupport::kAtlasText;
using testsupport::kSkeletonJson;
using testsupport::LogCapture;
using testsupport::pagePng;

// Every case: a fresh director with a 64 x 64 view and the fixture files
// under a temp asset root (EFFECT/hero.json, EFFECT/hero.atlas,
// EFFECT/hero.png); textures on the null backend unless a case asks for GL.
// Nothing is left behind.
class SkeletonTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override { setUpWith(engine::RenderBackend::Kind::Null); }
    void TearDown() override {
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // False when the backend cannot run here.
    bool setUpWith(engine::RenderBackend::Kind kind) {
        if (!testsupport::startDirector(kind, "skeleton", kSize, kSize)) return false;
        assets.write("EFFECT/hero.json", kSkeletonJson);
        assets.write("EFFECT/hero.atlas", kAtlasText);
        assets.write("EFFECT/hero.png", pagePng());
        return true;
    }

    // The fixture skeleton as a node, or null.
    static engine::skeleton::SkeletonNode* heroNode() {
        return engine::skeleton::SkeletonNode::createWithJsonFile("EFFECT/hero.json", "EFFECT/hero.atlas");
    }

    // Skeleton data without an atlas (regions draw nothing).
    static std::unique_ptr<engine::skeleton::SkeletonData> heroData() {
        engine::skeleton::SkeletonJson json;
        return json.readSkeletonData(kSkeletonJson, "hero");
    }

    // A scene on stage holding `node`.
    static engine::Scene* stage(engine::Node* node) {
        engine::Scene* scene = engine::Scene::create();
        if (node) scene->addChild(node);
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step();
        return scene;
    }

    engine::testing::TempAssetRoot assets;
};

}  // namespace skeleton_test
