/*
 * Builds a node around skeleton data, advances its animation each frame and turns the current pose
 * into draw commands. The init overloads all end in initCommon, which creates the skeleton and the
 * animation state over the same data; until that has happened the calls that use them do nothing
 * or give null, false or an empty rectangle. update writes the pose, and draw and
 * getSkeletonBounds read it. Events of the state come back through onAnimationStateEvent to the
 * node's listeners. Since a listener may drop the last outside reference, calls into the state
 * hold a reference to the node for their duration.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine::skeleton {

namespace {

constexpr const char* kTag = "skeleton";

// Clamps before converting, because a float outside the range of unsigned char has no defined
// conversion, and adds 0.5 to round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// --- creation ---------------------------------------------------------------

SkeletonNode* SkeletonNode::createWithData(SkeletonData* data, bool ownsData) {
    // The creating reference is dropped by release on failure and handed to the autorelease pool
    // on success, so a caller that keeps the node must retain it or add it to a parent.
    auto* node = new SkeletonNode();
    if (!node->initWithData(data, ownsData)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                               float scale) {
    auto* node = new SkeletonNode();
    if (!node->initWithJsonFile(skeletonFile, atlasFile, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    auto* node = new SkeletonNode();
    if (!node->initWithJsonFile(skeletonFile, atlas, scale)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonNode::initWithData(SkeletonData* data, bool ownsData) {
    if (!data) {
        ENGINE_LOGE(kTag, "skeleton node: no skeleton data");
        return false;
    }
    // Ownership is taken before initCommon can fail, so with ownsData set the data goes with the
    // node even when init returns false; the caller must not delete it then.
    if (ownsData) _ownedData.reset(data);
    return initCommon(data);
}

bool SkeletonNode::initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                    float scale) {
    // The atlas is read first and stored in the node, as the overload called below takes only a
    // raw pointer and needs it to live as long as the node. If the skeleton file then fails, the
    // atlas is freed with the node.
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile);
    if (!atlas) return false;
    _ownedAtlas = std::move(atlas);
    return initWithJsonFile(skeletonFile, _ownedAtlas.get(), scale);
}

bool SkeletonNode::initWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    // The loader and the data stay local until the read succeeds, so a failed read leaves neither
    // in the node. json holds the loader by raw pointer and is finished with before the function
    // returns.
    auto loader = std::make_unique<AtlasAttachmentLoader>(atlas);
    SkeletonJson json(loader.get());
    json.setScale(scale);
    std::unique_ptr<SkeletonData> data = json.readSkeletonDataFile(skeletonFile);
    if (!data) return false;
    _ownedLoader = std::move(loader);
    _ownedData = std::move(data);
    return initCommon(_ownedData.get());
}

// Shared last step of each init path. `data` is only borrowed here; whoever owns it must keep it
// alive as long as _skeleton and _state, which are both built on it.
bool SkeletonNode::initCommon(SkeletonData* data) {
    if (!Node::init()) return false;
    _data = data;
    _skeleton = std::make_unique<Skeleton>(*data);
    _state = std::make_unique<AnimationState>(data);
    // Capturing the raw `this` works because the node owns the state. The call goes through the
    // virtual method, so a subclass override sees the event first; note that entry and kind swap
    // places.
    _state->setListener([this](EventKind kind, TrackEntry* entry, const Event* event) {
        onAnimationStateEvent(entry, kind, event);
    });
    // Gives the bones world transforms before the first update, so a draw or a bounds query right
    // after creation has a pose to use.
    _skeleton->updateWorldTransform();
    scheduleUpdate();  // paused until the node is on stage
    return true;
}

SkeletonNode::~SkeletonNode() {
    // The state first: it points into the skeleton data.
    _state.reset();
    _skeleton.reset();
}

// --- animation --------------------------------------------------------------

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    // No state exists before a successful init; the track calls below make the same check.
    if (!_state) return nullptr;
    RefPtr<SkeletonNode> keep(this);  // alive through the listeners this runs
    return _state->setAnimation(track, name, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!_state) return nullptr;
    RefPtr<SkeletonNode> keep(this);
    return _state->addAnimation(track, name, loop, delay);
}

TrackEntry* SkeletonNode::getCurrent(int track) const { return _state ? _state->getCurrent(track) : nullptr; }

void SkeletonNode::clearTrack(int track) {
    if (!_state) return;
    RefPtr<SkeletonNode> keep(this);
    _state->clearTrack(track);
}

void SkeletonNode::clearTracks() {
    if (!_state) return;
    RefPtr<SkeletonNode> keep(this);
    _state->clearTracks();
}

Animation* SkeletonNode::findAnimation(const std::string& name) const {
    return _data ? _data->findAnimation(name) : nullptr;
}

void SkeletonNode::update(float dt) {
    if (!_skeleton) return;
    // apply and update of the state can run listeners that release this node; without this
    // reference the lines after them could touch a deleted object.
    RefPtr<SkeletonNode> keep(this);
    // The scaled time drives both clocks: dt 0.02 with a time scale of 0.5 advances them by 0.01
    // s, and a scale of 0 holds the animation in place.
    const float delta = dt * _timeScale;
    _skeleton->update(delta);
    _state->update(delta);
    // The order matters: the tracks move to the new time, apply writes local bone and slot values
    // from them, and only then can world transforms be computed. Swapping the last two steps would
    // draw the bones one frame late.
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

// --- pose -------------------------------------------------------------------

Bone* SkeletonNode::findBone(const std::string& name) const {
    return _skeleton ? _skeleton->findBone(name) : nullptr;
}

Slot* SkeletonNode::findSlot(const std::string& name) const {
    return _skeleton ? _skeleton->findSlot(name) : nullptr;
}

bool SkeletonNode::setSkin(const std::string& name) { return _skeleton && _skeleton->setSkin(name); }

// Lasts until something else sets the slot: an attachment timeline applied later for the same slot
// puts its own choice back.
bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return _skeleton && _skeleton->setAttachment(slotName, attachmentName);
}

void SkeletonNode::setToSetupPose() {
    if (_skeleton) _skeleton->setToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
    if (_skeleton) _skeleton->setBonesToSetupPose();
}

void SkeletonNode::setSlotsToSetupPose() {
    if (_skeleton) _skeleton->setSlotsToSetupPose();
}

// Needed after changing bones by hand when the world transforms are read before the next update,
// which otherwise recomputes them.
void SkeletonNode::updateWorldTransform() {
    if (_skeleton) _skeleton->updateWorldTransform();
}

// --- listeners --------------------------------------------------------------

namespace {
// Adapts a callback without an event argument to the entry's listener type. An empty callback must
// stay empty: wrapped in the lambda it would look set, and calling it would throw
// std::bad_function_call.
EntryListener entryOnly(SkeletonNode::EntryCallback f) {
    if (!f) return {};
    return [f = std::move(f)](TrackEntry* entry, const Event*) { f(entry); };
}
}  // namespace

void SkeletonNode::setTrackStartListener(TrackEntry* entry, EntryCallback listener) {
    if (entry) entry->setListener(EventKind::START, entryOnly(std::move(listener)));
}

void SkeletonNode::setTrackInterruptListener(TrackEntry* entry, EntryCallback listener) {
    if (entry) entry->setListener(EventKind::INTERRUPT, entryOnly(std::move(listener)));
}

void SkeletonNode::setTrackEndListener(TrackEntry* entry, EntryCallback listener) {
    if (entry) entry->setListener(EventKind::END, entryOnly(std::move(listener)));
}

void SkeletonNode::setTrackDisposeListener(TrackEntry* entry, EntryCallback listener) {
    if (entry) entry->setListener(EventKind::DISPOSE, entryOnly(std::move(listener)));
}

void SkeletonNode::setTrackCompleteListener(TrackEntry* entry, EntryCallback listener) {
    if (entry) entry->setListener(EventKind::COMPLETE, entryOnly(std::move(listener)));
}

void SkeletonNode::setTrackEventListener(TrackEntry* entry, EventCallback listener) {
    if (entry) entry->setListener(EventKind::EVENT, std::move(listener));
}

// Picks the node's listener for the kind and calls it last, touching no member afterwards. An
// unset listener is skipped.
void SkeletonNode::onAnimationStateEvent(TrackEntry* entry, EventKind kind, const Event* event) {
    // Copies: a listener may replace itself.
    EntryCallback f;
    switch (kind) {
        case EventKind::START:
            f = _start;
            break;
        case EventKind::INTERRUPT:
            f = _interrupt;
            break;
        case EventKind::END:
            f = _end;
            break;
        case EventKind::DISPOSE:
            f = _dispose;
            break;
        case EventKind::COMPLETE:
            f = _complete;
            break;
        case EventKind::EVENT:
            // Handled inside the switch because this callback also takes the event, so it does not
            // fit `f`; the return skips the shared call below.
            if (EventCallback e = _event) e(entry, event);
            return;
    }
    if (f) f(entry);
}

// --- drawing ----------------------------------------------------------------

void SkeletonNode::clipStart(Renderer*, const Mat4&, uint32_t, Slot*) {}
void SkeletonNode::clipEnd(Renderer*, const Mat4&, uint32_t, Slot*) {}

// Sets the flag as well as the value, since _blend has a default that blendFor must not mistake
// for a choice. From then on the custom blend wins for normal slots, whatever the texture's alpha
// format.
void SkeletonNode::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    _customBlend = true;
}

// `premultiplied` must be the same value that drawRegion used to build the vertex colours. It
// matters for additive slots and for normal slots without a custom blend; multiply and screen use
// one pair of factors for both cases.
BlendFunc SkeletonNode::blendFor(BlendMode mode, bool premultiplied) const {
    switch (mode) {
        case BlendMode::NORMAL:
            break;
        case BlendMode::ADDITIVE:
            // With premultiplied colours the source already carries its alpha, so a factor of ONE
            // adds it as it is; using source alpha again would darken it twice.
            return premultiplied ? BlendFunc(gl::ONE, gl::ONE) : BlendFunc::ADDITIVE;
        case BlendMode::MULTIPLY:
            return BlendFunc(gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA);
        case BlendMode::SCREEN:
            return BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_COLOR);
    }
    if (_customBlend) return _blend;
    return premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_skeleton) return;
    const Color3B& dc = getDisplayedColor();
    const Color4F& sc = _skeleton->color;
    // The part of the tint that is the same for each slot is computed once here; drawRegion
    // multiplies in the slot's and the region's colours.
    const Color4F tint(dc.r / 255.0f * sc.r, dc.g / 255.0f * sc.g, dc.b / 255.0f * sc.b,
                       getDisplayedOpacity() / 255.0f * sc.a);
    // Starts without a clip, so nothing left from an earlier draw cuts the first slots.
    _clipper.clipEnd();
    // A copy: a hook may change the draw order (a listener it runs, say).
    _order = _skeleton->getDrawOrder();
    for (Slot* slot : _order) {
        Attachment* attachment = slot->getAttachment();
        // A slot without an attachment or on an inactive bone draws nothing but still reaches the
        // two calls at the end of the loop. That way an empty slot can be the end slot of a clip.
        if (attachment && slot->getBone().active) {
            if (attachment->getType() == AttachmentType::CLIPPING) {
                // The clipper is set before the hook runs, and below the clipEnd hook runs before
                // the clipper ends, so both hooks see the clip in force for their slot.
                _clipper.clipStart(*slot, *static_cast<ClippingAttachment*>(attachment));
                clipStart(renderer, transform, flags, slot);
            } else if (attachment->getType() == AttachmentType::REGION && renderer) {
                drawRegion(renderer, transform, *slot, *static_cast<RegionAttachment*>(attachment), tint);
            }
        }
        clipEnd(renderer, transform, flags, slot);
        _clipper.clipEnd(*slot);
    }
    // Closes a clip whose end slot did not come up after its start in the draw order.
    _clipper.clipEnd();
}

void SkeletonNode::drawRegion(Renderer* renderer, const Mat4& transform, const Slot& slot,
                              const RegionAttachment& region, const Color4F& tint) {
    Texture2D* texture = region.getTexture();
    // A region the loader found no texture for is kept in the skin but has nothing to draw.
    if (!texture) return;
    const Color4F& s = slot.color;
    const Color4F& r = region.color;
    const float alpha = tint.a * s.a * r.a;
    if (alpha <= 0) return;
    // This one flag decides both the vertex colours and the blend factors, which have to agree.
    // When it is set, rgb is scaled by alpha: full red at alpha 0.5 becomes (128, 0, 0, 128)
    // instead of (255, 0, 0, 128).
    const bool premultiplied = texture->hasPremultipliedAlpha() || _opacityModifyRGB;
    const float k = premultiplied ? alpha : 1.0f;
    const Color4B color(toByte(tint.r * s.r * r.r * k), toByte(tint.g * s.g * r.g * k),
                        toByte(tint.b * s.b * r.b * k), toByte(alpha));

    float world[8];
    region.computeWorldVertices(slot.getBone(), world);
    const float* uv = region.getUVs();
    V3F_C4B_T2F corners[4];  // bottom-left, top-left, top-right, bottom-right
    for (int i = 0; i < 4; ++i)
        corners[i] = {Vec3(world[i * 2], world[i * 2 + 1], 0), color, Tex2F(uv[i * 2], uv[i * 2 + 1])};

    Material material;
    material.texture = texture;
    material.programState = _programState.get();
    material.blend = blendFor(slot.getData().blendMode, premultiplied);
    if (_clipper.isClipping()) {
        // Scratch buffers shared by all regions: clearing drops the previous region's triangles
        // but keeps the capacity, so a steady scene stops allocating.
        _vertices.clear();
        _indices.clear();
        _clipper.clipPolygon(corners, 4, _vertices, _indices);
        // No indices means the region lies wholly outside the clip polygon, so no command is sent.
        if (!_indices.empty())
            renderer->addTrianglesCommand(getGlobalZOrder(), material, _vertices.data(), _vertices.size(),
                                          _indices.data(), _indices.size(), transform);
        return;
    }
    // The corners run round the outline, as the clipper needs a polygon, while the quad takes them
    // as top-left, bottom-left, top-right, bottom-right.
    V3F_C4B_T2F_Quad quad{corners[1], corners[0], corners[2], corners[3]};
    renderer->addQuadCommand(getGlobalZOrder(), material, &quad, 1, transform);
}

// Uses the world transforms as they stand, so after changing bones by hand call
// updateWorldTransform first. Clip polygons are not taken into account.
Rect SkeletonNode::getSkeletonBounds() const {
    if (!_skeleton) return Rect();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        const Attachment* a = slot->getAttachment();
        if (!a || a->getType() != AttachmentType::REGION) continue;
        float world[8];
        static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot->getBone(), world);
        for (int i = 0; i < 8; i += 2) {
            minX = std::min(minX, world[i]);
            maxX = std::max(maxX, world[i]);
            minY = std::min(minY, world[i + 1]);
            maxY = std::max(maxY, world[i + 1]);
        }
    }
    // Still inverted from the start values when no region was found; without this check the width
    // would come out as a huge negative number.
    if (minX > maxX) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine::skeleton
