#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace render_test {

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

// A fresh director with a `size` x `size` view and design area, a renderer
// of that size on the requested backend; everything dropped afterwards.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    explicit RenderTest(engine::RenderBackend::Kind kind) : _kind(kind) {}

    void SetUp() override {
        engine::Director::reset();
        if (engine::RenderBackend::get()->kind() != _kind) engine::RenderBackend::use(_kind);
        if (_kind == engine::RenderBackend::Kind::GL && engine::RenderBackend::get()->kind() != _kind)
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        auto* view = engine::GLView::createWithRect("render", engine::Rect(0, 0, kSize, kSize));
        view->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
        renderer = std::make_unique<engine::Renderer>();
    }

    void TearDown() override {
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // One frame of the scene through the renderer alone.
    void drawFrame(engine::Scene* scene) { renderer->drawScene(scene); }

    engine::Color4B pixel(int x, int y) { return renderer->readPixel(x, y); }

    std::unique_ptr<engine::Renderer> renderer;

private:
    engine::RenderBackend::Kind _kind;
};

class GLRenderTest : public RenderTest {
protected:
    GLRenderTest() : RenderTest(engine::RenderBackend::Kind::GL) {}
};

class NullRenderTest : public RenderTest {
protected:
    NullRenderTest() : RenderTest(engine::RenderBackend::Kind::Null) {}
};

// A texture of one colour (RGBA8888), auto-released.
inline engine::Texture2D* solidTexture(const engine::Color4B& c, int w = 4, int h = 4,
                                       bool premultiplied = true) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    auto* t = engine::Texture2D::create();
    t->initWithData(px.data(), px.size(), engine::PixelFormat::RGBA8888, w, h,
                    engine::Size(static_cast<float>(w), static_cast<float>(h)), premultiplied);
    return t;
}

// The quad of a w x h rectangle at the node's origin, the whole texture on it.
inline engine::V3F_C4B_T2F_Quad rectQuad(float w, float h, const engine::Color4B& color) {
    engine::V3F_C4B_T2F_Quad q;
    q.tl = {engine::Vec3(0, h, 0), color, engine::Tex2F(0, 0)};
    q.bl = {engine::Vec3(0, 0, 0), color, engine::Tex2F(0, 1)};
    q.tr = {engine::Vec3(w, h, 0), color, engine::Tex2F(1, 0)};
    q.br = {engine::Vec3(w, 0, 0), color, engine::Tex2F(1, 1)};
    return q;
}

// A node that draws its content rectangle as one quad command, the way a
// sprite does.
class QuadNode : public engine::Node {
public:
    static QuadNode* create(engine::Texture2D* texture, float w, float h,
                            const engine::Color4B& color = engine::Color4B::WHITE) {
        auto* n = new QuadNode();
        n->init();
        n->setContentSize(engine::Size(w, h));
        n->texture.reset(texture);
        n->color = color;
        n->blend = texture ? texture->getDefaultBlendFunc() : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
        n->autorelease();
        return n;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) override {
        if (!renderer) return;
        engine::V3F_C4B_T2F_Quad q = rectQuad(getContentSize().width, getContentSize().height, color);
        engine::Material m;
        m.texture = texture.get();
        m.programState = programState.get();
        m.blend = blend;
        renderer->addQuadCommand(getGlobalZOrder(), m, &q, 1, transform);
    }

    engine::RefPtr<engine::Texture2D> texture;
    engine::RefPtr<engine::GLProgramState> programState;
    engine::Color4B color;
    engine::BlendFunc blend;

private:
    QuadNode() = default;
};

// A scene that is never put on stage: drawn directly through the renderer.
inline engine::Scene* newScene() { return engine::Scene::create(); }

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string str(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

}  // namespace render_test

#define EXPECT_COLOR_NEAR(actual, expected)                                         \
    do {                                                                            \
        engine::Color4B a_ = (actual), e_ = (expected);                             \
        EXPECT_TRUE(render_test::near(a_, e_))                                      \
            << "got " << render_test::str(a_) << ", want " << render_test::str(e_); \
    } while (0)
