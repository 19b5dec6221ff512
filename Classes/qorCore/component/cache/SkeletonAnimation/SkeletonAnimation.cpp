/*
 * Extends the engine's skeleton node with sound events, animations edited at run time, swapped
 * pictures and nodes attached to slots. Nodes built from shared data hold on to it for as long as
 * they live. A slot's nodes hang under a clip node kept in a per-slot table; visit leaves these
 * out of the ordinary child pass, and the per-slot hooks handle them: clipStart sets up stencils
 * for the slots a clipping attachment covers, and clipEnd places and draws the slot's own nodes.
 * For slot nodes, the get calls create what is lacking, while the find calls return null.
 */
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"

#include <algorithm>
#include <cfloat>

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/component/cache/SkeletonAnimation/ClippingNode.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SoundManager.h"

namespace kx {

using namespace engine::skeleton;

namespace {

// Runs the given initialiser and hands the node to the autorelease pool if it succeeds. On failure
// the creating reference is released and the caller gets null.
template <class Init>
SkeletonAnimation* make(SkeletonAnimation* node, Init init) {
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Clamps first, since converting an out-of-range float to a byte is undefined. Adding a half
// rounds to the nearest step: 0.5 becomes 127.5, then 128.
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The texture region of a sprite frame. Frames are stored turned clockwise,
// atlas regions counter-clockwise: the caller fixes the corners of a turned one.
TextureRegion regionOfFrame(engine::SpriteFrame* frame) {
    TextureRegion r;
    engine::Texture2D* texture = frame->getTexture();
    r.texture = texture;
    const engine::Rect& rect = frame->getRectInPixels();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // The rectangle holds the upright size, but a turned frame lies on its side in the texture: a
    // 40 x 60 frame covers a block of 60 x 40. The texture coordinates need the block, while width
    // and height below stay upright.
    const float bw = frame->isRotated() ? rect.size.height : rect.size.width;
    const float bh = frame->isRotated() ? rect.size.width : rect.size.height;
    r.u = rect.origin.x / tw;
    r.v = rect.origin.y / th;
    r.u2 = (rect.origin.x + bw) / tw;
    r.v2 = (rect.origin.y + bh) / th;
    r.rotate = frame->isRotated();
    r.width = static_cast<int>(rect.size.width);
    r.height = static_cast<int>(rect.size.height);
    const engine::Size& original = frame->getOriginalSizeInPixels();
    r.originalWidth = static_cast<int>(original.width);
    r.originalHeight = static_cast<int>(original.height);
    // The frame's offset is the kept centre's distance from the original's.
    r.offsetX = (original.width - rect.size.width) / 2 + frame->getOffsetInPixels().x;
    // Goes from centre distance to edge distance: with an original of 100, a kept part of 60 and a
    // frame offset of 5, the margin is 20 + 5 = 25.
    r.offsetY = (original.height - rect.size.height) / 2 + frame->getOffsetInPixels().y;
    return r;
}

// Takes the whole texture as one untrimmed region, so kept and original sizes agree.
TextureRegion regionOfTexture(engine::Texture2D* texture) {
    TextureRegion r;
    r.texture = texture;
    r.u = r.v = 0;
    r.u2 = r.v2 = 1;
    r.width = r.originalWidth = texture->getPixelsWide();
    r.height = r.originalHeight = texture->getPixelsHigh();
    return r;
}

}  // namespace

// --- creation ---------------------------------------------------------------

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeleton, const std::string& atlas) {
    return createWithData(
        SingletonT<EditorDataManager>::getInstance()->getSpineAnimationDataBy(skeleton, atlas));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<SpineAnimationData> data) {
    if (!data || !data->getSkeletonData()) return nullptr;
    return make(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        if (!node->initWithData(data->getSkeletonData(), false)) return false;
        // The node was told that it doesn't own the skeleton data; holding the shared pointer
        // keeps that data alive instead.
        node->_data = std::move(data);
        return true;
    });
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    return make(new SkeletonAnimation(),
                [&](SkeletonAnimation* node) { return node->initWithData(data, ownsData); });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& json, const std::string& atlas,
                                                         float scale) {
    return make(new SkeletonAnimation(),
                [&](SkeletonAnimation* node) { return node->initWithJsonFile(json, atlas, scale); });
}

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::clone() const {
    // A node that owns its data isn't copied, because the copy would point at data that goes away
    // with this node. A copy takes over the time, but not the tracks, the skin or the attached
    // nodes.
    if (ownsSkeletonData() || !getSkeletonData()) return nullptr;
    SkeletonAnimation* copy = _data ? createWithData(_data) : createWithData(getSkeletonData(), false);
    if (copy) copy->setTime(getTime());
    return copy;
}

// --- events -----------------------------------------------------------------

void SkeletonAnimation::onAnimationStateEvent(TrackEntry* entry, EventKind kind, const Event* event) {
    // Events with a sound path end here and don't reach the base class; the rest are passed on.
    // The volume works as a switch: above 0 starts the sound, and 0 or less stops the one last
    // recorded under that path.
    if (kind == EventKind::EVENT && event && event->data && !event->data->audioPath.empty()) {
        const std::string& path = event->data->audioPath;
        SoundManager* sound = SingletonT<SoundManager>::getInstance();
        if (event->volume > 0) {
            _playingSounds[path] = sound->playSound(path, false, 1.0f, nullptr);
        } else {
            auto it = _playingSounds.find(path);
            if (it != _playingSounds.end()) {
                sound->setSoundStop(it->second);
                _playingSounds.erase(it);
            }
        }
        return;
    }
    SkeletonNode::onAnimationStateEvent(entry, kind, event);
}

// --- time -------------------------------------------------------------------

float SkeletonAnimation::getTime() const {
    // Undoes the node's time scale: a skeleton time of 3 at scale 2 gives 1.5.
    const float time = getSkeleton() ? getSkeleton()->getTime() : 0.0f;
    // A frozen node (scale 0) is at the skeleton's own time.
    return getTimeScale() != 0 ? time / getTimeScale() : time;
}

// Advances the node by t, as a frame step would, without rewinding first.
void SkeletonAnimation::setTime(const float& t) { update(t); }

// --- lookups ----------------------------------------------------------------

Skin* SkeletonAnimation::findSkin(const std::string& name) const {
    return getSkeletonData() ? getSkeletonData()->findSkin(name) : nullptr;
}

EventData* SkeletonAnimation::findEventData(const std::string& name) const {
    return getSkeletonData() ? getSkeletonData()->findEvent(name) : nullptr;
}

// Searches the animation's event timelines in order and returns the first key of that name. The
// pointer leads into the timeline, so it must not be used after the timeline is removed.
const Event* SkeletonAnimation::findEvent(TrackEntry* entry, const std::string& name) const {
    Animation* animation = entry ? entry->getAnimation() : nullptr;
    if (!animation) return nullptr;
    for (const auto& timeline : animation->getTimelines()) {
        if (timeline->getKind() != TimelineKind::EVENT) continue;
        // The kind test above is what makes this cast valid.
        for (const Event& e : static_cast<const EventTimeline*>(timeline.get())->getEvents())
            if (e.name == name) return &e;
    }
    return nullptr;
}

Slot* SkeletonAnimation::findSlot(const unsigned long& index) const {
    Skeleton* skeleton = getSkeleton();
    // The index is unsigned, so the upper bound is the one range test needed.
    if (!skeleton || index >= skeleton->getSlots().size()) return nullptr;
    return &skeleton->getSlots()[index];
}

EventData* SkeletonAnimation::findSoundEventData() const {
    if (!getSkeletonData()) return nullptr;
    for (const auto& e : getSkeletonData()->getEvents())
        if (!e->audioPath.empty()) return e.get();
    return nullptr;
}

// An event that exists but has no sound path counts as not found.
EventData* SkeletonAnimation::findSoundEventData(const std::string& name) const {
    EventData* e = findEventData(name);
    return e && !e->audioPath.empty() ? e : nullptr;
}

const Event* SkeletonAnimation::findSoundEvent(TrackEntry* entry) const {
    Animation* animation = entry ? entry->getAnimation() : nullptr;
    if (!animation) return nullptr;
    for (const auto& timeline : animation->getTimelines()) {
        if (timeline->getKind() != TimelineKind::EVENT) continue;
        for (const Event& e : static_cast<const EventTimeline*>(timeline.get())->getEvents())
            if (e.data && !e.data->audioPath.empty()) return &e;
    }
    return nullptr;
}

const Event* SkeletonAnimation::findSoundEvent(TrackEntry* entry, const std::string& name) const {
    const Event* e = findEvent(entry, name);
    // Judged on the first key of that name; later keys aren't looked at.
    return e && e->data && !e->data->audioPath.empty() ? e : nullptr;
}

std::string SkeletonAnimation::getSkin() const {
    const Skin* skin = getSkeleton() ? getSkeleton()->getSkin() : nullptr;
    return skin ? skin->getName() : std::string();
}

std::vector<Skin*> SkeletonAnimation::getSkins() const {
    std::vector<Skin*> skins;
    if (getSkeletonData())
        for (const auto& s : getSkeletonData()->getSkins()) skins.push_back(s.get());
    return skins;
}

engine::Vec2 SkeletonAnimation::getSlotPosition(const std::string& slot) const {
    Slot* s = findSlot(slot);
    // The slot's place is that of its bone. An unknown slot gives a default vector, so a caller
    // that must tell the two cases apart has to look up the slot itself.
    return s ? engine::Vec2(s->getBone().worldX, s->getBone().worldY) : engine::Vec2();
}

engine::Vec2 SkeletonAnimation::getBonePosition(const std::string& bone) const {
    Bone* b = findBone(bone);
    return b ? engine::Vec2(b->worldX, b->worldY) : engine::Vec2();
}

float SkeletonAnimation::getSlotScaleX(const std::string& slot) const {
    Slot* s = findSlot(slot);
    // An unknown slot gives 1, the factor that changes nothing.
    return s ? s->getBone().getWorldScaleX() : 1.0f;
}

float SkeletonAnimation::getSlotScaleY(const std::string& slot) const {
    Slot* s = findSlot(slot);
    return s ? s->getBone().getWorldScaleY() : 1.0f;
}

void SkeletonAnimation::setAliasTexParameters() {
    // Prefers the atlas the node itself reports and falls back on the one in the shared data; in
    // that case other nodes showing the same data are affected as well.
    Atlas* atlas = getAtlas() ? getAtlas() : (_data ? _data->getAtlas() : nullptr);
    if (atlas) atlas->setAliasTexParameters();
}

// --- run-time animations ----------------------------------------------------

Animation* SkeletonAnimation::createAnimation(const std::string& name, const std::string& source) {
    SkeletonData* data = getSkeletonData();
    if (!data) return nullptr;
    // The source is read again from the skeleton file, not copied from the loaded one, so the
    // result has timelines of its own and can be edited without touching the source. Without
    // shared data, with an unknown source name or after a failed read, an empty animation of
    // length 0 takes its place.
    std::unique_ptr<Animation> animation;
    if (_data && data->findAnimation(source)) {
        SkeletonJson json(_data->getAttachmentLoader());
        animation = json.readAnimationFile(_data->getSkeletonPath(), source, *data);
    }
    if (animation)
        animation->setName(name);
    else
        animation = std::make_unique<Animation>(name, 0.0f);
    // The skeleton data takes ownership, so other nodes on the same data can find the new
    // animation too.
    return data->addAnimation(std::move(animation));
}

// Takes ownership of the timeline in either case: without an entry or animation it is destroyed
// and null comes back. The returned pointer belongs to the animation.
Timeline* SkeletonAnimation::addTimeline(TrackEntry* entry, std::unique_ptr<Timeline> timeline,
                                         float duration) {
    Animation* animation = entry ? entry->getAnimation() : nullptr;
    if (!animation || !timeline) return nullptr;
    // The longer of the two: a short timeline must not stretch, nor a long
    // one cut, what is already there.
    animation->setDuration(std::max(animation->getDuration(), duration));
    // The entry keeps an end time apart from the animation's, so both must grow. Adding a timeline
    // of 3 where both stand at 2 sets both to 3; adding one of 1 leaves them at 2.
    entry->setAnimationEnd(std::max(entry->getAnimationEnd(), duration));
    return animation->addTimeline(std::move(timeline));
}

void SkeletonAnimation::removeTimeline(TrackEntry* entry, Timeline* timeline) {
    Animation* animation = entry ? entry->getAnimation() : nullptr;
    if (!animation) return;
    // A timeline that isn't part of this animation changes nothing.
    const int index = animation->indexOf(timeline);
    if (index < 0) return;
    // The animation owned the timeline, so the caller's pointer is dead after this.
    animation->removeTimeline(static_cast<size_t>(index));
    float longest = 0;
    for (const auto& t : animation->getTimelines()) longest = std::max(longest, t->getLastKeyTime());
    // Both ends shrink to the last key still present: when a timeline ending at 3 goes and others
    // ending at 1 and 2 stay, the length is 2. With none left it is 0. The duration once given to
    // addTimeline plays no part.
    animation->setDuration(longest);
    entry->setAnimationEnd(longest);
}

float SkeletonAnimation::getTimelineDuration(const Timeline* timeline) {
    // Other kinds report 0 even when they have keys.
    return timeline && timeline->getKind() == TimelineKind::ROTATE ? timeline->getLastKeyTime() : 0.0f;
}

int SkeletonAnimation::timelineType(const Timeline* timeline) {
    return timeline ? static_cast<int>(timeline->getKind()) : -1;
}

Timeline* SkeletonAnimation::addRotateTimeline(TrackEntry* entry, const std::string& slot,
                                               const RotateKeys& keys) {
    Slot* s = findSlot(slot);
    Animation* animation = entry ? entry->getAnimation() : nullptr;
    if (!s || keys.empty() || !animation) return nullptr;
    Bone& bone = s->getBone();
    const int boneIndex = bone.getData().index;
    if (animation->hasProperty(boneIndex)) {
        // Earlier timelines with this bone's property go first, so that the new one doesn't
        // compete with them. Walking from the back keeps the pending indexes valid, since a
        // removal shifts just the entries behind it.
        for (size_t i = animation->getTimelines().size(); i-- > 0;) {
            Timeline* t = animation->getTimelines()[i].get();
            if (t->getPropertyId() == boneIndex) removeTimeline(entry, t);
        }
    }
    auto timeline = std::make_unique<RotateTimeline>(boneIndex);
    // Key angles are offsets from the bone's rotation at this moment: with the bone at 30, a key
    // of 15 is stored as 45.
    for (const auto& key : keys) timeline->addKey(key.first, key.second + bone.rotation);
    // The last key gives the length, so keys must come in rising time order.
    const float duration = keys.back().first;
    return addTimeline(entry, std::move(timeline), duration);
}

// --- image swap -------------------------------------------------------------

bool SkeletonAnimation::setAttachmentImage(const std::string& slot, const std::string& image) {
    // The slot's name doubles as the attachment's name.
    return setAttachmentImage(slot, slot, image);
}

// Swaps the picture of a region attachment in place; the slot keeps its attachment. The image is
// tried as a file, then as a sprite frame name, and an empty image puts back the atlas region
// named like the attachment. False means that nothing was changed, which includes a file whose
// texture is already in use.
bool SkeletonAnimation::setAttachmentImage(const std::string& slotName, const std::string& attachmentName,
                                           const std::string& image) {
    Slot* slot = findSlot(slotName);
    if (!slot || !slot->getBone().active) return false;
    const std::string& name = attachmentName.empty() ? slotName : attachmentName;
    RegionAttachment* region = nullptr;
    // What the slot shows now wins; the named attachment is looked up when the slot shows nothing
    // or something other than a region.
    if (slot->getAttachment() && slot->getAttachment()->getType() == AttachmentType::REGION) {
        region = static_cast<RegionAttachment*>(slot->getAttachment());
    } else {
        Attachment* a = getSkeleton()->getAttachment(slot->getData().index, name);
        if (a && a->getType() == AttachmentType::REGION) region = static_cast<RegionAttachment*>(a);
    }
    if (!region || !region->hasRegion() || !region->getTexture()) return false;

    TextureRegion chosen;
    bool turnedClockwise = false;
    if (!image.empty()) {
        // Asked first so that a sprite frame's name logs no missing file.
        engine::Texture2D* texture = engine::FileUtils::getInstance()->isFileExist(image)
                                         ? engine::TextureCache::getInstance()->addImage(image)
                                         : nullptr;
        if (texture) {
            if (texture == region->getTexture()) return false;
            chosen = regionOfTexture(texture);
        } else {
            engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
            if (!frame || !frame->getTexture()) return false;
            chosen = regionOfFrame(frame);
            turnedClockwise = frame->isRotated();
        }
    } else {
        // Putting the picture back reads the shared data's atlas, so a node without shared data
        // gets false here.
        AtlasRegion* atlasRegion = _data && _data->getAtlas() ? _data->getAtlas()->findRegion(name) : nullptr;
        if (!atlasRegion) return false;
        chosen = *atlasRegion;
    }
    // Takes the untrimmed size, so a picture of 80 x 60 with its margins cut off still measures 80
    // x 60 before the bone's scale.
    region->width = static_cast<float>(chosen.originalWidth);
    region->height = static_cast<float>(chosen.originalHeight);
    region->setRegion(chosen);
    // Comes after setRegion so that these corners are the ones that remain.
    if (turnedClockwise) {
        // The picture's bottom-left, top-left, top-right and bottom-right
        // corners sit at the block's top-left, top-right, bottom-right and
        // bottom-left.
        const float uvs[8] = {chosen.u,  chosen.v,  chosen.u2, chosen.v,
                              chosen.u2, chosen.v2, chosen.u,  chosen.v2};
        std::copy(uvs, uvs + 8, region->getUVs());
    }
    return true;
}

// --- tracks -----------------------------------------------------------------

TrackEntry* SkeletonAnimation::reverseAnimation(int track) {
    TrackEntry* entry = getCurrent(track);
    if (!entry) return nullptr;
    const float scale = -entry->getTimeScale();
    entry->setTimeScale(scale);
    // Starts from the end that fits the new direction: going from scale 1 to -1 jumps to the
    // animation's end, and a second call returns to 1 and to the start.
    entry->setTrackTime(scale >= 0 ? entry->getAnimationStart() : entry->getAnimationEnd());
    return entry;
}

TrackEntry* SkeletonAnimation::nextAnimation(int track) {
    TrackEntry* entry = getCurrent(track);
    if (!entry || !entry->getNext()) return nullptr;
    // Moves the current entry to its end and leaves the switch itself to the animation state. With
    // nothing queued the entry isn't touched and null is returned.
    if (Animation* animation = entry->getAnimation()) entry->setTrackTime(animation->getDuration());
    return entry->getNext();
}

// Tells whether the named animation could play on the track with the tracks' slots staying in
// order. The slot timelines of a track span a range from lowest to highest slot index, and that
// range must start above the highest index of the tracks below. If track 0 uses slots 2 to 5,
// track 1 may use 6 to 8, but 5 to 8 gives false.
bool SkeletonAnimation::checkTrackIndex(int track, const std::string& name) {
    AnimationState* state = getState();
    if (!state) return true;
    // Counts the asked track even if the state doesn't have it yet: track 3 on a state with one
    // track gives 4. A negative track adds nothing.
    const size_t tracks = std::max(state->getTrackCount(), static_cast<size_t>(track < 0 ? 0 : track + 1));
    if (tracks < 2) return true;
    int lastMax = -1;
    for (size_t t = 0; t < tracks; ++t) {
        // On the asked track the named animation stands in for whatever plays there now.
        Animation* animation = static_cast<int>(t) == track ? findAnimation(name) : nullptr;
        if (static_cast<int>(t) != track)
            if (TrackEntry* e = state->getCurrent(static_cast<int>(t))) animation = e->getAnimation();
        if (!animation) continue;
        // hi stays at -1 when no timeline addresses a slot; such a track is passed over and
        // doesn't move the limit.
        int lo = INT32_MAX, hi = -1;
        for (const auto& timeline : animation->getTimelines()) {
            switch (timeline->getKind()) {
                case TimelineKind::ATTACHMENT:
                case TimelineKind::COLOR:
                case TimelineKind::DEFORM:
                case TimelineKind::TWO_COLOR:
                    lo = std::min(lo, timeline->getTargetIndex());
                    hi = std::max(hi, timeline->getTargetIndex());
                    break;
                default:
                    break;
            }
        }
        if (hi < 0) continue;
        if (lo <= lastMax) return false;
        lastMax = hi;
    }
    return true;
}

// --- slot children ----------------------------------------------------------

void SkeletonAnimation::ensureClipNodeSlots() {
    // Sized once with one entry per slot, so a slot's index serves as the table index. Until the
    // first get call the table is empty and the find calls return null.
    if (getSkeleton() && _slotClipNodes.empty()) _slotClipNodes.resize(getSkeleton()->getSlots().size());
}

// Creates the slot's clip node on first request and adds it as a child, which ties it to this
// node's place in the scene; visit passes over it so that it isn't drawn twice.
ClippingNode* SkeletonAnimation::getClipNode(int index) {
    ensureClipNodeSlots();
    if (index < 0 || static_cast<size_t>(index) >= _slotClipNodes.size()) return nullptr;
    if (!_slotClipNodes[index]) {
        ClippingNode* clip = ClippingNode::create();
        if (!clip) return nullptr;
        // Lets this node's opacity reach the attached nodes through the clip node.
        clip->setCascadeOpacityEnabled(true);
        addChild(clip);
        _slotClipNodes[index] = clip;
    }
    return _slotClipNodes[index].get();
}

ClippingNode* SkeletonAnimation::getClipNode(const std::string& slot) {
    if (slot.empty() || !getSkeleton()) return nullptr;
    return getClipNode(getSkeleton()->findSlotIndex(slot));
}

ClippingNode* SkeletonAnimation::getClipNode(Slot* slot) {
    return slot ? getClipNode(slot->getData().index) : nullptr;
}

ClippingNode* SkeletonAnimation::findClipNode(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _slotClipNodes.size()) return nullptr;
    return _slotClipNodes[index].get();
}

ClippingNode* SkeletonAnimation::findClipNode(const std::string& slot) const {
    if (slot.empty() || !getSkeleton()) return nullptr;
    return findClipNode(getSkeleton()->findSlotIndex(slot));
}

ClippingNode* SkeletonAnimation::findClipNode(Slot* slot) const {
    return slot ? findClipNode(slot->getData().index) : nullptr;
}

namespace {
engine::Node* firstChild(const engine::Node* node) {
    return node && node->getChildrenCount() > 0 ? node->getChildren().front() : nullptr;
}
// The slot's node is whatever child comes first in the clip node, and an empty one is made if
// there is none. Code that adds to the clip node before this call thus decides which node follows
// the bone.
engine::Node* slotNodeIn(ClippingNode* clip) {
    if (!clip) return nullptr;
    if (engine::Node* first = firstChild(clip)) return first;
    engine::Node* node = engine::Node::create();
    node->setCascadeOpacityEnabled(true);
    clip->addChild(node);
    return node;
}
}  // namespace

engine::Node* SkeletonAnimation::getSlotNode(int index) { return slotNodeIn(getClipNode(index)); }
engine::Node* SkeletonAnimation::getSlotNode(const std::string& slot) {
    return slotNodeIn(getClipNode(slot));
}
engine::Node* SkeletonAnimation::getSlotNode(Slot* slot) { return slotNodeIn(getClipNode(slot)); }
engine::Node* SkeletonAnimation::findSlotNode(int index) const { return firstChild(findClipNode(index)); }
engine::Node* SkeletonAnimation::findSlotNode(const std::string& slot) const {
    return firstChild(findClipNode(slot));
}
engine::Node* SkeletonAnimation::findSlotNode(Slot* slot) const { return firstChild(findClipNode(slot)); }

// Empties the clip node but keeps it in the table, so the next getSlotNode puts a new child into
// the same one.
void SkeletonAnimation::removeSlotNode(int index) {
    if (ClippingNode* clip = findClipNode(index)) clip->removeAllChildren();
}
void SkeletonAnimation::removeSlotNode(const std::string& slot) {
    if (ClippingNode* clip = findClipNode(slot)) clip->removeAllChildren();
}
void SkeletonAnimation::removeSlotNode(Slot* slot) {
    if (ClippingNode* clip = findClipNode(slot)) clip->removeAllChildren();
}

// Lets visit tell clip nodes from ordinary children, which it draws itself.
bool SkeletonAnimation::isSlotClipNode(const engine::Node* node) const {
    for (const auto& clip : _slotClipNodes)
        if (clip.get() == node) return true;
    return false;
}

// --- drawing ----------------------------------------------------------------

void SkeletonAnimation::clipEnd(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags,
                                Slot* slot) {
    // Draws the nodes attached to the slot at this point of the skeleton's draw order, so slots
    // that come later are painted over them.
    drowSlotNode(renderer, transform, flags, slot);
}

void SkeletonAnimation::drowSlotNode(engine::Renderer* renderer, const engine::Mat4& transform,
                                     uint32_t flags, Slot* slot) {
    // Uses find and not get, so drawing creates no clip nodes.
    ClippingNode* clip = findClipNode(slot);
    if (!clip) return;
    // Just the first child follows the bone; further children of the clip node keep the place they
    // were given.
    if (engine::Node* node = firstChild(clip)) {
        const Bone& bone = slot->getBone();
        node->setPosition(engine::Vec2(bone.worldX, bone.worldY));
        // Skeleton angles run counter-clockwise and node angles clockwise, hence the sign: a bone
        // at 30 gives a node at -30.
        node->setRotation(-bone.getWorldRotationX());
        node->setScaleX(bone.getWorldScaleX());
        node->setScaleY(bone.getWorldScaleY());
        // Slot alpha and this node's displayed opacity multiply: 0.5 with 128 of 255 gives 0.251,
        // stored as 64.
        node->setOpacity(toByte(slot->color.a * getDisplayedOpacity() / 255.0f));
        node->setColor(engine::Color3B(toByte(slot->color.r), toByte(slot->color.g), toByte(slot->color.b)));
    }
    // A child may detach the clip node while it is being drawn; this reference keeps it alive
    // until visit returns.
    engine::RefPtr<ClippingNode> keep(clip);
    clip->visit(renderer, transform, flags);
}

// Gives the clip nodes of the slots behind a clipping attachment their stencil. It must run before
// those slots are drawn, since their clip nodes draw with the stencil set here. If endSlot matches
// no later slot, for instance because it is null, the loop runs to the end of the draw order.
void SkeletonAnimation::clipStart(engine::Renderer*, const engine::Mat4&, uint32_t, Slot* slot) {
    if (!slot || !slot->getAttachment() || slot->getAttachment()->getType() != AttachmentType::CLIPPING)
        return;
    auto* clipping = static_cast<ClippingAttachment*>(slot->getAttachment());
    const std::vector<Slot*>& order = getSkeleton()->getDrawOrder();
    auto it = std::find(order.begin(), order.end(), slot);
    if (it == order.end()) return;
    const Bone& bone = slot->getBone();
    // Up to but not including the end slot (the runtime's own clipping of
    // regions takes the end slot in).
    for (++it; it != order.end() && &(*it)->getData() != clipping->endSlot; ++it) {
        ClippingNode* clip = findClipNode(*it);
        // Slots without attached nodes, or with clipping switched off, need no stencil.
        if (!clip || !clip->isClippingEnabled()) continue;
        if (!clip->getStencil()) {
            // The vertices are read as x, y pairs, and the shape is built once per clip node, then
            // just moved and scaled. A leftover single value is dropped: 7 floats give 3 points.
            const std::vector<float>& v = clipping->getVertices();
            std::vector<engine::Vec2> points;
            for (size_t i = 0; i + 1 < v.size(); i += 2) points.emplace_back(v[i], v[i + 1]);
            engine::DrawNode* stencil = engine::DrawNode::create();
            stencil->drawSolidPoly(points.data(), static_cast<unsigned int>(points.size()),
                                   engine::Color4F::WHITE);
            clip->setStencil(stencil);
            clip->setInverted(false);
        }
        // The bone's rotation is not followed: only its place and scale.
        engine::Node* stencil = clip->getStencil();
        stencil->setPosition(engine::Vec2(bone.worldX, bone.worldY));
        stencil->setScaleX(bone.getWorldScaleX());
        stencil->setScaleY(bone.getWorldScaleY());
    }
}

void SkeletonAnimation::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                              uint32_t parentFlags) {
    if (!_visible) return;
    engine::Mat4 world = transform(parentTransform);
    uint32_t flags = parentFlags;
    // A changed matrix raises the dirty flag, which tells the children to work out their own
    // again.
    if (!(world == _modelViewTransform)) flags |= engine::kVisitTransformDirty;
    _modelViewTransform = world;
    // The camera mask decides on the skeleton and its slot nodes; ordinary children are visited
    // either way.
    const bool drawSelf = engine::Camera::isVisibleToVisitingCamera(_cameraMask);
    // The two loops below split the list at the first order of 0 or more, which needs a sorted
    // list.
    sortAllChildren();
    // A copy, retained: a child's draw may remove nodes from the list.
    std::vector<engine::RefPtr<engine::Node>> children(_children.begin(), _children.end());
    // Shared by both loops: the second goes on where the first stopped, with the skeleton drawn in
    // between. Their parent test skips children that were removed while others were drawn.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (children[i]->getParent() == this && !isSlotClipNode(children[i].get()))
            children[i]->visit(renderer, _modelViewTransform, flags);
    if (drawSelf) draw(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i)
        if (children[i]->getParent() == this && !isSlotClipNode(children[i].get()))
            children[i]->visit(renderer, _modelViewTransform, flags);
}

// Paints the polygon into a texture and returns a holder with a sprite of it, placed where the
// polygon was. An empty or flat polygon, or a failed target or sprite, gives an empty holder and
// not null.
engine::Node* SkeletonAnimation::createStencil(const std::vector<engine::Vec2>& points) {
    engine::Node* holder = engine::Node::create();
    if (points.empty()) return holder;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const engine::Vec2& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Rounded up so that the edge isn't cut off: a width of 10.2 needs 11 pixels.
    const int w = static_cast<int>(std::ceil(maxX - minX)), h = static_cast<int>(std::ceil(maxY - minY));
    if (w <= 0 || h <= 0) return holder;
    std::vector<engine::Vec2> shifted;
    // The target starts at 0, 0, so the polygon is moved there: with a minimum of -20, 5 the point
    // -10, 25 becomes 10, 20. The sprite's position below undoes the move.
    for (const engine::Vec2& p : points) shifted.emplace_back(p.x - minX, p.y - minY);
    engine::DrawNode* shape = engine::DrawNode::create();
    shape->drawSolidPoly(shifted.data(), static_cast<unsigned int>(shifted.size()), engine::Color4F::WHITE);
    engine::RenderTexture* target = engine::RenderTexture::create(w, h, engine::PixelFormat::RGBA8888, true);
    if (!target) return holder;
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(shape);
    target->end();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(target->getSprite()->getTexture());
    if (!sprite) return holder;
    // A render target's rows run bottom up, the reverse of a loaded picture's, so the sprite is
    // flipped back.
    sprite->setFlippedY(true);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(engine::Vec2(minX, minY));
    holder->addChild(sprite);
    holder->addChild(target);  // keeps the picture's target alive; draws nothing unvisited
    target->setVisible(false);
    return holder;
}

}  // namespace kx
