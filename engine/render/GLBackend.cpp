/*
 * Implements the renderer on OpenGL ES 2 over a surfaceless EGL display, with an offscreen
 * framebuffer standing for the window. `start` must succeed first: it picks an EGL configuration,
 * makes the context and builds that framebuffer. Callers hold integer handles; behind them sit GL
 * names plus the pixels, shader sources or bytes needed to create the objects again. Setters
 * record blend, mask, stencil, scissor and viewport as well as applying them, so that state can be
 * put back after a clear, foreign GL code or a new context. Changing the requested window
 * attributes rebuilds the context through the same path.
 */
#include "engine/render/GLBackend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

#ifndef GL_CLAMP_TO_BORDER_OES
#define GL_CLAMP_TO_BORDER_OES 0x812D
#endif
#ifndef GL_TEXTURE_BORDER_COLOR_OES
#define GL_TEXTURE_BORDER_COLOR_OES 0x1004
#endif

namespace engine {
namespace {

constexpr const char* kTag = "render";

// OpenGL ES 3 names, for multisampling the window on a context that has it
// (the functions are looked up, so the ES 2 headers and library suffice).
constexpr GLenum kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9, kMaxSamples = 0x8D57;

struct FormatInfo {
    GLenum format;
    GLenum type;
};

// ES 2 wants a texture's internal format to equal its pixel format, so `uploadTexture` passes
// `format` for both. The return after the switch catches a value outside the enum.
FormatInfo glFormat(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888:
            return {GL_RGBA, GL_UNSIGNED_BYTE};
        case PixelFormat::RGB888:
            return {GL_RGB, GL_UNSIGNED_BYTE};
        case PixelFormat::RGBA4444:
            return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGB565:
            return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::A8:
            return {GL_ALPHA, GL_UNSIGNED_BYTE};
        case PixelFormat::I8:
            return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case PixelFormat::AI88:
            return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

GLenum glPrimitive(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::POINTS:
            return GL_POINTS;
        case PrimitiveType::LINES:
            return GL_LINES;
        case PrimitiveType::LINE_STRIP:
            return GL_LINE_STRIP;
        case PrimitiveType::TRIANGLES:
            return GL_TRIANGLES;
        case PrimitiveType::TRIANGLE_STRIP:
            return GL_TRIANGLE_STRIP;
        case PrimitiveType::TRIANGLE_FAN:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLenum glUsage(BufferUsage u) {
    switch (u) {
        case BufferUsage::STATIC:
            return GL_STATIC_DRAW;
        case BufferUsage::DYNAMIC:
            return GL_DYNAMIC_DRAW;
        case BufferUsage::STREAM:
            return GL_STREAM_DRAW;
    }
    return GL_DYNAMIC_DRAW;
}

std::string describe(const GLContextAttrs& a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "r%d g%d b%d a%d, depth %d, stencil %d, %d samples", a.redBits,
                  a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits, a.multisamplingCount);
    return buf;
}

// Matches whole names in a space-separated list. Searching for GL_OES_depth24 must not accept
// GL_OES_depth24x, so the characters on both sides of a hit are tested and the search goes on
// after a partial one. A null list, which EGL returns when it has no client extensions to report,
// counts as not found.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// Owns the EGL context and the GL objects made in it. The calls expect that context to be current
// on the calling thread, as `makeContext` leaves it. Handles stay the same when the context is
// recreated, while the GL names behind them may change, so a native name should not be kept across
// `recreateContext`.
class GLBackend : public RenderBackend {
public:
    ~GLBackend() override { teardown(); }

    bool start(std::string* why) {
        // Client extensions are queried without a display, because the platform has to be known
        // before a display can be asked for. On any failure below, `why` gets the reason and the
        // destructor releases what was already made.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            *why = "EGL offers no surfaceless platform";
            return false;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            *why = "eglGetPlatformDisplayEXT is missing";
            return false;
        }
        _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (_display == EGL_NO_DISPLAY) {
            *why = "no surfaceless EGL display";
            return false;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(_display, &major, &minor)) {
            *why = "eglInitialize failed (0x" + hex(eglGetError()) + ")";
            // Reset so that `teardown` sees no display and makes no EGL calls on one that did not
            // initialise.
            _display = EGL_NO_DISPLAY;
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            *why = "EGL cannot bind OpenGL ES";
            return false;
        }
        // The request is copied first because `pickConfig` works from `_requested`. The version
        // and renderer strings further down can be read only after `makeContext` has made a
        // context current.
        _requested = RenderBackend::getContextAttrs();
        if (!pickConfig(why)) return false;
        if (!makeContext(why)) return false;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        ENGINE_LOGI(kTag, "GL backend: EGL %d.%d, %s, %s", major, minor, version ? version : "?",
                    renderer ? renderer : "?");
        return true;
    }

    Kind kind() const override { return Kind::GL; }
    int maxTextureSize() const override { return _maxTextureSize; }

    GLContextAttrs windowAttrs() const override {
        GLContextAttrs a;
        // The bits are measured on the window's real framebuffer, which may differ from the
        // configuration. The query needs that framebuffer bound, so the current target is bound
        // again afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, _defaultFbo);
        glGetIntegerv(GL_RED_BITS, &a.redBits);
        glGetIntegerv(GL_GREEN_BITS, &a.greenBits);
        glGetIntegerv(GL_BLUE_BITS, &a.blueBits);
        glGetIntegerv(GL_ALPHA_BITS, &a.alphaBits);
        glGetIntegerv(GL_DEPTH_BITS, &a.depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &a.stencilBits);
        glGetIntegerv(GL_SAMPLES, &a.multisamplingCount);
        bindFramebuffer();
        return a;
    }

    // --- textures ------------------------------------------------------
    uint32_t createTexture(int width, int height, PixelFormat format, const void* pixels,
                           const TexParams& params) override {
        // Returns 0, which is no valid handle, for an empty size or when GL refuses the upload.
        if (width <= 0 || height <= 0) return 0;
        Texture t;
        t.width = width;
        t.height = height;
        t.format = format;
        t.params = params;
        // `pixels` must hold tightly packed rows: 4x2 in RGBA8888 is 32 bytes. The copy is what
        // rebuilds the texture in a new context; without pixels the copy stays empty and GL
        // allocates undefined content.
        if (pixels) {
            const uint8_t* p = static_cast<const uint8_t*>(pixels);
            t.shadow.assign(p, p + static_cast<size_t>(width) * height * bytesPerPixel(format));
        }
        if (!uploadTexture(t)) return 0;
        uint32_t handle = _next++;
        _textures.emplace(handle, std::move(t));
        return handle;
    }

    bool updateTexture(uint32_t texture, int x, int y, int width, int height, const void* pixels) override {
        auto it = _textures.find(texture);
        if (it == _textures.end() || !pixels) return false;
        Texture& t = it->second;
        // The rectangle has to lie wholly inside the texture; nothing is clipped. In a texture 64
        // wide, x = 60 with width 8 is refused.
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height)
            return false;
        size_t bpp = bytesPerPixel(t.format);
        // A texture created without pixels gets a zeroed copy on its first partial update, so the
        // bytes around the rectangle have a defined value if it is uploaded again.
        if (t.shadow.empty()) t.shadow.assign(static_cast<size_t>(t.width) * t.height * bpp, 0);
        const uint8_t* src = static_cast<const uint8_t*>(pixels);
        for (int row = 0; row < height; ++row) {
            // The source rows are packed to the rectangle's width, the copy's rows to the
            // texture's. For x = 3, y = 2 in a texture 10 wide with 4 bytes per pixel, row 0 lands
            // at (2 * 10 + 3) * 4 = 92.
            std::memcpy(&t.shadow[((static_cast<size_t>(y) + row) * t.width + x) * bpp],
                        src + static_cast<size_t>(row) * width * bpp, width * bpp);
        }
        FormatInfo fi = glFormat(t.format);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // GL assumes rows padded to 4 bytes by default. Three RGB888 pixels take 9 bytes, and with
        // that default GL would step 12 bytes to the next row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, fi.format, fi.type, pixels);
        // The smaller levels are derived from level 0 and would otherwise still show the old
        // pixels.
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // The update has replaced whatever the active unit had bound, so the record for that unit
        // is dropped.
        _boundTextures[_activeUnit] = 0;
        return glGetError() == GL_NO_ERROR;
    }

    void setTextureParams(uint32_t texture, const TexParams& params) override {
        auto it = _textures.find(texture);
        if (it == _textures.end()) return;
        it->second.params = params;
        glBindTexture(GL_TEXTURE_2D, it->second.name);
        applyParams(it->second);
        _boundTextures[_activeUnit] = 0;
    }

    void setTextureBorderColor(uint32_t texture, const Color4F& color) override {
        auto it = _textures.find(texture);
        if (it == _textures.end()) return;
        // Remembered even when the device has no border clamp, in which case `wrapMode` uses edge
        // clamping instead. `uploadTexture` applies the stored colour again in a new context that
        // supports it.
        it->second.border = color;
        it->second.hasBorder = true;
        if (!_borderClamp) return;
        glBindTexture(GL_TEXTURE_2D, it->second.name);
        const GLfloat c[4] = {color.r, color.g, color.b, color.a};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR_OES, c);
        _boundTextures[_activeUnit] = 0;
    }

    bool generateMipmap(uint32_t texture) override {
        auto it = _textures.find(texture);
        if (it == _textures.end()) return false;
        glBindTexture(GL_TEXTURE_2D, it->second.name);
        glGenerateMipmap(GL_TEXTURE_2D);
        _boundTextures[_activeUnit] = 0;
        // From here on `applyParams` keeps mipmapped filters for this texture, and later uploads
        // and updates regenerate the levels.
        it->second.mipmaps = true;
        return true;
    }

    void deleteTexture(uint32_t texture) override {
        auto it = _textures.find(texture);
        if (it == _textures.end()) return;
        glDeleteTextures(1, &it->second.name);
        // GL unbinds a deleted texture from the context's units, so a record naming it would be
        // stale; all the records are dropped.
        for (auto& bound : _boundTextures) bound = 0;
        _textures.erase(it);
    }

    uint32_t nativeTextureName(uint32_t texture) const override {
        auto it = _textures.find(texture);
        return it == _textures.end() ? 0 : it->second.name;
    }

    // --- programs ------------------------------------------------------
    uint32_t createProgram(const std::string& vs, const std::string& fs, std::string* log) override {
        Program p;
        p.vertexSource = vs;
        p.fragmentSource = fs;
        std::string error;
        // On failure the compiler's or linker's text goes to `log` if one was given, and no handle
        // is used up.
        if (!linkProgram(p, &error)) {
            if (log) *log = error;
            return 0;
        }
        uint32_t handle = _next++;
        _programs.emplace(handle, std::move(p));
        return handle;
    }

    void deleteProgram(uint32_t program) override {
        auto it = _programs.find(program);
        if (it == _programs.end()) return;
        // GL keeps a deleted program alive while it is in use. Unbinding it first frees it at
        // once, and clearing `_currentProgram` makes `draw` do nothing until another program is
        // chosen.
        if (_currentProgram == program) {
            glUseProgram(0);
            _currentProgram = 0;
        }
        glDeleteProgram(it->second.name);
        _programs.erase(it);
    }

    uint32_t nativeProgramName(uint32_t program) const override {
        auto it = _programs.find(program);
        return it == _programs.end() ? 0 : it->second.name;
    }

    std::vector<UniformInfo> programUniforms(uint32_t program) const override {
        std::vector<UniformInfo> out;
        auto it = _programs.find(program);
        if (it == _programs.end()) return out;
        GLint count = 0, maxLen = 0;
        glGetProgramiv(it->second.name, GL_ACTIVE_UNIFORMS, &count);
        glGetProgramiv(it->second.name, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
        // The longest name GL reports includes its terminator; the buffer has at least two bytes
        // even for a program without uniforms.
        std::vector<char> buf(static_cast<size_t>(std::max(maxLen, 1)) + 1);
        for (GLint i = 0; i < count; ++i) {
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(it->second.name, static_cast<GLuint>(i), static_cast<GLsizei>(buf.size()),
                               &len, &size, &type, buf.data());
            std::string name(buf.data(), static_cast<size_t>(len));
            // GL reports an array by its first element, so "u_items[0]" is returned as "u_items",
            // with the element count in `size`.
            if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
            out.push_back(UniformInfo{name, type, size});
        }
        return out;
    }

    int attributeLocation(uint32_t program, const std::string& name) const override {
        auto it = _programs.find(program);
        if (it == _programs.end()) return -1;
        // Lookups are cached per program, including -1 for a name the shader does not use, so a
        // missing attribute costs one GL query. The cache is mutable because the method is const,
        // and `recreateContext` empties it since locations may change with a new link.
        auto& cache = it->second.attributes;
        auto c = cache.find(name);
        if (c != cache.end()) return c->second;
        int loc = glGetAttribLocation(it->second.name, name.c_str());
        cache.emplace(name, loc);
        return loc;
    }

    int uniformLocation(uint32_t program, const std::string& name) const override {
        auto it = _programs.find(program);
        if (it == _programs.end()) return -1;
        auto& cache = it->second.uniforms;
        auto c = cache.find(name);
        if (c != cache.end()) return c->second;
        // Works like `attributeLocation`: -1 is cached too, and it also answers an unknown program
        // handle.
        int loc = glGetUniformLocation(it->second.name, name.c_str());
        cache.emplace(name, loc);
        return loc;
    }

    // --- buffers -------------------------------------------------------
    uint32_t createBuffer(bool indexBuffer, size_t size, const void* data, BufferUsage usage) override {
        Buffer b;
        b.index = indexBuffer;
        b.usage = usage;
        // With null `data` the buffer is `size` zero bytes. The copy also records the buffer's
        // size, which `updateBuffer` and `draw` check against.
        b.shadow.assign(size, 0);
        if (data && size) std::memcpy(b.shadow.data(), data, size);
        glGenBuffers(1, &b.name);
        uploadBuffer(b);
        uint32_t handle = _next++;
        _buffers.emplace(handle, std::move(b));
        return handle;
    }

    void setBufferData(uint32_t buffer, size_t size, const void* data) override {
        auto it = _buffers.find(buffer);
        if (it == _buffers.end()) return;
        Buffer& b = it->second;
        // With null `data` the bytes already held are kept up to the new size and any growth is
        // zero; the result is uploaded either way.
        b.shadow.resize(size);
        if (data && size) std::memcpy(b.shadow.data(), data, size);
        uploadBuffer(b);
    }

    bool updateBuffer(uint32_t buffer, size_t offset, size_t size, const void* data) override {
        auto it = _buffers.find(buffer);
        if (it == _buffers.end() || !data) return false;
        Buffer& b = it->second;
        // Subtracting after the first test avoids an overflowing sum. In a 100-byte buffer, offset
        // 90 with size 20 is refused because 20 > 10.
        if (offset > b.shadow.size() || size > b.shadow.size() - offset) return false;
        if (size == 0) return true;
        std::memcpy(b.shadow.data() + offset, data, size);
        GLenum target = b.index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        glBindBuffer(target, b.name);
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
        return true;
    }

    void deleteBuffer(uint32_t buffer) override {
        auto it = _buffers.find(buffer);
        if (it == _buffers.end()) return;
        glDeleteBuffers(1, &it->second.name);
        _buffers.erase(it);
    }

    uint32_t nativeBufferName(uint32_t buffer) const override {
        auto it = _buffers.find(buffer);
        return it == _buffers.end() ? 0 : it->second.name;
    }

    // --- render targets ------------------------------------------------
    uint32_t createRenderTarget(uint32_t colorTexture, bool depthStencil) override {
        // The colour texture must exist first and stays owned by the texture table; the target
        // stores its handle, not its GL name, so it can be attached again after a context change.
        if (!_textures.count(colorTexture)) return 0;
        Target t;
        t.colorTexture = colorTexture;
        t.wantsDepthStencil = depthStencil;
        if (!buildTarget(t)) {
            // `buildTarget` can fail after creating its framebuffer and renderbuffers, so the
            // partial target is released here.
            destroyTarget(t);
            return 0;
        }
        uint32_t handle = _next++;
        _targets.emplace(handle, t);
        // `buildTarget` leaves the new framebuffer bound; this returns to the target the caller
        // had chosen.
        bindFramebuffer();
        return handle;
    }

    void deleteRenderTarget(uint32_t target) override {
        auto it = _targets.find(target);
        if (it == _targets.end()) return;
        destroyTarget(it->second);
        _targets.erase(it);
        // Deleting the target in use falls back to the window. The rebinding matters because GL
        // reverts to framebuffer 0 when the bound one is deleted, and the window here is
        // `_defaultFbo`.
        if (_boundTarget == target) _boundTarget = 0;
        bindFramebuffer();
    }

    void resizeDefaultTarget(int width, int height) override {
        // Sizes below 1 become 1, because a framebuffer with an empty attachment is not complete.
        // An unchanged size returns early and keeps the picture; any other size replaces the
        // buffers, so their content is lost.
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (width == _defaultWidth && height == _defaultHeight && _defaultFbo) return;
        _defaultWidth = width;
        _defaultHeight = height;
        destroyDefaultTarget();
        buildDefaultTarget();
        bindFramebuffer();
    }

    Size defaultTargetSize() const override {
        return Size(static_cast<float>(_defaultWidth), static_cast<float>(_defaultHeight));
    }

    // --- drawing -------------------------------------------------------
    void bindTarget(uint32_t target) override {
        // An unknown handle selects the window, the same as 0.
        _boundTarget = _targets.count(target) ? target : 0;
        bindFramebuffer();
    }

    void setViewport(int x, int y, int width, int height) override {
        _viewport[0] = x;
        _viewport[1] = y;
        _viewport[2] = width;
        _viewport[3] = height;
        glViewport(x, y, width, height);
    }

    void clear(bool color, const Color4F& c, bool depth, float depthValue, bool stencil,
               int stencilValue) override {
        GLbitfield bits = 0;
        if (color) {
            // `glClear` obeys the write masks, so each buffer's mask is opened before clearing;
            // otherwise a disabled colour mask would leave the old picture. The recorded colour
            // and stencil masks are put back at the end. An enabled scissor still limits the
            // cleared area.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            glDepthMask(GL_TRUE);
            glClearDepthf(depthValue);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil) {
            glStencilMask(0xFF);
            glClearStencil(stencilValue);
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        if (bits) glClear(bits);
        applyColorMask();
        applyStencil();
    }

    void clearStencilBits(uint32_t writeMask, int value) override {
        // The mask limits the clear to the chosen bits: with `writeMask` 0x0F and `value` 0x05, a
        // stored 0xA3 becomes 0xA5. The recorded mask is then applied again.
        glStencilMask(writeMask);
        glClearStencil(value);
        glClear(GL_STENCIL_BUFFER_BIT);
        applyStencil();
    }

    void setBlend(const BlendFunc& blend) override {
        _blend = blend;
        applyBlend();
    }

    void setColorMask(bool write) override {
        _colorMask = write;
        applyColorMask();
    }

    void setStencil(const StencilState& state) override {
        _stencil = state;
        applyStencil();
    }

    void setScissor(bool enabled, int x, int y, int width, int height) override {
        _scissorEnabled = enabled;
        _scissor[0] = x;
        _scissor[1] = y;
        // GL rejects a negative width or height and would keep the previous rectangle; 0 gives an
        // empty rectangle that lets nothing through.
        _scissor[2] = std::max(width, 0);
        _scissor[3] = std::max(height, 0);
        applyScissor();
    }

    void useProgram(uint32_t program) override {
        auto it = _programs.find(program);
        // An unknown handle selects no program, and `draw` then returns without drawing.
        GLuint name = it == _programs.end() ? 0 : it->second.name;
        glUseProgram(name);
        _currentProgram = it == _programs.end() ? 0 : program;
    }

    void setUniform(uint32_t program, const std::string& name, const UniformValue& v) override {
        int loc = uniformLocation(program, name);
        // A uniform that the program lacks, or that the linker removed as unused, is skipped
        // without changing the current program.
        if (loc < 0) return;
        // `glUniform*` writes to the program in use, so `program` has to be made current. It stays
        // current afterwards, which also affects the next `draw`.
        if (_currentProgram != program) useProgram(program);
        switch (v.type) {
            case UniformValue::Type::INT:
                glUniform1i(loc, v.i);
                break;
            case UniformValue::Type::FLOAT:
                glUniform1f(loc, v.f[0]);
                break;
            case UniformValue::Type::VEC2:
                glUniform2fv(loc, 1, v.f);
                break;
            case UniformValue::Type::VEC3:
                glUniform3fv(loc, 1, v.f);
                break;
            case UniformValue::Type::VEC4:
                glUniform4fv(loc, 1, v.f);
                break;
            case UniformValue::Type::MAT4:
                glUniformMatrix4fv(loc, 1, GL_FALSE, v.f);
                break;
        }
    }

    void bindTexture(int unit, uint32_t texture) override {
        if (unit < 0 || unit >= kUnits) return;
        auto it = _textures.find(texture);
        GLuint name = it == _textures.end() ? 0 : it->second.name;
        // The active unit is tracked to skip needless `glActiveTexture` calls. An unknown texture
        // handle binds 0, which leaves the unit without a texture.
        if (_activeUnit != unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            _activeUnit = unit;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        _boundTextures[unit] = texture;
    }

    void draw(const DrawDesc& d) override {
        // Needs a layout and a program in use. The vertex buffer must be bound before the
        // attribute loop, because `glVertexAttribPointer` takes the buffer bound at that moment
        // and reads the pointer argument as a byte offset into it.
        if (d.count == 0 || !d.layout || !_currentProgram) return;
        auto vb = _buffers.find(d.vertexBuffer);
        if (vb == _buffers.end()) return;
        glBindBuffer(GL_ARRAY_BUFFER, vb->second.name);
        uint32_t wanted = 0;
        for (const VertexAttribute& a : d.layout->attributes) {
            int loc = attributeLocation(_currentProgram, a.name);
            // A layout may describe attributes the shader does not use; these have location -1 and
            // are left out. The upper limit keeps the shift below within the mask.
            if (loc < 0 || loc >= _maxAttributes) continue;
            wanted |= 1u << loc;
            GLenum type = a.type == VertexAttribute::Type::FLOAT ? GL_FLOAT : GL_UNSIGNED_BYTE;
            glEnableVertexAttribArray(static_cast<GLuint>(loc));
            glVertexAttribPointer(static_cast<GLuint>(loc), a.components, type,
                                  a.normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(d.layout->stride),
                                  reinterpret_cast<const void*>(a.offset));
        }
        // Arrays left enabled by the previous draw could read a buffer that no longer fits, so
        // those not wanted now are turned off. If locations 0, 1 and 2 were on (0b111) and 0 and 2
        // are wanted (0b101), location 1 is disabled.
        for (int loc = 0; loc < _maxAttributes; ++loc) {
            uint32_t bit = 1u << loc;
            if ((_enabledAttributes & bit) && !(wanted & bit))
                glDisableVertexAttribArray(static_cast<GLuint>(loc));
        }
        _enabledAttributes = wanted;
        if (d.indexBuffer) {
            auto ib = _buffers.find(d.indexBuffer);
            if (ib == _buffers.end()) return;
            // Indices are 16-bit: first = 6 and count = 6 need 24 bytes. The copy's size stands
            // for the GL buffer's, as both are set together.
            if ((d.first + d.count) * sizeof(uint16_t) > ib->second.shadow.size()) {
                ENGINE_LOGE(kTag, "draw: %zu indices from %zu exceed the index buffer", d.count, d.first);
                return;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->second.name);
            glDrawElements(glPrimitive(d.primitive), static_cast<GLsizei>(d.count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(d.first * sizeof(uint16_t)));
        } else {
            glDrawArrays(glPrimitive(d.primitive), static_cast<GLint>(d.first),
                         static_cast<GLsizei>(d.count));
        }
        ++_drawCalls;
    }

    bool readPixels(int x, int y, int width, int height, uint8_t* rgba) override {
        if (width <= 0 || height <= 0 || !rgba) return false;
        // Rows are written without padding, so `rgba` must hold width * height * 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (_boundTarget == 0 && _resolveFbo) {
            // Samples cannot be read: they are resolved into a plain buffer first.
            glBindFramebuffer(kReadFramebuffer, _defaultFbo);
            glBindFramebuffer(kDrawFramebuffer, _resolveFbo);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            _blitFramebuffer(0, 0, _defaultWidth, _defaultHeight, 0, 0, _defaultWidth, _defaultHeight,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
            applyColorMask();
            glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        }
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // The resolve changed the read and draw bindings; later drawing has to go to the chosen
        // target again.
        if (_resolveFbo) bindFramebuffer();
        return glGetError() == GL_NO_ERROR;
    }

    void restoreState() override {
        // Foreign GL code may have changed anything; forget what we believe is
        // bound and put our own state back.
        for (int loc = 0; loc < _maxAttributes; ++loc) glDisableVertexAttribArray(static_cast<GLuint>(loc));
        // After this call no program and no textures are selected, so callers must choose them
        // again before drawing. Buffers need nothing, since `draw` binds its own. The arrays are
        // all disabled above because the mask cannot tell what other code enabled.
        _enabledAttributes = 0;
        _currentProgram = 0;
        glUseProgram(0);
        for (auto& bound : _boundTextures) bound = 0;
        _activeUnit = 0;
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bindFramebuffer();
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        applyBlend();
        applyColorMask();
        applyStencil();
        applyScissor();
    }

    void finish() override { glFinish(); }
    // There is no surface to swap, so ending a frame just pushes the queued commands to the
    // driver, while `finish` waits until they have completed.
    void endFrame() override { glFlush(); }

    bool recreateContext() override {
        // Drop every GL object with the context, as a lost context does, then
        // build them again from what we kept.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        _context = EGL_NO_CONTEXT;
        // These names died with the old context. Zeroing them keeps a later delete from hitting
        // unrelated objects that received the same numbers in the new one.
        _defaultFbo = _defaultColor = _defaultDepthStencil[0] = _defaultDepthStencil[1] = 0;
        _resolveFbo = _resolveColor = 0;
        std::string why;
        if (!makeContext(&why)) {
            ENGINE_LOGE(kTag, "could not recreate the GL context: %s", why.c_str());
            return false;
        }
        // Textures come first because `buildTarget` attaches them by their new GL names. They
        // return with the pixels that were uploaded; anything drawn into them as render targets is
        // not in the copy and is not brought back.
        for (auto& entry : _textures) uploadTexture(entry.second);
        for (auto& entry : _programs) {
            std::string error;
            // A new link may place uniforms and attributes elsewhere, so cached locations from the
            // old program would write to the wrong ones. Uniform values are not stored here, so
            // callers have to set them again.
            entry.second.uniforms.clear();
            entry.second.attributes.clear();
            if (!linkProgram(entry.second, &error))
                ENGINE_LOGE(kTag, "program %u did not link again: %s", entry.first, error.c_str());
        }
        for (auto& entry : _buffers) {
            glGenBuffers(1, &entry.second.name);
            uploadBuffer(entry.second);
        }
        for (auto& entry : _targets) {
            // The old names are dropped, not deleted, since the context that owned them is gone. A
            // target that cannot be rebuilt is logged and the loop goes on with the others.
            entry.second.fbo = 0;
            entry.second.depthStencil[0] = entry.second.depthStencil[1] = 0;
            if (!buildTarget(entry.second))
                ENGINE_LOGE(kTag, "render target %u could not be rebuilt", entry.first);
        }
        bindFramebuffer();
        restoreState();
        return true;
    }

    size_t textureCount() const override { return _textures.size(); }
    size_t programCount() const override { return _programs.size(); }
    size_t bufferCount() const override { return _buffers.size(); }
    size_t renderTargetCount() const override { return _targets.size(); }

private:
    static constexpr int kUnits = 8;

    // A texture's GL name with what is needed to make it again: size, format, sampling parameters,
    // border and the level 0 pixels. `name` changes with the context while the rest carries over.
    struct Texture {
        GLuint name = 0;
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::RGBA8888;
        TexParams params;
        std::vector<uint8_t> shadow;  // empty while nothing was uploaded
        Color4F border{0, 0, 0, 0};
        bool hasBorder = false;
        bool mipmaps = false;
    };
    // The sources are kept because a new context has to compile and link them again.
    struct Program {
        GLuint name = 0;
        std::string vertexSource, fragmentSource;
        mutable std::unordered_map<std::string, int> uniforms, attributes;
    };
    struct Buffer {
        GLuint name = 0;
        bool index = false;
        BufferUsage usage = BufferUsage::DYNAMIC;
        // Mirrors the GL buffer's bytes, and its size is the size used for bounds checks.
        std::vector<uint8_t> shadow;
    };
    struct Target {
        GLuint fbo = 0;
        GLuint depthStencil[2] = {0, 0};  // packed in [0], or depth and stencil
        uint32_t colorTexture = 0;
        bool wantsDepthStencil = false;
    };

    void contextAttrsChanged() override {
        const GLContextAttrs& wanted = RenderBackend::getContextAttrs();
        // An unchanged request costs nothing; any other leads to a new context. If `pickConfig`
        // fails, `_config` and `_window` keep their old values, because it writes them on success
        // alone, and the running context is left as it is.
        if (wanted == _requested) return;
        _requested = wanted;
        std::string why;
        if (!pickConfig(&why)) {
            ENGINE_LOGE(kTag, "the window keeps its buffers: %s", why.c_str());
            return;
        }
        recreateContext();
    }

    // The closest EGL configuration with at least the bits and samples asked
    // for (EGL lists the deepest colour first; the nearest is wanted: an
    // exact colour match, then the fewest extra samples, depth and stencil
    // bits). False when EGL has none.
    bool chooseConfig(const GLContextAttrs& want, EGLConfig* config, GLContextAttrs* has) const {
        // A negative request is treated as 0, meaning no minimum, since negative values are not
        // valid sizes for EGL.
        auto atLeast = [](int v) { return static_cast<EGLint>(std::max(v, 0)); };
        const EGLint samples = atLeast(want.multisamplingCount);
        // clang-format off
        const EGLint attribs[] = {
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
            EGL_RED_SIZE, atLeast(want.redBits),
            EGL_GREEN_SIZE, atLeast(want.greenBits),
            EGL_BLUE_SIZE, atLeast(want.blueBits),
            EGL_ALPHA_SIZE, atLeast(want.alphaBits),
            EGL_DEPTH_SIZE, atLeast(want.depthBits),
            EGL_STENCIL_SIZE, atLeast(want.stencilBits),
            EGL_SAMPLE_BUFFERS, samples > 0 ? 1 : 0,
            EGL_SAMPLES, samples,
            EGL_NONE};
        // clang-format on
        EGLint count = 0;
        // The first call counts the matches, so that the second can fetch the whole list into a
        // vector of that size.
        if (!eglChooseConfig(_display, attribs, nullptr, 0, &count) || count < 1) return false;
        std::vector<EGLConfig> configs(static_cast<size_t>(count));
        if (!eglChooseConfig(_display, attribs, configs.data(), count, &count) || count < 1) return false;
        long best = -1;
        for (EGLint i = 0; i < count; ++i) {
            GLContextAttrs c;
            eglGetConfigAttrib(_display, configs[i], EGL_RED_SIZE, &c.redBits);
            eglGetConfigAttrib(_display, configs[i], EGL_GREEN_SIZE, &c.greenBits);
            eglGetConfigAttrib(_display, configs[i], EGL_BLUE_SIZE, &c.blueBits);
            eglGetConfigAttrib(_display, configs[i], EGL_ALPHA_SIZE, &c.alphaBits);
            eglGetConfigAttrib(_display, configs[i], EGL_DEPTH_SIZE, &c.depthBits);
            eglGetConfigAttrib(_display, configs[i], EGL_STENCIL_SIZE, &c.stencilBits);
            eglGetConfigAttrib(_display, configs[i], EGL_SAMPLES, &c.multisamplingCount);
            const long colour = (c.redBits - want.redBits) + (c.greenBits - want.greenBits) +
                                (c.blueBits - want.blueBits) + (c.alphaBits - want.alphaBits);
            // The excess is weighted so that colour outranks samples, samples outrank depth and
            // depth outranks stencil. Beyond the request, 8 unwanted alpha bits score 8 << 24 =
            // 134217728 and 4 unwanted samples score 4 << 16 = 262144, so the configuration with
            // the samples wins.
            const long excess = colour * (1L << 24) + (c.multisamplingCount - samples) * (1L << 16) +
                                (c.depthBits - want.depthBits) * (1L << 8) +
                                (c.stencilBits - want.stencilBits);
            // The first candidate is always taken; on a tie the earlier one stays, because a later
            // one must be strictly better.
            if (best < 0 || excess < best) {
                best = excess;
                *config = configs[i];
                *has = c;
            }
        }
        return true;
    }

    // The configuration for `_requested` and the buffers the window gets
    // from it; without one, the defaults (or any configuration), said once.
    bool pickConfig(std::string* why) {
        // Tries the request, then the default attributes, then any ES 2 configuration, and finally
        // a context without a configuration if EGL supports that. The members are set on success
        // alone, so a failure leaves the previous choice intact.
        EGLConfig config = nullptr;
        GLContextAttrs has;
        if (chooseConfig(_requested, &config, &has)) {
            _config = config;
            _window = has;
            return true;
        }
        const GLContextAttrs defaults;
        if (!chooseConfig(defaults, &config, &has)) {
            const EGLint plain[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(_display, plain, &config, 1, &count) || count < 1) {
                const char* ext = eglQueryString(_display, EGL_EXTENSIONS);
                if (!hasExtension(ext, "EGL_KHR_no_config_context") &&
                    !hasExtension(ext, "EGL_MESA_configless_context")) {
                    *why = "no EGL config for OpenGL ES 2";
                    return false;
                }
                config = EGL_NO_CONFIG_KHR;
            }
            // The window's buffers are renderbuffers made by `buildDefaultTarget`, not an EGL
            // surface, so it can have the default bits even when no EGL configuration offers them.
            has = defaults;
        }
        ENGINE_LOGW(kTag, "no EGL configuration has %s; the window gets %s", describe(_requested).c_str(),
                    describe(has).c_str());
        _config = config;
        _window = has;
        return true;
    }

    static std::string hex(unsigned v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", v);
        return buf;
    }

    // Creates the context and brings it to the recorded state; both `start` and `recreateContext`
    // go through here. The order matters: extensions and limits can be read only once the context
    // is current, and `buildDefaultTarget` depends on them.
    bool makeContext(std::string* why) {
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, _config, EGL_NO_CONTEXT, contextAttribs);
        if (_context == EGL_NO_CONTEXT) {
            *why = "eglCreateContext failed (0x" + hex(eglGetError()) + ")";
            return false;
        }
        if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context)) {
            *why = "the context cannot be made current without a surface (0x" + hex(eglGetError()) + ")";
            eglDestroyContext(_display, _context);
            _context = EGL_NO_CONTEXT;
            return false;
        }
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        _packedDepthStencil = hasExtension(ext, "GL_OES_packed_depth_stencil");
        _rgba8 = hasExtension(ext, "GL_OES_rgb8_rgba8");
        _borderClamp = hasExtension(ext, "GL_OES_texture_border_clamp") ||
                       hasExtension(ext, "GL_EXT_texture_border_clamp");
        _depth24 = hasExtension(ext, "GL_OES_depth24");
        GLint major = 0;
        // An ES 2 request may be answered with a newer compatible context, so the real version is
        // parsed: "OpenGL ES 3.2 ..." gives 3. If the text does not match, `major` stays 0 and
        // multisampling is left off.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (version) std::sscanf(version, "OpenGL ES %d", &major);
        _maxSamples = 0;
        if (major >= 3) {
            _blitFramebuffer = reinterpret_cast<BlitFramebuffer>(eglGetProcAddress("glBlitFramebuffer"));
            _storageMultisample =
                reinterpret_cast<StorageMultisample>(eglGetProcAddress("glRenderbufferStorageMultisample"));
            // Without both functions `_maxSamples` remains 0. `buildDefaultTarget` then asks for
            // no samples, so the null pointers are not called.
            if (_blitFramebuffer && _storageMultisample) glGetIntegerv(kMaxSamples, &_maxSamples);
        }
        GLint maxAttributes = 8;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
        // Capped at 32 because `_enabledAttributes` has one bit per location.
        _maxAttributes = std::min(std::max(maxAttributes, 1), 32);
        GLint maxTexture = 64;  // the least an ES 2 device may report
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        _maxTextureSize = std::max(maxTexture, 64);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        buildDefaultTarget();
        bindFramebuffer();
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        _currentProgram = 0;
        _enabledAttributes = 0;
        _activeUnit = 0;
        for (auto& bound : _boundTextures) bound = 0;
        // A fresh context starts with GL's defaults, so the recorded blend, masks, stencil and
        // scissor are sent again.
        applyBlend();
        applyColorMask();
        applyStencil();
        applyScissor();
        return true;
    }

    void teardown() {
        // Makes a second call harmless and covers a `start` that failed before it had a display.
        if (_display == EGL_NO_DISPLAY) return;
        if (_context != EGL_NO_CONTEXT) {
            // GL objects have to be deleted while their context still exists and is current, so
            // they go before `eglMakeCurrent` and `eglDestroyContext`.
            for (auto& e : _targets) destroyTarget(e.second);
            for (auto& e : _textures) glDeleteTextures(1, &e.second.name);
            for (auto& e : _programs) glDeleteProgram(e.second.name);
            for (auto& e : _buffers) glDeleteBuffers(1, &e.second.name);
            destroyDefaultTarget();
            eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(_display, _context);
            _context = EGL_NO_CONTEXT;
        }
        // The display stays initialised: terminating it unloads the driver,
        // and the next backend would load it again (leaking what the driver
        // keeps per load). The process has one surfaceless display anyway.
        eglReleaseThread();
        _display = EGL_NO_DISPLAY;
    }

    uint32_t wrapMode(uint32_t wrap) const {
        // Without the extension the border mode is not a valid wrap value, so the nearest core
        // mode is used.
        if (wrap == gl::CLAMP_TO_BORDER && !_borderClamp) return gl::CLAMP_TO_EDGE;
        return wrap;
    }

    // Acts on the texture bound to the active unit, so the caller must bind `t` first. The
    // fallback filter changes what GL gets, not `t.params`, so the requested filter is still there
    // when the parameters are applied again.
    void applyParams(const Texture& t) {
        uint32_t minFilter = t.params.minFilter;
        // A mipmapped filter on a texture without mipmaps samples nothing.
        if (!t.mipmaps && minFilter != gl::NEAREST && minFilter != gl::LINEAR)
            minFilter = (minFilter == gl::NEAREST_MIPMAP_NEAREST || minFilter == gl::NEAREST_MIPMAP_LINEAR)
                            ? gl::NEAREST
                            : gl::LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(t.params.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapMode(t.params.wrapS)));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapMode(t.params.wrapT)));
    }

    bool uploadTexture(Texture& t) {
        // GL keeps errors until they are read. Clearing old ones first makes the check at the end
        // report this upload alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        // Overwrites `t.name` without deleting it, so this is for a texture that has no live GL
        // object: a new one, or one whose context is gone.
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        FormatInfo fi = glFormat(t.format);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fi.format), t.width, t.height, 0, fi.format,
                     fi.type, t.shadow.empty() ? nullptr : t.shadow.data());
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        applyParams(t);
        if (t.hasBorder && _borderClamp) {
            const GLfloat c[4] = {t.border.r, t.border.g, t.border.b, t.border.a};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR_OES, c);
        }
        _boundTextures[_activeUnit] = 0;
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            ENGINE_LOGE(kTag, "texture %dx%d %s could not be created (GL error 0x%x)", t.width, t.height,
                        pixelFormatName(t.format), err);
            // Nothing is left behind on failure: the name is deleted and zeroed, and
            // `createTexture` turns that into handle 0.
            glDeleteTextures(1, &t.name);
            t.name = 0;
            return false;
        }
        return true;
    }

    static bool compileShader(GLenum type, const std::string& source, GLuint* out, std::string* error) {
        GLuint shader = glCreateShader(type);
        const char* src = source.c_str();
        glShaderSource(shader, 1, &src, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
            // The reported length includes the terminator and may be 0, so at least one character
            // is allocated; the later resize cuts the text at its terminator.
            std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
            glGetShaderInfoLog(shader, len, nullptr, &log[0]);
            log.resize(std::strlen(log.c_str()));
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader does not compile: " + log;
            glDeleteShader(shader);
            return false;
        }
        *out = shader;
        return true;
    }

    bool linkProgram(Program& p, std::string* error) {
        GLuint vs = 0, fs = 0;
        if (!compileShader(GL_VERTEX_SHADER, p.vertexSource, &vs, error)) return false;
        if (!compileShader(GL_FRAGMENT_SHADER, p.fragmentSource, &fs, error)) {
            // The vertex shader has already compiled at this point and would leak if this path
            // returned without deleting it.
            glDeleteShader(vs);
            return false;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // The engine's own vertex layout sits at fixed places.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        // Attribute locations take effect at link time, so they have to be bound before this call.
        // Names the shader does not declare are ignored by GL.
        glLinkProgram(program);
        // A linked program no longer needs its shader objects, so they are released whether or not
        // the link succeeded.
        glDetachShader(program, vs);
        glDetachShader(program, fs);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
            std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
            glGetProgramInfoLog(program, len, nullptr, &log[0]);
            log.resize(std::strlen(log.c_str()));
            *error = "program does not link: " + log;
            glDeleteProgram(program);
            return false;
        }
        p.name = program;
        return true;
    }

    // Replaces the whole GL buffer with the copy. The binding made here stays, which does no harm
    // because `draw` binds the buffers it needs.
    void uploadBuffer(Buffer& b) {
        GLenum target = b.index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        glBindBuffer(target, b.name);
        glBufferData(target, static_cast<GLsizeiptr>(b.shadow.size()),
                     b.shadow.empty() ? nullptr : b.shadow.data(), glUsage(b.usage));
    }

    void storage(GLenum format, int width, int height, int samples) {
        // Sizes the renderbuffer that is currently bound. `samples` above 0 must come from a value
        // capped by `_maxSamples`, since the multisample function may be null otherwise.
        if (samples > 0)
            _storageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }

    // Depth and stencil storage for a framebuffer of the given size, with at
    // least the bits asked for (none for 0 and 0).
    void makeDepthStencil(int width, int height, GLuint out[2], int depthBits, int stencilBits, int samples) {
        // One packed renderbuffer serves both attachments, so `out[1]` stays 0 and depth comes
        // along even if stencil alone was asked for. The framebuffer must already be bound by the
        // caller, because the attachments go to the bound one.
        if (stencilBits > 0 && _packedDepthStencil) {
            glGenRenderbuffers(1, &out[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, out[0]);
            storage(GL_DEPTH24_STENCIL8_OES, width, height, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, out[0]);
            return;
        }
        if (depthBits > 0) {
            glGenRenderbuffers(1, &out[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, out[0]);
            // 24-bit depth needs its extension; without it the buffer has 16 bits.
            storage(depthBits > 16 && _depth24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16, width,
                    height, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out[0]);
        }
        if (stencilBits > 0) {
            glGenRenderbuffers(1, &out[1]);
            glBindRenderbuffer(GL_RENDERBUFFER, out[1]);
            storage(GL_STENCIL_INDEX8, width, height, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, out[1]);
        }
    }

    // The window's colour format for the bits of its configuration.
    GLenum windowColorFormat() const {
        const GLContextAttrs& w = _window;
        // Picks the smallest fitting format: 5-6-5-0 gives RGB565, 4-4-4-4 gives RGBA4, 8-8-8-0
        // gives RGB8 and 8-8-8-8 gives RGBA8. Without the 8-bit extension, whatever does not fit
        // RGB565 becomes RGBA4.
        if (w.redBits <= 5 && w.greenBits <= 6 && w.blueBits <= 5 && w.alphaBits == 0) return GL_RGB565;
        if (!_rgba8 || (w.redBits <= 4 && w.greenBits <= 4 && w.blueBits <= 4 && w.alphaBits <= 4))
            return GL_RGBA4;
        return w.alphaBits == 0 ? GL_RGB8_OES : GL_RGBA8_OES;
    }

    // The window: an offscreen framebuffer with the buffers of the chosen
    // configuration. A multisampled one draws into samples and is resolved
    // into a plain buffer of the same format for reading.
    void buildDefaultTarget() {
        int samples = std::max(_window.multisamplingCount, 0);
        // Capped to what the context offers, and reported once per backend although this runs
        // again on each resize.
        if (samples > _maxSamples) {
            if (!_samplesLogged)
                ENGINE_LOGW(kTag, "the window cannot have %d samples here (at most %d); drawn with %d",
                            samples, _maxSamples, _maxSamples);
            _samplesLogged = true;
            samples = _maxSamples;
        }
        const GLenum color = windowColorFormat();
        glGenFramebuffers(1, &_defaultFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _defaultFbo);
        glGenRenderbuffers(1, &_defaultColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _defaultColor);
        storage(color, _defaultWidth, _defaultHeight, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _defaultColor);
        // Depth and stencil take the same sample count as the colour buffer, because a framebuffer
        // with mixed counts is incomplete.
        makeDepthStencil(_defaultWidth, _defaultHeight, _defaultDepthStencil, _window.depthBits,
                         _window.stencilBits, samples);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ENGINE_LOGE(kTag, "the window framebuffer (%dx%d) is incomplete (0x%x)", _defaultWidth,
                        _defaultHeight, status);
        // New renderbuffers have undefined content, so the window starts as opaque black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (samples > 0) {
            glGenFramebuffers(1, &_resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
            glGenRenderbuffers(1, &_resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
            // Resolving samples requires matching formats and the same rectangle in both buffers,
            // so this one repeats the window's colour format and size. It has no depth or stencil,
            // since `readPixels` copies colour alone.
            storage(color, _defaultWidth, _defaultHeight, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
            glBindFramebuffer(GL_FRAMEBUFFER, _defaultFbo);
        }
    }

    void destroyDefaultTarget() {
        if (_defaultFbo) glDeleteFramebuffers(1, &_defaultFbo);
        if (_defaultColor) glDeleteRenderbuffers(1, &_defaultColor);
        for (GLuint& rb : _defaultDepthStencil)
            if (rb) glDeleteRenderbuffers(1, &rb);
        if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
        if (_resolveColor) glDeleteRenderbuffers(1, &_resolveColor);
        // Zeroed so that a second call deletes nothing and `readPixels` sees no resolve buffer
        // when the next window has no samples.
        _defaultFbo = _defaultColor = _defaultDepthStencil[0] = _defaultDepthStencil[1] = 0;
        _resolveFbo = _resolveColor = 0;
    }

    // Leaves the new framebuffer bound on success, so the caller has to bind its own target again.
    // A false return may leave objects in `t`, which `createRenderTarget` releases with
    // `destroyTarget`.
    bool buildTarget(Target& t) {
        auto tex = _textures.find(t.colorTexture);
        if (tex == _textures.end()) return false;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->second.name, 0);
        // The depth and stencil buffers must match the texture's size; 24 and 8 are the bits asked
        // for, and the final 0 means no multisampling.
        if (t.wantsDepthStencil)
            makeDepthStencil(tex->second.width, tex->second.height, t.depthStencil, 24, 8, 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            ENGINE_LOGE(kTag, "render target of %dx%d %s is incomplete (0x%x)", tex->second.width,
                        tex->second.height, pixelFormatName(tex->second.format), status);
            bindFramebuffer();
            return false;
        }
        return true;
    }

    void destroyTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        for (GLuint& rb : t.depthStencil)
            if (rb) glDeleteRenderbuffers(1, &rb);
        t.fbo = t.depthStencil[0] = t.depthStencil[1] = 0;
    }

    void bindFramebuffer() const {
        // Every return to the chosen target goes through here. The window is its own framebuffer
        // object, not GL's 0, so code that bound something else has to call this before drawing
        // goes on.
        GLuint fbo = _defaultFbo;
        if (_boundTarget) {
            auto it = _targets.find(_boundTarget);
            if (it != _targets.end()) fbo = it->second.fbo;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }

    void applyBlend() {
        if (_blend.isDisabled()) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(_blend.src, _blend.dst);
        }
    }

    void applyColorMask() {
        GLboolean w = _colorMask ? GL_TRUE : GL_FALSE;
        glColorMask(w, w, w, w);
    }

    void applyScissor() {
        if (!_scissorEnabled) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(_scissor[0], _scissor[1], _scissor[2], _scissor[3]);
    }

    void applyStencil() {
        if (!_stencil.enabled) {
            glDisable(GL_STENCIL_TEST);
            // The stencil mask also governs clears while the test is off, so it is opened fully
            // instead of keeping the mask of an earlier state.
            glStencilMask(0xFF);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(_stencil.func, _stencil.ref, _stencil.valueMask);
        glStencilOp(_stencil.stencilFail, _stencil.depthFail, _stencil.depthPass);
        glStencilMask(_stencil.writeMask);
    }

    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    EGLConfig _config = nullptr;
    bool _packedDepthStencil = false;
    bool _rgba8 = false;
    bool _borderClamp = false;
    bool _depth24 = false;
    GLContextAttrs _requested;  // what the configuration was chosen for
    GLContextAttrs _window;     // the chosen configuration's buffers, which the window gets
    using BlitFramebuffer = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                     GLenum);
    using StorageMultisample = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    BlitFramebuffer _blitFramebuffer = nullptr;        // null: no multisampled window (ES 2)
    StorageMultisample _storageMultisample = nullptr;  // null with it
    GLint _maxSamples = 0;
    bool _samplesLogged = false;

    // One counter serves textures, programs, buffers and targets, so a handle of one kind does not
    // match an entry of another. It starts at 1, which leaves 0 to mean none, or the window for a
    // render target.
    uint32_t _next = 1;
    std::unordered_map<uint32_t, Texture> _textures;
    std::unordered_map<uint32_t, Program> _programs;
    std::unordered_map<uint32_t, Buffer> _buffers;
    std::unordered_map<uint32_t, Target> _targets;

    GLuint _defaultFbo = 0, _defaultColor = 0;
    GLuint _defaultDepthStencil[2] = {0, 0};
    GLuint _resolveFbo = 0, _resolveColor = 0;  // 0 unless the window is multisampled
    int _defaultWidth = 1, _defaultHeight = 1;

    uint32_t _boundTarget = 0;
    // The viewport and the settings below are the backend's own record of GL state; `restoreState`
    // and `makeContext` send them to GL again.
    int _viewport[4] = {0, 0, 1, 1};
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _colorMask = true;
    StencilState _stencil;
    bool _scissorEnabled = false;
    int _scissor[4] = {0, 0, 0, 0};
    // Holds the handle, not the GL name, so it can be compared with the handles callers pass in.
    uint32_t _currentProgram = 0;
    uint32_t _enabledAttributes = 0;  // bit per attribute location
    int _maxAttributes = 8;
    int _maxTextureSize = 64;  // the device's GL_MAX_TEXTURE_SIZE once a context is made
    int _activeUnit = 0;
    uint32_t _boundTextures[kUnits] = {};
};

}  // namespace

std::unique_ptr<RenderBackend> createGLBackend(std::string* why) {
    auto backend = std::make_unique<GLBackend>();
    // A backend that started halfway is destroyed on return, and its destructor releases the
    // context; the caller gets null and the reason in `why`.
    if (!backend->start(why)) return nullptr;
    return backend;
}

}  // namespace engine
