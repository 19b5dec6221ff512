#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/TempFiles.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

namespace sprites_test {

using testsupport::LogCapture;
using testsupport::solidPixels;
using testsupport::solidTexture;

// Paints the rectangle (x, y from the top left) of RGBA rows `w` wide.
inline void paint(std::vector<unsigned char>& px, int w, int x, int y, int rw, int rh,
                  const engine::Color4B& c) {
    for (int row = y; row < y + rh; ++row)
        for (int col = x; col < x + rw; ++col) {
            size_t i = (static_cast<size_t>(row) * w + col) * 4;
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
}

// PNG bytes of RGBA rows (straight alpha), through the engine's encoder.
// Fixtures only: what is under test here is what is drawn from them.
inline std::vector<unsigned char> pngOf(const std::vector<unsigned char>& rgba, int w, int h) {
    // Not auto-released: fixtures are also made before any frame drains the pool.
    engine::Image image;
    image.initWithRawData(rgba.data(), rgba.size(), w, h, false);
    std::vector<unsigned char> bytes;
    image.encodePNG(&bytes);
    return bytes;
}

// The director draws through the renderer (render textures draw through the
// director's); the frame cache is emptied afterwards too.
class SpritesTest : public testsupport::BackendTest {
protected:
    explicit SpritesTest(engine::RenderBackend::Kind kind) : BackendTest(kind, "sprites", true) {}

    void TearDown() override {
        BackendTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
    }
};

class GLSpritesTest : public SpritesTest {
protected:
    GLSpritesTest() : SpritesTest(engine::RenderBackend::Kind::GL) {}
};

class NullSpritesTest : public SpritesTest {
protected:
    NullSpritesTest() : SpritesTest(engine::RenderBackend::Kind::Null) {}
};

// Area of the triangles of a vertex list (three vertices each).
template <class Vertices>
float triangleArea(const Vertices& v) {
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const auto& a = v[i].vertices;
        const auto& b = v[i + 1].vertices;
        const auto& c = v[i + 2].vertices;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

}  // namespace sprites_test

#define EXPECT_COLOR_NEAR(actual, expected) EXPECT_COLOR_WITHIN(actual, expected, 3)
