// Loading the animation, action and challenge data of the sample pack as the
// boot does (game actions, the clip animation and its packed picture, the six
// skeletons with their atlases and action tables, the two challenge files),
// and a synthetic action library of a full game's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/animation/EncryptManager.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "tools/content/ContentKinds.h"

namespace {

// Each name stands for two files, EFFECT/<name>.json and ANIMATION/<name>.sp; `packBytes` and the
// timed loop both walk this list, so a new entry is measured and counted together.
const char* const kSkeletons[] = {"combo", "effect_sanxiao_sp", "guide_board", "hammer", "bomb", "click"};

// The assets beside the benchmark executable (<build>/assets).
std::string assetsDir() {
    // `readlink` writes no terminator and may cut a long path, so its length is what bounds the
    // string below.
    char path[PATH_MAX] = {0};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    // Keeps the path up to and including the last slash: /build/bench gives /build/assets. If the
    // link could not be read, `exe` is empty, `rfind` returns npos, npos + 1 wraps to 0, and the
    // result is the relative path "assets".
    return exe.substr(0, exe.rfind('/') + 1) + "assets";
}

// The files one boot reads here, for the bytes-per-second figure.
int64_t packBytes() {
    std::vector<std::string> files = {"gameaction.bin",      "ANIMATION/item_rotate.actor",
                                      "vfs/item_rotate.bin", "Json/sevenqiaobaner.json",
                                      "Json/Puz.json",       "EFFECT/atlas.map"};
    for (const char* s : kSkeletons) {
        files.push_back(std::string("EFFECT/") + s + ".json");
        files.push_back(std::string("ANIMATION/") + s + ".sp");
    }
    // The six skeletons are counted with three atlases, each a text file and a picture.
    for (const char* a : {"combo", "effect_sanxiao_sp", "fx"}) {
        files.push_back(std::string("EFFECT/") + a + ".atlas");
        files.push_back(std::string("EFFECT/") + a + ".png");
    }
    int64_t total = 0;
    // Goes through the search paths, so those must be set before the call. The reads happen
    // outside the timed loop.
    for (const std::string& f : files)
        total += static_cast<int64_t>(engine::FileUtils::getInstance()->getDataFromFile(f).getSize());
    return total;
}

void BM_LoadSamplePackAnimationData(benchmark::State& state) {
    // An empty sink keeps the cost of printing log lines out of the timing.
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
    engine::FileUtils::getInstance()->setSearchPaths({assetsDir()});
    const int64_t bytes = packBytes();
    // After this error the loop below runs no rounds, but the clean-up at the end still happens.
    if (bytes == 0) state.SkipWithError("no sample pack beside the benchmark");
    auto* actions = kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
    auto* editor = kx::SingletonT<kx::EditorDataManager>::getInstance();
    auto* maps = DailyChallengeMapData::getinstance();
    bool ok = true;
    for (auto _ : state) {
        // The load stands to the left of `ok` here and in the next lines, so it runs even after an
        // earlier failure. Each round then does the same work, and one failure is still remembered
        // to the end.
        ok = actions->initWithFile("gameaction.bin") && ok;
        ok = editor->getAnimationDataBy(std::string("item_rotate")) != nullptr && ok;
        ok = kx::SingletonT<kx::EncryptManager>::getInstance()->addEncryptImage("vfs/item_rotate.png") && ok;
        for (const char* s : kSkeletons) ok = editor->getSpineAnimationDataBy(s, "") != nullptr && ok;
        maps->loadFile("Json/sevenqiaobaner.json", 1);
        maps->loadFile("Json/Puz.json", 2);
        // Each round starts cold: nothing cached, the atlas map unread.
        state.PauseTiming();
        // The results of the two `loadFile` calls show only in this count, so it has to be read
        // before the maps are cleared. It is not timed.
        ok = ok && maps->getMapCount() == 100;
        maps->clear();
        editor->clearAnimationCaches();
        kx::SpineAnimationData::resetAtlasMap();
        engine::TextureCache::destroyInstance();
        state.ResumeTiming();
    }
    if (!ok) state.SkipWithError("a sample file did not load");
    // The action library is not among the things dropped between rounds; it goes once, here.
    actions->clear();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    // Search paths and log sink are shared by the whole process, so they are reset for the
    // benchmarks that run after this one.
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_LoadSamplePackAnimationData)->Unit(benchmark::kMicrosecond);

// 1,000 game actions of nested sequences and spawns over moves, scales and
// fades, with values that repeat the way editor data does.
const std::vector<unsigned char>& syntheticLibrary() {
    // Built on the first call and kept, because the benchmark function may be entered several
    // times while the iteration count is being settled.
    static const std::vector<unsigned char> bytes = [] {
        // Each leaf type lists one kind per parameter, so `move_by` takes two and `scale_to`
        // three. The sequence and the spawn list none, since they hold children instead.
        std::string json = R"({"types": [{"name": "sequence", "kinds": []}, {"name": "spawn", "kinds": []},
            {"name": "move_by", "kinds": [3, 4]}, {"name": "scale_to", "kinds": [3, 3, 3]},
            {"name": "fade_to", "kinds": [3, 1]}, {"name": "play_sound", "kinds": [7, 3]}], "actions": [)";
        for (int id = 0; id < 1000; ++id) {
            // Seven different durations, 0.05 to 0.35. The other values repeat with other periods:
            // action 300 gets duration 0.35, position 0, move 0, opacity 44 and sound s0.
            const std::string d = std::to_string(0.05 * (id % 7 + 1));
            // The comma goes before each action but the first, which keeps the array valid JSON.
            json += std::string(id ? "," : "") + "{\"id\": " + std::to_string(id) +
                    ", \"init\": {\"position\": [" + std::to_string(id % 50) +
                    ", 0]}, \"tree\": {\"type\": \"sequence\", \"children\": [" +
                    "{\"type\": \"spawn\", \"children\": [{\"type\": \"move_by\", \"params\": [" + d + ", [" +
                    std::to_string(id % 30) + ", 10]]}, {\"type\": \"fade_to\", \"params\": [" + d + ", " +
                    std::to_string(id % 256) + "]}]}, {\"type\": \"scale_to\", \"params\": [" + d +
                    ", 1.2, 1.2]}, {\"type\": \"play_sound\", \"params\": [\"sounds/s" +
                    std::to_string(id % 20) + ".mp3\", 1]}]}}";
        }
        json += "]}";
        std::vector<unsigned char> out;
        std::string error;
        content::buildContent("gameaction", json, out, error);
        return out;
    }();
    return bytes;
}

void BM_LoadActionLibrary(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = syntheticLibrary();
    kx::CorvanActionDataManager manager;
    for (auto _ : state) {
        // A stream is used up by reading, so each round makes a new one over the same bytes.
        kx::InputStream stream(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(manager.initWithStream(stream, "gameaction.bin"));
    }
    // One manager takes all the rounds, so exactly 1000 also shows that repeated loads do not add
    // up. A library that could not be built would show here too.
    if (manager.getGameActionCount() != 1000) state.SkipWithError("the synthetic library did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadActionLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
