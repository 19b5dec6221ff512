// The particle runtime's cost: a frame of 20 of the sample pack's effects
// (each started again when it ends; child emitters among them) on each
// backend, and one emitter of 2,000 particles per particle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"
#include "tools/content/ContentKinds.h"

namespace {

kx::ExtendParticleDataManager* particles() {
    return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
}

// A director on `kind` drawing its frames through `renderer`, the pack's
// particle file loaded; false when the backend cannot start.
bool start(benchmark::State& state, engine::RenderBackend::Kind kind,
           std::unique_ptr<engine::Renderer>& renderer, engine::Scene*& scene) {
    engine::Director::reset();
    // use() returns the kind really in effect; another kind than the one asked for means a
    // refusal. Nothing has been created yet at this point, so callers return on false without
    // calling stop().
    if (engine::RenderBackend::use(kind) != kind) {
        state.SkipWithError("the GL backend cannot start here (no EGL display)");
        return false;
    }
    state.SetLabel(engine::RenderBackend::get()->name());
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    renderer = std::make_unique<engine::Renderer>();
    // The director gets a bare pointer while the caller's unique_ptr keeps ownership, so the
    // renderer must stay alive until stop() has detached it.
    director->setRenderer(renderer.get());
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR, true);
    particles()->clear();
    particles()->initWithFile("ParticleEx/particle.bin");
    scene = engine::Scene::create();
    director->runWithScene(scene);
    // One frame outside the timed loop, so the scene's start is not measured.
    engine::testing::step(1);
    return true;
}

// Order matters: the renderer is detached from the director before it is destroyed, and the scene
// and pooled objects are let go before the textures and particle data they were made from.
void stop(std::unique_ptr<engine::Renderer>& renderer) {
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::reset();
    renderer.reset();
    engine::AutoreleasePool::instance().clear();
    engine::TextureCache::destroyInstance();
    particles()->clear();
}

void BM_FrameOf20PackGroups(benchmark::State& state, engine::RenderBackend::Kind kind) {
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene* scene = nullptr;
    if (!start(state, kind, renderer, scene)) return;
    std::vector<std::string> names;
    for (const auto& g : particles()->getParticleGroupEditorDatas()) names.push_back(g.first);

    constexpr int kGroups = 20;
    std::vector<engine::RefPtr<kx::ParticleGroup>> slots(kGroups);
    // All slots begin as ended, so the first pass of the loop starts all 20 groups through the
    // same path as later restarts.
    std::vector<char> ended(kGroups, 1);
    auto restart = [&](int i) {
        // Names are reused in turn when there are fewer than 20: with 8 of them, slot 9 takes name
        // 1.
        kx::ParticleGroup* g =
            particles()->createParticleGroupByName(names[static_cast<size_t>(i) % names.size()]);
        // A grid of 5 columns and 4 rows inside the 720 x 1280 view: slot 7 is column 2, row 1, at
        // (360, 450).
        g->setPosition(
            engine::Vec2(static_cast<float>(60 + (i % 5) * 150), static_cast<float>(200 + (i / 5) * 250)));
        ended[static_cast<size_t>(i)] = 0;
        // The callback only sets a flag; the replacement is made at the top of the next pass, not
        // while the group is still reporting its end. It refers to the local vector, so groups
        // must not outlive this function.
        g->setEndCallback([&ended, i](kx::ParticleGroup*) { ended[static_cast<size_t>(i)] = 1; });
        scene->addChild(g);
        slots[static_cast<size_t>(i)] = g;
    };

    double liveParticles = 0;
    // Restarts are timed too, as part of the cost of a frame.
    for (auto _ : state) {
        for (int i = 0; i < kGroups; ++i)
            if (ended[static_cast<size_t>(i)]) restart(i);
        engine::testing::step(1);
        // Inside the timed loop, so the work finish() does for a frame counts toward that frame.
        engine::RenderBackend::get()->finish();
        // Goes through every live emitter rather than the 20 slots, so child emitters are counted
        // as well.
        for (ParticleSystemExtend* e : ParticleSystemExtend::getAllInstances())
            liveParticles += e->getParticleCount();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["particles_per_frame"] = liveParticles / frames;
    // An inverted rate is elapsed time divided by the value: 100 frames in 0.2 s give 0.2 / (100 *
    // 20), or 100 microseconds per group.
    state.counters["per_group"] =
        benchmark::Counter(frames * kGroups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_particle"] =
        benchmark::Counter(liveParticles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Drops the slots' references first, so that they do not keep groups alive through the
    // teardown.
    slots.clear();
    stop(renderer);
}
// Wall time: the GL backend rasterises on the driver's own threads.
BENCHMARK_CAPTURE(BM_FrameOf20PackGroups, null, engine::RenderBackend::Kind::Null)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameOf20PackGroups, gl, engine::RenderBackend::Kind::GL)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// One gravity emitter kept full at 2,000 particles: an update (births,
// motion, colours, sizes, quads) per iteration.
void BM_UpdateOf2000Particles(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene* scene = nullptr;
    if (!start(state, engine::RenderBackend::Kind::Null, renderer, scene)) return;
    // Only SizeFactor changes along its timeline (100, 120, 60); the others have equal values at 0
    // and 100, which keeps the load steady.
    const std::string source = R"({"version": 106, "parameterSets": [{"name": "big", "path": "big",
        "total": 2000, "duration": 1, "loop": true, "continuous": false, "timelines": {
        "ParticleCount": [[0, 2000], [100, 2000]], "Life": [[0, 1], [100, 1]], "LifeVar": [[0, 0.5], [100, 0.5]],
        "Angle": [[0, 90], [100, 90]], "AngleVar": [[0, 180], [100, 180]], "Speed": [[0, 50], [100, 50]],
        "GravityY": [[0, -40], [100, -40]], "SpeedFactor": [[0, 100], [100, 100]],
        "SizeFactor": [[0, 100], [50, 120], [100, 60]], "RadialAccelFactor": [[0, 100], [100, 100]],
        "TangentialAccelFactor": [[0, 100], [100, 100]], "StartSize": [[0, 8], [100, 8]],
        "EndSize": [[0, 2], [100, 2]], "StartRed": [[0, 255], [100, 255]], "EndAlpha": [[0, 0], [100, 0]]}}]})";
    std::vector<unsigned char> bytes;
    std::string error;
    if (!content::buildContent("particle", source, bytes, error)) {
        state.SkipWithError(error.c_str());
        // start() has succeeded here, so this exit has to undo it, unlike the one above.
        stop(renderer);
        return;
    }
    kx::InputStream stream(bytes.data(), bytes.size());
    particles()->initWithStream(stream, "bench");
    // "big" must match the name and path given in the JSON.
    ParticleSystemQuadExtend* e = ParticleSystemQuadExtend::createWithExtendParticalDataNamePath("big");
    scene->addChild(e);
    // An untimed update, so the emitter's first one stays out of the measurement.
    e->update(1.0f / 60);

    double particlesUpdated = 0;
    for (auto _ : state) {
        // Calls the emitter directly instead of stepping a frame, so no scene traversal or drawing
        // is timed.
        e->update(1.0f / 60);
        // Adds the count really alive after the update, so the time per particle holds even when
        // it is below 2,000.
        particlesUpdated += e->getParticleCount();
    }
    state.counters["per_particle"] =
        benchmark::Counter(particlesUpdated, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stop(renderer);
}
BENCHMARK(BM_UpdateOf2000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
