#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// A vertex buffer of `vertexNumber` vertices of `sizePerVertex` bytes each,
// on the backend. Mesh commands draw from it.
class VertexBuffer : public Ref {
public:
    // Auto-released; null for a zero size.
    static VertexBuffer* create(int sizePerVertex, int vertexNumber,
                                BufferUsage usage = BufferUsage::DYNAMIC);
    ~VertexBuffer() override;

    // Copies `count` vertices to the buffer from vertex `begin` on (one
    // sub-data upload). False when they do not fit.
    bool updateVertices(const void* vertices, int count, int begin);
    int getSizePerVertex() const { return _sizePerVertex; }
    int getVertexNumber() const { return _vertexNumber; }
    size_t getSize() const { return static_cast<size_t>(_sizePerVertex) * _vertexNumber; }
    uint32_t getHandle() const;
    // The GL buffer name, for custom commands.
    uint32_t getVBO() const;

private:
    VertexBuffer() = default;
    uint32_t _handle = 0;
    uint64_t _serial = 0;
    int _sizePerVertex = 0, _vertexNumber = 0;
};

// 16-bit indices on the backend.
class IndexBuffer : public Ref {
public:
    static IndexBuffer* create(int indexNumber, BufferUsage usage = BufferUsage::DYNAMIC);
    ~IndexBuffer() override;

    bool updateIndices(const uint16_t* indices, int count, int begin);
    int getIndexNumber() const { return _indexNumber; }
    uint32_t getHandle() const;
    uint32_t getVBO() const;

private:
    IndexBuffer() = default;
    uint32_t _handle = 0;
    uint64_t _serial = 0;
    int _indexNumber = 0;
};

}  // namespace engine
