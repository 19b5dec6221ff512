#pragma once

#include "engine/render/RenderBackend.h"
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

}  // namespace testsupport
