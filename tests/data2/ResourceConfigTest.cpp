/*
 * Follows resources from a JSON configuration to the last loading callback. Each test writes its
 * configuration into a temporary asset root, the shared manager sorts the paths into one list per
 * kind, and a frame loader or the processor then works through those lists as the test steps
 * frames. The manager, the audio engine and the director outlive a single test, so the fixture
 * resets them on both sides of it.
 */
#include <gtest/gtest.h>

#include "Data2Support.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/ResourceManager.h"
#include "qorCore/data/SoundManager.h"

namespace {

using engine::testing::step;

class ResourceConfigTest : public ::testing::Test {
protected:
    // Clears leftovers before the test as well as after it, so that lists, cached sounds or
    // pending frame work from elsewhere cannot alter the counts below.
    void SetUp() override {
        engine::AudioEngine::end();
        engine::Director::reset();
        resources()->clear();
    }
    void TearDown() override {
        resources()->clear();
        // The kind loader is static, and a test installs a lambda that refers to its own local
        // vector. It has to be removed here, or a later plist load would write to a vector that is
        // gone.
        FrameLoader::setKindLoader(kFrameLoaderPlist, nullptr);
        kx::SingletonT<kx::SoundManager>::getInstance()->clear();
        engine::AudioEngine::end();
        engine::Director::reset();
    }
    static ResourceManager* resources() { return kx::SingletonT<ResourceManager>::getInstance(); }
    // Writes under the same name at each call and does not clear the lists, so a test that calls
    // it twice sees the paths of both files.
    bool load(const std::string& json) {
        root.write("resourceConfig.json", json);
        return resources()->loadResourceConfig("resourceConfig.json");
    }
    // Counts over all kinds, so a path that lands in a wrong list is noticed too.
    static size_t total() {
        size_t n = 0;
        for (const auto& list : resources()->getLists()) n += list.size();
        return n;
    }
    // As a member of the fixture the folder lasts through the test body and TearDown.
    engine::testing::TempAssetRoot root;
};

TEST_F(ResourceConfigTest, MembersFillTheListOfTheirKind) {
    ASSERT_TRUE(
        load(R"({"png": ["a.png", "b.png"], "sound": ["s.mp3"], "skeleton": [], "music": ["m.mp3"]})"));
    // A list exists for each kind, including those the file does not name or leaves empty.
    EXPECT_EQ(resources()->getLists().size(), 12u);
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(resources()->getList(kFrameLoaderSound), std::vector<std::string>{"s.mp3"});
    EXPECT_EQ(resources()->getList(kFrameLoaderMusic), std::vector<std::string>{"m.mp3"});
    EXPECT_EQ(total(), 4u);
    // A number that is no kind gives an empty list.
    EXPECT_TRUE(resources()->getList(99).empty());
}

TEST_F(ResourceConfigTest, UnknownKindNamesCountAsJson) {
    ASSERT_TRUE(load(R"({"fonts": ["f.ttf"], "json": ["j.json"]})"));
    // Both members end up in one list, with the path from "fonts" first.
    EXPECT_EQ(resources()->getList(kFrameLoaderJson), (std::vector<std::string>{"f.ttf", "j.json"}));
    EXPECT_EQ(resources()->getKindByName("fonts"), kFrameLoaderJson);
    EXPECT_EQ(resources()->getKindByName("texture"), kFrameLoaderTexture);
}

TEST_F(ResourceConfigTest, ValuesThatAreNotPathsAreSkipped) {
    data2test::LogCapture log;
    ASSERT_TRUE(
        load(R"({"png": ["a.png", 7, null, {"x": 1}, "b.png"], "sound": "s.mp3", "jpg": {"a": "b"}})"));
    // The number, the null and the object are passed over one by one, and the paths around them
    // are kept in order. "sound" and "jpg" are not arrays and add nothing, yet the load as a whole
    // succeeds.
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(total(), 2u);
    EXPECT_TRUE(log.contains("is not a path")) << log.all();
    EXPECT_TRUE(log.contains("\"sound\" is not a list")) << log.all();
}

TEST_F(ResourceConfigTest, FilesThatAreNotAnObjectListNothing) {
    // The first and last are valid JSON whose top level is not an object; the other two do not
    // parse.
    const char* sources[] = {R"(["a.png"])", "not json", "", R"("text")"};
    for (const char* source : sources) {
        resources()->clear();
        data2test::LogCapture log;
        EXPECT_FALSE(load(source)) << source;
        EXPECT_EQ(resources()->getLists().size(), 12u);
        EXPECT_EQ(total(), 0u) << source;
        EXPECT_FALSE(log.lines.empty()) << source;
    }
    resources()->clear();
    data2test::LogCapture log;
    EXPECT_FALSE(resources()->loadResourceConfig("missing.json"));
    EXPECT_TRUE(log.contains("LoadFile :missing.json Failed!")) << log.all();
    // A null name is refused with false, like a missing file.
    EXPECT_FALSE(resources()->loadResourceConfig(nullptr));
}

TEST_F(ResourceConfigTest, ASecondFileAddsToTheLists) {
    ASSERT_TRUE(load(R"({"png": ["a.png"]})"));
    ASSERT_TRUE(load(R"({"png": ["b.png"]})"));
    EXPECT_EQ(resources()->getList(kFrameLoaderPng), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ResourceConfigTest, SamplePackConfigurationLoads) {
    // This test writes no configuration of its own, so the name has to be found through the added
    // search path.
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    EXPECT_TRUE(resources()->loadResourceConfig("resourceConfig.json"));
}

TEST_F(ResourceConfigTest, LoaderWithNothingToLoadCompletesAtOnceAndStaysValidForTheFrame) {
    // The test never deletes the loader and may use the pointer only until the next frame, so
    // everything it asks comes before step(2).
    FrameLoader* loader = new FrameLoader;
    int completed = 0;
    loader->setCompletedCallback([&] { ++completed; });
    loader->load(0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(loader->isLoading()) << "still safe to ask until the next frame";
    loader->load(0.0f);
    // A second load() on the finished loader does not report completion again.
    EXPECT_EQ(completed, 1);
    step(2);
}

TEST_F(ResourceConfigTest, LoaderLoadsOneResourcePerTickInListOrder) {
    ASSERT_TRUE(load(
        R"({"sound": ["s1.mp3", "s2.mp3"], "music": ["m.mp3"], "plist": ["p.plist"], "xml": ["x.xml"]})"));
    std::vector<std::string> plists;
    // Stands in for the real plist loading and records which paths were requested.
    FrameLoader::setKindLoader(kFrameLoaderPlist, [&](const std::string& path) { plists.push_back(path); });
    FrameLoader* loader = new FrameLoader;
    resources()->initFrameLoader(loader);
    ASSERT_EQ(loader->getResources().size(), 5u);
    // The order comes from the kinds' numeric values, not from the JSON, where the sounds stand
    // first. The whole order is p.plist, x.xml, m.mp3, s1.mp3, s2.mp3.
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
    EXPECT_EQ(plists, std::vector<std::string>{"p.plist"});
    step(3);
    // Four ticks have handled four of the five resources, up to s1.mp3, which is why s2.mp3 is not
    // cached yet and completion has not been reported.
    EXPECT_EQ(perResource, 4);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(engine::AudioEngine::isCached("m.mp3"));
    EXPECT_TRUE(engine::AudioEngine::isCached("s1.mp3"));
    EXPECT_FALSE(engine::AudioEngine::isCached("s2.mp3"));
    step(1);
    EXPECT_EQ(perResource, 5);
    // Completion arrives in the same tick as the fifth resource, not a frame later.
    EXPECT_EQ(completed, 1);
    // Extra frames show that completion is reported once. The loader itself is not touched any
    // more.
    step(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(ResourceConfigTest, ProcessorReportsProgressAndCompletion) {
    ASSERT_TRUE(load(R"({"json": ["a.json", "b.json", "c.json"]})"));
    std::vector<std::pair<int, int>> progress;
    int completed = 0;
    // The progress callback gets the number handled so far and the total. The test creates none of
    // the three json files, yet each one counts.
    auto* processor = new LoadResourceProcessor(
        [&] { ++completed; }, [&](int loaded, int all) { progress.emplace_back(loaded, all); });
    processor->start(0.0f);
    // Three frames are enough for three resources; the two to spare would reveal a repeated
    // callback.
    step(5);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(completed, 1);
}

TEST_F(ResourceConfigTest, TextPromptShowsNothingOnThisPlatform) {
    // The answer is empty even though a text was passed in, so callers cannot count on getting
    // that text back.
    EXPECT_EQ(MessageBoxWithTextFiled("title", "message", "text"), "");
}

}  // namespace
