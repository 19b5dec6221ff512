/*
 * Gives render tests a fixture for each backend, GL or null, and helpers that feed quads to a
 * renderer. A test class chooses its backend by the fixture it derives from. rectQuad builds the
 * geometry that QuadNode submits when it is drawn, and a test can also put such a quad into the
 * renderer directly, without a node.
 */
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
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

namespace render_test {

using testsupport::LogCapture;
using testsupport::solidTexture;

// The render suite draws through its renderer alone.
class RenderTest : public testsupport::BackendTest {
protected:
    explicit RenderTest(engine::RenderBackend::Kind kind) : BackendTest(kind, "render", false) {}
};

class GLRenderTest : public RenderTest {
protected:
    GLRenderTest() : RenderTest(engine::RenderBackend::Kind::GL) {}
};

class NullRenderTest : public RenderTest {
protected:
    NullRenderTest() : RenderTest(engine::RenderBackend::Kind::Null) {}
};

// The quad of a w x h rectangle at the node's origin, the whole texture on it.
inline engine::V3F_C4B_T2F_Quad rectQuad(float w, float h, const engine::Color4B& color) {
    engine::V3F_C4B_T2F_Quad q;
    // Positions have y growing upwards while v is 0 at the top corners, so the texture's first row
    // lands on the top edge. For w 16 and h 8 the top left corner is (0, 8) with texture
    // coordinate (0, 0).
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
        // With a texture the blend follows that texture's own default; without one the plain
        // colour is blended with straight alpha.
        n->blend = texture ? texture->getDefaultBlendFunc() : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
        // The caller gets an autoreleased node and must retain it or add it to a parent to keep
        // it.
        n->autorelease();
        return n;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) override {
        if (!renderer) return;
        // Size, colour, blend and program state are read afresh at each draw, so a test may change
        // them after create().
        engine::V3F_C4B_T2F_Quad q = rectQuad(getContentSize().width, getContentSize().height, color);
        engine::Material m;
        m.texture = texture.get();
        m.programState = programState.get();
        m.blend = blend;
        renderer->addQuadCommand(getGlobalZOrder(), m, &q, 1, transform);
    }

    engine::RefPtr<engine::Texture2D> texture;
    // Null unless a test sets it; draw() passes it on either way.
    engine::RefPtr<engine::GLProgramState> programState;
    engine::Color4B color;
    engine::BlendFunc blend;

private:
    // Private, so that nodes come from create() and are initialised and autoreleased.
    QuadNode() = default;
};

// A scene that is never put on stage: drawn directly through the renderer.
inline engine::Scene* newScene() { return engine::Scene::create(); }

}  // namespace render_test

#define EXPECT_COLOR_NEAR(actual, expected) EXPECT_COLOR_WITHIN(actual, expected, 2)
