#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/render/Buffers.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Renderer;

// What a textured draw uses: texture (may be null), program state (null:
// the sprite program with a texture, the position-colour program without),
// blend function.
struct Material {
    Texture2D* texture = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

// Handed to a custom command's callback when it runs.
struct CustomDrawContext {
    Renderer* renderer = nullptr;
    Mat4 modelView;       // the transform the command was added with
    Mat4 viewProjection;  // the camera's, when the command was added
    Mat4 mvp;             // viewProjection * modelView
};

// Clearing done when a render target begins.
struct RenderTargetClear {
    bool color = true;
    Color4F colorValue{0, 0, 0, 0};
    bool depth = false;
    float depthValue = 1.0f;
    bool stencil = false;
    int stencilValue = 0;
};

// One entry of the renderer's command list. The renderer owns its commands
// and the references they hold (textures, states, buffers, targets) until the
// list after next replaces them, so a test can look at the last frame after
// the nodes that made it are gone.
struct RenderCommand {
    enum class Type {
        QUADS,                 // textured quads; batched with neighbours of the same material
        TRIANGLES,             // an indexed triangle list; batched like quads
        MESH,                  // a draw from vertex/index buffers, node-space vertices
        CUSTOM,                // a callback issuing its own GL calls
        GROUP,                 // a nested list, sorted on its own, drawn at this place
        STENCIL_CLIP_BEGIN,    // what follows draws the clip shape into the stencil...
        STENCIL_CLIP_CONTENT,  // ...what follows is clipped by it...
        STENCIL_CLIP_END,      // ...clipping ends
        RENDER_TARGET_BEGIN,   // what follows draws into a render target...
        RENDER_TARGET_END,     // ...and back to the previous one
        SCISSOR_CLIP_BEGIN,    // what follows is drawn only inside a rectangle...
        SCISSOR_CLIP_END,      // ...and the enclosing rectangle (or none) holds again
    };

    Type type = Type::QUADS;
    float globalZOrder = 0;
    size_t arrival = 0;  // position in its list when added (ties of z keep it)
    Mat4 modelView;
    Mat4 viewProjection;

    // QUADS, TRIANGLES, MESH
    RefPtr<Texture2D> texture;
    RefPtr<GLProgramState> programState;
    BlendFunc blend;

    // QUADS, TRIANGLES: vertices already moved into world space by modelView
    // (four per quad, corners tl, bl, tr, br); indices count from the
    // command's first vertex (quads: 0 1 2, 3 2 1 per quad).
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;

    // MESH
    RefPtr<VertexBuffer> vertexBuffer;
    RefPtr<IndexBuffer> indexBuffer;  // null: non-indexed
    VertexLayout layout;
    PrimitiveType primitive = PrimitiveType::TRIANGLES;
    size_t first = 0, count = 0;

    // CUSTOM
    std::function<void(const CustomDrawContext&)> func;
    // Whether the callback needs a GL context; such callbacks are skipped on
    // the null backend (the command still appears in the list).
    bool needsGL = true;

    // GROUP: the list it opens (an index into the renderer's lists).
    int group = -1;

    // STENCIL_CLIP_BEGIN: draw outside the shape instead of inside.
    bool inverted = false;

    // SCISSOR_CLIP_BEGIN: the rectangle as given, in the coordinates of the
    // command's camera (design points for the default one). When the command
    // runs, `scissorPixels` gets the rectangle the device was really given:
    // in framebuffer (or target) pixels, intersected with every enclosing
    // scissor, possibly empty. SCISSOR_CLIP_END gets the rectangle put back
    // (empty with `scissorActive` false when no scissor encloses it).
    Rect scissorRect;
    Rect scissorPixels;
    bool scissorActive = false;

    // RENDER_TARGET_BEGIN
    RefPtr<RenderTarget> target;
    RenderTargetClear clear;

    size_t quadCount() const { return type == Type::QUADS ? vertices.size() / 4 : 0; }
    bool isBatchable() const { return type == Type::QUADS || type == Type::TRIANGLES; }
};

const char* renderCommandTypeName(RenderCommand::Type type);

// Consecutive quad/triangle commands drawn with one draw call.
struct DrawBatch {
    size_t firstCommand = 0;  // index into the frame's executed commands
    size_t commandCount = 0;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    const Texture2D* texture = nullptr;
    const GLProgramState* programState = nullptr;
    BlendFunc blend;
};

}  // namespace engine
