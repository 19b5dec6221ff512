#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr const char* kTag = "image";
bool gPremultiplyPNG = true;
const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}
}  // namespace

Image::Image() = default;
Image::~Image() = default;

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { gPremultiplyPNG = enabled; }
bool Image::isPNGPremultipliedAlphaEnabled() { return gPremultiplyPNG; }

bool Image::initWithImageFile(const std::string& path) {
    _filePath = path;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        ENGINE_LOGE(kTag, "image \"%s\" not found", path.c_str());
        return false;
    }
    Data data = files->getDataFromFile(path);
    if (data.isNull()) {
        ENGINE_LOGE(kTag, "image \"%s\" could not be read", path.c_str());
        return false;
    }
    return decodePNG(data.getBytes(), data.getSize(), "\"" + path + "\"");
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen) {
    return decodePNG(data, dataLen, "image data");
}

bool Image::initWithRawData(const unsigned char* data, size_t dataLen, int width, int height,
                            bool premultipliedAlpha) {
    size_t needed = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
    if (!data || width <= 0 || height <= 0 || dataLen < needed) {
        ENGINE_LOGE(kTag, "raw image of %dx%d needs %zu bytes, got %zu", width, height, needed,
                    data ? dataLen : 0);
        return false;
    }
    _data.assign(data, data + needed);
    _width = width;
    _height = height;
    _hasAlpha = true;
    _premultipliedAlpha = premultipliedAlpha;
    return true;
}

bool Image::decodePNG(const unsigned char* data, size_t dataLen, const std::string& what) {
    _data.clear();
    _width = _height = 0;
    if (!data || dataLen < sizeof kPNGSignature ||
        std::memcmp(data, kPNGSignature, sizeof kPNGSignature) != 0) {
        ENGINE_LOGE(kTag, "%s is not a PNG file (%zu bytes)", what.c_str(), data ? dataLen : 0);
        return false;
    }
    // libpng's simplified reader keeps its error jumps inside the library, so
    // a damaged file comes back as a failed call here.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, dataLen)) {
        ENGINE_LOGE(kTag, "%s: bad PNG header: %s", what.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        ENGINE_LOGE(kTag, "%s: PNG of %ux%u pixels refused", what.c_str(), image.width, image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ENGINE_LOGE(kTag, "%s: PNG data is damaged or truncated: %s", what.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _hasAlpha = hasAlpha;
    _premultipliedAlpha = false;
    if (hasAlpha && gPremultiplyPNG) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            unsigned a = pixels[i + 3];
            // Opaque pixels keep their colour and clear ones become black
            // under the rounding below; most pixels of an atlas are one or
            // the other.
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c)
                pixels[i + c] = a == 0 ? 0 : static_cast<unsigned char>((pixels[i + c] * a + 127) / 255);
        }
        _premultipliedAlpha = true;
    }
    _data = std::move(pixels);
    return true;
}

bool Image::encodePNG(std::vector<unsigned char>* out, bool isToRGB) const {
    if (_data.empty() || !out) return false;
    std::vector<unsigned char> rows;
    const unsigned char* src = _data.data();
    if (_premultipliedAlpha && !isToRGB) {
        // Files hold straight alpha.
        rows = _data;
        for (size_t i = 0; i < rows.size(); i += 4) {
            unsigned a = rows[i + 3];
            if (a == 0 || a == 255) continue;
            for (int c = 0; c < 3; ++c)
                rows[i + c] = static_cast<unsigned char>(std::min(255u, (rows[i + c] * 255u + a / 2) / a));
        }
        src = rows.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgb;
    if (isToRGB) {
        rgb.resize(static_cast<size_t>(_width) * _height * 3);
        for (size_t p = 0, n = static_cast<size_t>(_width) * _height; p < n; ++p)
            std::memcpy(&rgb[p * 3], &src[p * 4], 3);
        src = rgb.data();
        image.format = PNG_FORMAT_RGB;
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, src, 0, nullptr)) {
        ENGINE_LOGE(kTag, "PNG encoding failed: %s", image.message);
        return false;
    }
    out->resize(size);
    if (!png_image_write_to_memory(&image, out->data(), &size, 0, src, 0, nullptr)) {
        ENGINE_LOGE(kTag, "PNG encoding failed: %s", image.message);
        out->clear();
        return false;
    }
    out->resize(size);
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (!endsWithNoCase(path, ".png")) {
        ENGINE_LOGE(kTag, "cannot save \"%s\": only PNG files are written", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!encodePNG(&bytes, isToRGB)) return false;
    return FileUtils::getInstance()->writeFileAtomically(path, bytes.data(), bytes.size());
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(_width) * 4;
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(_data.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         _data.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         _data.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
}

}  // namespace engine
