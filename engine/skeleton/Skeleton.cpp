#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine::skeleton {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegRad = kPi / 180.0f;
constexpr float kRadDeg = 180.0f / kPi;
}  // namespace

// --- Bone -------------------------------------------------------------------

void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
    shearX = _data->shearX;
    shearY = _data->shearY;
}

void Bone::updateWorldTransform(const Skeleton& skeleton) {
    const float rx = (rotation + shearX) * kDegRad;
    const float ry = (rotation + 90 + shearY) * kDegRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!_parent) {
        // The skeleton's scale mirrors in world space: it scales rows, not columns.
        const float sx = skeleton.scaleX, sy = skeleton.scaleY;
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skeleton.x;
        worldY = y * sy + skeleton.y;
        return;
    }
    const Bone& p = *_parent;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadDeg; }
float Bone::getWorldRotationY() const { return std::atan2(d, b) * kRadDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

Vec2 Bone::localToWorld(const Vec2& p) const {
    return {p.x * a + p.y * b + worldX, p.x * c + p.y * d + worldY};
}

Vec2 Bone::worldToLocal(const Vec2& p) const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0};
    const float inv = 1 / det, x0 = p.x - worldX, y0 = p.y - worldY;
    return {(x0 * d - y0 * b) * inv, (y0 * a - x0 * c) * inv};
}

// --- Skeleton ---------------------------------------------------------------

Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
    const auto& bones = data.getBones();
    _bones.reserve(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData* parent = bones[i]->parent;
        // The reader guarantees parents come first; hand-made data that breaks
        // it gets a root rather than a dangling parent.
        Bone* p = parent && parent->index >= 0 && static_cast<size_t>(parent->index) < i
                      ? &_bones[parent->index]
                      : nullptr;
        _bones.emplace_back(*bones[i], p);
    }
    const auto& slots = data.getSlots();
    _slots.reserve(slots.size());
    for (const auto& s : slots) {
        size_t boneIndex = s->bone ? static_cast<size_t>(s->bone->index) : 0;
        if (boneIndex >= _bones.size()) boneIndex = 0;
        if (_bones.empty()) break;  // slots need a bone; the reader never makes such data
        _slots.emplace_back(*s, _bones[boneIndex]);
    }
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    for (Bone& b : _bones)
        if (b.getData().name == name) return &b;
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    for (Slot& s : _slots)
        if (s.getData().name == name) return &s;
    return nullptr;
}

bool Skeleton::setSkin(const std::string& name) {
    if (name.empty()) {
        setSkin(static_cast<const Skin*>(nullptr));
        return true;
    }
    const Skin* skin = _data->findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin) {
    if (skin == _skin) return;
    if (skin) {
        for (size_t i = 0; i < _slots.size(); ++i) {
            Slot& slot = _slots[i];
            const std::string* name = nullptr;
            if (_skin) {
                if (slot.getAttachment()) name = &slot.getAttachment()->getName();
            } else if (!slot.getData().attachmentName.empty()) {
                name = &slot.getData().attachmentName;
            }
            if (!name) continue;
            if (Attachment* a = skin->getAttachment(static_cast<int>(i), *name)) slot.setAttachment(a);
        }
    }
    _skin = skin;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (_skin)
        if (Attachment* a = _skin->getAttachment(slotIndex, name)) return a;
    if (const Skin* d = _data->getDefaultSkin()) return d->getAttachment(slotIndex, name);
    return nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int index = _data->findSlotIndex(slotName);
    if (index < 0 || static_cast<size_t>(index) >= _slots.size()) return false;
    if (attachmentName.empty()) {
        _slots[index].setAttachment(nullptr);
        return true;
    }
    Attachment* a = getAttachment(index, attachmentName);
    if (!a) return false;
    _slots[index].setAttachment(a);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : _bones) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    _drawOrder.clear();
    for (Slot& s : _slots) {
        _drawOrder.push_back(&s);
        setSlotToSetupPose(s);
    }
}

void Skeleton::setSlotToSetupPose(Slot& slot) {
    slot.color = slot.getData().color;
    slot.setAttachment(getAttachment(slot.getData().index, slot.getData().attachmentName));
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : _bones) b.updateWorldTransform(*this);
}

}  // namespace engine::skeleton
