#pragma once

#include <cstdint>
#include <vector>

namespace content {

// Encodes RGBA8 rows (top row first) as a PNG file. The picture data goes in
// uncompressed deflate blocks: the sample pictures are tiny, and the builder
// then needs no compression library.
std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace content
