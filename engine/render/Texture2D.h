#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Image;

// A 2D texture on the backend. Row 0 of the data is the top of the picture
// and has texture coordinate v = 0; a render target's texture holds the
// picture bottom row first, so sprites show it upside down unless flipped.
//
// The content size is the picture's size in points; with the engine's
// content scale factor of 1 it equals the pixel size.
class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Auto-released, uninitialised.
    static Texture2D* create();

    // Uploads tightly packed rows of `format`; `dataLen` must cover them.
    // `data` may be null for an empty texture (a render target's).
    bool initWithData(const void* data, size_t dataLen, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize, bool premultipliedAlpha = false);
    bool initWithImage(Image* image);
    // Replaces a sub-rectangle (x, y from the top left, in pixels) with rows
    // in the texture's own format. False when it does not fit.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    bool isValid() const;
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    const Size& getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    PixelFormat getPixelFormat() const { return _format; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { _premultipliedAlpha = premultiplied; }
    // The used fraction of the texture: always 1 (the backend takes any size).
    float getMaxS() const { return 1.0f; }
    float getMaxT() const { return 1.0f; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }
    // Linear filtering / nearest filtering; wrap modes stay.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    // Used by the clamp-to-border wrap mode (where the device has it; else
    // that mode clamps to the edge).
    void setBorderColor(const Color4F& color);
    bool generateMipmap();
    bool hasMipmaps() const { return _mipmaps; }

    // The backend's handle (0 when uninitialised or its backend is gone).
    uint32_t getHandle() const;
    // The GL texture name, for custom commands issuing GL themselves.
    uint32_t getName() const;
    // The blend a sprite of this texture draws with by default.
    BlendFunc getDefaultBlendFunc() const {
        return _premultipliedAlpha ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    std::string getDescription() const;

private:
    void releaseHandle();

    uint32_t _handle = 0;
    uint64_t _serial = 0;  // of the backend holding _handle
    int _pixelsWide = 0, _pixelsHigh = 0;
    Size _contentSize;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultipliedAlpha = false;
    bool _mipmaps = false;
    TexParams _params;
};

}  // namespace engine
