#pragma once

#include <string>
#include <vector>

namespace engine {

// Decoding of the picture a particle dictionary may carry inline (its
// "textureImageData"): base64 text of a PNG file, usually gzip- or
// zlib-compressed first.
namespace particle_image {

// Standard base64 (whitespace ignored, '=' padding optional). False for any
// other character.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);

// Inflates gzip or zlib data. Data that is neither is handed back as it is,
// so an uncompressed PNG passes through. False for a corrupt stream or one
// that grows past `maxBytes`.
bool inflateIfCompressed(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                         size_t maxBytes = 16u << 20);

// Both steps: the encoded picture bytes, or false.
bool decodeImageData(const std::string& text, std::vector<unsigned char>& out);

}  // namespace particle_image
}  // namespace engine
