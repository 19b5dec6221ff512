/*
 * Collects draw commands into nested lists, then sorts and runs them as backend calls. The add
 * functions append to the innermost open list; groups, stencil clips, scissor clips and render
 * targets each open a list of their own and must be closed in reverse order. render() closes what
 * is still open, walks the lists from list 0 down, merges neighbouring quads and triangles of one
 * material into a single draw, and keeps the finished frame in _last. During that walk, stacks of
 * stencil layers, targets and scissors tell each end marker what to restore.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Camera.h"

namespace engine {

namespace {
constexpr const char* kTag = "render";
constexpr size_t kMaxBatchVertices = 65536;  // 16-bit indices
// 65536 / 4 = 16384 quads; their last vertex is number 65535, the highest a 16-bit index reaches.
constexpr size_t kMaxQuadsPerCommand = kMaxBatchVertices / 4;
// One stencil bit per nesting level: layers 0 to 7 take the bits 1 to 128, which fills an 8-bit
// stencil value.
constexpr int kMaxStencilLayers = 8;

GLProgramState* defaultState(const Texture2D* texture) {
    return GLProgramState::getOrCreateWithGLProgramName(texture ? GLProgram::SHADER_NAME_SPRITE
                                                                : GLProgram::SHADER_NAME_POSITION_COLOR);
}

// Textures and program states are compared by address, so two separate states with equal uniforms
// still split a batch. The view-projection counts as well, because a batch is drawn with the
// matrix of its first command.
bool sameMaterial(const RenderCommand& a, const RenderCommand& b) {
    return a.texture.get() == b.texture.get() && a.programState.get() == b.programState.get() &&
           a.blend == b.blend && a.viewProjection == b.viewProjection;
}
}  // namespace

const char* renderCommandTypeName(RenderCommand::Type type) {
    switch (type) {
        case RenderCommand::Type::QUADS:
            return "QUADS";
        case RenderCommand::Type::TRIANGLES:
            return "TRIANGLES";
        case RenderCommand::Type::MESH:
            return "MESH";
        case RenderCommand::Type::CUSTOM:
            return "CUSTOM";
        case RenderCommand::Type::GROUP:
            return "GROUP";
        case RenderCommand::Type::STENCIL_CLIP_BEGIN:
            return "STENCIL_CLIP_BEGIN";
        case RenderCommand::Type::STENCIL_CLIP_CONTENT:
            return "STENCIL_CLIP_CONTENT";
        case RenderCommand::Type::STENCIL_CLIP_END:
            return "STENCIL_CLIP_END";
        case RenderCommand::Type::RENDER_TARGET_BEGIN:
            return "RENDER_TARGET_BEGIN";
        case RenderCommand::Type::RENDER_TARGET_END:
            return "RENDER_TARGET_END";
        case RenderCommand::Type::SCISSOR_CLIP_BEGIN:
            return "SCISSOR_CLIP_BEGIN";
        case RenderCommand::Type::SCISSOR_CLIP_END:
            return "SCISSOR_CLIP_END";
    }
    // Reached only by a value outside the enum, since each enumerator has its case above.
    return "?";
}

// List 0 is the root. It stays at the bottom of _openLists, because closeList() pops only while a
// bracket is open, so newCommand() has a list to append to at any time.
Renderer::Renderer() {
    _frame.lists.emplace_back();
    _openLists.push_back(0);
}

Renderer::~Renderer() {
    // The buffer handles mean something only to the backend they were made on; if that one is no
    // longer live, they are left alone.
    if (RenderBackend* backend = RenderBackend::live(_streamSerial)) {
        backend->deleteBuffer(_streamVertices);
        backend->deleteBuffer(_streamIndices);
    }
}

// --- frame ------------------------------------------------------------------

void Renderer::setFramebufferSize(int width, int height) {
    // A zero or negative size becomes one pixel, so later divisions and casts work with a positive
    // size.
    width = std::max(width, 1);
    height = std::max(height, 1);
    _framebufferSize = Size(static_cast<float>(width), static_cast<float>(height));
    _viewport = Rect(0, 0, _framebufferSize.width, _framebufferSize.height);
}

// Without a view, the size last given to setFramebufferSize() stays in force.
void Renderer::beginFrame() {
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
        const Size& frame = view->getFrameSize();
        setFramebufferSize(static_cast<int>(std::lround(frame.width)),
                           static_cast<int>(std::lround(frame.height)));
        // Must follow setFramebufferSize(), which resets _viewport to the whole framebuffer.
        _viewport = view->getViewPortRect();
    }
    RenderBackend* backend = RenderBackend::get();
    int w = static_cast<int>(_framebufferSize.width), h = static_cast<int>(_framebufferSize.height);
    backend->resizeDefaultTarget(w, h);
    backend->bindTarget(0);
    backend->setViewport(0, 0, w, h);
    // Stencil, scissor and colour mask go back to their defaults before the clear, because GL
    // confines a clear to the scissor box and to the enabled write masks.
    backend->setStencil(StencilState());
    backend->setScissor(false, 0, 0, 0, 0);
    backend->setColorMask(true);
    backend->clear(true, _clearColor, true, 1.0f, true, 0);
}

void Renderer::drawScene(Scene* scene) {
    beginFrame();
    // A null scene still gets the clear and the end of frame, so the window shows the clear
    // colour.
    if (scene) Camera::visitWithCameras(scene, this);
    render();
    RenderBackend::get()->endFrame();
}

// Drops the pending frame and the last one, with the references their commands hold. _executed
// points at commands of the last frame and _batches at their textures and states, so both must be
// emptied along with it.
void Renderer::clearCommands() {
    _frame = Frame();
    _frame.lists.emplace_back();
    _openLists.assign(1, 0);
    _openBrackets.clear();
    _last = Frame();
    _executed.clear();
    _batches.clear();
    _drawCalls = 0;
}

size_t Renderer::getPendingCommandCount() const { return _frame.commands.size(); }

void Renderer::pushViewProjection(const Mat4& viewProjection) { _viewProjections.push_back(viewProjection); }

void Renderer::popViewProjection() {
    if (_viewProjections.empty()) {
        ENGINE_LOGE(kTag, "popViewProjection without a push; ignored");
        return;
    }
    _viewProjections.pop_back();
}

// With nothing pushed, the default is worked out again on each call, so it follows a changed
// design size. The reference returned is for immediate use: the next such call overwrites the
// member behind it, and a push or pop may invalidate a reference into the stack. newCommand()
// copies the matrix for that reason.
const Mat4& Renderer::getViewProjection() const {
    if (!_viewProjections.empty()) return _viewProjections.back();
    _fallbackViewProjection = defaultViewProjection();
    return _fallbackViewProjection;
}

Mat4 Renderer::defaultViewProjection() const {
    Size design = Director::getInstance()->getWinSize();
    // Without a usable design size, one unit is one framebuffer pixel.
    if (design.width <= 0 || design.height <= 0) design = _framebufferSize;
    return Mat4::orthographic(0, design.width, 0, design.height, -1024, 1024);
}

// --- adding -------------------------------------------------------------------

RenderCommand* Renderer::newCommand(RenderCommand::Type type, float globalZOrder) {
    // The lists and _executed keep raw pointers to these elements, so the container must leave
    // them in place when it grows and when render() moves the frame into _last.
    _frame.commands.emplace_back();
    RenderCommand* cmd = &_frame.commands.back();
    cmd->type = type;
    cmd->globalZOrder = globalZOrder;
    // Fixed at the time of adding, so a later push or pop does not change where the command is
    // drawn.
    cmd->viewProjection = getViewProjection();
    auto& list = _frame.lists[static_cast<size_t>(_openLists.back())];
    cmd->arrival = list.size();
    list.push_back(cmd);
    return cmd;
}

// Moves the corners into world space on the CPU, so that quads with different modelView matrices
// can share one draw call. Long arrays are split: 20000 quads become one command of 16384 and one
// of 3616, which keep their order because they have the same z and the sort is stable. Returns the
// first command, or null when there is nothing to draw.
RenderCommand* Renderer::addQuadCommand(float globalZOrder, const Material& material,
                                        const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                                        const Mat4& modelView) {
    if (!quads || quadCount == 0) return nullptr;
    RenderCommand* first = nullptr;
    // A command holds at most what one batch can index.
    for (size_t start = 0; start < quadCount; start += kMaxQuadsPerCommand) {
        size_t n = std::min(kMaxQuadsPerCommand, quadCount - start);
        RenderCommand* cmd = newCommand(RenderCommand::Type::QUADS, globalZOrder);
        cmd->modelView = modelView;
        cmd->texture.reset(material.texture);
        cmd->programState.reset(material.programState ? material.programState
                                                      : defaultState(material.texture));
        cmd->blend = material.blend;
        cmd->vertices.resize(n * 4);
        cmd->indices.resize(n * 6);
        bool identity = modelView.isIdentity();
        for (size_t q = 0; q < n; ++q) {
            const V3F_C4B_T2F* corners = &quads[start + q].tl;
            for (int c = 0; c < 4; ++c) {
                V3F_C4B_T2F v = corners[c];
                if (!identity) v.vertices = modelView.transformPoint(v.vertices);
                cmd->vertices[q * 4 + static_cast<size_t>(c)] = v;
            }
            // At most 16383 * 4 = 65532, so base + 3 still fits into 16 bits. The second quad has
            // base 4 and gets the indices 4 5 6 and 7 6 5.
            uint16_t base = static_cast<uint16_t>(q * 4);
            uint16_t* idx = &cmd->indices[q * 6];
            idx[0] = base;
            idx[1] = static_cast<uint16_t>(base + 1);
            idx[2] = static_cast<uint16_t>(base + 2);
            idx[3] = static_cast<uint16_t>(base + 3);
            idx[4] = static_cast<uint16_t>(base + 2);
            idx[5] = static_cast<uint16_t>(base + 1);
        }
        if (!first) first = cmd;
    }
    return first;
}

// Unlike quads, a list that is too long is dropped whole, since its indices may tie any vertex to
// any other and leave no simple place to split. Each rejection returns null before newCommand(),
// so nothing half-filled enters the list.
RenderCommand* Renderer::addTrianglesCommand(float globalZOrder, const Material& material,
                                             const V3F_C4B_T2F* vertices, size_t vertexCount,
                                             const uint16_t* indices, size_t indexCount,
                                             const Mat4& modelView) {
    if (!vertices || vertexCount == 0 || !indices || indexCount == 0) return nullptr;
    if (vertexCount > kMaxBatchVertices) {
        ENGINE_LOGE(kTag, "triangles command with %zu vertices dropped (at most %zu)", vertexCount,
                    kMaxBatchVertices);
        return nullptr;
    }
    // flushBatch() adds the command's base to these indices when it joins commands. An index past
    // the command's own vertices would then pick up vertices of a neighbour.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            ENGINE_LOGE(kTag, "triangles command dropped: index %u of %zu vertices", indices[i], vertexCount);
            return nullptr;
        }
    }
    RenderCommand* cmd = newCommand(RenderCommand::Type::TRIANGLES, globalZOrder);
    cmd->modelView = modelView;
    cmd->texture.reset(material.texture);
    cmd->programState.reset(material.programState ? material.programState : defaultState(material.texture));
    cmd->blend = material.blend;
    cmd->vertices.assign(vertices, vertices + vertexCount);
    if (!modelView.isIdentity())
        for (V3F_C4B_T2F& v : cmd->vertices) v.vertices = modelView.transformPoint(v.vertices);
    cmd->indices.assign(indices, indices + indexCount);
    return cmd;
}

// The vertices stay in node space in their buffer, so the matrix is applied by the program at draw
// time and each mesh is a draw of its own. The range from first to first + count is checked in
// run(), against the size the buffer has by then.
RenderCommand* Renderer::addMeshCommand(float globalZOrder, const Material& material, VertexBuffer* vertices,
                                        IndexBuffer* indices, PrimitiveType primitive, size_t first,
                                        size_t count, const Mat4& modelView, const VertexLayout& layout) {
    if (!vertices || count == 0) return nullptr;
    RenderCommand* cmd = newCommand(RenderCommand::Type::MESH, globalZOrder);
    cmd->modelView = modelView;
    cmd->texture.reset(material.texture);
    cmd->programState.reset(material.programState ? material.programState : defaultState(material.texture));
    cmd->blend = material.blend;
    cmd->vertexBuffer.reset(vertices);
    cmd->indexBuffer.reset(indices);
    cmd->layout = layout;
    cmd->primitive = primitive;
    cmd->first = first;
    cmd->count = count;
    return cmd;
}

// An empty func is accepted: the command appears in the list and does nothing when it runs.
RenderCommand* Renderer::addCustomCommand(float globalZOrder,
                                          std::function<void(const CustomDrawContext&)> func,
                                          const Mat4& modelView, bool needsGL) {
    RenderCommand* cmd = newCommand(RenderCommand::Type::CUSTOM, globalZOrder);
    cmd->modelView = modelView;
    cmd->func = std::move(func);
    cmd->needsGL = needsGL;
    return cmd;
}

// Puts a GROUP command into the current list and makes a new list the innermost one. The z belongs
// to that GROUP command, so the whole bracket sorts among its siblings as one unit. _openLists
// stays one entry longer than _openBrackets, the extra one being the root.
void Renderer::openList(float globalZOrder, Bracket bracket) {
    RenderCommand* group = newCommand(RenderCommand::Type::GROUP, globalZOrder);
    // Read before emplace_back(): the size at this point is the index the new list will have.
    group->group = static_cast<int>(_frame.lists.size());
    _frame.lists.emplace_back();
    _openLists.push_back(group->group);
    _openBrackets.push_back(bracket);
}

// An end that does not match the innermost bracket changes nothing: popGroup() while a stencil
// clip is innermost logs an error and leaves the clip open.
void Renderer::closeList(Bracket bracket, const char* what) {
    if (_openBrackets.empty() || _openBrackets.back() != bracket) {
        ENGINE_LOGE(kTag, "%s without its begin; ignored", what);
        return;
    }
    _openBrackets.pop_back();
    _openLists.pop_back();
}

void Renderer::pushGroup(float globalZOrder) { openList(globalZOrder, Bracket::GROUP); }

void Renderer::popGroup() { closeList(Bracket::GROUP, "popGroup"); }

void Renderer::addStencilClipBegin(float globalZOrder, bool inverted) {
    openList(globalZOrder, Bracket::STENCIL);
    // Markers get z 0 because the clip's z is already on its GROUP command, and runList() does not
    // sort markers.
    newCommand(RenderCommand::Type::STENCIL_CLIP_BEGIN, 0)->inverted = inverted;
}

void Renderer::addStencilClipContent() {
    // Only the innermost bracket counts, so a group opened while drawing the shape must be popped
    // before the content can begin.
    if (_openBrackets.empty() || _openBrackets.back() != Bracket::STENCIL) {
        ENGINE_LOGE(kTag, "stencil clip content without its begin; ignored");
        return;
    }
    newCommand(RenderCommand::Type::STENCIL_CLIP_CONTENT, 0);
}

void Renderer::addStencilClipEnd() {
    // Tested here although closeList() tests again, so that a stray end leaves no marker in
    // whatever list is open.
    if (_openBrackets.empty() || _openBrackets.back() != Bracket::STENCIL) {
        ENGINE_LOGE(kTag, "stencil clip end without its begin; ignored");
        return;
    }
    // Must come before closeList(), while the clip's own list is still the innermost; afterwards
    // the marker would land in the enclosing list and sort apart from its begin.
    newCommand(RenderCommand::Type::STENCIL_CLIP_END, 0);
    closeList(Bracket::STENCIL, "stencil clip end");
}

void Renderer::addScissorClipBegin(float globalZOrder, const Rect& rect) {
    openList(globalZOrder, Bracket::SCISSOR);
    // The rectangle is stored as given. Its pixels depend on the viewport of whichever target is
    // bound when the command runs, so run() converts it.
    newCommand(RenderCommand::Type::SCISSOR_CLIP_BEGIN, 0)->scissorRect = rect;
}

void Renderer::addScissorClipEnd() {
    if (_openBrackets.empty() || _openBrackets.back() != Bracket::SCISSOR) {
        ENGINE_LOGE(kTag, "scissor clip end without its begin; ignored");
        return;
    }
    newCommand(RenderCommand::Type::SCISSOR_CLIP_END, 0);
    closeList(Bracket::SCISSOR, "scissor clip end");
}

void Renderer::addRenderTargetBegin(float globalZOrder, RenderTarget* target,
                                    const RenderTargetClear& clear) {
    openList(globalZOrder, Bracket::TARGET);
    RenderCommand* cmd = newCommand(RenderCommand::Type::RENDER_TARGET_BEGIN, 0);
    // A null target is accepted here; run() logs it and goes on drawing into the current target.
    cmd->target.reset(target);
    cmd->clear = clear;
}

void Renderer::addRenderTargetEnd() {
    if (_openBrackets.empty() || _openBrackets.back() != Bracket::TARGET) {
        ENGINE_LOGE(kTag, "render target end without its begin; ignored");
        return;
    }
    newCommand(RenderCommand::Type::RENDER_TARGET_END, 0);
    closeList(Bracket::TARGET, "render target end");
}

// --- drawing ----------------------------------------------------------------

void Renderer::ensureStreamBuffers() {
    RenderBackend* backend = RenderBackend::get();
    // A different serial means the old handles belong to another backend, so they are replaced and
    // not deleted.
    if (_streamSerial == backend->serial()) return;
    // Created empty; flushBatch() sizes and fills both buffers with each upload.
    _streamVertices = backend->createBuffer(false, 0, nullptr, BufferUsage::STREAM);
    _streamIndices = backend->createBuffer(true, 0, nullptr, BufferUsage::STREAM);
    _streamSerial = backend->serial();
}

void Renderer::render() {
    // Close what a node left open, so the frame still draws.
    while (!_openBrackets.empty()) {
        // Innermost first, each through its own end function. That adds the missing end marker and
        // pops the bracket, so the loop gets shorter with each pass.
        Bracket b = _openBrackets.back();
        ENGINE_LOGE(kTag, "a %s was still open at render; closed",
                    b == Bracket::GROUP     ? "group"
                    : b == Bracket::STENCIL ? "stencil clip"
                    : b == Bracket::SCISSOR ? "scissor clip"
                                            : "render target");
        if (b == Bracket::STENCIL)
            addStencilClipEnd();
        else if (b == Bracket::SCISSOR)
            addScissorClipEnd();
        else if (b == Bracket::TARGET)
            addRenderTargetEnd();
        else
            popGroup();
    }
    ensureStreamBuffers();
    // The results of the previous render() stay readable up to here.
    _executed.clear();
    _batches.clear();
    _drawCalls = 0;
    _pendingBatch.clear();
    _pendingVertices = 0;
    _stencilLayers.clear();
    _targets.clear();
    _scissors.clear();

    RenderBackend* backend = RenderBackend::get();
    // Sets the device state again even after beginFrame(), since drawing needs the view's viewport
    // where beginFrame() set the full framebuffer, and render() may be called alone.
    backend->bindTarget(0);
    backend->setViewport(static_cast<int>(_viewport.origin.x), static_cast<int>(_viewport.origin.y),
                         static_cast<int>(_viewport.size.width), static_cast<int>(_viewport.size.height));
    backend->setStencil(StencilState());
    backend->setScissor(false, 0, 0, 0, 0);
    backend->setColorMask(true);

    runList(0);
    // Quads at the very end have no later command that would flush them.
    flushBatch();

    if (!_stencilLayers.empty()) backend->setStencil(StencilState());
    if (!_targets.empty()) backend->bindTarget(0);
    if (!_scissors.empty()) backend->setScissor(false, 0, 0, 0, 0);
    _stencilLayers.clear();
    _targets.clear();
    _scissors.clear();

    // _executed still points at these commands, so they are kept until the next render() or
    // clearCommands(). The pending frame then starts over with an empty root list.
    _last = std::move(_frame);
    _frame = Frame();
    _frame.lists.emplace_back();
    _openLists.assign(1, 0);
}

void Renderer::runList(int index) {
    // A copy, so that sorting leaves the frame's own list in order of arrival, and a callback that
    // adds commands can make _frame.lists grow without disturbing this walk.
    std::vector<RenderCommand*> list = _frame.lists[static_cast<size_t>(index)];
    // Bracket markers stay where they are: the commands between two of them
    // sort among themselves only, so a stencil's shape stays before its
    // content and a target's content inside the target.
    auto isMarker = [](const RenderCommand* c) {
        return c->type == RenderCommand::Type::STENCIL_CLIP_BEGIN ||
               c->type == RenderCommand::Type::STENCIL_CLIP_CONTENT ||
               c->type == RenderCommand::Type::STENCIL_CLIP_END ||
               c->type == RenderCommand::Type::RENDER_TARGET_BEGIN ||
               c->type == RenderCommand::Type::RENDER_TARGET_END ||
               c->type == RenderCommand::Type::SCISSOR_CLIP_BEGIN ||
               c->type == RenderCommand::Type::SCISSOR_CLIP_END;
    };
    auto byZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->globalZOrder < b->globalZOrder;
    };
    auto start = list.begin();
    // Sorts each stretch between markers when the walk reaches the marker or the end that closes
    // it. The z values 2, 1, marker, 0 come out as 1, 2, marker, 0: the 0 does not move ahead of
    // the marker. The sort is stable, so equal z keeps the order of arrival.
    for (auto it = list.begin();; ++it) {
        if (it == list.end() || isMarker(*it)) {
            std::stable_sort(start, it, byZ);
            if (it == list.end()) break;
            start = it + 1;
        }
    }
    for (RenderCommand* cmd : list) run(cmd);
}

void Renderer::run(RenderCommand* cmd) {
    RenderBackend* backend = RenderBackend::get();
    // A group is only walked: it neither enters _executed nor flushes, so quads on both sides of
    // its border can still share a batch.
    if (cmd->type == RenderCommand::Type::GROUP) {
        runList(cmd->group);
        return;
    }
    _executed.push_back(cmd);
    if (cmd->isBatchable()) {
        // Comparing with the front is enough, since each pending command had to match it to get
        // in. With 16384 quads pending, one more would need vertex 65536, so the batch is drawn
        // first and the new command starts the next.
        if (!_pendingBatch.empty() && (!sameMaterial(*_pendingBatch.front(), *cmd) ||
                                       _pendingVertices + cmd->vertices.size() > kMaxBatchVertices))
            flushBatch();
        _pendingBatch.push_back(cmd);
        _pendingVertices += cmd->vertices.size();
        return;
    }
    // The pending quads come earlier in drawing order, so they must be drawn before this command
    // changes state or draws over them.
    flushBatch();
    switch (cmd->type) {
        case RenderCommand::Type::MESH: {
            bool indexed = cmd->indexBuffer.get() != nullptr;
            // first and count are in indices for an indexed mesh, in vertices otherwise, so the
            // limit has to come from the matching buffer.
            size_t limit = indexed ? static_cast<size_t>(cmd->indexBuffer->getIndexNumber())
                                   : static_cast<size_t>(cmd->vertexBuffer->getVertexNumber());
            if (cmd->first + cmd->count > limit) {
                ENGINE_LOGE(kTag, "mesh command of %zu from %zu exceeds its buffer of %zu; skipped",
                            cmd->count, cmd->first, limit);
                break;
            }
            if (!cmd->programState || !cmd->programState->getGLProgram()->getHandle()) break;
            // These vertices are still in node space, unlike those of a batch, so the model matrix
            // is part of the first argument.
            cmd->programState->apply(cmd->viewProjection * cmd->modelView, cmd->viewProjection,
                                     cmd->texture ? cmd->texture->getHandle() : 0);
            backend->setBlend(cmd->blend);
            RenderBackend::DrawDesc d;
            d.vertexBuffer = cmd->vertexBuffer->getHandle();
            d.layout = &cmd->layout;
            d.indexBuffer = indexed ? cmd->indexBuffer->getHandle() : 0;
            d.primitive = cmd->primitive;
            d.first = cmd->first;
            d.count = cmd->count;
            backend->draw(d);
            ++_drawCalls;
            break;
        }
        case RenderCommand::Type::CUSTOM: {
            if (!cmd->func || (cmd->needsGL && backend->kind() != RenderBackend::Kind::GL)) break;
            CustomDrawContext ctx;
            ctx.renderer = this;
            ctx.modelView = cmd->modelView;
            ctx.viewProjection = cmd->viewProjection;
            ctx.mvp = cmd->viewProjection * cmd->modelView;
            cmd->func(ctx);
            // The callback may leave GL state changed, so the backend puts its own back before the
            // next command relies on it.
            backend->restoreState();
            break;
        }
        case RenderCommand::Type::STENCIL_CLIP_BEGIN: {
            int layer = static_cast<int>(_stencilLayers.size());
            if (layer >= kMaxStencilLayers) {
                ENGINE_LOGE(kTag, "stencil clips nested deeper than %d; the inner one does not clip",
                            kMaxStencilLayers);
                // An inactive layer is pushed all the same, so that the matching end pops this
                // entry and not that of an outer clip. With colour off the shape stays invisible,
                // and the content is then tested against the outer clips alone.
                _stencilLayers.push_back(StencilLayer{0, false});
                backend->setColorMask(false);
                break;
            }
            // Each depth has its own bit: layer 2 uses 1 << 2 = 4, so drawing its shape leaves the
            // bits 1 and 2 of the clips around it as they are.
            uint32_t bit = 1u << layer;
            _stencilLayers.push_back(StencilLayer{bit, true});
            // Inside stays 1 for a plain clip: start from 0 and mark the shape;
            // an inverted clip starts from 1 and clears the shape.
            backend->clearStencilBits(bit, cmd->inverted ? 0xFF : 0);
            backend->setColorMask(false);
            StencilState s;
            s.enabled = true;
            // With NEVER each fragment fails the test, and the fail operation REPLACE writes ref
            // through writeMask. For bit 4, a plain clip sets the bit with ref 4 and an inverted
            // one clears it with ref 0. Failed fragments reach neither colour nor depth.
            s.func = gl::NEVER;
            s.ref = cmd->inverted ? 0 : static_cast<int>(bit);
            s.valueMask = bit;
            s.writeMask = bit;
            s.stencilFail = gl::REPLACE;
            backend->setStencil(s);
            break;
        }
        case RenderCommand::Type::STENCIL_CLIP_CONTENT:
            backend->setColorMask(true);
            applyStencilContent();
            break;
        case RenderCommand::Type::STENCIL_CLIP_END:
            // Popped before applyStencilContent(), which then builds the test from the clips that
            // remain, or turns the stencil off when there are none.
            if (!_stencilLayers.empty()) _stencilLayers.pop_back();
            // Needed here too, for a clip that ended without a content marker and so still has
            // colour writes off.
            backend->setColorMask(true);
            applyStencilContent();
            break;
        case RenderCommand::Type::RENDER_TARGET_BEGIN: {
            uint32_t handle = cmd->target ? cmd->target->getHandle() : 0;
            if (!handle) {
                ENGINE_LOGE(kTag, "render target begin without a live target; drawing where we were");
                // Pushing the current entry again lets the matching end pop the copy and come back
                // to the same target. Handle 0 stands for the default framebuffer.
                TargetState cur = _targets.empty() ? TargetState{0, 0, 0} : _targets.back();
                _targets.push_back(cur);
                break;
            }
            _targets.push_back(TargetState{handle, cmd->target->getWidth(), cmd->target->getHeight()});
            // Has to be off before the clear below as well, since GL would clear only inside the
            // scissor box.
            backend->setScissor(false, 0, 0, 0, 0);  // the target's pixels are not the window's
            backend->bindTarget(handle);
            backend->setViewport(0, 0, cmd->target->getWidth(), cmd->target->getHeight());
            const RenderTargetClear& c = cmd->clear;
            if (c.color || c.depth || c.stencil)
                backend->clear(c.color, c.colorValue, c.depth, c.depthValue, c.stencil, c.stencilValue);
            break;
        }
        case RenderCommand::Type::RENDER_TARGET_END: {
            // After the pop, the top entry is the target to go back to. An empty stack or handle 0
            // means the default framebuffer with the view's viewport.
            if (!_targets.empty()) _targets.pop_back();
            if (_targets.empty() || _targets.back().handle == 0) {
                backend->bindTarget(0);
                backend->setViewport(
                    static_cast<int>(_viewport.origin.x), static_cast<int>(_viewport.origin.y),
                    static_cast<int>(_viewport.size.width), static_cast<int>(_viewport.size.height));
            } else {
                backend->bindTarget(_targets.back().handle);
                backend->setViewport(0, 0, _targets.back().width, _targets.back().height);
            }
            // The stack is now as deep as before the target began, so a scissor opened around the
            // target matches its depth again and comes back into force.
            applyScissor();
            break;
        }
        case RenderCommand::Type::SCISSOR_CLIP_BEGIN: {
            Rect pixels = scissorPixels(*cmd);
            // Rectangles can be intersected only within one target. A scissor opened outside the
            // current target is measured in other pixels and is passed over.
            if (!_scissors.empty() && _scissors.back().targetDepth == _targets.size()) {
                const Rect& outer = _scissors.back().pixels;
                // An outer range of 30 to 100 and an inner one of 10 to 50 leave 30 to 50, a width
                // of 20. Ranges that do not meet would give a negative size, which max() turns
                // into 0, so nothing is drawn.
                float x0 = std::max(pixels.getMinX(), outer.getMinX());
                float y0 = std::max(pixels.getMinY(), outer.getMinY());
                float x1 = std::min(pixels.getMaxX(), outer.getMaxX());
                float y1 = std::min(pixels.getMaxY(), outer.getMaxY());
                pixels = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
            }
            _scissors.push_back(ScissorLayer{pixels, _targets.size()});
            cmd->scissorPixels = pixels;
            cmd->scissorActive = true;
            applyScissor();
            break;
        }
        case RenderCommand::Type::SCISSOR_CLIP_END:
            if (!_scissors.empty()) _scissors.pop_back();
            applyScissor();
            // Without an enclosing scissor in this target, the command keeps its defaults: an
            // empty rectangle and scissorActive false.
            if (!_scissors.empty() && _scissors.back().targetDepth == _targets.size()) {
                cmd->scissorPixels = _scissors.back().pixels;
                cmd->scissorActive = true;
            }
            break;
        default:
            break;
    }
}

// The area that normalised device coordinates map onto at this point of the walk: all of the
// current offscreen target, or the view's part of the window.
Rect Renderer::currentViewport() const {
    if (!_targets.empty() && _targets.back().handle != 0)
        return Rect(0, 0, static_cast<float>(_targets.back().width),
                    static_cast<float>(_targets.back().height));
    return _viewport;
}

Rect Renderer::scissorPixels(const RenderCommand& cmd) const {
    // Through the camera to normalised device coordinates, then into the
    // viewport, as the rasteriser places vertices.
    const Rect& r = cmd.scissorRect;
    const Rect vp = currentViewport();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // All four corners are needed because the camera may turn or mirror the rectangle. The result
    // is the upright box around them, which is larger than the shape itself when it is turned.
    const Vec2 corners[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                             Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        Vec2 ndc = cmd.viewProjection.transformPoint(corners[i]);
        // Maps -1..1 onto the viewport: with origin 0 and width 800, ndc.x = -0.5 gives 0.5 * 0.5
        // * 800 = 200.
        float px = vp.origin.x + (ndc.x + 1) * 0.5f * vp.size.width;
        float py = vp.origin.y + (ndc.y + 1) * 0.5f * vp.size.height;
        if (i == 0 || px < x0) x0 = px;
        if (i == 0 || px > x1) x1 = px;
        if (i == 0 || py < y0) y0 = py;
        if (i == 0 || py > y1) y1 = py;
    }
    // Whole pixels whose centres lie inside, as the quads covering the
    // same rectangle would fill them.
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
    // The size comes from the rounded edges: 10.4 and 20.6 become 10 and 21, a width of 11, which
    // covers the pixel centres 10.5 to 20.5. Two rectangles sharing an edge round it alike and so
    // neither overlap nor leave a gap.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void Renderer::applyScissor() {
    RenderBackend* backend = RenderBackend::get();
    // A layer counts only in the target it was opened in; inside a deeper target the scissor stays
    // off until a new one begins there.
    if (_scissors.empty() || _scissors.back().targetDepth != _targets.size()) {
        backend->setScissor(false, 0, 0, 0, 0);
        return;
    }
    // An empty rectangle still switches the scissor on, and so hides what follows instead of
    // leaving it unclipped.
    const Rect& p = _scissors.back().pixels;
    backend->setScissor(true, static_cast<int>(p.origin.x), static_cast<int>(p.origin.y),
                        static_cast<int>(p.size.width), static_cast<int>(p.size.height));
}

void Renderer::applyStencilContent() {
    RenderBackend* backend = RenderBackend::get();
    uint32_t mask = 0;
    // Inactive layers from too deep a nesting have no bit of their own and are left out.
    for (const StencilLayer& l : _stencilLayers)
        if (l.active) mask |= l.bit;
    if (mask == 0) {
        backend->setStencil(StencilState());
        return;
    }
    // Drawn only where every enclosing clip let it through.
    StencilState s;
    // Clips at depths 0 and 1 give the mask 1 | 2 = 3, and a pixel passes only with both bits set.
    // Inverted clips need no case of their own, because their bit is already 1 outside the shape.
    s.enabled = true;
    s.func = gl::EQUAL;
    s.ref = static_cast<int>(mask);
    s.valueMask = mask;
    // The content must leave the bits as they are, since what follows in the same clip is tested
    // against them.
    s.writeMask = 0;
    backend->setStencil(s);
}

void Renderer::flushBatch() {
    if (_pendingBatch.empty()) return;
    RenderBackend* backend = RenderBackend::get();
    // Refers to the command itself and not to an entry of _pendingBatch, so it stays usable after
    // that vector is cleared below.
    const RenderCommand& head = *_pendingBatch.front();
    _batchVertices.clear();
    _batchIndices.clear();
    for (const RenderCommand* cmd : _pendingBatch) {
        // Shifts the command's indices to where its vertices land: for a quad that follows one
        // other quad, base is 4 and 0 1 2, 3 2 1 become 4 5 6, 7 6 5. The limit kept in run()
        // makes the sums fit into 16 bits.
        uint16_t base = static_cast<uint16_t>(_batchVertices.size());
        _batchVertices.insert(_batchVertices.end(), cmd->vertices.begin(), cmd->vertices.end());
        for (uint16_t i : cmd->indices) _batchIndices.push_back(static_cast<uint16_t>(base + i));
    }
    DrawBatch batch;
    batch.firstCommand = _executed.size();
    // The batch's commands are the last ones executed, except when a
    // non-batchable command is what flushes: that one is already listed.
    for (size_t i = _executed.size(); i-- > 0;) {
        // With Q1, Q2 and a mesh executed and Q1 and Q2 pending, the search from the back passes
        // the mesh and stops at index 0.
        if (_executed[i] == _pendingBatch.front()) {
            batch.firstCommand = i;
            break;
        }
    }
    batch.commandCount = _pendingBatch.size();
    batch.vertexCount = _batchVertices.size();
    batch.indexCount = _batchIndices.size();
    batch.texture = head.texture.get();
    batch.programState = head.programState.get();
    batch.blend = head.blend;
    // Recorded before the program check below, so a batch that cannot be drawn is listed here but
    // not counted in _drawCalls.
    _batches.push_back(batch);
    _pendingBatch.clear();
    _pendingVertices = 0;

    // A state made on a backend since replaced has no program to draw with.
    if (!head.programState || !head.programState->getGLProgram()->getHandle()) return;
    // Each flush replaces the contents of both stream buffers from the start, which is why the
    // draw below begins at index 0.
    backend->setBufferData(_streamVertices, _batchVertices.size() * sizeof(V3F_C4B_T2F),
                           _batchVertices.data());
    backend->setBufferData(_streamIndices, _batchIndices.size() * sizeof(uint16_t), _batchIndices.data());
    // World-space vertices: the model part of u_mvp is the identity.
    head.programState->apply(head.viewProjection, head.viewProjection,
                             head.texture ? head.texture->getHandle() : 0);
    backend->setBlend(head.blend);
    RenderBackend::DrawDesc d;
    d.vertexBuffer = _streamVertices;
    d.layout = &VertexLayout::positionColorTexture();
    d.indexBuffer = _streamIndices;
    d.primitive = PrimitiveType::TRIANGLES;
    d.first = 0;
    d.count = _batchIndices.size();
    backend->draw(d);
    ++_drawCalls;
}

// --- read-back --------------------------------------------------------------

bool Renderer::readPixels(int x, int y, int width, int height, std::vector<uint8_t>* rgba,
                          RenderTarget* target) {
    // These early failures leave rgba as it was. If the backend's own read fails, rgba has already
    // been resized and filled with zeros.
    if (!rgba || width <= 0 || height <= 0) return false;
    RenderBackend* backend = RenderBackend::get();
    if (backend->kind() != RenderBackend::Kind::GL) return false;
    uint32_t handle = target ? target->getHandle() : 0;
    // Without this test a target that is no longer live would give handle 0, and the default
    // framebuffer would be read in its place.
    if (target && !handle) return false;
    rgba->assign(static_cast<size_t>(width) * height * 4, 0);
    backend->bindTarget(handle);
    bool ok = backend->readPixels(x, y, width, height, rgba->data());
    // Called from a custom command, drawing goes on where it was.
    backend->bindTarget(_targets.empty() ? 0 : _targets.back().handle);
    return ok;
}

// A failed read gives transparent black, which the caller cannot tell from a pixel of that colour;
// readPixels() reports the difference.
Color4B Renderer::readPixel(int x, int y, RenderTarget* target) {
    std::vector<uint8_t> px;
    if (!readPixels(x, y, 1, 1, &px, target)) return Color4B(0, 0, 0, 0);
    return Color4B(px[0], px[1], px[2], px[3]);
}

// Takes the size from the target, or from the framebuffer when target is null. Null comes back
// when the pixels cannot be read, as on a backend that is not GL.
Image* Renderer::newImage(RenderTarget* target) {
    int w = target ? target->getWidth() : static_cast<int>(_framebufferSize.width);
    int h = target ? target->getHeight() : static_cast<int>(_framebufferSize.height);
    std::vector<uint8_t> px;
    if (!readPixels(0, 0, w, h, &px, target)) return nullptr;
    Image* image = Image::create();
    // What premultiplied blending leaves in a framebuffer is premultiplied.
    if (!image->initWithRawData(px.data(), px.size(), w, h, true)) return nullptr;
    // GL reads rows from the bottom up; the flip puts the top row first.
    image->flipVertically();
    return image;
}

// --- context ----------------------------------------------------------------

void Renderer::simulateContextRecreated() {
    RenderBackend* backend = RenderBackend::get();
    // The event goes out only after the backend reports success, so listeners that rebuild their
    // resources do so on the new context.
    if (!backend->recreateContext()) return;
    ENGINE_LOGI(kTag, "%s context recreated", backend->name());
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher())
        dispatcher->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
}

}  // namespace engine
