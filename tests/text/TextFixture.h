/*
 * Sets up and takes down what text tests share, from cached fonts up to a whole drawing
 * environment. A drawing test picks a backend through its base class; SetUp then starts the
 * director and makes a renderer and an empty scene. The test fills the scene, calls drawFrame, and
 * reads the result from frameQuads or from the renderer. Engine state is global, so TearDown has
 * to drop it in order before the next test starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"

namespace text_test {

// GAME_FONT_DIR has to be defined by the build as a string literal.
inline const std::string kSans = std::string(GAME_FONT_DIR) + "/DejaVuSans.ttf";
inline const std::string kSansBold = std::string(GAME_FONT_DIR) + "/DejaVuSans-Bold.ttf";

using testsupport::LogCapture;

// Drops what labels leave behind: auto-released objects and cached fonts.
class TextTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pool goes first, so that labels released here still find the font cache in place.
        engine::AutoreleasePool::instance().clear();
        engine::FontCache::destroyInstance();
    }
};

// A director with a kSize x kSize view and design area and a renderer on the
// requested backend; everything dropped afterwards.
class DrawTest : public TextTest {
protected:
    static constexpr int kSize = 128;

    explicit DrawTest(engine::RenderBackend::Kind kind) : _kind(kind) {}

    void SetUp() override {
        // A skip returns from SetUp at once and the test body does not run, but TearDown still
        // does. It must therefore cope with a null renderer and scene.
        if (!testsupport::startDirector(_kind, "text", kSize, kSize))
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer = std::make_unique<engine::Renderer>();
        scene = engine::Scene::create();
    }

    void TearDown() override {
        engine::Director::reset();
        renderer.reset();
        TextTest::TearDown();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    void drawFrame() { renderer->drawScene(scene); }

    // Quad vertices of the last frame (world space), in drawing order.
    std::vector<engine::V3F_C4B_T2F_Quad> frameQuads() const {
        std::vector<engine::V3F_C4B_T2F_Quad> quads;
        for (const engine::RenderCommand* cmd : renderer->getLastFrameCommands()) {
            if (cmd->type != engine::RenderCommand::Type::QUADS) continue;
            // Four vertices in a row make one quad, so 8 give two; an incomplete group at the end
            // is left out.
            for (size_t q = 0; q + 3 < cmd->vertices.size(); q += 4)
                quads.push_back(
                    {cmd->vertices[q], cmd->vertices[q + 1], cmd->vertices[q + 2], cmd->vertices[q + 3]});
        }
        return quads;
    }

    std::unique_ptr<engine::Renderer> renderer;
    // A plain pointer: the fixture takes no reference to the scene and does not release it.
    engine::Scene* scene = nullptr;

private:
    engine::RenderBackend::Kind _kind;
};

class NullDrawTest : public DrawTest {
protected:
    NullDrawTest() : DrawTest(engine::RenderBackend::Kind::Null) {}
};

class GLDrawTest : public DrawTest {
protected:
    GLDrawTest() : DrawTest(engine::RenderBackend::Kind::GL) {}
};

}  // namespace text_test
