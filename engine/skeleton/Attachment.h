#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/Atlas.h"

namespace engine::skeleton {

class Bone;
struct SlotData;

enum class AttachmentType { REGION, BOUNDING_BOX, CLIPPING };

// What a slot shows. Attachments belong to the skins of the skeleton data and
// are shared by every skeleton made from that data: changing one (a new
// texture region, say) changes it for all of them.
class Attachment {
public:
    virtual ~Attachment() = default;
    AttachmentType getType() const { return _type; }
    // The name the skin knows it by (what slots and attachment keys ask for).
    const std::string& getName() const { return _name; }

protected:
    Attachment(AttachmentType type, std::string name) : _type(type), _name(std::move(name)) {}

private:
    AttachmentType _type;
    std::string _name;
};

// A textured rectangle placed on a bone.
//
// Corner order of the UV and offset arrays: bottom-left, top-left, top-right,
// bottom-right, two floats each.
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::REGION, std::move(name)) {}

    // Placement on the bone, in skeleton units; rotation in degrees.
    std::string path;  // the region's name in the atlas
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;  // the untrimmed picture's size on the bone
    Color4F color;

    // Takes the region's texture and coordinates and recomputes the corners.
    void setRegion(const TextureRegion& region);
    const TextureRegion& getRegion() const { return _region; }
    Texture2D* getTexture() const { return _region.texture.get(); }
    bool hasRegion() const { return _hasRegion; }

    // Recomputes the corners after a change of placement or size.
    void updateOffset();
    // Sets the eight texture coordinates for the region's rectangle.
    void setUVs(float u, float v, float u2, float v2, bool rotate);
    const float* getUVs() const { return _uvs; }
    float* getUVs() { return _uvs; }
    const float* getOffsets() const { return _offsets; }

    // The four corners in skeleton space.
    void computeWorldVertices(const Bone& bone, float* out8) const;

private:
    TextureRegion _region;
    bool _hasRegion = false;
    float _uvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    float _offsets[8] = {};
};

// A polygon on a bone (unweighted vertices: x, y pairs in bone space).
class VertexAttachment : public Attachment {
public:
    std::vector<float>& getVertices() { return _vertices; }
    const std::vector<float>& getVertices() const { return _vertices; }
    size_t getVertexCount() const { return _vertices.size() / 2; }
    // Fills `out` with x, y pairs in skeleton space.
    void computeWorldVertices(const Bone& bone, std::vector<float>& out) const;

    Color4F color;  // shown by editors only

protected:
    VertexAttachment(AttachmentType type, std::string name) : Attachment(type, std::move(name)) {}

private:
    std::vector<float> _vertices;
};

// A hit area; never drawn.
class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : VertexAttachment(AttachmentType::BOUNDING_BOX, std::move(name)) {}
};

// Clips what the slots after its own draw, up to and including the end slot
// (to the end of the draw order without one).
class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name)
        : VertexAttachment(AttachmentType::CLIPPING, std::move(name)) {}
    const SlotData* endSlot = nullptr;  // owned by the skeleton data
};

// Gives region attachments their texture regions while a skeleton file is read.
class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // False when the region cannot be had; the attachment then draws nothing.
    virtual bool loadRegion(RegionAttachment& attachment, const std::string& path) = 0;
};

// Finds regions by name in an atlas (not owned; it must outlive the loader).
class AtlasAttachmentLoader : public AttachmentLoader {
public:
    explicit AtlasAttachmentLoader(Atlas* atlas) : _atlas(atlas) {}
    bool loadRegion(RegionAttachment& attachment, const std::string& path) override;
    Atlas* getAtlas() const { return _atlas; }

private:
    Atlas* _atlas;
};

}  // namespace engine::skeleton
