#pragma once

#include <string>

#include "tests/support/HexBytes.h"

namespace testsupport {

// Baseline JPEG files laid out by hand, marker by marker. Each holds one 8 x 8
// block per component whose only coefficient is DC, so every pixel is
// 128 + DC x quantiser / 8 before the colour transform.

// The shared tables: one quantiser table (DC 16, every AC 1), one DC Huffman
// table (category 0 -> "0", category 6 -> "10"), one AC table (EOB -> "0").
inline std::string jpegTables() {
    std::string quantiser = "FF DB 00 43 | 00 | 10";
    for (int i = 1; i < 64; ++i) quantiser += " 01";
    return "FF D8 |" + quantiser +
           "| FF C4 00 15 | 00 | 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 | 00 06"
           "| FF C4 00 14 | 10 | 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 | 00";
}

// A `width` x `height` colour frame (Y, Cb, Cr: ids 1 2 3, no subsampling)
// and the scan header; the entropy-coded data and EOI follow.
inline std::string jpegColourFrame(unsigned width, unsigned height) {
    return "| FF C0 00 11 | 08 | " + hexByte(height >> 8) + hexByte(height) + hexByte(width >> 8) +
           hexByte(width) +
           "| 03 | 01 11 00 | 02 11 00 | 03 11 00"
           "| FF DA 00 0C | 03 | 01 00 | 02 00 | 03 00 | 00 3F 00";
}

// 1 x 1: Y and Cb DC 0, Cr DC +32 (x 16 / 8 = +64): Y 128, Cb 128, Cr 192,
// which is RGB (218, 82, 128). Bits: Y "0" EOB "0", Cb "0" "0",
// Cr "10" "100000" EOB "0", padded with ones: 0A 07.
inline Bytes jpegReddish1x1() { return hex(jpegTables() + jpegColourFrame(1, 1) + "| 0A 07 | FF D9"); }

}  // namespace testsupport
