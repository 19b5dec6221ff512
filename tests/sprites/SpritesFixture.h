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

namespace sprites_test {

// Collects log lines while alive; the sink before it comes back after.
class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& text) {
                _lines.push_back({level, tag, text});
            });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `atLeast` or above containing `needle`.
    int count(engine::LogLevel atLeast, const std::string& needle) const {
        int n = 0;
        for (const auto& l : _lines)
            if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    int errors(const std::string& needle) const { return count(engine::LogLevel::Error, needle); }
    std::string all() const {
        std::string s;
        for (const auto& l : _lines) s += l.tag + ": " + l.text + "\n";
        return s;
    }

private:
    struct Line {
        engine::LogLevel level;
        std::string tag, text;
    };
    engine::LogSink _previous;
    std::vector<Line> _lines;
};

// Raw RGBA rows, top row first, of a w x h picture of one colour.
inline std::vector<unsigned char> solidPixels(int w, int h, const engine::Color4B& c) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return px;
}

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

// A texture of one colour (premultiplied RGBA8888), auto-released.
inline engine::Texture2D* solidTexture(const engine::Color4B& c, int w = 4, int h = 4) {
    std::vector<unsigned char> px = solidPixels(w, h, c);
    auto* t = engine::Texture2D::create();
    t->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, w, h,
                    engine::Size(static_cast<float>(w), static_cast<float>(h)), true);
    return t;
}

// A fresh director with a kSize x kSize view and design area and a renderer
// of that size set on it (render textures draw through the director's);
// texture and frame caches emptied afterwards.
class SpritesTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    explicit SpritesTest(engine::RenderBackend::Kind kind) : _kind(kind) {}

    void SetUp() override {
        engine::Director::reset();
        if (engine::RenderBackend::get()->kind() != _kind) engine::RenderBackend::use(_kind);
        if (_kind == engine::RenderBackend::Kind::GL && engine::RenderBackend::get()->kind() != _kind)
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        auto* view = engine::GLView::createWithRect("sprites", engine::Rect(0, 0, kSize, kSize));
        view->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
        renderer = std::make_unique<engine::Renderer>();
        engine::Director::getInstance()->setRenderer(renderer.get());
    }

    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    void drawFrame(engine::Scene* scene) { renderer->drawScene(scene); }
    engine::Color4B pixel(int x, int y) { return renderer->readPixel(x, y); }

    std::unique_ptr<engine::Renderer> renderer;

private:
    engine::RenderBackend::Kind _kind;
};

class GLSpritesTest : public SpritesTest {
protected:
    GLSpritesTest() : SpritesTest(engine::RenderBackend::Kind::GL) {}
};

class NullSpritesTest : public SpritesTest {
protected:
    NullSpritesTest() : SpritesTest(engine::RenderBackend::Kind::Null) {}
};

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string str(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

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

#define EXPECT_COLOR_NEAR(actual, expected)                                           \
    do {                                                                              \
        engine::Color4B a_ = (actual), e_ = (expected);                               \
        EXPECT_TRUE(sprites_test::near(a_, e_))                                       \
            << "got " << sprites_test::str(a_) << ", want " << sprites_test::str(e_); \
    } while (0)
