// The cost of one frame of 2,000 sprites from one atlas: visit, command
// list, batching and (on GL) the draw itself, on each backend.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr int kFramesAcross = 8;  // an 8 x 8 grid of 32 x 32 frames in a 256 x 256 atlas
constexpr int kFrameSize = 32;

// An atlas made in memory: a property list naming 64 frames of one texture.
void loadAtlas() {
    // The side is 8 * 32 = 256 pixels, so the buffer takes 256 * 256 * 4 = 262,144 bytes. The cast
    // makes the product size_t from its first factor on.
    const int side = kFramesAcross * kFrameSize;
    std::vector<unsigned char> px(static_cast<size_t>(side) * side * 4);
    // i is a byte offset that moves one RGBA pixel at a time. The colour products wrap at 256 when
    // cast to a byte, and alpha stays 255.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<unsigned char>(i * 7);
        px[i + 1] = static_cast<unsigned char>(i * 13);
        px[i + 2] = static_cast<unsigned char>(i * 3);
        px[i + 3] = 255;
    }
    auto* texture = engine::Texture2D::create();
    texture->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, side, side,
                          engine::Size(static_cast<float>(side), static_cast<float>(side)), true);
    std::string plist = "<plist><dict><key>frames</key><dict>";
    // Frame i sits at column i % 8 and row i / 8: f10.png is column 2, row 1, hence
    // {{64,32},{32,32}}.
    for (int i = 0; i < kFramesAcross * kFramesAcross; ++i) {
        char frame[160];
        std::snprintf(frame, sizeof frame,
                      "<key>f%d.png</key><dict><key>frame</key><string>{{%d,%d},{%d,%d}}</string></dict>", i,
                      (i % kFramesAcross) * kFrameSize, (i / kFramesAcross) * kFrameSize, kFrameSize,
                      kFrameSize);
        plist += frame;
    }
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>";
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(plist, texture);
}

void BM_FrameOf2000AtlasSprites(benchmark::State& state, engine::RenderBackend::Kind kind) {
    engine::Director::reset();
    // use() returns the kind now in effect. Without this test a run could be reported under a
    // backend it did not draw with.
    if (engine::RenderBackend::use(kind) != kind) {
        state.SkipWithError("the GL backend cannot start here (no EGL display)");
        return;
    }
    state.SetLabel(engine::RenderBackend::get()->name());
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    auto renderer = std::make_unique<engine::Renderer>();
    // The sprites below find their frames by name, so the atlas must be registered before the
    // first of them is created.
    loadAtlas();

    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    const int count = 2000;
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("f" + std::to_string(i % 64) + ".png");
        s->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 53) % 1280));
        s->setRotation(static_cast<float>(i % 360));
        scene->addChild(s);
        // These pointers own nothing. They are good only while the scene keeps its children, so
        // none is used after scene.reset().
        sprites.push_back(s);
    }
    engine::AutoreleasePool::instance().clear();

    // Each frame moves 200 of the 2,000 sprites: frame 3 moves sprites 3, 13, 23 and so on to
    // 1993. Ten frames in a row touch every sprite once.
    int frame = 0;
    for (auto _ : state) {
        // Some movement, so world transforms are recomputed as in a game.
        for (int i = frame % 10; i < count; i += 10)
            sprites[static_cast<size_t>(i)]->setPositionX(static_cast<float>((i + frame) % 720));
        renderer->drawScene(scene.get());
        // Waiting here puts the drawing inside the iteration that asked for it.
        engine::RenderBackend::get()->finish();
        ++frame;
    }
    // Both counters describe the last frame drawn and must be read before the renderer is
    // destroyed.
    state.counters["draw_calls"] = static_cast<double>(renderer->getLastFrameDrawCalls());
    state.counters["commands"] = static_cast<double>(renderer->getLastFrameCommands().size());
    state.SetItemsProcessed(state.iterations() * count);

    // The scene is released before the renderer, and the caches go last, after the nodes that draw
    // from them. The next benchmark then starts without this one's frames.
    scene.reset();
    renderer.reset();
    engine::Director::reset();
    engine::AutoreleasePool::instance().clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}
// Wall time: the GL backend rasterises on the driver's own threads.
BENCHMARK_CAPTURE(BM_FrameOf2000AtlasSprites, gl, engine::RenderBackend::Kind::GL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameOf2000AtlasSprites, null, engine::RenderBackend::Kind::Null)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
