#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"

namespace testsupport {

// A fresh director on the `kind` backend with a `width` x `height` view and
// the same design area. False (and no view) when that backend cannot start
// on this machine, so the caller can skip.
inline bool startDirector(engine::RenderBackend::Kind kind, const char* viewName, int width, int height) {
    engine::Director::reset();
    if (engine::RenderBackend::get()->kind() != kind) engine::RenderBackend::use(kind);
    if (engine::RenderBackend::get()->kind() != kind) return false;
    auto* view = engine::GLView::createWithRect(viewName, engine::Rect(0, 0, width, height));
    view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setOpenGLView(view);
    return true;
}

// A fresh director with a kSize x kSize view and design area and a renderer
// of that size on the requested backend; skipped when that backend cannot
// start here. With `attach`, the director draws its frames through the
// renderer (render textures need that); otherwise only drawFrame draws.
class BackendTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    BackendTest(engine::RenderBackend::Kind kind, const char* viewName, bool attach)
        : _kind(kind), _viewName(viewName), _attach(attach) {}

    void SetUp() override {
        if (!startDirector(_kind, _viewName, kSize, kSize))
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer = std::make_unique<engine::Renderer>();
        if (_attach) engine::Director::getInstance()->setRenderer(renderer.get());
    }

    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // One frame of the scene through the renderer alone.
    void drawFrame(engine::Scene* scene) { renderer->drawScene(scene); }
    engine::Color4B pixel(int x, int y) { return renderer->readPixel(x, y); }

    std::unique_ptr<engine::Renderer> renderer;

private:
    engine::RenderBackend::Kind _kind;
    const char* _viewName;
    bool _attach;
};

}  // namespace testsupport
