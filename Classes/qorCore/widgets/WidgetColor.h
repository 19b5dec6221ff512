#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace kx {

// A colour of the UI data, 0xAARRGGBB (alpha in the top byte).
inline engine::Color4B colorFromARGB(uint32_t argb) {
    return engine::Color4B(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                           static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

}  // namespace kx
