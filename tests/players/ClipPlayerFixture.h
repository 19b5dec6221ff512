#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/ClipAniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/shader/ShaderManager.h"
#include "tests/support/BuiltContent.h"
#include "tools/content/PngEncoder.h"

namespace players {

// The clip the player tests run on ("test", class 0): pictures "a.png" (suit
// "a_gold") and "glow.png" (listed as additive), pieces of 8 x 4 and 6 x 6.
// Actions: 0 one sequence of 2 ticks, 1 three of 2 ticks each (the middle one
// with sound 1 and boxes), 2 none, 3 three of 3, 1 and 2 ticks.
// Frames: 0 one element of piece 0 at (10, 20); 1 two elements (piece 1 of
// "glow.png", then piece 0 with style 0); 2 one element of piece 0.
inline const char* kTestClip = R"({
  "images": [{"name": "a.png", "suits": ["a_gold"]}, {"name": "glow.png"}],
  "pieces": [{"image": 0, "rect": [0, 0, 8, 4]}, {"image": 1, "rect": [0, 0, 6, 6]}],
  "frames": [
    {"collision": 0, "attack": 0, "elements": [{"transform": 0, "piece": 0, "x": 10, "y": 20}]},
    {"collision": 1, "attack": 1, "elements": [{"piece": 1, "x": 0, "y": 0},
                                               {"piece": 0, "x": 0, "y": 0, "style": 0}]},
    {"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": 0, "y": 0}]}
  ],
  "actions": [
    {"sequences": [{"duration": 2, "frame": 0}]},
    {"sequences": [{"duration": 2, "frame": 0}, {"duration": 2, "frame": 1, "sound": 1,
                    "zones": [[7, 1, 2, 3, 4]]}, {"duration": 2, "frame": 2}]},
    {"sequences": []},
    {"sequences": [{"duration": 3, "frame": 0}, {"duration": 1, "frame": 1}, {"duration": 2, "frame": 2}]}
  ],
  "collisionBoxes": [[-4, -4, 4, 4], [0, 0, 10, 6]],
  "attackBoxes": [[0, 0, 0, 0], [2, 3, 7, 9]],
  "styles": [{"rotation": 30, "scaleX": 2.0, "scaleY": 0.5, "color": "80FF0000"}]
})";

inline std::vector<unsigned char> solidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return content::encodePng(rgba, w, h);
}

inline kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }
inline kx::SceneCommonDataManager* sceneData() {
    return kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
}
inline kx::SoundManager* sounds() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

// A fresh director with a running scene, the test clip (and any others) in a
// temp asset root, plain PNG pictures (packed images off) and a sound table
// of "sounds/s0.mp3", "sounds/s1.mp3". Everything global is put back after.
class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedPacked = config->packedImage;
        savedUnit = config->frameTimeUnit;
        config->packedImage = false;
        config->frameTimeUnit = 1.0f;
        writeClip("test", kTestClip);
        root.write("vfs/a.png", solidPng(8, 4, 255, 0, 0));
        root.write("vfs/a_gold.png", solidPng(8, 4, 255, 200, 0));
        root.write("vfs/glow.png", solidPng(6, 6, 0, 0, 255));
        classes({"test"});
        const testsupport::Bytes table = testsupport::built("music", R"({"sounds": ["s0.mp3", "s1.mp3"]})");
        kx::InputStream stream(table.data(), table.size());
        ASSERT_TRUE(sounds()->initWithStream(stream, "music.bin"));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->packedImage = savedPacked;
        config->frameTimeUnit = savedUnit;
        resetGlobals();
    }
    static void resetGlobals() {
        sounds()->clear();
        engine::AudioEngine::end();
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
        editor()->clearAnimationCaches();
        sceneData()->clear();
        kx::SingletonT<ShaderManager>::getInstance()->clear();
        engine::TextureCache::destroyInstance();
    }

    void writeClip(const std::string& stem, const std::string& json) {
        root.write("ANIMATION/" + stem + ".actor", testsupport::built("clip", json));
    }
    // The scene data's classes, in order (class i is stems[i]); "glow.png" is
    // the additive picture.
    void classes(const std::vector<std::string>& stems) {
        std::string json = R"({"images": [{"name": "glow.png", "additive": true}], "classes": [)";
        for (size_t i = 0; i < stems.size(); ++i)
            json += (i ? "," : "") + std::string("{\"stem\": \"") + stems[i] + "\"}";
        json += "]}";
        const testsupport::Bytes bytes = testsupport::built("sceneconfig", json);
        kx::InputStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(sceneData()->initWithStream(stream, "scene.config"));
    }

    // A player of the test clip, not updating itself, on the running scene.
    kx::ClipAniPlayer* player(int action, kx::AniPlayState state = kx::AniPlayStateLoop,
                              kx::AniPlayType type = kx::AniPlayTypeForward, int sequence = 0,
                              bool selfUpdate = false) {
        kx::ClipAniPlayer* p = kx::ClipAniPlayer::create(0, action, sequence, selfUpdate, state, type);
        EXPECT_NE(p, nullptr);
        if (p) scene->addChild(p);
        return p;
    }

    engine::testing::TempAssetRoot root;
    engine::Scene* scene = nullptr;  // the running scene, owned by the director
    bool savedPacked = false;
    float savedUnit = 1.0f;
};

}  // namespace players
