#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// The device the renderer draws with. Everything above it (textures,
// programs, buffers, render targets, the renderer) holds plain handles
// (non-zero numbers) that the backend maps to its own objects, so the GL
// backend can rebuild every object after a lost context without anybody
// noticing, and the null backend can hand out numbers without a GPU.
//
// One backend exists per process at a time, created on first use:
//   - GAME_RENDER_BACKEND=null in the environment, or use(Kind::Null), picks
//     the null backend;
//   - otherwise GL (EGL, Mesa's surfaceless platform); when no EGL display or
//     context can be had, the null backend with one log line.
// Objects created on a backend that has since been replaced are stale: their
// calls are ignored (see serial()).
// The buffers asked for the window's framebuffer: bits per colour channel,
// depth and stencil bits, and samples per pixel (0: no multisampling).
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;

    bool operator==(const GLContextAttrs& o) const {
        return redBits == o.redBits && greenBits == o.greenBits && blueBits == o.blueBits &&
               alphaBits == o.alphaBits && depthBits == o.depthBits && stencilBits == o.stencilBits &&
               multisamplingCount == o.multisamplingCount;
    }
    bool operator!=(const GLContextAttrs& o) const { return !(*this == o); }
};

class RenderBackend {
public:
    enum class Kind { GL, Null };

    struct UniformInfo {
        std::string name;   // without the "[0]" GL appends to arrays
        uint32_t type = 0;  // GL type enum (0 on the null backend)
        int size = 1;
    };

    struct DrawDesc {
        uint32_t vertexBuffer = 0;
        const VertexLayout* layout = nullptr;
        uint32_t indexBuffer = 0;  // 0: non-indexed
        PrimitiveType primitive = PrimitiveType::TRIANGLES;
        size_t first = 0;  // first vertex, or first index when indexed
        size_t count = 0;
    };

    virtual ~RenderBackend() = default;

    // The current backend, created on first use (see above).
    static RenderBackend* get();
    // Replaces the backend by a new one of the given kind. Caches that hold
    // backend objects (textures, programs, program states) are purged first.
    // Returns the kind actually running (GL may fall back to Null).
    static Kind use(Kind kind);
    // Destroys the backend and purges the caches; the next get() creates one anew.
    static void shutdown();
    // Increases every time a backend is created; objects remember the serial
    // of the backend they live on.
    static uint64_t currentSerial();
    // The backend an object made with `serial` lives on; null when that one is gone.
    static RenderBackend* live(uint64_t serial);

    // The window's buffers the launch asks for (the GL view hands them on).
    // The GL backend asks EGL for a configuration that has them and builds
    // the window's framebuffer from it; when EGL has none it logs one line
    // and takes the defaults (and, failing those too, any configuration).
    // Set while a GL backend runs, a different request recreates its context
    // (as a lost context is: render-target contents are lost).
    static void setContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getContextAttrs();
    // What the window's framebuffer really has (read back from GL); the
    // request on the null backend.
    virtual GLContextAttrs windowAttrs() const { return getContextAttrs(); }

    virtual Kind kind() const = 0;
    const char* name() const { return kind() == Kind::GL ? "GL" : "null"; }
    uint64_t serial() const { return _serial; }

    // --- textures ------------------------------------------------------
    // The largest width or height of a texture the device takes (GL: its
    // GL_MAX_TEXTURE_SIZE); pictures beyond it are refused when decoded.
    virtual int maxTextureSize() const = 0;
    // `pixels` may be null (contents undefined, e.g. a render target).
    virtual uint32_t createTexture(int width, int height, PixelFormat format, const void* pixels,
                                   const TexParams& params) = 0;
    // Replaces a sub-rectangle; rows tightly packed in the texture's format.
    virtual bool updateTexture(uint32_t texture, int x, int y, int width, int height, const void* pixels) = 0;
    virtual void setTextureParams(uint32_t texture, const TexParams& params) = 0;
    virtual void setTextureBorderColor(uint32_t texture, const Color4F& color) = 0;
    virtual bool generateMipmap(uint32_t texture) = 0;
    virtual void deleteTexture(uint32_t texture) = 0;
    // The GL texture name (changes when the context is recreated); the handle on null.
    virtual uint32_t nativeTextureName(uint32_t texture) const = 0;

    // --- programs ------------------------------------------------------
    // 0 when compiling or linking fails; `log` gets the info log then.
    virtual uint32_t createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   std::string* log) = 0;
    virtual void deleteProgram(uint32_t program) = 0;
    virtual uint32_t nativeProgramName(uint32_t program) const = 0;
    // Active uniforms after linking; empty on the null backend.
    virtual std::vector<UniformInfo> programUniforms(uint32_t program) const = 0;
    // -1 when the program has no such active attribute (null backend: -1).
    virtual int attributeLocation(uint32_t program, const std::string& name) const = 0;
    virtual int uniformLocation(uint32_t program, const std::string& name) const = 0;

    // --- buffers -------------------------------------------------------
    virtual uint32_t createBuffer(bool indexBuffer, size_t size, const void* data, BufferUsage usage) = 0;
    // Replaces the whole store (size may change).
    virtual void setBufferData(uint32_t buffer, size_t size, const void* data) = 0;
    // Updates a range inside the current store; false when out of range.
    virtual bool updateBuffer(uint32_t buffer, size_t offset, size_t size, const void* data) = 0;
    virtual void deleteBuffer(uint32_t buffer) = 0;
    virtual uint32_t nativeBufferName(uint32_t buffer) const = 0;

    // --- render targets ------------------------------------------------
    // A framebuffer drawing into `colorTexture`, optionally with a depth and
    // stencil buffer of the same size. 0 on failure.
    virtual uint32_t createRenderTarget(uint32_t colorTexture, bool depthStencil) = 0;
    virtual void deleteRenderTarget(uint32_t target) = 0;
    // The window's framebuffer (target 0) is an offscreen one of this size.
    virtual void resizeDefaultTarget(int width, int height) = 0;
    virtual Size defaultTargetSize() const = 0;

    // --- drawing -------------------------------------------------------
    virtual void bindTarget(uint32_t target) = 0;  // 0: the window's framebuffer
    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void clear(bool color, const Color4F& colorValue, bool depth, float depthValue, bool stencil,
                       int stencilValue) = 0;
    // Clears only the stencil bits in `writeMask` to `value`.
    virtual void clearStencilBits(uint32_t writeMask, int value) = 0;
    virtual void setBlend(const BlendFunc& blend) = 0;
    virtual void setColorMask(bool write) = 0;
    virtual void setStencil(const StencilState& state) = 0;
    // Drawing (and clearing) only inside the pixel rectangle of the bound
    // target, origin bottom left; disabled: everywhere.
    virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;
    virtual void useProgram(uint32_t program) = 0;
    // Ignored for names the program does not have.
    virtual void setUniform(uint32_t program, const std::string& name, const UniformValue& value) = 0;
    virtual void bindTexture(int unit, uint32_t texture) = 0;
    virtual void draw(const DrawDesc& desc) = 0;
    // Rows bottom-up, RGBA8888, from the bound target. False on null.
    virtual bool readPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    // Puts the backend's state back after foreign code (a custom command)
    // issued GL calls of its own.
    virtual void restoreState() = 0;
    virtual void finish() = 0;
    // The end of a drawn frame: what a window's buffer swap does for the
    // driver. A headless surface has no swap, and without it the driver keeps
    // every frame's work queued (memory grows by each frame).
    virtual void endFrame() = 0;

    // Drops the device context and builds a new one, rebuilding every live
    // object from what the backend kept of it (render-target contents are
    // lost). True when it worked.
    virtual bool recreateContext() = 0;

    // Live object counts, for tests and leak reports.
    virtual size_t textureCount() const = 0;
    virtual size_t programCount() const = 0;
    virtual size_t bufferCount() const = 0;
    virtual size_t renderTargetCount() const = 0;
    // Draw calls issued since the backend was created.
    uint64_t drawCallCount() const { return _drawCalls; }

protected:
    RenderBackend() = default;
    // The request changed while this backend runs.
    virtual void contextAttrsChanged() {}
    uint64_t _serial = 0;
    uint64_t _drawCalls = 0;
    friend struct BackendFactory;
};

}  // namespace engine
