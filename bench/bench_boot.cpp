// The boot on the sample pack: its data step (every editor data file loaded
// by its owner, as the preload scene's step 1 does, with the bytes read per
// second), and the whole boot through the library's entry, its nine steps
// one per frame up to the cover scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/CoverScene.h"
#include "app/GameApplication.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/FileEncryptManager.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/RankBoardSystem.h"

namespace {

using kx::SingletonT;

const std::vector<std::string> kFiles = {
    "gamedata.bin",    "Scene/questvar.bin",      "Scene/flyer.bin", "Scene/scene.config",
    "Scene/music.bin", "ParticleEx/particle.bin", "UI/uiform.bin",   "UI/uicontrol.bin",
    "teachData.bin",   "gameaction.bin",          "i18n/i18n.bin"};

void loadDataStep() {
    kx::EditorDataManager* editor = SingletonT<kx::EditorDataManager>::getInstance();
    editor->initGameDataWithFile("gamedata.bin");
    editor->initSystemVariatesAndQuestVarWithFile("Scene/questvar.bin");
    SingletonT<kx::ParticleDataManager>::getInstance()->initWithFile("Scene/flyer.bin");
    SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithFile("Scene/scene.config");
    SingletonT<kx::SoundManager>::getInstance()->initWithFile("Scene/music.bin");
    SingletonT<kx::ExtendParticleDataManager>::getInstance()->initWithFile("ParticleEx/particle.bin");
    SingletonT<kx::UIManager>::getInstance()->initUIDataWithFile("UI/uiform.bin");
    SingletonT<kx::UIManager>::getInstance()->initUIControlDataWithFile("UI/uicontrol.bin");
    // Tutorial data adds to what was read before: start each pass empty.
    SingletonT<kx::TeachDataManager>::getInstance()->clear();
    SingletonT<kx::TeachDataManager>::getInstance()->initWithFile("teachData.bin");
    SingletonT<kx::CorvanActionDataManager>::getInstance()->initWithFile("gameaction.bin");
    SingletonT<kx::MultiLanguageManager>::getInstance()->initWithFile("i18n/i18n.bin");
}

void BM_BootDataStep(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({GAME_ASSETS_DIR});
    int64_t bytes = 0;
    for (const std::string& f : kFiles) bytes += static_cast<int64_t>(files->getDataFromFile(f).getSize());
    if (bytes == 0) {
        state.SkipWithError("the sample pack is not built");
        return;
    }
    for (auto _ : state) loadDataStep();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["pack_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BootDataStep)->Unit(benchmark::kMicrosecond);

// Launch, then the preload scene's nine updates (frames 2 to 10) until the
// cover scene runs; the process is put back between runs, untimed. The SDK
// bridge answers with its defaults (no JVM), the outside addresses are the
// pack's ".invalid" placeholders (refused without a lookup), the log is off.
void BM_BootNineStepsToTheCover(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({GAME_ASSETS_DIR});
    files->setAssetDirectory(GAME_ASSETS_DIR);
    if (files->getDataFromFile("UI/uiform.bin").getSize() == 0) {
        state.SkipWithError("the sample pack is not built");
        return;
    }
    engine::testing::TempWritablePath writable;
    engine::testing::TempSettingsFile settings("bench.sqlite");
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    bool reached = true;
    for (auto _ : state) {
        engine::Director::reset();
        engine_app_init(nullptr);
        engine::Application::getInstance()->launch();
        int frames = 0;
        while (!dynamic_cast<qor::CoverScene*>(engine::Director::getInstance()->getRunningScene()) &&
               frames < 20) {
            engine::testing::step(1);
            ++frames;
        }
        reached = reached && frames == 10;
        state.PauseTiming();
        engine::HttpClient::destroyInstance();
        RankBoardSystem::destroyInstance();
        applicationHolder().reset();
        kx::SingletonT<kx::FileEncryptManager>::getInstance()->reset();
        engine::Director::reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().clear();
        DailyChallengeMapData::getinstance()->clear();
        SingletonT<kx::TeachDataManager>::getInstance()->clear();
        state.ResumeTiming();
    }
    engine::setLogSink(nullptr);
    if (!reached) state.SkipWithError("the boot did not reach the cover in 10 frames");
}
BENCHMARK(BM_BootNineStepsToTheCover)->Unit(benchmark::kMillisecond);

}  // namespace
