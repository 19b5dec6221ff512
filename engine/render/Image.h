#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// A decoded picture in memory: RGBA8888 rows, top row first.
//
// PNG is the format read (any colour type and depth; palettes, grey and
// 16-bit channels are converted). Pictures with alpha have their colours
// multiplied by alpha on load (hasPremultipliedAlpha), which is what sprites
// blend with; setPNGPremultipliedAlphaEnabled(false) keeps straight alpha.
// A missing, truncated or corrupt file logs one line and leaves the image
// empty (the init call returns false).
class Image : public Ref {
public:
    Image();
    ~Image() override;
    // Auto-released, empty.
    static Image* create();

    // Read through FileUtils (search roots, delegate).
    bool initWithImageFile(const std::string& path);
    // Encoded bytes (a PNG file's contents).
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
    bool decodePNG(const unsigned char* data, size_t dataLen, const std::string& what);

    std::vector<unsigned char> _data;
    int _width = 0, _height = 0;
    bool _hasAlpha = false;
    bool _premultipliedAlpha = false;
    std::string _filePath;
};

}  // namespace engine
