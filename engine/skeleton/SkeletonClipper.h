#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine::skeleton {

class ClippingAttachment;
class Slot;

// Clips what slots draw by a clipping attachment's polygon, on the CPU.
//
// The polygon (any simple polygon, either winding) is cut into triangles
// once per clipStart; each drawn polygon is then clipped against every
// triangle, and what is inside comes out as triangles with their texture
// coordinates interpolated.
class SkeletonClipper {
public:
    // Starts clipping by the attachment placed on the slot's bone. False
    // (nothing is clipped) for a polygon of under three points or no area.
    bool clipStart(const Slot& slot, const ClippingAttachment& clip);
    // Ends the clipping after `slot` when it is the clipping's end slot.
    void clipEnd(const Slot& slot);
    void clipEnd();
    bool isClipping() const { return _clip != nullptr; }
    const ClippingAttachment* getClip() const { return _clip; }
    // The clip area as triangles, three points each, in skeleton space.
    const std::vector<Vec2>& getTriangles() const { return _triangles; }

    // Appends the part of the convex polygon inside the clip area as an
    // indexed triangle list (indices count from the first vertex of
    // `vertices`, as a triangles command wants).
    void clipPolygon(const V3F_C4B_T2F* polygon, size_t count, std::vector<V3F_C4B_T2F>& vertices,
                     std::vector<uint16_t>& indices) const;

    // Cuts a simple polygon into triangles (ear clipping); exposed for tests.
    static std::vector<Vec2> triangulate(std::vector<Vec2> polygon);

private:
    const ClippingAttachment* _clip = nullptr;
    std::vector<Vec2> _triangles;  // counter-clockwise
    std::vector<float> _world;
    mutable std::vector<V3F_C4B_T2F> _in, _out;
};

}  // namespace engine::skeleton
