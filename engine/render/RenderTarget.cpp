/*
 * Pairs a colour texture with a backend framebuffer that draws into it. The texture comes first
 * because the framebuffer is made from its handle, and failure of either step gives null. The
 * backend's serial is kept beside the handle, so later uses can tell whether that backend is still
 * live.
 */
#include "engine/render/RenderTarget.h"

#include "engine/base/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

namespace engine {

RenderTarget* RenderTarget::create(int width, int height, PixelFormat format, bool depthStencil) {
    auto* texture = new Texture2D();
    if (!texture->initWithData(nullptr, 0, format, width, height,
                               Size(static_cast<float>(width), static_cast<float>(height)), true)) {
        texture->release();
        return nullptr;
    }
    RenderBackend* backend = RenderBackend::get();
    uint32_t handle = backend->createRenderTarget(texture->getHandle(), depthStencil);
    if (!handle) {
        ENGINE_LOGE("render", "no render target of %dx%d %s", width, height, pixelFormatName(format));
        texture->release();
        return nullptr;
    }
    auto* target = new RenderTarget();
    // Takes over the reference from new without a retain; the destructor gives it back.
    target->_texture = texture;
    target->_handle = handle;
    target->_serial = backend->serial();
    target->_width = width;
    target->_height = height;
    target->_depthStencil = depthStencil;
    target->autorelease();
    return target;
}

RenderTarget::~RenderTarget() {
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->deleteRenderTarget(_handle);
    if (_texture) _texture->release();
}

// 0 tells callers, the renderer among them, that there is nothing to draw into.
uint32_t RenderTarget::getHandle() const { return RenderBackend::live(_serial) ? _handle : 0; }

}  // namespace engine
