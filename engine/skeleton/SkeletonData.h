#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Event.h"

namespace engine::skeleton {

// Setup pose of a bone. Bones come parents first: a bone's parent always has
// a lower index.
struct BoneData {
    int index = 0;
    std::string name;
    BoneData* parent = nullptr;  // null for a root; owned by the skeleton data
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

enum class BlendMode { NORMAL, ADDITIVE, MULTIPLY, SCREEN };

// Setup pose of a slot: the bone it follows, its colour and attachment.
struct SlotData {
    int index = 0;
    std::string name;
    BoneData* bone = nullptr;  // owned by the skeleton data
    Color4F color;
    std::string attachmentName;  // empty: nothing shown in the setup pose
    BlendMode blendMode = BlendMode::NORMAL;
};

// Attachments by (slot index, name).
class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}
    const std::string& getName() const { return _name; }

    // Replaces what was there under the same slot and name; returns the
    // stored attachment.
    Attachment* setAttachment(int slotIndex, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;

    struct Entry {
        int slotIndex;
        std::unique_ptr<Attachment> attachment;
    };
    // In the order they were added.
    const std::vector<Entry>& getEntries() const { return _entries; }

private:
    std::string _name;
    std::vector<Entry> _entries;
    std::map<std::pair<int, std::string>, size_t> _index;
};

// The loaded, shareable description of a skeleton: bones, slots, skins,
// events and animations. Skeletons and animation states made from it keep
// plain pointers into it, so it must outlive them.
//
// The animation list may grow while the data is in use (addAnimation); the
// animations already in it stay where they are in memory.
class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    // Header values of the file.
    std::string name;  // the file it was read from, when read from one
    std::string hash;
    float x = 0, y = 0, width = 0, height = 0;
    float fps = 30;
    std::string imagesPath, audioPath;

    std::vector<std::unique_ptr<BoneData>>& getBones() { return _bones; }
    const std::vector<std::unique_ptr<BoneData>>& getBones() const { return _bones; }
    std::vector<std::unique_ptr<SlotData>>& getSlots() { return _slots; }
    const std::vector<std::unique_ptr<SlotData>>& getSlots() const { return _slots; }
    std::vector<std::unique_ptr<Skin>>& getSkins() { return _skins; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return _skins; }
    std::vector<std::unique_ptr<EventData>>& getEvents() { return _events; }
    const std::vector<std::unique_ptr<EventData>>& getEvents() const { return _events; }
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return _animations; }

    // The skin named "default", or null.
    Skin* getDefaultSkin() const { return _defaultSkin; }
    void setDefaultSkin(Skin* skin) { _defaultSkin = skin; }

    // Lookups by exact name; null (or -1) when absent.
    BoneData* findBone(const std::string& name) const;
    int findBoneIndex(const std::string& name) const;
    SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    EventData* findEvent(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;

    // Appends an animation (names need not be unique; finds return the
    // first). Returns it; null for a null argument.
    Animation* addAnimation(std::unique_ptr<Animation> animation);

private:
    std::vector<std::unique_ptr<BoneData>> _bones;
    std::vector<std::unique_ptr<SlotData>> _slots;
    std::vector<std::unique_ptr<Skin>> _skins;
    Skin* _defaultSkin = nullptr;  // one of _skins
    std::vector<std::unique_ptr<EventData>> _events;
    std::vector<std::unique_ptr<Animation>> _animations;
};

}  // namespace engine::skeleton
