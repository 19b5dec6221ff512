// The cost of one blur of a 720 x 1280 capture on GL: the blur sprite (radius
// 16, 4 samples per half axis, the values the pop-up background uses) drawn
// once into a render texture of the window's size, until the GPU is done.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "qorCore/ui/SpriteBlur.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

void BM_BlurOfA720x1280Capture(benchmark::State& state) {
    engine::Director::reset();
    if (engine::RenderBackend::use(engine::RenderBackend::Kind::GL) != engine::RenderBackend::Kind::GL) {
        state.SkipWithError("the GL backend cannot start here (no EGL display)");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, kWidth, kHeight)));
    auto renderer = std::make_unique<engine::Renderer>();
    director->setRenderer(renderer.get());

    // A capture of a scene with something to blur: two halves and a band.
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    engine::LayerColor* left =
        engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), kWidth / 2, kHeight);
    engine::LayerColor* right =
        engine::LayerColor::create(engine::Color4B(40, 40, 200, 255), kWidth / 2, kHeight);
    right->setPosition(kWidth / 2, 0);
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(240, 240, 240, 255), kWidth, 100);
    band->setPosition(0, kHeight / 2);
    scene->addChild(left);
    scene->addChild(right);
    scene->addChild(band);
    engine::RefPtr<engine::RenderTexture> capture(engine::RenderTexture::create(kWidth, kHeight));
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(kWidth, kHeight));
    if (!capture || !target) {
        state.SkipWithError("no render texture");
        return;
    }
    capture->beginWithClear(0, 0, 0, 0);
    capture->visitNode(scene.get());
    capture->end();
    renderer->render();

    engine::RefPtr<SpriteBlur> blur(SpriteBlur::create(capture->getSprite(), 16, 4));
    if (!blur) {
        state.SkipWithError("no blur sprite");
        return;
    }
    blur->setFlippedY(true);  // the capture holds its picture bottom row first
    blur->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    engine::AutoreleasePool::instance().clear();

    for (auto _ : state) {
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(blur.get());
        target->end();
        renderer->render();
        engine::RenderBackend::get()->finish();
    }

    blur.reset();
    director->setRenderer(nullptr);
    engine::Director::reset();
    engine::AutoreleasePool::instance().clear();
    engine::TextureCache::getInstance()->removeAllTextures();
}

// The rasteriser works on threads of its own: wall time is the cost.
BENCHMARK(BM_BlurOfA720x1280Capture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
