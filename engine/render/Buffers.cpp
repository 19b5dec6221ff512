/*
 * Creates, fills and frees vertex and 16-bit index buffers that live in the render backend. Each
 * object keeps the backend's handle together with the serial of the backend that issued it. Later
 * calls look the backend up by that serial first, so a handle is not used once its backend is
 * gone: uploads then fail, getters return 0 and destruction leaves the backend alone.
 */
#include "engine/render/Buffers.h"

#include "engine/base/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {

VertexBuffer* VertexBuffer::create(int sizePerVertex, int vertexNumber, BufferUsage usage) {
    if (sizePerVertex <= 0 || vertexNumber <= 0) {
        ENGINE_LOGE("render", "vertex buffer of %d x %d bytes refused", vertexNumber, sizePerVertex);
        return nullptr;
    }
    RenderBackend* backend = RenderBackend::get();
    auto* vb = new VertexBuffer();
    vb->_sizePerVertex = sizePerVertex;
    vb->_vertexNumber = vertexNumber;
    // Both counts must be set before this line, because getSize() multiplies them to get the byte
    // size.
    vb->_handle = backend->createBuffer(false, vb->getSize(), nullptr, usage);
    vb->_serial = backend->serial();
    vb->autorelease();
    return vb;
}

VertexBuffer::~VertexBuffer() {
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->deleteBuffer(_handle);
}

bool VertexBuffer::updateVertices(const void* vertices, int count, int begin) {
    RenderBackend* backend = RenderBackend::live(_serial);
    // A range ending exactly at the last vertex fits: with 100 vertices, 10 from 90 pass and 11
    // from 90 are refused. A null source or a dead backend is refused here too.
    if (!backend || !vertices || count < 0 || begin < 0 || begin + count > _vertexNumber) {
        ENGINE_LOGE("render", "vertex update of %d from %d does not fit %d vertices", count, begin,
                    _vertexNumber);
        return false;
    }
    // Vertices become bytes here: 3 vertices of 20 bytes from vertex 4 are 60 bytes at offset 80.
    return backend->updateBuffer(_handle, static_cast<size_t>(begin) * _sizePerVertex,
                                 static_cast<size_t>(count) * _sizePerVertex, vertices);
}

uint32_t VertexBuffer::getHandle() const { return RenderBackend::live(_serial) ? _handle : 0; }

uint32_t VertexBuffer::getVBO() const {
    RenderBackend* backend = RenderBackend::live(_serial);
    return backend ? backend->nativeBufferName(_handle) : 0;
}

IndexBuffer* IndexBuffer::create(int indexNumber, BufferUsage usage) {
    if (indexNumber <= 0) {
        ENGINE_LOGE("render", "index buffer of %d indices refused", indexNumber);
        return nullptr;
    }
    RenderBackend* backend = RenderBackend::get();
    auto* ib = new IndexBuffer();
    ib->_indexNumber = indexNumber;
    // Each index takes two bytes, so 300 indices reserve 600.
    ib->_handle =
        backend->createBuffer(true, static_cast<size_t>(indexNumber) * sizeof(uint16_t), nullptr, usage);
    ib->_serial = backend->serial();
    ib->autorelease();
    return ib;
}

IndexBuffer::~IndexBuffer() {
    // Without a live backend there is nothing left to delete.
    if (RenderBackend* backend = RenderBackend::live(_serial)) backend->deleteBuffer(_handle);
}

bool IndexBuffer::updateIndices(const uint16_t* indices, int count, int begin) {
    RenderBackend* backend = RenderBackend::live(_serial);
    if (!backend || !indices || count < 0 || begin < 0 || begin + count > _indexNumber) {
        ENGINE_LOGE("render", "index update of %d from %d does not fit %d indices", count, begin,
                    _indexNumber);
        return false;
    }
    // Offset and length are counted in indices and doubled into bytes.
    return backend->updateBuffer(_handle, static_cast<size_t>(begin) * sizeof(uint16_t),
                                 static_cast<size_t>(count) * sizeof(uint16_t), indices);
}

uint32_t IndexBuffer::getHandle() const { return RenderBackend::live(_serial) ? _handle : 0; }

uint32_t IndexBuffer::getVBO() const {
    RenderBackend* backend = RenderBackend::live(_serial);
    return backend ? backend->nativeBufferName(_handle) : 0;
}

}  // namespace engine
