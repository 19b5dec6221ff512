/*
 * Turns inline base64 text into picture bytes. decodeImageData chains the two steps: decodeBase64
 * fills a raw buffer, then inflateIfCompressed looks at its first two bytes and either unpacks it
 * with zlib or copies it through. Both steps clear the output first and report an empty result as
 * false.
 */
#include "engine/particles/ParticleImageData.h"

#include <zlib.h>

#include <cstring>

namespace engine {
namespace particle_image {

namespace {
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// A zlib stream may start with 78 9c: the low half of 0x78 is 8, and 0x789c is 30876, or 996 times
// 31. A PNG starts with 0x89, whose low half is 9, so it counts as uncompressed.
bool isCompressed(const std::vector<unsigned char>& in) {
    if (in.size() < 2) return false;
    if (in[0] == 0x1f && in[1] == 0x8b) return true;  // gzip
    // A zlib header: deflate method, and the two bytes a multiple of 31.
    return (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
}
}  // namespace

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    unsigned int bits = 0;
    int pending = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') break;
        const int v = base64Value(c);
        if (v < 0) {
            out.clear();
            return false;
        }
        // bits collects six bits a character and pending counts those not yet written out. For
        // "TWFu", T leaves 6 pending, W makes 12, so one byte goes out and 4 stay; the four
        // characters give the three bytes of "Man".
        bits = (bits << 6) | static_cast<unsigned int>(v);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out.push_back(static_cast<unsigned char>((bits >> pending) & 0xff));
        }
    }
    return !out.empty();
}

bool inflateIfCompressed(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                         size_t maxBytes) {
    out.clear();
    if (!isCompressed(in)) {
        out = in;
        return !out.empty();
    }
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 15 window bits, +32: the header tells gzip from zlib.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - zs.avail_out;
        // Checked before the chunk is appended, so out does not grow past maxBytes even for a
        // small input that expands enormously.
        if (out.size() + produced > maxBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No progress with input left means the stream is cut short.
        if (status == Z_OK && produced == 0 && zs.avail_in == 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    // The loop leaves by break, not return, so zlib's state is freed on failure too; output is
    // kept only if the stream reached its end.
    inflateEnd(&zs);
    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return !out.empty();
}

bool decodeImageData(const std::string& text, std::vector<unsigned char>& out) {
    std::vector<unsigned char> raw;
    if (!decodeBase64(text, raw)) return false;
    return inflateIfCompressed(raw, out);
}

}  // namespace particle_image
}  // namespace engine
