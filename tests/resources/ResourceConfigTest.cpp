#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/ResourceManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::testing::step;

class ResourceConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioEngine::end();
        engine::Director::reset();
        resources()->clear();
    }
    void TearDown() override {
        resources()->clear();
        kx::SingletonT<kx::ParticleDataManager>::getInstance()->clear();
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        kx::SingletonT<kx::SoundManager>::getInstance()->clear();
        engine::AudioEngine::end();
        engine::Director::reset();
    }
    static ResourceManager* resources() { return kx::SingletonT<ResourceManager>::getInstance(); }
    bool load(const std::string& json) {
        root.write("resourceConfig.json", json);
        return resources()->loadResourceConfig("resourceConfig.json");
    }
    static size_t total() {
        size_t n = 0;
        for (const auto& list : resources()->getLists()) n += list.size();
        return n;
    }
    engine::testing::TempAssetRoot root;
};

TEST_F(ResourceConfigTest, MembersFillTheListOfTheirKind) {
    ASSERT_TRUE(
        load(R"({"png": ["a.png", "b.png"], "sound": ["s.mp3"], "skeleton": [], "music": ["m.mp3"]})"));
    EXPECT_EQ(resources()->getLists().size(), 12u);
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(resources()->getList(kFrameLoaderSound), std::vector<std::string>{"s.mp3"});
    EXPECT_EQ(resources()->getList(kFrameLoaderMusic), std::vector<std::string>{"m.mp3"});
    EXPECT_EQ(total(), 4u);
    EXPECT_TRUE(resources()->getList(99).empty());
}

TEST_F(ResourceConfigTest, UnknownKindNamesCountAsJson) {
    ASSERT_TRUE(load(R"({"fonts": ["f.ttf"], "json": ["j.json"]})"));
    EXPECT_EQ(resources()->getList(kFrameLoaderJson), (std::vector<std::string>{"f.ttf", "j.json"}));
    EXPECT_EQ(resources()->getKindByName("fonts"), kFrameLoaderJson);
    EXPECT_EQ(resources()->getKindByName("texture"), kFrameLoaderTexture);
}

TEST_F(ResourceConfigTest, ValuesThatAreNotPathsAreSkipped) {
    testsupport::LogCapture log;
    ASSERT_TRUE(
        load(R"({"png": ["a.png", 7, null, {"x": 1}, "b.png"], "sound": "s.mp3", "jpg": {"a": "b"}})"));
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(total(), 2u);
    EXPECT_TRUE(log.contains("is not a path")) << log.all();
    EXPECT_TRUE(log.contains("\"sound\" is not a list")) << log.all();
}

TEST_F(ResourceConfigTest, FilesThatAreNotAnObjectListNothing) {
    const char* sources[] = {R"(["a.png"])", "not json", "", R"("text")"};
    for (const char* source : sources) {
        resources()->clear();
        testsupport::LogCapture log;
        EXPECT_FALSE(load(source)) << source;
        EXPECT_EQ(resources()->getLists().size(), 12u);
        EXPECT_EQ(total(), 0u) << source;
        EXPECT_FALSE(log.lines.empty()) << source;
    }
    resources()->clear();
    testsupport::LogCapture log;
    EXPECT_FALSE(resources()->loadResourceConfig("missing.json"));
    EXPECT_TRUE(log.contains("LoadFile :missing.json Failed!")) << log.all();
    EXPECT_FALSE(resources()->loadResourceConfig(nullptr));
}

TEST_F(ResourceConfigTest, ASecondFileAddsToTheLists) {
    ASSERT_TRUE(load(R"({"png": ["a.png"]})"));
    ASSERT_TRUE(load(R"({"png": ["b.png"]})"));
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ResourceConfigTest, SamplePackConfigurationLoads) {
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    EXPECT_TRUE(resources()->loadResourceConfig("resourceConfig.json"));
}

TEST_F(ResourceConfigTest, LoaderWithNothingToLoadCompletesAtOnceAndStaysValidForTheFrame) {
    FrameLoader* loader = new FrameLoader;
    int completed = 0;
    loader->setCompletedCallback([&] { ++completed; });
    loader->load(0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(loader->isLoading()) << "still safe to ask until the next frame";
    loader->load(0.0f);
    EXPECT_EQ(completed, 1);
    step(2);
}

TEST_F(ResourceConfigTest, LoaderLoadsOneResourcePerTickInListOrder) {
    ASSERT_TRUE(load(
        R"({"sound": ["s1.mp3", "s2.mp3"], "music": ["m.mp3"], "plist": ["p.plist"], "xml": ["x.xml"]})"));
    kx::ParticleDataManager* particles = kx::SingletonT<kx::ParticleDataManager>::getInstance();
    FrameLoader* loader = new FrameLoader;
    resources()->initFrameLoader(loader);
    ASSERT_EQ(loader->getResources().size(), 5u);
    EXPECT_EQ(loader->getResources()[0].path, "p.plist") << "kinds in value order";
    EXPECT_EQ(loader->getResources()[2].path, "m.mp3");
    EXPECT_EQ(loader->getResources()[3].path, "s1.mp3");

    int perResource = 0;
    int completed = 0;
    loader->setResourceCallback([&] { ++perResource; });
    loader->setCompletedCallback([&] { ++completed; });
    loader->load(0.0f);
    step(1);
    EXPECT_EQ(perResource, 1);
    EXPECT_TRUE(particles->isParticleValueMapCached("p.plist")) << "a missing file is cached as empty";
    EXPECT_FALSE(engine::AudioEngine::isCached("m.mp3"));
    step(3);
    EXPECT_EQ(perResource, 4);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(engine::AudioEngine::isCached("m.mp3"));
    EXPECT_TRUE(engine::AudioEngine::isCached("s1.mp3"));
    EXPECT_FALSE(engine::AudioEngine::isCached("s2.mp3"));
    step(1);
    EXPECT_EQ(perResource, 5);
    EXPECT_EQ(completed, 1);
    step(3);
    EXPECT_EQ(completed, 1);
}

// Every kind with an owner reaches that owner, so what the loader preloaded
// is what a later request finds: the files are gone by the time the owners
// are asked, and only their caches can answer.
TEST_F(ResourceConfigTest, EachKindIsLoadedIntoTheCacheOfItsOwner) {
    const std::string pack = std::string(GAME_ASSETS_DIR) + "/";
    for (const char* file : {"EFFECT/combo.json", "EFFECT/combo.atlas", "EFFECT/combo.png",
                             "plist/imgs.plist", "plist/imgs.png"})
        root.write(file, engine::FileUtils::getInstance()->getDataFromFile(pack + file).bytes());
    root.write("fx/burst.plist",
               std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>maxParticles</key><integer>25</integer></dict></plist>\n"));
    root.write("img/photo.jpg", testsupport::jpegReddish1x1());
    root.write("snd/s.mp3", std::string("ID3"));
    ASSERT_TRUE(load(R"({"plist": ["fx/burst.plist"], "skeleton": ["combo"], "texture": ["plist/imgs.plist"],
                         "jpg": ["img/photo.jpg"], "sound": ["snd/s.mp3"], "json": ["nothing.json"]})"));

    FrameLoader* loader = new FrameLoader;
    resources()->initFrameLoader(loader);
    int completed = 0;
    loader->setCompletedCallback([&] { ++completed; });
    loader->load(0.0f);
    step(8);
    ASSERT_EQ(completed, 1);
    for (const char* dir : {"EFFECT", "plist", "fx", "img", "snd"})
        engine::FileUtils::getInstance()->removeDirectory(root.fullPath(dir));

    kx::ParticleDataManager* particles = kx::SingletonT<kx::ParticleDataManager>::getInstance();
    ASSERT_TRUE(particles->isParticleValueMapCached("fx/burst.plist"));
    EXPECT_EQ(particles->getParticleValueMapBy("fx/burst.plist").at("maxParticles").asInt(), 25);
    std::shared_ptr<kx::SpineAnimationData> combo =
        kx::SingletonT<kx::EditorDataManager>::getInstance()->getSpineAnimationDataBy("combo", "");
    ASSERT_TRUE(combo) << "kept by the editor cache";
    EXPECT_TRUE(combo->hasAnimation("good"));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("plist/imgs.plist"));
    EXPECT_GT(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    engine::Texture2D* photo = engine::TextureCache::getInstance()->getTextureForKey("img/photo.jpg");
    ASSERT_NE(photo, nullptr) << "JPEG decoded into the texture cache";
    EXPECT_EQ(photo->getPixelsWide(), 1);
    EXPECT_TRUE(engine::AudioEngine::isCached("snd/s.mp3"));
}

TEST_F(ResourceConfigTest, ProcessorReportsProgressAndCompletion) {
    ASSERT_TRUE(load(R"({"json": ["a.json", "b.json", "c.json"]})"));
    std::vector<std::pair<int, int>> progress;
    int completed = 0;
    auto* processor = new LoadResourceProcessor(
        [&] { ++completed; }, [&](int loaded, int all) { progress.emplace_back(loaded, all); });
    processor->start(0.0f);
    step(5);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(completed, 1);
}

TEST_F(ResourceConfigTest, TextPromptShowsNothingOnThisPlatform) {
    EXPECT_EQ(MessageBoxWithTextFiled("title", "message", "text"), "");
}

}  // namespace
