#include "engine/render/Image.h"

#include <png.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
constexpr const char* kTag = "image";
bool gPremultiplyPNG = true;
const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kJPEGSignature[3] = {0xFF, 0xD8, 0xFF};

// Deflate writes at most 1032 bytes for every byte of compressed data.
constexpr uint64_t kDeflateMaxRatio = 1032;

bool startsWith(const unsigned char* data, size_t dataLen, const unsigned char* signature, size_t n) {
    return data && dataLen >= n && std::memcmp(data, signature, n) == 0;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Why decoded pixels of this size are refused; null when they are not.
const char* sizeRefusal(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) return "has no pixels";
    const uint64_t limit = static_cast<uint64_t>(RenderBackend::get()->maxTextureSize());
    if (width > limit || height > limit) return "is larger than the renderer's texture size limit";
    if (width * height * 4 > Image::kDecodeByteBudget) return "would take more than the decoding budget";
    return nullptr;
}

// Whether the chunks after the header can hold the pixels the header claims:
// every chunk lies within the data, and the compressed pixel data is at
// least as long as the least deflate needs for them. Answered from the chunk
// layout alone, so a cut or lying file is refused before any pixel memory is
// taken. `data` starts with a signature and a header libpng has accepted.
bool pngDataCanHoldItsPixels(const unsigned char* data, size_t dataLen, const char*& why) {
    // IHDR, always first: width, height, bit depth, colour type.
    const uint64_t width = bigEndian32(data + 16);
    const uint64_t height = bigEndian32(data + 20);
    const unsigned depth = data[24];
    const unsigned colourType = data[25];
    const unsigned channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const uint64_t packedBytes = (width * height * channels * depth + 7) / 8;
    uint64_t compressed = 0;
    size_t at = sizeof kPNGSignature;
    while (at + 8 <= dataLen) {
        const uint64_t length = bigEndian32(data + at);
        if (length + 12 > dataLen - at) {
            why = "a chunk runs past the end of the data";
            return false;
        }
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) compressed += length;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += static_cast<size_t>(length) + 12;
    }
    if (compressed * kDeflateMaxRatio < packedBytes) {
        why = "the compressed data is too short for the pixels the header claims";
        return false;
    }
    return true;
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back into the decoder with the message kept.
struct JPEGErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JPEGErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings go unlogged, but missing data fails the decode, whether the file
// ends early or a marker cuts a scan short: libjpeg would otherwise pad the
// picture with grey and call it a success.
void jpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) jpegFail(info);
}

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
    return decode(data.getBytes(), data.getSize(), "\"" + path + "\"");
}

bool Image::initWithImageData(const unsigned char* data, size_t dataLen) {
    return decode(data, dataLen, "image data");
}

bool Image::decode(const unsigned char* data, size_t dataLen, const std::string& what) {
    if (startsWith(data, dataLen, kJPEGSignature, sizeof kJPEGSignature))
        return decodeJPEG(data, dataLen, what);
    return decodePNG(data, dataLen, what);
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
    if (!startsWith(data, dataLen, kPNGSignature, sizeof kPNGSignature)) {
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
    if (const char* why = sizeRefusal(image.width, image.height)) {
        ENGINE_LOGE(kTag, "%s: PNG of %ux%u pixels refused: it %s", what.c_str(), image.width, image.height,
                    why);
        png_image_free(&image);
        return false;
    }
    const char* missing = nullptr;
    if (!pngDataCanHoldItsPixels(data, dataLen, missing)) {
        ENGINE_LOGE(kTag, "%s: PNG data is damaged or truncated: %s", what.c_str(), missing);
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

bool Image::decodeJPEG(const unsigned char* data, size_t dataLen, const std::string& what) {
    _data.clear();
    _width = _height = 0;
    // The rows go straight into _data: a member, unlike a local, keeps its
    // state across the error jump. Nothing declared after setjmp has a
    // destructor the jump could skip.
    jpeg_decompress_struct info;
    JPEGErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        _data.clear();
        _data.shrink_to_fit();
        ENGINE_LOGE(kTag, "%s: JPEG data is damaged or truncated: %s", what.c_str(), errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg's own buffers (a progressive file's coefficients) share the budget.
    info.mem->max_memory_to_use = static_cast<long>(kDecodeByteBudget);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(dataLen));
    jpeg_read_header(&info, TRUE);
    if (const char* why = sizeRefusal(info.image_width, info.image_height)) {
        ENGINE_LOGE(kTag, "%s: JPEG of %ux%u pixels refused: it %s", what.c_str(), info.image_width,
                    info.image_height, why);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    // Rows are added as they are decoded: a file that ends early fails
    // before the memory of the rows it lacks is ever written.
    _data.reserve(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        _data.resize(_data.size() + stride);
        JSAMPROW row = _data.data() + _data.size() - stride;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) ERREXIT(&info, JERR_INPUT_EMPTY);
    }
    jpeg_finish_decompress(&info);
    _width = static_cast<int>(info.output_width);
    _height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    _hasAlpha = false;
    _premultipliedAlpha = false;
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
