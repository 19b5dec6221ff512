/*
 * Finds the texture for a picture path, reading and decoding its packed file only when the texture
 * cache has none. addEncryptImage turns the path into a key that serves as both file name and
 * cache key, reads the whole file, has unpackImageData rebuild the encoded picture, and hands the
 * decoded image to the cache. The static helpers keep no state, so the cache is all that links one
 * call to the next. A failed step is logged and gives null before anything is added to the cache.
 */
#include "qorCore/animation/EncryptManager.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {

constexpr const char* kTag = "anim";
// Two big-endian 32-bit fields: the payload length at offset 0 and the kind at offset 4.
constexpr size_t kHeaderBytes = 8;
const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// An empty end chunk: zero length, "IEND", its CRC.
const unsigned char kPngEnd[12] = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Widening to unsigned first keeps a top byte of 0x80 or more from being shifted into the sign bit
// of an int. Bytes 00 00 01 02 give 258; FF FF FF FF give -1, which the length check refuses.
int32_t bigEndian32(const unsigned char* p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]));
}

}  // namespace

std::string EncryptManager::packedImageKey(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path;
    return path.substr(0, dot) + ".bin";
}

bool EncryptManager::unpackImageData(const unsigned char* bytes, size_t size, std::vector<unsigned char>& out,
                                     std::string& error) {
    out.clear();
    if (!bytes || size < kHeaderBytes) {
        error = "shorter than its header";
        return false;
    }
    const int32_t length = bigEndian32(bytes);
    const int32_t kind = bigEndian32(bytes + 4);
    // The length is checked against what the file holds before anything is
    // sized by it: a negative or overlong one is damage.
    if (length < 0 || static_cast<uint64_t>(length) > size - kHeaderBytes) {
        error = "payload length " + std::to_string(length) + " outside the " +
                std::to_string(size - kHeaderBytes) + " bytes after the header";
        return false;
    }
    const unsigned char* payload = bytes + kHeaderBytes;
    // Bytes after the payload are ignored: a 30-byte file with length 20 leaves 2 of them unused.
    const size_t n = static_cast<size_t>(length);
    if (kind == PackedPngBody) {
        // The signature adds 8 bytes and the end chunk 12, so a 100-byte body becomes a 120-byte
        // picture.
        out.reserve(n + sizeof(kPngSignature) + sizeof(kPngEnd));
        out.insert(out.end(), kPngSignature, kPngSignature + sizeof(kPngSignature));
        out.insert(out.end(), payload, payload + n);
        out.insert(out.end(), kPngEnd, kPngEnd + sizeof(kPngEnd));
        return true;
    }
    if (kind == PackedImageFile) {
        out.assign(payload, payload + n);
        return true;
    }
    error = "unknown kind " + std::to_string(kind);
    return false;
}

engine::Texture2D* EncryptManager::addEncryptImage(const std::string& path) {
    const std::string key = packedImageKey(path);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = cache->getTextureForKey(key)) return cached;

    InputStream stream(key);
    if (stream.invalid()) {
        logLoadFileFailed(key);
        return nullptr;
    }
    std::vector<unsigned char> encoded;
    std::string error = "larger than 2 GB";
    std::vector<unsigned char> bytes;
    // The limit comes from read, which is given its count as an int; a longer file is not read and
    // bytes stays empty.
    if (stream.getLength() <= static_cast<uint64_t>(INT32_MAX)) {
        bytes.resize(static_cast<size_t>(stream.getLength()));
        stream.read(bytes.data(), static_cast<int>(bytes.size()));
    }
    if (bytes.empty() || !unpackImageData(bytes.data(), bytes.size(), encoded, error)) {
        ENGINE_LOGE(kTag, "%s: packed picture refused (%s)", key.c_str(), error.c_str());
        return nullptr;
    }
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(encoded.data(), encoded.size())) {
        ENGINE_LOGE(kTag, "%s: packed picture does not decode", key.c_str());
        return nullptr;
    }
    return cache->addImage(image.get(), key);
}

}  // namespace kx
