// The skeletal runtime's per-frame cost: 200 skeletons on one shared
// skeleton data, each updated, posed and drawn every frame through the
// director and the renderer. Reported per skeleton.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"

namespace {

using namespace engine;
using namespace engine::skeleton;

// Builds a small skeleton from text and pixels in memory, writes it out as temporary assets and
// loads it back through the atlas and JSON readers. runFrames then puts the nodes into one scene
// and times single frames on the backend it is given. All nodes point at the same SkeletonData,
// which refers to the atlas, so teardown runs from nodes to data to atlas. The backend, the
// director and the texture cache are shared between runs, so runFrames sets up the first two at
// its start and empties the cache at its end.
constexpr int kSkeletons = 200;

// Four bones in a chain, five slots, one clipping attachment that clips the
// last two; a loop that turns every bone and fades a slot, with an event.
const char* kJson = R"({
  "bones": [{"name": "root"}, {"name": "a", "parent": "root", "y": 10},
            {"name": "b", "parent": "a", "y": 10}, {"name": "c", "parent": "b", "y": 10}],
  "slots": [{"name": "s0", "bone": "root", "attachment": "r"}, {"name": "s1", "bone": "a", "attachment": "r"},
            {"name": "clip", "bone": "root", "attachment": "mask"},
            {"name": "s2", "bone": "b", "attachment": "r"}, {"name": "s3", "bone": "c", "attachment": "r"}],
  "skins": [{"name": "default", "attachments": {
    "s0": {"r": {"width": 12, "height": 12}}, "s1": {"r": {"width": 10, "height": 10}},
    "clip": {"mask": {"type": "clipping", "end": "s3", "vertexCount": 5,
                      "vertices": [-20, 0, 20, 0, 20, 40, 0, 50, -20, 40]}},
    "s2": {"r": {"width": 8, "height": 8}}, "s3": {"r": {"width": 6, "height": 6}}}}],
  "events": {"tick": {}},
  "animations": {"wave": {
    "bones": {"a": {"rotate": [{"time": 0, "angle": -30}, {"time": 0.5, "angle": 30}, {"time": 1, "angle": -30}]},
              "b": {"rotate": [{"time": 0, "angle": 20}, {"time": 0.5, "angle": -20}, {"time": 1, "angle": 20}]},
              "c": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 90}]},
              "root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 5}]}},
    "slots": {"s1": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff80"}]}},
    "events": [{"time": 0.5, "name": "tick"}]
  }}
})";

// The region must be called r, as the attachments in the JSON look it up by that name, and the
// page name and size must match the picture that png() makes. The attachments are 6 to 12 units
// wide, so the 8 pixel region is drawn scaled.
const char* kAtlas =
    "\nbench.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "r\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";

// 8 * 8 pixels of 4 bytes make 256 bytes, all 200, so the alpha is below 255 too and the picture
// is a partly transparent grey.
std::vector<unsigned char> png() {
    std::vector<unsigned char> px(8 * 8 * 4, 200);
    RefPtr<Image> image(Image::create());
    image->initWithRawData(px.data(), px.size(), 8, 8);
    std::vector<unsigned char> out;
    image->encodePNG(&out);
    return out;
}

void runFrames(benchmark::State& state, RenderBackend::Kind kind) {
    if (RenderBackend::get()->kind() != kind) RenderBackend::use(kind);
    // Asking for a backend may leave another one in place, so the kind is checked again.
    // SkipWithError does not leave the function, hence the return.
    if (RenderBackend::get()->kind() != kind) {
        state.SkipWithError("this backend cannot start here");
        return;
    }
    testing::TempAssetRoot assets;
    assets.write("EFFECT/bench.json", kJson);
    assets.write("EFFECT/bench.atlas", kAtlas);
    assets.write("EFFECT/bench.png", png());

    Director::reset();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::createWithRect("bench", Rect(0, 0, 720, 1280)));
    // The director gets only a pointer. Declared outside the inner block, the renderer outlives
    // the scene and the skeleton data.
    Renderer renderer;
    director->setRenderer(&renderer);
    {
        // One shared data for all of them, as the skeleton-data cache has it.
        std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/bench.atlas");
        // The loader and the reader hold plain pointers to what was made before them. Locals are
        // destroyed in reverse order, so the data goes first and the atlas last; keep this order
        // of declaration.
        AtlasAttachmentLoader loader(atlas.get());
        SkeletonJson json(&loader);
        std::unique_ptr<SkeletonData> data = json.readSkeletonDataFile("EFFECT/bench.json");
        if (!data) {
            state.SkipWithError("the bench skeleton does not load");
            Director::reset();
            return;
        }
        Scene* scene = Scene::create();
        for (int i = 0; i < kSkeletons; ++i) {
            SkeletonNode* node = SkeletonNode::createWithData(data.get());
            // Twenty columns and ten rows: the last node, i = 199, stands at x = 40 + 19 * 32 =
            // 648 and y = 40 + 9 * 100 = 940, inside the 720 by 1280 view.
            node->setPosition(static_cast<float>(40 + (i % 20) * 32),
                              static_cast<float>(40 + (i / 20) * 100));
            TrackEntry* e = node->setAnimation(0, "wave", true);
            // The loop lasts one second and the offsets run up to 199 * 0.013 = 2.587, so the
            // poses and the tick events at 0.5 are spread over the frames instead of all falling
            // in one.
            e->setTrackTime(i * 0.013f);  // out of step with each other
            node->setEventListener([](TrackEntry*, const Event*) {});
            scene->addChild(node);
        }
        director->runWithScene(scene);
        // Two untimed frames take the scene's start and the first draw out of the measurement.
        testing::step(2);

        for (auto _ : state) testing::step(1);

        state.SetItemsProcessed(state.iterations() * kSkeletons);
        // An inverted rate is time per item: 1000 frames of 200 skeletons in 0.4 seconds are
        // 500,000 a second, reported as 2 microseconds each.
        state.counters["per_skeleton"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * kSkeletons,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // The count of one frame, the last, not a sum over the run.
        state.counters["draw_calls"] = static_cast<double>(renderer.getLastFrameDrawCalls());
        Director::reset();  // the nodes go before their data
    }
    // Both benchmarks use the same picture path, so without this the second could find a texture
    // made under the other backend.
    TextureCache::getInstance()->removeAllTextures();
}

void BM_SkeletonsUpdatedAndDrawn(benchmark::State& state) { runFrames(state, RenderBackend::Kind::Null); }
BENCHMARK(BM_SkeletonsUpdatedAndDrawn)->Unit(benchmark::kMicrosecond);

// Same scene with GL doing the drawing; where GL cannot start, this run is reported as skipped
// with an error.
void BM_SkeletonsUpdatedAndDrawnOnGL(benchmark::State& state) { runFrames(state, RenderBackend::Kind::GL); }
BENCHMARK(BM_SkeletonsUpdatedAndDrawnOnGL)->Unit(benchmark::kMicrosecond);

}  // namespace
