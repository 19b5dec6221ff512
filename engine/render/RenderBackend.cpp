/*
 * Owns the single current backend and decides which kind runs. get() creates one lazily, use()
 * replaces it by shutting down first, and both go through the factory, which stamps a new serial
 * on each backend. Objects keep that serial and pass it to live() to learn whether their backend
 * still exists. The requested context attributes are held apart from the backend, so they outlast
 * a shutdown. The rest is the shared pixel format and vertex layout tables.
 */
#include "engine/render/RenderBackend.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLBackend.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/NullBackend.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// Never destroyed at exit on purpose: the GL driver registers its own exit
// handlers after us, and tearing a context down behind them crashes. A clean
// stop is shutdown().
std::unique_ptr<RenderBackend>& current() {
    static auto* backend = new std::unique_ptr<RenderBackend>();
    return *backend;
}
// Not reset by shutdown(), so a serial is not handed out twice. It is raised before use: the first
// backend gets 1, and 0 stays free to mean none.
uint64_t gSerial = 0;
GLContextAttrs gContextAttrs;

bool nullRequestedByEnvironment() {
    const char* v = std::getenv("GAME_RENDER_BACKEND");
    // Only these exact spellings match; an unset variable or another value leads to GL.
    return v && (std::strcmp(v, "null") == 0 || std::strcmp(v, "NULL") == 0 || std::strcmp(v, "none") == 0);
}

// The caches hold objects of the backend that is going away.
void purgeCaches() {
    TextureCache::destroyInstance();
    GLProgramState::purgeSharedStates();
    GLProgramCache::destroyInstance();
}
}  // namespace

// A struct of its own because RenderBackend names it as a friend, which lets it write the
// protected _serial.
struct BackendFactory {
    static std::unique_ptr<RenderBackend> make(RenderBackend::Kind kind) {
        std::unique_ptr<RenderBackend> backend;
        if (kind == RenderBackend::Kind::GL) {
            std::string why;
            backend = createGLBackend(&why);
            if (!backend)
                ENGINE_LOGW("render", "no GL backend (%s): drawing with the null backend", why.c_str());
        }
        // Reached both when Null was asked for and when GL failed, so the result is not null.
        if (!backend) backend = std::make_unique<NullBackend>();
        backend->_serial = ++gSerial;
        return backend;
    }
};

RenderBackend* RenderBackend::get() {
    auto& b = current();
    if (!b) b = BackendFactory::make(nullRequestedByEnvironment() ? Kind::Null : Kind::GL);
    return b.get();
}

RenderBackend::Kind RenderBackend::use(Kind kind) {
    // The old backend must be gone before the new one is made. The environment variable is not
    // consulted on this path.
    shutdown();
    current() = BackendFactory::make(kind);
    return current()->kind();
}

void RenderBackend::shutdown() {
    if (!current()) return;
    // Must come before the reset: while the caches let go of their objects, live() can still find
    // the backend those belong to.
    purgeCaches();
    current().reset();
}

void RenderBackend::setContextAttrs(const GLContextAttrs& attrs) {
    if (attrs == gContextAttrs) return;
    // Stored before the backend is told, so that code run by contextAttrsChanged() reads the new
    // request from getContextAttrs().
    gContextAttrs = attrs;
    if (current()) current()->contextAttrsChanged();
}

const GLContextAttrs& RenderBackend::getContextAttrs() { return gContextAttrs; }

uint64_t RenderBackend::currentSerial() { return current() ? current()->serial() : 0; }

RenderBackend* RenderBackend::live(uint64_t serial) {
    RenderBackend* b = current().get();
    // After a replacement, an object holding serial 1 gets null because the current serial is 2.
    // Unlike get(), this does not create a backend.
    return b && serial != 0 && b->serial() == serial ? b : nullptr;
}

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGB888:
            return 3;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB565:
        case PixelFormat::AI88:
            return 2;
        case PixelFormat::A8:
        case PixelFormat::I8:
            return 1;
    }
    // Reached only by a value outside the enumerators above; leaving out a default case lets
    // compilers warn about a format that was added but not handled.
    return 4;
}

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::RGB888:
            return "RGB888";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::A8:
            return "A8";
        case PixelFormat::I8:
            return "I8";
        case PixelFormat::AI88:
            return "AI88";
    }
    return "?";
}

const VertexLayout& VertexLayout::positionColorTexture() {
    // Built once and kept for the whole run, so a DrawDesc may hold its address. Offsets and
    // stride are taken from V3F_C4B_T2F and follow changes to its member order, but the component
    // counts and types are written by hand.
    static const VertexLayout layout{
        {
            {"a_position", 3, VertexAttribute::Type::FLOAT, false, offsetof(V3F_C4B_T2F, vertices)},
            {"a_color", 4, VertexAttribute::Type::UNSIGNED_BYTE, true, offsetof(V3F_C4B_T2F, colors)},
            {"a_texCoord", 2, VertexAttribute::Type::FLOAT, false, offsetof(V3F_C4B_T2F, texCoords)},
        },
        sizeof(V3F_C4B_T2F)};
    return layout;
}

}  // namespace engine
