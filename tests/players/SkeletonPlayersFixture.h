#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/AnimationID.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/HandMadeSkeleton.h"
#include "tests/support/LogCapture.h"

namespace skeletal_players_test {

using testsupport::LogCapture;

// The action table of the hand-made skeleton: 0 "swing", 1 "walk", 2 an
// action whose animation the skeleton does not have. The boxes of "swing":
// collision (-8, -4)-(8, 12), attack (0, 0)-(4, 2).
inline const char* kHeroActions = R"({"actions": [
  {"name": "swing", "collision": [-8, -4, 8, 12], "attack": [0, 0, 4, 2]},
  {"name": "walk", "collision": [-20, -20, 20, 20]},
  {"name": "nothing_here"}
]})";

// Classes of the scene data in these tests: 0 "hero", 1 "twin" (the same
// skeleton as separate data), 2 "sounder", 3 "gone" (no files at all).
enum : int { kHero = 0, kTwin = 1, kSounder = 2, kGone = 3 };

// A skeleton of one bone and one slot whose animation "beat" (0.5 s) plays
// the audio event "boom" at 0.1 s (volume 0.5) and silences it at 0.3 s
// (volume 0), with the plain event "tick" at 0.2 s.
inline const char* kSounderJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "dot", "bone": "root", "attachment": "body"}],
  "skins": [{"name": "default", "attachments": {"dot": {"body": {"width": 8, "height": 8}}}}],
  "events": {"boom": {"audio": "sounds/boom.mp3"}, "tick": {}},
  "animations": {"beat": {
    "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}]}},
    "events": [{"time": 0.1, "name": "boom", "volume": 0.5}, {"time": 0.2, "name": "tick"},
               {"time": 0.3, "name": "boom", "volume": 0}]
  }}
})";

inline kx::EditorDataManager* editorData() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }
inline kx::SoundManager* sounds() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

// Fills the scene data's class table with these stems.
inline void setClasses(const std::vector<std::string>& stems) {
    std::string json = R"({"classes": [)";
    for (size_t i = 0; i < stems.size(); ++i)
        json += (i ? "," : "") + std::string("{\"stem\": \"") + stems[i] + "\"}";
    json += "]}";
    const testsupport::Bytes bytes = testsupport::built("sceneconfig", json);
    kx::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithStream(stream, "scene.config"));
}

// Forgets every cache and singleton state these tests touch.
inline void resetSkeletalState() {
    engine::AudioEngine::end();
    sounds()->clear();
    editorData()->clearAnimationCaches();
    kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->clear();
    kx::SpineAnimationData::resetAtlasMap();
    engine::Director::reset();
    engine::AutoreleasePool::instance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

// Every case: a fresh director with a 64 x 64 view on the null backend
// (GL cases ask for it), the hand-made skeleton as "hero" and "twin" with
// their action tables, "sounder" without an atlas of its own (the atlas map
// gives it hero's), and the class table above.
class SkeletalTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        if (!setUpWith(engine::RenderBackend::Kind::Null)) GTEST_SKIP() << "the null backend did not start";
    }
    void TearDown() override { resetSkeletalState(); }

    bool setUpWith(engine::RenderBackend::Kind kind) {
        resetSkeletalState();
        if (!testsupport::startDirector(kind, "players", kSize, kSize)) return false;
        const testsupport::Bytes actions = testsupport::built("skeletalaction", kHeroActions);
        for (const char* name : {"hero", "twin"}) {
            const std::string n(name);
            assets.write("EFFECT/" + n + ".json", testsupport::kSkeletonJson);
            assets.write("EFFECT/" + n + ".atlas", testsupport::kAtlasText);
            assets.write("ANIMATION/" + n + ".sp", actions);
        }
        assets.write("EFFECT/hero.png", testsupport::pagePng());
        assets.write("EFFECT/twin.png", testsupport::pagePng());
        assets.write("EFFECT/sounder.json", kSounderJson);
        assets.write("EFFECT/atlas.map", "hero:sounder\n");
        assets.write("ANIMATION/sounder.sp",
                     testsupport::built("skeletalaction", R"({"actions": [{"name": "beat"}]})"));
        setClasses({"hero", "twin", "sounder", "gone"});
        return true;
    }

    // A running scene holding `node`; no frame is run.
    static engine::Scene* stage(engine::Node* node) {
        engine::Scene* scene = engine::Scene::create();
        if (node) scene->addChild(node);
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    static kx::AnimationID id(int classId, int action, kx::AniPlayState state = kx::AniPlayStateLoop) {
        kx::AnimationID a;
        a.classId = classId;
        a.actionId = action;
        a.playState = state;
        return a;
    }

    engine::testing::TempAssetRoot assets;
};

}  // namespace skeletal_players_test

namespace skeletal_players_test {

// Every case: a fresh director with a 64 x 64 view and the built sample pack
// as the asset root, with its scene data loaded (classes 0-2 are the box
// skeletons). The previous roots come back after.
class PackSkeletalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!setUpWith(engine::RenderBackend::Kind::Null)) GTEST_SKIP() << "the null backend did not start";
    }
    void TearDown() override { resetSkeletalState(); }

    bool setUpWith(engine::RenderBackend::Kind kind) {
        resetSkeletalState();
        if (!testsupport::startDirector(kind, "pack", 64, 64)) return false;
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        EXPECT_TRUE(
            kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithFile("Scene/scene.config"));
        return true;
    }

    // A running scene that has drawn one frame.
    static engine::Scene* runningScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step();
        return scene;
    }

    // Keeps the roots as they were; the pack is added in front of nothing.
    engine::testing::TempAssetRoot root;
};

}  // namespace skeletal_players_test
