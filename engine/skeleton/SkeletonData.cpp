#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

Attachment* Skin::setAttachment(int slotIndex, std::unique_ptr<Attachment> attachment) {
    if (!attachment) return nullptr;
    auto key = std::make_pair(slotIndex, attachment->getName());
    Attachment* stored = attachment.get();
    auto it = _index.find(key);
    if (it != _index.end()) {
        _entries[it->second].attachment = std::move(attachment);
    } else {
        _index.emplace(std::move(key), _entries.size());
        _entries.push_back({slotIndex, std::move(attachment)});
    }
    return stored;
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    auto it = _index.find(std::make_pair(slotIndex, name));
    return it == _index.end() ? nullptr : _entries[it->second].attachment.get();
}

BoneData* SkeletonData::findBone(const std::string& name) const {
    for (const auto& b : _bones)
        if (b->name == name) return b.get();
    return nullptr;
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    const BoneData* b = findBone(name);
    return b ? b->index : -1;
}

SlotData* SkeletonData::findSlot(const std::string& name) const {
    for (const auto& s : _slots)
        if (s->name == name) return s.get();
    return nullptr;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    const SlotData* s = findSlot(name);
    return s ? s->index : -1;
}

Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : _skins)
        if (s->getName() == name) return s.get();
    return nullptr;
}

EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const auto& e : _events)
        if (e->name == name) return e.get();
    return nullptr;
}

Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : _animations)
        if (a->getName() == name) return a.get();
    return nullptr;
}

Animation* SkeletonData::addAnimation(std::unique_ptr<Animation> animation) {
    if (!animation) return nullptr;
    _animations.push_back(std::move(animation));
    return _animations.back().get();
}

}  // namespace engine::skeleton
