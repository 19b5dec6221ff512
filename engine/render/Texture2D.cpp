/*
 * Wraps one backend texture as a handle paired with the serial of the backend that made it. Each
 * later use looks that backend up again through its serial, and a null result turns the call into
 * a no-op, false or 0. A texture from create() has no pixels until one of the init methods
 * succeeds, and a later init replaces them.
 */
#include "engine/render/Texture2D.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
constexpr const char* kTag = "render";
}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() { releaseHandle(); }

Texture2D* Texture2D::create() {
    auto* t = new Texture2D();
    t->autorelease();
    return t;
}

// Both fields are cleared even when no live backend is left to delete from, so a stale handle is
// never kept.
void Texture2D::releaseHandle() {
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->deleteTexture(_handle);
    _handle = 0;
    _serial = 0;
}

bool Texture2D::initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide,
                             int pixelsHigh, const Size& contentSize, bool premultipliedAlpha) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        ENGINE_LOGE(kTag, "texture of %dx%d pixels refused", pixelsWide, pixelsHigh);
        return false;
    }
    // The cast comes first so that the product is computed in size_t: 50000 x 50000 pixels would
    // already overflow a 32-bit int.
    size_t needed = static_cast<size_t>(pixelsWide) * pixelsHigh * bytesPerPixel(format);
    // Null data skips the length check and is passed on as null; a buffer longer than needed is
    // accepted.
    if (data && dataLen < needed) {
        ENGINE_LOGE(kTag, "texture of %dx%d %s needs %zu bytes, got %zu", pixelsWide, pixelsHigh,
                    pixelFormatName(format), needed, dataLen);
        return false;
    }
    RenderBackend* backend = RenderBackend::get();
    uint32_t handle = backend->createTexture(pixelsWide, pixelsHigh, format, data, _params);
    if (!handle) return false;
    // The old texture is released only once its replacement exists, so a failed init leaves this
    // object as it was.
    releaseHandle();
    _handle = handle;
    _serial = backend->serial();
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _format = format;
    _premultipliedAlpha = premultipliedAlpha;
    // Generated levels belonged to the replaced texture, so the filter setters choose plain
    // filters until generateMipmap() succeeds again.
    _mipmaps = false;
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData()) {
        ENGINE_LOGE(kTag, "texture from an empty image refused");
        return false;
    }
    return initWithData(image->getData(), image->getDataLen(), image->getPixelFormat(), image->getWidth(),
                        image->getHeight(),
                        Size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())),
                        image->hasPremultipliedAlpha());
}

// No length is passed, so the caller must supply enough bytes for width x height pixels in the
// texture's format. On a texture 64 wide, offsetX 60 with width 4 fits and width 5 is refused.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    RenderBackend* backend = RenderBackend::live(_serial);
    if (!backend || !data) return false;
    if (offsetX < 0 || offsetY < 0 || width <= 0 || height <= 0 || offsetX + width > _pixelsWide ||
        offsetY + height > _pixelsHigh) {
        ENGINE_LOGE(kTag, "texture update (%d, %d, %d x %d) outside %dx%d", offsetX, offsetY, width, height,
                    _pixelsWide, _pixelsHigh);
        return false;
    }
    return backend->updateTexture(_handle, offsetX, offsetY, width, height, data);
}

bool Texture2D::isValid() const { return RenderBackend::live(_serial) != nullptr; }

// The parameters are stored even without a live texture, because initWithData() hands them to the
// next one it creates.
void Texture2D::setTexParameters(const TexParams& params) {
    _params = params;
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->setTextureParams(_handle, params);
}

// Starts from a copy of the current parameters so that only the filters change. Magnification
// never samples smaller levels, so just the minifying filter depends on _mipmaps.
void Texture2D::setAntiAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = _mipmaps ? gl::LINEAR_MIPMAP_NEAREST : gl::LINEAR;
    p.magFilter = gl::LINEAR;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    TexParams p = _params;
    p.minFilter = _mipmaps ? gl::NEAREST_MIPMAP_NEAREST : gl::NEAREST;
    p.magFilter = gl::NEAREST;
    setTexParameters(p);
}

// Unlike the parameters, the colour is not stored here, so a later init does not carry it over.
void Texture2D::setBorderColor(const Color4F& color) {
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->setTextureBorderColor(_handle, color);
}

// Leaves the current filters alone; call one of the two filter setters afterwards to select a
// mipmap filter.
bool Texture2D::generateMipmap() {
    RenderBackend* backend = RenderBackend::live(_serial);
    if (!backend || !backend->generateMipmap(_handle)) return false;
    _mipmaps = true;
    return true;
}

uint32_t Texture2D::getHandle() const { return RenderBackend::live(_serial) ? _handle : 0; }

uint32_t Texture2D::getName() const {
    RenderBackend* backend = RenderBackend::live(_serial);
    return backend ? backend->nativeTextureName(_handle) : 0;
}

// Prints the stored handle without the live check that getHandle() makes. Longer text is cut to
// fit the buffer.
std::string Texture2D::getDescription() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "<Texture2D | handle = %u | %d x %d | %s%s>", _handle, _pixelsWide,
                  _pixelsHigh, pixelFormatName(_format), _premultipliedAlpha ? " | premultiplied" : "");
    return buf;
}

}  // namespace engine
