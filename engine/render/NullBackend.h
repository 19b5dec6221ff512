/*
 * Implements the whole RenderBackend interface without a device. Creation calls draw handles from
 * one counter and file them in a map per object kind; deletes erase from those maps, and the live
 * counts are simply the map sizes. State-setting calls mostly do nothing, while the scissor, the
 * default target size and the numbers of draws and ended frames are kept for callers to read back.
 * No call depends on a bound target or program.
 */
#pragma once

#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

// Hands out handles and keeps sizes, nothing else: no GPU, no pixels. The
// renderer above still builds, sorts and batches its commands, so tests of
// command lists run on it.
class NullBackend : public RenderBackend {
public:
    Kind kind() const override { return Kind::Null; }
    // No device to ask: the size a common phone's GPU takes.
    int maxTextureSize() const override { return 16384; }

    uint32_t createTexture(int width, int height, PixelFormat format, const void* pixels,
                           const TexParams& params) override;
    bool updateTexture(uint32_t texture, int x, int y, int width, int height, const void* pixels) override;
    void setTextureParams(uint32_t, const TexParams&) override {}
    void setTextureBorderColor(uint32_t, const Color4F&) override {}
    // There are no levels to build, so success just means the handle is live.
    bool generateMipmap(uint32_t texture) override { return _textures.count(texture) != 0; }
    // Erasing a handle that is not in the map does nothing, so a repeated delete leaves the count
    // right.
    void deleteTexture(uint32_t texture) override { _textures.erase(texture); }
    // Handles double as native names here, and no lookup is made: a deleted handle still comes
    // back unchanged.
    uint32_t nativeTextureName(uint32_t texture) const override { return texture; }

    uint32_t createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* log) override;
    void deleteProgram(uint32_t program) override { _programs.erase(program); }
    uint32_t nativeProgramName(uint32_t program) const override { return program; }
    std::vector<UniformInfo> programUniforms(uint32_t) const override { return {}; }
    // Every lookup misses, even for a live program, so callers must cope with -1 for names their
    // shaders do declare.
    int attributeLocation(uint32_t, const std::string&) const override { return -1; }
    int uniformLocation(uint32_t, const std::string&) const override { return -1; }

    uint32_t createBuffer(bool indexBuffer, size_t size, const void* data, BufferUsage usage) override;
    void setBufferData(uint32_t buffer, size_t size, const void* data) override;
    bool updateBuffer(uint32_t buffer, size_t offset, size_t size, const void* data) override;
    void deleteBuffer(uint32_t buffer) override { _buffers.erase(buffer); }
    uint32_t nativeBufferName(uint32_t buffer) const override { return buffer; }

    uint32_t createRenderTarget(uint32_t colorTexture, bool depthStencil) override;
    void deleteRenderTarget(uint32_t target) override { _targets.erase(target); }
    void resizeDefaultTarget(int width, int height) override { _defaultSize = Size(width, height); }
    Size defaultTargetSize() const override { return _defaultSize; }

    void bindTarget(uint32_t) override {}
    void setViewport(int, int, int, int) override {}
    void clear(bool, const Color4F&, bool, float, bool, int) override {}
    void clearStencilBits(uint32_t, int) override {}
    void setBlend(const BlendFunc&) override {}
    void setColorMask(bool) override {}
    void setStencil(const StencilState&) override {}
    // Kept, so tests can see what the renderer left set.
    void setScissor(bool enabled, int x, int y, int width, int height) override {
        _scissorEnabled = enabled;
        // The rectangle is stored even when the test is being disabled, so read getScissor()
        // together with isScissorEnabled().
        _scissor = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height));
    }
    bool isScissorEnabled() const { return _scissorEnabled; }
    const Rect& getScissor() const { return _scissor; }
    void useProgram(uint32_t) override {}
    void setUniform(uint32_t, const std::string&, const UniformValue&) override {}
    void bindTexture(int, uint32_t) override {}
    void draw(const DrawDesc& desc) override;
    // The caller's memory is not written, so its contents mean nothing after this call.
    bool readPixels(int, int, int, int, uint8_t*) override { return false; }
    void restoreState() override {}
    void finish() override {}
    void endFrame() override { ++_framesEnded; }
    // Frames whose end reached the backend (tests).
    size_t framesEnded() const { return _framesEnded; }
    // Nothing is lost because nothing lives on a device: handles, sizes and counts stay as they
    // were, and so does the serial.
    bool recreateContext() override { return true; }

    size_t textureCount() const override { return _textures.size(); }
    size_t programCount() const override { return _programs.size(); }
    size_t bufferCount() const override { return _buffers.size(); }
    size_t renderTargetCount() const override { return _targets.size(); }

private:
    size_t _framesEnded = 0;
    // Kept only so that updateTexture can check its rectangle.
    struct Texture {
        int width = 0, height = 0;
    };
    // Shared by all four object kinds, so a texture and a buffer do not get the same number: a
    // texture made first is 1, a buffer made next is 2. It starts at 1 because 0 means failure or
    // no object.
    uint32_t _next = 1;
    std::unordered_map<uint32_t, Texture> _textures;
    // The key's presence is what counts; the value is not read.
    std::unordered_map<uint32_t, bool> _programs;
    std::unordered_map<uint32_t, size_t> _buffers;    // handle -> size
    std::unordered_map<uint32_t, uint32_t> _targets;  // handle -> colour texture
    // Reported until the first resizeDefaultTarget call.
    Size _defaultSize{1, 1};
    bool _scissorEnabled = false;
    Rect _scissor;
};

}  // namespace engine
