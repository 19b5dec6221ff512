// The boot's data step on the sample pack: every editor data file loaded by
// its owner, as the preload scene's step 1 does, with the bytes read per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "qorCore/ui/UIManager.h"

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

}  // namespace
