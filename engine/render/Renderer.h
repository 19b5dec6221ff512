#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class Image;
class Scene;

// Collects the commands of a frame and draws them on the backend.
//
// During a visit, nodes add commands (addQuadCommand, ...). Commands may
// also be added between frames (a render texture drawn from an update):
// everything added since the last render() is drawn by the next one, in the
// order added, except that each list is stably sorted by global z order
// (negative first, ties keep their order). Groups, render-target brackets
// and stencil-clip brackets are nested lists: they sort as one entry of
// their parent, at the z order they were opened with.
//
// Consecutive quad and triangle commands with the same texture, program
// state, blend function and camera are drawn with one draw call; their
// vertices are moved into world space on the CPU when added, so batching
// needs no per-command matrix.
//
// A frame, as the director drives it:
//     renderer->drawScene(scene);
// which is
//     renderer->beginFrame();                  // size, viewport, clear
//     Camera::visitWithCameras(scene, renderer);
//     renderer->render();
//
// After render() the executed list stays readable (getLastFrameCommands,
// getLastFrameBatches) until the next render().
//
// The renderer is not a singleton and not owned by the director: its
// creator (the host program, a test) keeps it alive while the director uses it.
class Renderer {
public:
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- frame ----------------------------------------------------------
    // The window framebuffer's size in pixels and where the design area lands
    // in it. beginFrame() takes both from the director's view when there is
    // one; without a view they stay as set here.
    void setFramebufferSize(int width, int height);
    Size getFramebufferSize() const { return _framebufferSize; }
    void setViewport(const Rect& pixels) { _viewport = pixels; }
    const Rect& getViewport() const { return _viewport; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Sizes the window framebuffer and clears it (colour, depth, stencil).
    void beginFrame();
    // Draws every pending command; they become the last frame's list.
    void render();
    // beginFrame, every camera of the scene visiting it, render. A null scene
    // just clears and draws what was added.
    void drawScene(Scene* scene);
    // Drops pending commands and the last frame's list.
    void clearCommands();

    // The camera matrix commands are added with. Cameras push theirs while
    // they visit; render textures push their own. With nothing pushed, an
    // orthographic projection of the design area (origin bottom left).
    void pushViewProjection(const Mat4& viewProjection);
    void popViewProjection();
    const Mat4& getViewProjection() const;

    // --- commands -------------------------------------------------------
    // Each returns the command (owned by the renderer, valid until the list
    // after next), or null when it adds nothing (no quads, no vertices).
    RenderCommand* addQuadCommand(float globalZOrder, const Material& material, const V3F_C4B_T2F_Quad* quads,
                                  size_t quadCount, const Mat4& modelView);
    RenderCommand* addTrianglesCommand(float globalZOrder, const Material& material,
                                       const V3F_C4B_T2F* vertices, size_t vertexCount,
                                       const uint16_t* indices, size_t indexCount, const Mat4& modelView);
    // Draws `count` vertices (or indices, with an index buffer) from `first`.
    RenderCommand* addMeshCommand(float globalZOrder, const Material& material, VertexBuffer* vertices,
                                  IndexBuffer* indices, PrimitiveType primitive, size_t first, size_t count,
                                  const Mat4& modelView,
                                  const VertexLayout& layout = VertexLayout::positionColorTexture());
    RenderCommand* addCustomCommand(float globalZOrder, std::function<void(const CustomDrawContext&)> func,
                                    const Mat4& modelView, bool needsGL = true);
    // Commands added until popGroup() form one nested list.
    void pushGroup(float globalZOrder);
    void popGroup();
    // A stencil clip: the commands between begin and content draw the clip
    // shape (only into the stencil buffer; use the alpha-test program for
    // shapes with holes), those between content and end are drawn where
    // the shape was (outside it when inverted). Clips nest (up to 8 deep).
    // The bracket is a group at `globalZOrder`.
    void addStencilClipBegin(float globalZOrder, bool inverted = false);
    void addStencilClipContent();
    void addStencilClipEnd();
    // A scissor clip: the commands between begin and end are drawn only
    // inside `rect`, an axis-aligned rectangle in the coordinates of the
    // current camera (design points for the default one), turned into
    // framebuffer (or render-target) pixels when the frame is drawn. Scissors
    // nest: an inner one is cut to the enclosing ones, so content never shows
    // outside any of them. A render target opened inside a scissor is not cut
    // by it (its pixels are another space); scissors opened inside the target
    // are. The bracket is a group at `globalZOrder`.
    void addScissorClipBegin(float globalZOrder, const Rect& rect);
    void addScissorClipEnd();
    // The commands until the end draw into `target`. The bracket is a group.
    void addRenderTargetBegin(float globalZOrder, RenderTarget* target,
                              const RenderTargetClear& clear = RenderTargetClear());
    void addRenderTargetEnd();

    // --- inspection -----------------------------------------------------
    // The last render()'s commands in the order they ran (groups flattened;
    // GROUP entries themselves are not listed).
    const std::vector<const RenderCommand*>& getLastFrameCommands() const { return _executed; }
    const std::vector<DrawBatch>& getLastFrameBatches() const { return _batches; }
    size_t getLastFrameDrawCalls() const { return _drawCalls; }
    size_t getPendingCommandCount() const;

    // --- read-back ------------------------------------------------------
    // RGBA rows, bottom row first, of the window framebuffer (or a target).
    // False on the null backend. Inside render() (from a custom command) it
    // reads what was drawn so far, e.g. to save a render texture.
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>* rgba,
                    RenderTarget* target = nullptr);
    // One pixel; transparent black when it cannot be read.
    Color4B readPixel(int x, int y, RenderTarget* target = nullptr);
    // The whole framebuffer (or target) as an image, top row first; null on
    // the null backend. Auto-released.
    Image* newImage(RenderTarget* target = nullptr);

    // --- context --------------------------------------------------------
    // Drops and rebuilds the device context (as a phone does when the app
    // comes back) and dispatches "event_renderer_recreated" through the
    // director's event dispatcher. Textures, programs and buffers survive;
    // render-target contents do not.
    void simulateContextRecreated();

private:
    struct Frame {
        std::deque<RenderCommand> commands;              // stable addresses
        std::vector<std::vector<RenderCommand*>> lists;  // [0] is the top level
    };
    enum class Bracket { GROUP, STENCIL, TARGET, SCISSOR };

    RenderCommand* newCommand(RenderCommand::Type type, float globalZOrder);
    void openList(float globalZOrder, Bracket bracket);
    void closeList(Bracket bracket, const char* what);
    void ensureStreamBuffers();
    void runList(int list);
    void run(RenderCommand* command);
    void flushBatch();
    void applyStencilContent();
    // The device rectangle of a scissor command; the current target's viewport.
    Rect scissorPixels(const RenderCommand& command) const;
    Rect currentViewport() const;
    void applyScissor();
    Mat4 defaultViewProjection() const;

    Frame _frame;                 // being collected
    Frame _last;                  // drawn by the last render()
    std::vector<int> _openLists;  // nesting of lists being filled; [0] == 0
    std::vector<Bracket> _openBrackets;
    std::vector<Mat4> _viewProjections;
    mutable Mat4 _fallbackViewProjection;  // what getViewProjection() hands out with nothing pushed

    Size _framebufferSize{1, 1};
    Rect _viewport{0, 0, 1, 1};
    Color4F _clearColor{0, 0, 0, 1};

    // Execution state of render().
    std::vector<const RenderCommand*> _executed;
    std::vector<DrawBatch> _batches;
    size_t _drawCalls = 0;
    std::vector<const RenderCommand*> _pendingBatch;  // batchable commands not drawn yet
    size_t _pendingVertices = 0;                      // their vertices
    struct StencilLayer {
        uint32_t bit;
        bool active;  // false for layers past the stencil's depth (ignored)
    };
    std::vector<StencilLayer> _stencilLayers;
    struct TargetState {
        uint32_t handle;
        int width, height;
    };
    std::vector<TargetState> _targets;
    struct ScissorLayer {
        Rect pixels;         // already cut to the enclosing layers of its target
        size_t targetDepth;  // _targets.size() when it began
    };
    std::vector<ScissorLayer> _scissors;
    std::vector<V3F_C4B_T2F> _batchVertices;
    std::vector<uint16_t> _batchIndices;

    uint32_t _streamVertices = 0, _streamIndices = 0;  // backend buffers of the batches
    uint64_t _streamSerial = 0;
};

}  // namespace engine
