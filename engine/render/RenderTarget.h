#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Texture2D;

// An offscreen framebuffer drawing into a texture of its own (render
// textures, screen captures). Commands between a render-target begin and end
// command draw into it.
class RenderTarget : public Ref {
public:
    // Auto-released; null when the backend cannot make one of that format.
    static RenderTarget* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                bool depthStencil = false);
    ~RenderTarget() override;

    // The colour texture (premultiplied alpha: what sprites blend into it).
    Texture2D* getTexture() const { return _texture; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasDepthStencil() const { return _depthStencil; }
    uint32_t getHandle() const;

private:
    RenderTarget() = default;
    Texture2D* _texture = nullptr;  // retained
    uint32_t _handle = 0;
    uint64_t _serial = 0;
    int _width = 0, _height = 0;
    bool _depthStencil = false;
};

}  // namespace engine
