/*
 * Does the bookkeeping behind the null device: creation calls record a size or link under a fresh
 * handle, and update calls only check their range against that record, without reading the data
 * passed in.
 */
#include "engine/render/NullBackend.h"

namespace engine {

uint32_t NullBackend::createTexture(int width, int height, PixelFormat, const void*, const TexParams&) {
    if (width <= 0 || height <= 0) return 0;
    uint32_t handle = _next++;
    _textures[handle] = Texture{width, height};
    return handle;
}

bool NullBackend::updateTexture(uint32_t texture, int x, int y, int width, int height, const void*) {
    auto it = _textures.find(texture);
    if (it == _textures.end()) return false;
    // The far edge may touch the border: in a 64 wide texture, x 32 with width 32 passes (64 <=
    // 64), x 33 fails. An empty rectangle inside the bounds passes too.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= it->second.width &&
           y + height <= it->second.height;
}

uint32_t NullBackend::createProgram(const std::string&, const std::string&, std::string*) {
    uint32_t handle = _next++;
    // The sources are not compiled, so this cannot report a failure and leaves the log untouched.
    _programs[handle] = true;
    return handle;
}

uint32_t NullBackend::createBuffer(bool, size_t size, const void*, BufferUsage) {
    uint32_t handle = _next++;
    _buffers[handle] = size;
    return handle;
}

void NullBackend::setBufferData(uint32_t buffer, size_t size, const void*) {
    auto it = _buffers.find(buffer);
    if (it != _buffers.end()) it->second = size;
}

bool NullBackend::updateBuffer(uint32_t buffer, size_t offset, size_t size, const void*) {
    auto it = _buffers.find(buffer);
    // Tested against the latest size given to setBufferData.
    return it != _buffers.end() && offset + size <= it->second;
}

uint32_t NullBackend::createRenderTarget(uint32_t colorTexture, bool) {
    if (!_textures.count(colorTexture)) return 0;
    uint32_t handle = _next++;
    _targets[handle] = colorTexture;
    return handle;
}

void NullBackend::draw(const DrawDesc& desc) {
    if (desc.count > 0) ++_drawCalls;
}

}  // namespace engine
