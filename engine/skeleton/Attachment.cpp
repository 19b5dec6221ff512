/*
 * Computes where attachments lie and which texture corners they use. For a region, setRegion
 * stores UVs and bone-space corners once, and computeWorldVertices then only applies the bone's
 * matrix, so a changed placement shows only after updateOffset. Polygons keep raw vertices and
 * need no such step.
 */
#include "engine/skeleton/Attachment.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

namespace {
constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
}

void RegionAttachment::setRegion(const TextureRegion& region) {
    _region = region;
    _hasRegion = true;
    setUVs(region.u, region.v, region.u2, region.v2, region.rotate);
    updateOffset();
}

// For a block with u 0.1, v 0.1, u2 0.6, v2 0.25, the bottom-left corner gets 0.1,0.25 unrotated
// and 0.6,0.25 rotated.
void RegionAttachment::setUVs(float u, float v, float u2, float v2, bool rotate) {
    if (rotate) {
        // Stored turned counter-clockwise: the picture's bottom-left corner is
        // the block's bottom-right one, and so on round.
        const float uvs[8] = {u2, v2, u, v2, u, v, u2, v};
        std::copy(uvs, uvs + 8, _uvs);
    } else {
        const float uvs[8] = {u, v2, u, v, u2, v, u2, v2};
        std::copy(uvs, uvs + 8, _uvs);
    }
}

void RegionAttachment::updateOffset() {
    float localX, localY, localX2, localY2;
    const TextureRegion& r = _region;
    if (_hasRegion && r.originalWidth > 0 && r.originalHeight > 0) {
        // The stored pixels may be trimmed: place them where they sit in the
        // untrimmed picture, which is what width and height cover.
        const float regionScaleX = width / r.originalWidth * scaleX;
        // Along x: width 100 over originalWidth 50 gives scale 2; with offsetX 5 and 40 stored
        // pixels, the edges are -50 + 10 = -40 and -40 + 80 = 40.
        const float regionScaleY = height / r.originalHeight * scaleY;
        localX = -width / 2 * scaleX + r.offsetX * regionScaleX;
        localY = -height / 2 * scaleY + r.offsetY * regionScaleY;
        localX2 = localX + r.width * regionScaleX;
        localY2 = localY + r.height * regionScaleY;
    } else {
        localX = -width / 2 * scaleX;
        localY = -height / 2 * scaleY;
        localX2 = width / 2 * scaleX;
        localY2 = height / 2 * scaleY;
    }
    // Scale is already in the corners, so the order is scale, rotate, then move by x and y.
    const float cosR = std::cos(rotation * kDegRad), sinR = std::sin(rotation * kDegRad);
    const float corners[8] = {localX, localY, localX, localY2, localX2, localY2, localX2, localY};
    for (int i = 0; i < 8; i += 2) {
        const float px = corners[i], py = corners[i + 1];
        _offsets[i] = x + px * cosR - py * sinR;
        _offsets[i + 1] = y + px * sinR + py * cosR;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out8) const {
    for (int i = 0; i < 8; i += 2) {
        const float ox = _offsets[i], oy = _offsets[i + 1];
        out8[i] = ox * bone.a + oy * bone.b + bone.worldX;
        out8[i + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

void VertexAttachment::computeWorldVertices(const Bone& bone, std::vector<float>& out) const {
    // Resizing drops leftovers when a caller reuses the vector.
    out.resize(_vertices.size());
    for (size_t i = 0; i + 1 < _vertices.size(); i += 2) {
        const float vx = _vertices[i], vy = _vertices[i + 1];
        out[i] = vx * bone.a + vy * bone.b + bone.worldX;
        out[i + 1] = vx * bone.c + vy * bone.d + bone.worldY;
    }
}

// On false the attachment is left untouched, including any earlier region. A null atlas also gives
// false.
bool AtlasAttachmentLoader::loadRegion(RegionAttachment& attachment, const std::string& path) {
    AtlasRegion* region = _atlas ? _atlas->findRegion(path) : nullptr;
    if (!region) return false;
    attachment.setRegion(*region);
    return true;
}

}  // namespace engine::skeleton
