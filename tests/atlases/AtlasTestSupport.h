#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/LogCapture.h"

namespace atlas_test {

using testsupport::built;
using testsupport::Bytes;
using Pixel = std::array<int, 4>;  // r, g, b, a (straight alpha)

inline std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A decoded picture with straight alpha, so translucent pixels read back as
// drawn (the engine premultiplies PNG pixels on load unless told not to).
class Picture {
public:
    explicit Picture(const Bytes& png) {
        decode([&](engine::Image& i) { return i.initWithImageData(png.data(), png.size()); });
    }
    // Read through the file utilities, as the texture cache reads it.
    explicit Picture(const std::string& path) {
        decode([&](engine::Image& i) { return i.initWithImageFile(path); });
    }
    bool ok() const { return _ok; }
    int width() const { return _image.getWidth(); }
    int height() const { return _image.getHeight(); }
    // Top-left origin, as atlas rectangles count.
    Pixel at(int x, int y) const {
        const unsigned char* p = _image.getData() + (static_cast<size_t>(y) * width() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    template <class Init>
    void decode(Init init) {
        const bool premultiplied = engine::Image::isPNGPremultipliedAlphaEnabled();
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
        _ok = init(_image);
        engine::Image::setPNGPremultipliedAlphaEnabled(premultiplied);
    }

    engine::Image _image;
    bool _ok = false;
};

inline std::string str(const Pixel& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

using testsupport::LogCapture;

// Atlases load on the null backend (textures need no GPU here); the frame
// and texture caches and the autorelease pool are emptied after every test.
class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::Null)
            engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
    }
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        // Frames and pictures are made auto-released; no frame loop drains
        // the pool here.
        engine::AutoreleasePool::instance().clear();
    }
    engine::SpriteFrameCache* cache() { return engine::SpriteFrameCache::getInstance(); }
};

}  // namespace atlas_test
