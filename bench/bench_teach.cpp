// The tutorial overlay's cost over the sample pack's demo form: a frame
// during a control-highlight step (the control looked up again, the mask,
// the lit hole, the tip with its frame, character and skip button, the
// finger) against the same frame without a tutorial, on each backend; and
// one tap through the overlay to the button beneath it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/UICustomizeTeachType.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIDefaultTeachType.h"
#include "qorCore/ui/UIManager.h"
#include "tools/content/ContentKinds.h"

namespace {

namespace et = engine::testing;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
kx::TeachManager* manager() { return kx::SingletonT<kx::TeachManager>::getInstance(); }
kx::TeachDataManager* teachData() { return kx::SingletonT<kx::TeachDataManager>::getInstance(); }

// One control-highlight step on "btn_b" of "teach_demo" with every
// decoration of the pack; a tap on the button is let through and never
// completes it.
const char* kTeach = R"({"types": [
    {"name": "t0", "elements": []}, {"name": "t1", "elements": []}, {"name": "t2", "elements": []},
    {"name": "t3", "elements": []}, {"name": "t4", "elements": []}, {"name": "t5", "elements": []},
    {"name": "control", "elements": ["list", "int", "string", "float", "list", "list", "animation", "vec2",
        "list", "list", "int", "int", "list", "string", "rect", "vec2", "string", "animation", "vec2", "vec2",
        "vec2", "float", "list", "list", "list", "list", "string", "vec2", "string", "string"]}],
  "teaches": [{"steps": [{"type": "control", "values": [
    1, 128, "UI/teach_round.png", 0.5, 130, 131, [9, 0], [20, -20], 4, 5, 1000000, 0,
    1, "Tap anywhere to go on", [0, 160, 480, 80], [0, 0], "UI/teach_tip.png", [10, 0], [12, 12], [8, 8],
    [24, 16], 4, 4, 5, 1, 0, "UI/teach_skip.png", [220, 56], "teach_demo", "btn_b"]}]}]})";

// A director on `kind` drawing through `renderer`, the pack's UI, actions
// and teach types, this tutorial data, and "teach_demo" as the main form
// once its entrance is over; false when the backend cannot start.
bool start(benchmark::State& state, engine::RenderBackend::Kind kind,
           std::unique_ptr<engine::Renderer>& renderer) {
    engine::Director::reset();
    if (engine::RenderBackend::use(kind) != kind) {
        state.SkipWithError("the GL backend cannot start here (no EGL display)");
        return false;
    }
    state.SetLabel(engine::RenderBackend::get()->name());
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    renderer = std::make_unique<engine::Renderer>();
    director->setRenderer(renderer.get());
    engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
    kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
    config->designSize = engine::Size(720, 1280);
    config->halfDesignSize = engine::Size(360, 640);
    config->editorDesignSize = engine::Size(720, 1280);
    config->packedImage = true;

    kx::registerUIDefaultCreater();
    ui()->clearUIData();
    kx::CorvanActionDataManager* actions = kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
    actions->clear();
    std::vector<unsigned char> teach;
    std::string error;
    if (!ui()->initUIDataWithFile("UI/uiform.bin") || !ui()->initUIControlDataWithFile("UI/uicontrol.bin") ||
        !actions->initWithFile("gameaction.bin") || !content::buildContent("teach", kTeach, teach, error)) {
        state.SkipWithError("the sample pack or the tutorial data did not load");
        return false;
    }
    kx::CorvanActionCreater::init();
    manager()->clear();
    manager()->clearTeachSourceTypeCallBacks();
    kx::registerUIDefaultTeachType();
    qor::registerUICustomizeTeachType();
    teachData()->clear();
    kx::InputStream stream(teach.data(), teach.size());
    teachData()->initWithStream(stream, "teachData.bin");

    engine::Scene* scene = engine::Scene::create();
    ui()->initUISystem(scene);
    director->runWithScene(scene);
    ui()->runWithFormByName("teach_demo", 0);
    et::step(30);
    return true;
}

void stop(std::unique_ptr<engine::Renderer>& renderer) {
    manager()->clear();
    manager()->clearTeachSourceTypeCallBacks();
    teachData()->clear();
    ui()->resetSceneState();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::reset();
    renderer.reset();
    engine::AutoreleasePool::instance().clear();
    engine::TextureCache::destroyInstance();
    ui()->clearUIData();
    kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->clear();
}

// Starts the step and lets its entrances (0.3 s at most) play out.
bool startTutorial(benchmark::State& state) {
    if (!manager()->runTeachByIndex(0)) {
        state.SkipWithError("the tutorial did not start");
        return false;
    }
    et::step(30);
    return true;
}

void BM_FrameOfTheDemoForm(benchmark::State& state, engine::RenderBackend::Kind kind, bool tutorial) {
    std::unique_ptr<engine::Renderer> renderer;
    if (!start(state, kind, renderer)) return;
    if (!tutorial || startTutorial(state)) {
        for (auto _ : state) {
            et::step(1);
            engine::RenderBackend::get()->finish();
        }
    }
    stop(renderer);
}
// Wall time: the GL backend rasterises on the driver's own threads.
BENCHMARK_CAPTURE(BM_FrameOfTheDemoForm, null_plain, engine::RenderBackend::Kind::Null, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameOfTheDemoForm, null_highlight, engine::RenderBackend::Kind::Null, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameOfTheDemoForm, gl_plain, engine::RenderBackend::Kind::GL, false)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameOfTheDemoForm, gl_highlight, engine::RenderBackend::Kind::GL, true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A tap on the lit button: the overlay claims it, the step looks the
// control up and lets the touch through, and the button beneath is pressed
// and released. The frame after each tap (the button's press look) is not
// counted.
void BM_TapThroughTheOverlay(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> renderer;
    if (!start(state, engine::RenderBackend::Kind::Null, renderer)) return;
    if (startTutorial(state)) {
        const engine::Vec2 button = qor::findTeachTarget("teach_demo", "btn_b").centre;
        for (auto _ : state) {
            et::tap(button);
            state.PauseTiming();
            et::step(1);
            state.ResumeTiming();
        }
    }
    stop(renderer);
}
BENCHMARK(BM_TapThroughTheOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace
