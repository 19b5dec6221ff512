/*
 * Builds a complete PNG file in memory: the signature, then an IHDR, a single IDAT and an IEND,
 * with one helper framing each chunk. Pixel rows are first gathered with their filter bytes, then
 * deflated in one zlib call.
 */
#include "tools/content/PngEncoder.h"

#include <zlib.h>

#include <string>

namespace content {

namespace {

// Most significant byte first, the order PNG uses: 16 becomes 00 00 00 10.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

// The length counts the body alone, but the CRC covers type and body. That is why typeAt is taken
// after the length is written and 4 is added to the size.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<uint32_t>(::crc32(0L, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

}  // namespace

std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int width, int height) {
    std::vector<unsigned char> out = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", header);

    // Each row: filter byte 0, then its pixels.
    std::vector<unsigned char> raw;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // The range is not checked, so rgba must hold at least width * height * 4 bytes.
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    // packedSize goes in as the buffer's capacity and comes back as the bytes written, which the
    // resize then trims to.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> zlib(packedSize);
    compress2(zlib.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    zlib.resize(packedSize);
    chunk(out, "IDAT", zlib);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace content
