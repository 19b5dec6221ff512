#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// A decoded picture in memory: RGBA8888 rows, top row first.
//
// Formats read, told apart by their first bytes whatever the file's name:
// PNG (any colour type and depth; palettes, grey and 16-bit channels are
// converted) and JPEG (libjpeg-turbo; grey and colour, opaque). PNG pictures
// with alpha have their colours multiplied by alpha on load
// (hasPremultipliedAlpha), which is what sprites blend with;
// setPNGPremultipliedAlphaEnabled(false) keeps straight alpha.
//
// Bounds: a picture wider or taller than the renderer's texture size limit
// (RenderBackend::maxTextureSize), or whose pixels would take more than
// kDecodeByteBudget, is refused from its header, before any pixel memory is
// taken. A PNG whose chunks run past the end of the data, or whose compressed
// data is too short for the pixels its header claims, is refused likewise; a
// JPEG missing data (cut short, or a scan cut off by a marker) fails where
// the decoder meets the gap, having written only the rows before it.
// A missing, truncated, corrupt or refused file logs one line and leaves the
// image empty (the init call returns false).
class Image : public Ref {
public:
    Image();
    ~Image() override;
    // Auto-released, empty.
    static Image* create();

    // Read through FileUtils (search roots, delegate).
    bool initWithImageFile(const std::string& path);
    // The most bytes a decoded picture may take: 64 MiB, a 4096 x 4096 RGBA
    // picture. A header claiming more is refused rather than trusted.
    static constexpr size_t kDecodeByteBudget = size_t{64} << 20;

    // Encoded bytes (a PNG or JPEG file's contents).
    bool initWithImageData(const unsigned char* data, size_t dataLen);
    // Raw RGBA8888 rows, top row first.
    bool initWithRawData(const unsigned char* data, size_t dataLen, int width, int height,
                         bool premultipliedAlpha = false);

    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    // The path given to initWithImageFile.
    const std::string& getFilePath() const { return _filePath; }

    // Encodes as PNG (straight alpha; without alpha when `isToRGB`).
    bool encodePNG(std::vector<unsigned char>* out, bool isToRGB = false) const;
    // Writes a PNG through FileUtils (a relative path lands in the writable
    // directory). Only ".png" names are written.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;

    // Mirrors the rows (read-backs come bottom row first).
    void flipVertically();

    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

private:
    bool decode(const unsigned char* data, size_t dataLen, const std::string& what);
    bool decodePNG(const unsigned char* data, size_t dataLen, const std::string& what);
    bool decodeJPEG(const unsigned char* data, size_t dataLen, const std::string& what);

    std::vector<unsigned char> _data;
    int _width = 0, _height = 0;
    bool _hasAlpha = false;
    bool _premultipliedAlpha = false;
    std::string _filePath;
};

}  // namespace engine
