#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class Skeleton;

// A bone of a skeleton instance: its local pose, and the world transform
// computed from it and its parent's.
//
// World space is the skeleton's space (y up). A point (px, py) of the bone
// is at (a * px + b * py + worldX, c * px + d * py + worldY).
class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : _data(&data), _parent(parent) { setToSetupPose(); }

    const BoneData& getData() const { return *_data; }
    Bone* getParent() const { return _parent; }

    // Local pose, in the parent's space; degrees.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World transform, as of the last updateWorldTransform.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    // Always true here (no skin-dependent bones); callers may still ask.
    bool active = true;

    void setToSetupPose();
    // From the local pose and the parent's world transform (or, for a root,
    // the skeleton's position and scale).
    void updateWorldTransform(const Skeleton& skeleton);

    // Direction of the bone's x axis in world space, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldRotationY() const;
    // Length of the world x and y axes.
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    Vec2 localToWorld(const Vec2& local) const;
    Vec2 worldToLocal(const Vec2& world) const;

private:
    const BoneData* _data;
    Bone* _parent;  // owned by the skeleton
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(&data), _bone(&bone) { color = data.color; }

    const SlotData& getData() const { return *_data; }
    Bone& getBone() const { return *_bone; }

    Color4F color;
    // Owned by a skin of the skeleton data; null: nothing shown.
    Attachment* getAttachment() const { return _attachment; }
    void setAttachment(Attachment* attachment) { _attachment = attachment; }

private:
    const SlotData* _data;
    Bone* _bone;
    Attachment* _attachment = nullptr;
};

// One posed instance of skeleton data (which must outlive it).
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *_data; }

    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    // Slots in the order they draw; the setup order is the slots' order.
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }

    // The first bone; null for a skeleton without bones.
    Bone* getRootBone() { return _bones.empty() ? nullptr : &_bones[0]; }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const { return _data->findSlotIndex(name); }

    // Skins. The current skin is asked first for attachments, then the
    // default skin.
    const Skin* getSkin() const { return _skin; }
    // False (nothing changes) when the data has no such skin; an empty name
    // goes back to the default skin alone.
    bool setSkin(const std::string& name);
    // Every slot that shows an attachment shows the one of the same name in
    // the new skin, when it has one. Without a skin before, slots also take
    // their setup attachment from the new skin.
    void setSkin(const Skin* skin);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // An empty attachment name clears the slot. False (nothing changes) for
    // an unknown slot or attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours, setup attachments and the setup draw order.
    void setSlotsToSetupPose();
    void setSlotToSetupPose(Slot& slot);
    void updateWorldTransform();

    // Placement of the root; a negative scale mirrors the skeleton.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    // Tints every slot.
    Color4F color;
    // Seconds the skeleton has been updated by.
    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }
    void update(float delta) { _time += delta; }

private:
    const SkeletonData* _data;
    std::vector<Bone> _bones;  // never resized: bones and slots point into it
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    const Skin* _skin = nullptr;
    float _time = 0;
};

}  // namespace engine::skeleton
