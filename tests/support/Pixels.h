/*
 * Makes single-colour pictures for tests and checks colours against an expected one. The texture
 * helper fills its buffer through the pixel helper, so both share one layout of four bytes a
 * pixel. The check macro hands its colours to the comparison and, on a mismatch, to the text
 * helper.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace testsupport {

// Raw RGBA rows, top row first, of a w x h picture of one colour.
inline std::vector<unsigned char> solidPixels(int w, int h, const engine::Color4B& c) {
    // The cast comes first so that the whole product is computed in size_t, not int; 2 x 3 gives
    // 24 bytes.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return px;
}

// A w x h texture of one colour (RGBA8888), auto-released.
inline engine::Texture2D* solidTexture(const engine::Color4B& c, int w = 4, int h = 4,
                                       bool premultiplied = true) {
    std::vector<unsigned char> px = solidPixels(w, h, c);
    auto* t = engine::Texture2D::create();
    // The flag only labels the data, since no channel is scaled here: with `premultiplied` true,
    // half-transparent red is passed as (128, 0, 0, 128).
    t->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, w, h,
                    engine::Size(static_cast<float>(w), static_cast<float>(h)), premultiplied);
    return t;
}

// Every channel of `a` within `tolerance` of `b`'s.
inline bool colorNear(const engine::Color4B& a, const engine::Color4B& b, int tolerance) {
    // The bound is inclusive: 250 against 252 passes at tolerance 2 and fails at 1.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string colorText(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace testsupport

// A macro, so a failure reports the calling test's line. The local copies evaluate each colour
// argument once though it is used twice.
#define EXPECT_COLOR_WITHIN(actual, expected, tolerance)                                        \
    do {                                                                                        \
        engine::Color4B a_ = (actual), e_ = (expected);                                         \
        EXPECT_TRUE(testsupport::colorNear(a_, e_, (tolerance)))                                \
            << "got " << testsupport::colorText(a_) << ", want " << testsupport::colorText(e_); \
    } while (0)
