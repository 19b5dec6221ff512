// The UI core's hot paths: building a 200-element form, a frame with five
// pop-ups open, one deferred refresh fire reaching 100 owners, and the
// blurred background of a pop-up at 720 x 1280 on GL.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "tools/content/ContentKinds.h"

namespace {

constexpr int kElements = 200;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// Returns an empty vector when the JSON cannot be built. The error text is dropped, so callers can
// only test for empty().
std::vector<unsigned char> built(const char* kind, const std::string& json) {
    std::vector<unsigned char> out;
    std::string error;
    if (!content::buildContent(kind, json, out, error)) out.clear();
    return out;
}

// A form "big" of 200 elements, ten to a panel, every element a control
// (the nine-slice box without picture and the plain widget alternate), and a
// small form "pop".
bool loadForms() {
    // The first element bears the form's own name and covers the whole design area; e0 to e199
    // follow it.
    std::string elements = R"({"name": "big", "rect": [0, 0, 720, 1280]})";
    std::string controls;
    for (int e = 0; e < kElements; ++e) {
        // Elements 0, 10, 20 and so on are the panels and name no father; the others name the
        // panel of their ten. e37 belongs to e30 and gets the rect [490, 180, 60, 50].
        const std::string father = e % 10 == 0 ? "" : "e" + std::to_string(e - e % 10);
        elements += R"(, {"name": "e)" + std::to_string(e) + R"(", "father": ")" + father +
                    R"(", "rect": [)" + std::to_string(e % 10 * 70) + ", " + std::to_string(e / 10 * 60) +
                    ", 60, 50]}";
        // Odd elements use type 0 and even ones type 18. The three values fill the three int slots
        // that every type declares below.
        controls += std::string(e ? ", " : "") + R"({"element": "e)" + std::to_string(e) + R"(", "type": )" +
                    (e % 2 ? "0" : "18") + R"(, "values": [-1, -1, -1]})";
    }
    std::string types;
    // Controls refer to a type by its number, so the list has to reach at least 18 for the numbers
    // used above to exist.
    for (int id = 0; id < 24; ++id)
        types += std::string(id ? ", " : "") + R"({"name": "T)" + std::to_string(id) +
                 R"(", "slots": ["int", "int", "int"]})";
    const auto layout = built(
        "uiform",
        R"({"forms": [{"name": "big", "elements": [)" + elements +
            R"(]}, {"name": "pop", "elements": [{"name": "pop"}, {"name": "box", "rect": [0, 0, 10, 10]}]}]})");
    const auto records = built(
        "uicontrol", R"({"types": [)" + types + R"(], "forms": [{"name": "big", "controls": [)" + controls +
                         R"(]}, {"name": "pop", "controls": [{"element": "box", "type": 0}]}]})");
    if (layout.empty() || records.empty()) return false;
    // Earlier UI data is cleared so that a repeated call does not load on top of it. The streams
    // read from the two local vectors, which outlive both loads, and the control data is loaded
    // only if the form data succeeded.
    ui()->clearUIData();
    kx::InputStream a(layout.data(), layout.size());
    kx::InputStream b(records.data(), records.size());
    return ui()->initUIDataWithStream(a, "UI/uiform.bin") &&
           ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
}

// A running scene with the UI system in it.
engine::Scene* startScene() {
    // The view is set and the control creaters are registered before the UI system gets its scene.
    // One frame is run before returning, so that callers do not time the first one.
    engine::Director::reset();
    engine::Director::getInstance()->setOpenGLView(
        engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    kx::registerUIDefaultCreater();
    engine::Scene* scene = engine::Scene::create();
    ui()->initUISystem(scene);
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step(1);
    return scene;
}

void finish() {
    ui()->resetSceneState();
    engine::Director::reset();
    // The handlers of BM_DeferredFireTo100Owners hold a reference to a local counter, so they must
    // be dropped before that function returns.
    ui()->clearRefreshRegistries();
    engine::AutoreleasePool::instance().clear();
}

void BM_CreateFormOf200Elements(benchmark::State& state) {
    if (!loadForms()) {
        state.SkipWithError("the synthetic UI data did not load");
        return;
    }
    startScene();
    for (auto _ : state) {
        // The RefPtr keeps the form alive until the timer is paused, so its destruction is not
        // counted.
        engine::RefPtr<kx::UIBase> form(ui()->createFormByName("big", true));
        benchmark::DoNotOptimize(form.get());
        state.PauseTiming();
        form.reset();
        // Emptied on each iteration: nothing else in this loop does it, and the autoreleased
        // objects of one 200-element form after another would pile up.
        engine::AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    state.counters["elements"] = kElements;
    finish();
}
BENCHMARK(BM_CreateFormOf200Elements)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFivePopUps(benchmark::State& state) {
    if (!loadForms()) {
        state.SkipWithError("the synthetic UI data did not load");
        return;
    }
    startScene();
    // The pop-ups are opened before the loop, so opening them is not part of the measured frames.
    for (int i = 0; i < 5; ++i) ui()->popUpFormByName("pop", false);
    for (auto _ : state) engine::testing::step(1);
    finish();
}
BENCHMARK(BM_FrameWithFivePopUps)->Unit(benchmark::kMicrosecond);

// Needs no form data: the owners are bare UIBase nodes in the scene, all registered under one
// name.
void BM_DeferredFireTo100Owners(benchmark::State& state) {
    engine::Scene* scene = startScene();
    int calls = 0;
    for (int i = 0; i < 100; ++i) {
        kx::UIBase* owner = kx::UIBase::create();
        scene->addChild(owner);
        ui()->registerUIRefreshFunctionWithName("RefreshScoreAward", owner, [&calls] { ++calls; });
    }
    for (auto _ : state) {
        // The fire is deferred, so the handlers run in the step that follows. The time therefore
        // includes one whole frame as well as the 100 calls.
        ui()->callUIRefreshFunctionsWithName("RefreshScoreAward", true);
        engine::testing::step(1);
    }
    // Exactly 100 calls are expected per iteration, 100,000 after 1,000 of them. A handler that
    // runs twice fails this test just as a missed one does.
    if (calls != 100 * static_cast<int>(state.iterations())) state.SkipWithError("a handler was missed");
    finish();
}
BENCHMARK(BM_DeferredFireTo100Owners)->Unit(benchmark::kMicrosecond);

// One showBlurEffect(true) on a scene of two halves and a band: the capture
// of the scene and its blur into the second texture, drawn until the GPU is
// done (the rasteriser works on threads of its own: wall time is the cost).
void BM_ShowBlurEffectAt720x1280(benchmark::State& state) {
    engine::Director::reset();
    // The backend is chosen before the scene and the renderer are made, so that both are created
    // with GL in effect.
    if (engine::RenderBackend::use(engine::RenderBackend::Kind::GL) != engine::RenderBackend::Kind::GL) {
        state.SkipWithError("the GL backend cannot start here (no EGL display)");
        return;
    }
    engine::Scene* scene = startScene();
    auto renderer = std::make_unique<engine::Renderer>();
    engine::Director::getInstance()->setRenderer(renderer.get());
    engine::LayerColor* left = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 360, 1280);
    engine::LayerColor* right = engine::LayerColor::create(engine::Color4B(40, 40, 200, 255), 360, 1280);
    // The halves meet at x = 360 and the band covers y 640 to 740, which gives the blur both
    // vertical and horizontal edges to work on.
    right->setPosition(360, 0);
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(240, 240, 240, 255), 720, 100);
    band->setPosition(0, 640);
    scene->addChild(left);
    scene->addChild(right);
    scene->addChild(band);
    engine::testing::step(1);

    for (auto _ : state) {
        ui()->showBlurEffect(true);
        // Rendering and waiting are timed too, since showBlurEffect() alone may return before its
        // drawing is done.
        renderer->render();
        engine::RenderBackend::get()->finish();
        state.PauseTiming();
        engine::AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    // Tested once after the loop, so it tells only whether a capture exists at the end.
    if (!ui()->getBlurredCapture()) state.SkipWithError("no blurred background was made");

    ui()->initUISystem(nullptr);  // releases the capture
    // The renderer is a local of this function. The director must let go of it before it is
    // destroyed on return.
    engine::Director::getInstance()->setRenderer(nullptr);
    finish();
    engine::TextureCache::getInstance()->removeAllTextures();
}
BENCHMARK(BM_ShowBlurEffectAt720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
