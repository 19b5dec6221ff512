// The list view's hot paths on the null backend: a pool of 1,000 items
// over 4 prototype cells dragged and flung by real touches for 600 frames
// (time per frame, cells made, refresh calls), and the layout of a list of
// 200 plain items, every one moved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/CustomListView.h"
#include "qorCore/widgets/UIListView.h"
#include "tools/content/ContentKinds.h"

namespace {

namespace et = engine::testing;
using engine::Vec2;

constexpr int kPoolItems = 1000;
constexpr int kPrototypeCells = 4;
constexpr int kFrames = 600;
constexpr int kPlainItems = 200;
const engine::Size kItemSize(560, 100);

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

std::vector<unsigned char> built(const char* kind, const std::string& json) {
    std::vector<unsigned char> out;
    std::string error;
    if (!content::buildContent(kind, json, out, error)) out.clear();
    return out;
}

// A form "lists" with a vertical list "pool" of 600 x 960 (x 60..660 and,
// y up, 40..1000) and above it a vertical list "plain" of 600 x 240; both
// with bounce, gravity 2, a margin of 10, inertia, no magnet and a scroll
// bar, as the sample pack's vertical list.
bool loadForms() {
    std::string types;
    for (int id = 0; id < 24; ++id) {
        if (id) types += ", ";
        if (id == 8)
            types += R"({"name": "List", "slots": ["int", "int", "int", "int", "int", "int", "float", "int",
                                                   "int", "int", "int", "int", "int"]})";
        else
            types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": ["int", "int", "int"]})";
    }
    const auto layout = built("uiform", R"({"animations": [], "forms": [{"name": "lists", "elements": [
        {"name": "lists", "rect": [0, 0, 720, 1280]},
        {"name": "pool", "z": 1, "rect": [60, 280, 600, 960]},
        {"name": "plain", "z": 2, "rect": [60, 20, 600, 240]}]}]})");
    const auto records = built("uicontrol", R"({"types": [)" + types + R"(], "forms": [{"name": "lists",
        "controls": [
        {"element": "pool", "type": "List", "values": [0, -1, -1, 1, 1, 2, 10.0, 1, 0, 1, 4, 4, 0]},
        {"element": "plain", "type": "List", "values": [0, -1, -1, 1, 1, 2, 10.0, 1, 0, 1, 4, 4, 0]}]}]})");
    if (layout.empty() || records.empty()) return false;
    ui()->clearUIData();
    kx::InputStream a(layout.data(), layout.size());
    kx::InputStream b(records.data(), records.size());
    return ui()->initUIDataWithStream(a, "UI/uiform.bin") &&
           ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
}

// A running scene on the null backend, drawn by a renderer, with the UI
// system in it and the form "lists" on stage.
struct Stage {
    std::unique_ptr<engine::Renderer> renderer;
    kx::UIBase* form = nullptr;

    bool start() {
        engine::Director::reset();
        engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
        renderer = std::make_unique<engine::Renderer>();
        director->setRenderer(renderer.get());
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        if (!loadForms()) return false;
        kx::registerUIDefaultCreater();
        engine::Scene* scene = engine::Scene::create();
        ui()->initUISystem(scene);
        director->runWithScene(scene);
        form = ui()->createFormByName("lists", false);
        if (!form) return false;
        ui()->getPopUpLayer()->addChild(form);
        et::step(1);
        return true;
    }

    kx::UIListView* list(const char* name) const {
        return dynamic_cast<kx::UIListView*>(form->findChildByName("lists", name));
    }

    ~Stage() {
        kx::CustomListView::scrollingListView_ = nullptr;
        ui()->resetSceneState();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        ui()->clearRefreshRegistries();
        ui()->clearUIData();
        engine::AutoreleasePool::instance().clear();
    }
};

// One quick stroke of 400 points over 8 frames, lifted in the frame of its
// last move so it flings, then 42 frames of coasting: 50 frames.
constexpr int kStrokeFrames = 50;
constexpr int kStrokeMoves = 8;
void stroke(float dy) {
    const Vec2 from(360, dy > 0 ? 200 : 960);
    et::dragOverFrames(from, from + Vec2(0, dy), kStrokeMoves);
    et::step(kStrokeFrames - kStrokeMoves);
}

void BM_PoolOf1000DraggedAndFlungFor600Frames(benchmark::State& state) {
    Stage stage;
    if (!stage.start()) {
        state.SkipWithError("the synthetic list form did not build");
        return;
    }
    kx::UIListView* pool = stage.list("pool");
    if (!pool) {
        state.SkipWithError("no list view in the form");
        return;
    }
    int64_t made = 0, refreshed = 0, furthest = 0;
    auto create = [&made]() -> engine::Node* {
        ++made;
        return engine::LayerColor::create(engine::Color4B(40, 40, 60, 255), kItemSize.width,
                                          kItemSize.height);
    };
    // The binder: what a game's refresh does at least, a look per index.
    auto refresh = [&refreshed](engine::Node* item, int32_t index) {
        ++refreshed;
        static_cast<engine::LayerColor*>(item)->setColor(
            engine::Color3B(static_cast<uint8_t>(index * 37), static_cast<uint8_t>(index * 11), 160));
    };
    for (auto _ : state) {
        state.PauseTiming();
        pool->getCustomListView()->stopAutoScroll();
        pool->setUseItemPoolMode(true, true, kPrototypeCells, kPoolItems, create, refresh);
        state.ResumeTiming();
        // Three strokes up (toward the end of the data), one back: 12 strokes.
        for (int s = 0; s < kFrames / kStrokeFrames; ++s) stroke(s % 4 == 3 ? -400.0f : 400.0f);
        state.PauseTiming();
        furthest = std::max<int64_t>(furthest, pool->getCurMinAndMaxIndex().second);
        engine::AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    if (furthest < 30) state.SkipWithError("the strokes did not scroll the pool");
    using C = benchmark::Counter;
    state.counters["frame"] = C(kFrames, C::kIsIterationInvariantRate | C::kInvert);
    state.counters["cells_made"] = C(static_cast<double>(made), C::kAvgIterations);
    state.counters["refreshes"] = C(static_cast<double>(refreshed), C::kAvgIterations);
    state.counters["furthest_index"] = static_cast<double>(furthest);
}
BENCHMARK(BM_PoolOf1000DraggedAndFlungFor600Frames)->Unit(benchmark::kMillisecond);

void BM_LayoutOf200PlainItems(benchmark::State& state) {
    Stage stage;
    if (!stage.start()) {
        state.SkipWithError("the synthetic list form did not build");
        return;
    }
    kx::UIListView* plain = stage.list("plain");
    if (!plain) {
        state.SkipWithError("no list view in the form");
        return;
    }
    for (int i = 0; i < kPlainItems; ++i) {
        kx::UIBase* item = kx::UIBase::create();
        item->setContentSize(kItemSize);
        plain->pushBackCustomItem(item);
    }
    // Each round moves every item: the margin changes between 10 and 11.
    kx::CustomListView* inner = plain->getCustomListView();
    float margin = 10;
    for (auto _ : state) {
        margin = margin == 10 ? 11 : 10;
        inner->setItemsMargin(margin);
        plain->forceDoLayout();
    }
    if (inner->getItemCount() != kPlainItems) state.SkipWithError("items were lost");
    state.counters["items"] = kPlainItems;
}
BENCHMARK(BM_LayoutOf200PlainItems)->Unit(benchmark::kMicrosecond);

}  // namespace
