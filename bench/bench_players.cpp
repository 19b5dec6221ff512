// The animation players' per-frame cost on the sample pack: 50 looping
// skeletal effect nodes of the pack skeletons, updated (with their
// listeners' deferred calls) and drawn every frame through the director and
// the renderer; 20 self-updating clip players of the pack's clips, ticked
// and drawn in every frame's draw pass. Reported per frame and per object.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/animation/ClipAniPlayer.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"

namespace {

using namespace engine;

constexpr int kEffects = 50;

// Every pack skeleton with one of its animations; the effects cycle through them.
const struct {
    const char* skeleton;
    const char* animation;
    const char* skin;
} kPackEffects[] = {
    {"combo", "good", "en"},
    {"effect_sanxiao_sp", "effect_sanxiao_lan", ""},
    {"guide_board", "guide_board", ""},
    {"hammer", "zhongli", ""},
    {"bomb", "show", ""},
    {"click", "spot", ""},
    {"box_wood", "idle", ""},
    {"box_silver", "opening", ""},
    {"box_gold", "opened", ""},
};

// Runs `count` objects made by `make` (null when one cannot be made) in one
// scene on the given backend, one frame per iteration, and reports the time
// per object and the last frame's draw calls.
template <typename Make>
void runPerFrame(benchmark::State& state, RenderBackend::Kind kind, int count, const char* missing,
                 Make make) {
    if (RenderBackend::get()->kind() != kind) RenderBackend::use(kind);
    if (RenderBackend::get()->kind() != kind) {
        state.SkipWithError("this backend cannot start here");
        return;
    }
    const std::vector<std::string> roots = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR, true);
    Director::reset();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0, 0, 720, 1280)));
    Renderer renderer;
    director->setRenderer(&renderer);
    {
        Scene* scene = Scene::create();
        int made = 0;
        for (int i = 0; i < count; ++i) {
            Node* object = make(i);
            if (!object) continue;
            scene->addChild(object);
            ++made;
        }
        if (made != count) {
            state.SkipWithError(missing);
        } else {
            director->runWithScene(scene);
            testing::step(2);
            for (auto _ : state) testing::step(1);
            state.SetItemsProcessed(state.iterations() * count);
            state.counters["per_object"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            state.counters["draw_calls"] = static_cast<double>(renderer.getLastFrameDrawCalls());
        }
        director->setRenderer(nullptr);
        AudioEngine::end();
        Director::reset();
    }
    kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths(roots);
}

void runSpineEffects(benchmark::State& state, RenderBackend::Kind kind) {
    runPerFrame(state, kind, kEffects, "the pack skeletons do not load (is the pack built?)",
                [](int i) -> Node* {
                    const auto& e = kPackEffects[i % (sizeof(kPackEffects) / sizeof(kPackEffects[0]))];
                    kx::Spine* spine = kx::Spine::create(e.skeleton, "");
                    if (!spine) return nullptr;
                    if (*e.skin) spine->setSkin(e.skin);
                    spine->setPosition(static_cast<float>(60 + (i % 10) * 66),
                                       static_cast<float>(100 + (i / 10) * 220));
                    spine->setAnimation(0, e.animation, true);
                    spine->setCompleteListener([](engine::skeleton::TrackEntry*) {});
                    return spine;
                });
    kx::SpineAnimationData::resetAtlasMap();
}

void BM_SpineEffectsPerFrame(benchmark::State& state) { runSpineEffects(state, RenderBackend::Kind::Null); }
BENCHMARK(BM_SpineEffectsPerFrame)->Unit(benchmark::kMicrosecond);

void BM_SpineEffectsPerFrameOnGL(benchmark::State& state) { runSpineEffects(state, RenderBackend::Kind::GL); }
BENCHMARK(BM_SpineEffectsPerFrameOnGL)->Unit(benchmark::kMicrosecond);

constexpr int kClipPlayers = 20;

// The pack's clips, looping from their first action.
const char* const kPackClips[] = {"item_rotate", "item_hammer", "item_bomb", "item_box"};

void runClipPlayers(benchmark::State& state, RenderBackend::Kind kind) {
    kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
    const bool packed = config->packedImage;
    config->packedImage = true;  // as the launch sets it: the pack's pictures are packed
    runPerFrame(
        state, kind, kClipPlayers, "the pack clips do not load (is the pack built?)", [](int i) -> Node* {
            kx::ClipAniPlayer* clip = kx::ClipAniPlayer::create(std::string(kPackClips[i % 4]), 0, 0, true,
                                                                kx::AniPlayStateLoop, kx::AniPlayTypeForward);
            if (clip)
                clip->setPosition(static_cast<float>(60 + (i % 5) * 140),
                                  static_cast<float>(100 + (i / 5) * 280));
            return clip;
        });
    config->packedImage = packed;
}

void BM_ClipPlayersPerFrame(benchmark::State& state) { runClipPlayers(state, RenderBackend::Kind::Null); }
BENCHMARK(BM_ClipPlayersPerFrame)->Unit(benchmark::kMicrosecond);

void BM_ClipPlayersPerFrameOnGL(benchmark::State& state) { runClipPlayers(state, RenderBackend::Kind::GL); }
BENCHMARK(BM_ClipPlayersPerFrameOnGL)->Unit(benchmark::kMicrosecond);

}  // namespace
