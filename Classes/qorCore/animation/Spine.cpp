/*
 * Wraps one skeleton animation in a scene node and forwards playback, lookup and slot calls to it.
 * The create functions build the node, and initWithAnimation attaches the skeleton as a child; the
 * other methods check that pointer and give a neutral result (null, false, 0, 1 or an empty value)
 * when it is not set. Track callbacks mostly take a detour: the skeleton calls a wrapper, which
 * queues the listener for the main thread and drops it if the node has died by then. Nodes hung on
 * a slot live under that slot's own node, which the skeleton supplies.
 */
#include "qorCore/animation/Spine.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"

namespace kx {

using namespace engine::skeleton;

namespace {

// Hands the work to the scheduler instead of running it here, so a listener may change tracks or
// release the node without doing so in the middle of the skeleton's own callback.
void queue(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// The count is checked first because front() on an empty list is undefined.
engine::Node* firstChild(engine::Node* node) {
    return node && node->getChildrenCount() > 0 ? node->getChildren().front() : nullptr;
}

// Shared ending of the create functions. A new node starts with one reference: a failed init
// releases it, which destroys the node, and a successful one passes it to the autorelease pool.
// The caller therefore has to retain the node or add it to a parent to keep it past the frame.
template <class Init>
Spine* make(Spine* node, Init init) {
    if (!init(node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

// --- creation ---------------------------------------------------------------

Spine* Spine::create(const std::string& skeleton, const std::string& atlas) {
    return make(new Spine(), [&](Spine* node) { return node->initWithFile(skeleton, atlas); });
}

// Only AniPlayStateLoop repeats the action; with any other play state it runs as a non-looping
// animation.
Spine* Spine::create(const AnimationID& id) { return create(id, id.playState == AniPlayStateLoop); }

Spine* Spine::create(const AnimationID& id, bool loop) {
    return make(new Spine(), [&](Spine* node) { return node->initWithData(id, loop); });
}

bool Spine::initWithFile(const std::string& skeleton, const std::string& atlas) {
    return initWithAnimation(SkeletonAnimation::createWithFile(skeleton, atlas));
}

bool Spine::initWithData(const AnimationID& id, bool loop) {
    std::shared_ptr<SpineAnimationData> data =
        SingletonT<EditorDataManager>::getInstance()->getSpineAnimationDataBy(id.classId);
    if (!initWithAnimation(SkeletonAnimation::createWithData(data))) return false;
    // An action index without a name is not a failure: the node is still created and shows its
    // skeleton with nothing started on track 0.
    const std::string& name = data->getActionNameByIndex(id.actionId);
    if (!name.empty()) setAnimation(0, name, loop);
    return true;
}

// The skeleton is checked before Node::init, so a failed load leaves the node untouched. A
// skeleton from an earlier init is detached before the pointer is overwritten, or it would stay on
// as a second child.
bool Spine::initWithAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton || !Node::init()) return false;
    if (_skeleton) _skeleton->removeFromParent();
    _skeleton = skeleton;
    addChild(skeleton);
    // Colour and opacity set on this node have to cascade, since the drawing is done by the child.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Spine::~Spine() = default;

// The skeleton is copied first, so no node is allocated when there is nothing to wrap.
Spine* Spine::clone() const {
    SkeletonAnimation* copy = _skeleton ? _skeleton->clone() : nullptr;
    if (!copy) return nullptr;
    return make(new Spine(), [&](Spine* node) { return node->initWithAnimation(copy); });
}

// --- animation control ------------------------------------------------------

TrackEntry* Spine::setAnimation(int track, const std::string& name, bool loop) {
    return _skeleton ? _skeleton->setAnimation(track, name, loop) : nullptr;
}

TrackEntry* Spine::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return _skeleton ? _skeleton->addAnimation(track, name, loop, delay) : nullptr;
}

// The action name is looked up in the data of the id's class but played on this node's skeleton,
// so the id has to belong to a class whose animation names this skeleton knows. Missing data or an
// empty name leaves the track as it is and returns null.
TrackEntry* Spine::setAnimation(int track, const AnimationID& id, bool loop) {
    std::shared_ptr<SpineAnimationData> data =
        SingletonT<EditorDataManager>::getInstance()->getSpineAnimationDataBy(id.classId);
    if (!data) return nullptr;
    const std::string& name = data->getActionNameByIndex(id.actionId);
    return name.empty() ? nullptr : setAnimation(track, name, loop);
}

TrackEntry* Spine::setAnimation(int track, const AnimationID& id) {
    return setAnimation(track, id, id.playState == AniPlayStateLoop);
}

void Spine::clearTrack(int track) {
    if (_skeleton) _skeleton->clearTrack(track);
}

void Spine::clearTracks() {
    if (_skeleton) _skeleton->clearTracks();
}

// Ends the repetition without removing the entry, unlike clearTrack. A track with nothing playing
// is left alone.
void Spine::breakTrack(int track) {
    if (TrackEntry* entry = _skeleton ? _skeleton->getCurrent(track) : nullptr) entry->setLoop(false);
}

void Spine::setTimeScale(float scale) {
    if (_skeleton) _skeleton->setTimeScale(scale);
}

float Spine::getTimeScale() const { return _skeleton ? _skeleton->getTimeScale() : 1.0f; }

// Pauses the skeleton child, not this node, so actions and schedules running on the wrapper itself
// go on.
void Spine::pauseAnimation() {
    if (_skeleton) _skeleton->pause();
}

void Spine::resumeAnimation() {
    if (_skeleton) _skeleton->resume();
}

bool Spine::setSkin(const std::string& name) { return _skeleton && _skeleton->setSkin(name); }

AnimationState* Spine::getState() const { return _skeleton ? _skeleton->getState() : nullptr; }
Skeleton* Spine::getSkeleton() const { return _skeleton ? _skeleton->getSkeleton() : nullptr; }
Animation* Spine::findAnimation(const std::string& name) const {
    return _skeleton ? _skeleton->findAnimation(name) : nullptr;
}
Bone* Spine::findBone(const std::string& name) const {
    return _skeleton ? _skeleton->findBone(name) : nullptr;
}
Slot* Spine::findSlot(const std::string& name) const {
    return _skeleton ? _skeleton->findSlot(name) : nullptr;
}
Skin* Spine::findSkin(const std::string& name) const {
    return _skeleton ? _skeleton->findSkin(name) : nullptr;
}
EventData* Spine::findEventData(const std::string& name) const {
    return _skeleton ? _skeleton->findEventData(name) : nullptr;
}
const Event* Spine::findEvent(TrackEntry* entry, const std::string& name) const {
    return _skeleton ? _skeleton->findEvent(entry, name) : nullptr;
}
EventData* Spine::findSoundEventData() const { return _skeleton ? _skeleton->findSoundEventData() : nullptr; }
EventData* Spine::findSoundEventData(const std::string& name) const {
    return _skeleton ? _skeleton->findSoundEventData(name) : nullptr;
}
const Event* Spine::findSoundEvent(TrackEntry* entry) const {
    return _skeleton ? _skeleton->findSoundEvent(entry) : nullptr;
}
const Event* Spine::findSoundEvent(TrackEntry* entry, const std::string& name) const {
    return _skeleton ? _skeleton->findSoundEvent(entry, name) : nullptr;
}
TrackEntry* Spine::reverseAnimation(int track) {
    return _skeleton ? _skeleton->reverseAnimation(track) : nullptr;
}
TrackEntry* Spine::nextAnimation(int track) { return _skeleton ? _skeleton->nextAnimation(track) : nullptr; }
Animation* Spine::createAnimation(const std::string& name, const std::string& source) {
    return _skeleton ? _skeleton->createAnimation(name, source) : nullptr;
}
Timeline* Spine::addRotateTimeline(TrackEntry* entry, const std::string& slot,
                                   const SkeletonAnimation::RotateKeys& keys) {
    return _skeleton ? _skeleton->addRotateTimeline(entry, slot, keys) : nullptr;
}
bool Spine::setAttachmentImage(const std::string& slot, const std::string& image) {
    return _skeleton && _skeleton->setAttachmentImage(slot, image);
}
bool Spine::setAttachmentImage(const std::string& slot, const std::string& attachment,
                               const std::string& image) {
    return _skeleton && _skeleton->setAttachmentImage(slot, attachment, image);
}
void Spine::setAliasTexParameters() {
    if (_skeleton) _skeleton->setAliasTexParameters();
}

// A result of 0 can mean an event at the very start or no such event; use findEvent where the
// difference matters.
float Spine::getEventTime(TrackEntry* entry, const std::string& name) const {
    const Event* event = findEvent(entry, name);
    return event ? event->time : 0.0f;
}

// The three overloads form a chain: a name is resolved to an animation, an entry to the one it
// plays, and the pointer overload turns null into 0. An unknown name thus gives 0 as well.
float Spine::getAnimationDuration(TrackEntry* entry) const {
    return getAnimationDuration(entry ? entry->getAnimation() : nullptr);
}

float Spine::getAnimationDuration(const Animation* animation) const {
    return animation ? animation->getDuration() : 0.0f;
}

float Spine::getAnimationDuration(const std::string& name) const {
    return getAnimationDuration(findAnimation(name));
}

std::string Spine::getAnimationName(TrackEntry* entry) const {
    return entry ? entry->getAnimationName() : std::string();
}

int Spine::getAnimationsCount() const {
    return _skeleton && _skeleton->getSkeletonData()
               ? static_cast<int>(_skeleton->getSkeletonData()->getAnimations().size())
               : 0;
}

// Writes exactly 1 or -1, so the factor held before is replaced, not negated: 0.5 becomes -1 when
// flipped and 1 when flipped back.
void Spine::setSkeletonFlipX(bool flipped) {
    if (Skeleton* s = getSkeleton()) s->scaleX = flipped ? -1.0f : 1.0f;
}

void Spine::setSkeletonFlipY(bool flipped) {
    if (Skeleton* s = getSkeleton()) s->scaleY = flipped ? -1.0f : 1.0f;
}

// Returns the scale factor and not a flag: -1 means flipped, so testing the result for truth would
// not tell the two apart.
float Spine::getSkeletonFlipX() const { return getSkeleton() ? getSkeleton()->scaleX : 1.0f; }

engine::Vec2 Spine::getSlotPosition(const std::string& slot) const {
    return _skeleton ? _skeleton->getSlotPosition(slot) : engine::Vec2();
}

engine::Vec2 Spine::getBonePosition(const std::string& bone) const {
    return _skeleton ? _skeleton->getBonePosition(bone) : engine::Vec2();
}

// Without a skeleton the neutral scale is (1, 1), so callers can still multiply by it.
engine::Vec2 Spine::getSlotScale(const std::string& slot) const {
    if (!_skeleton) return engine::Vec2(1, 1);
    return engine::Vec2(_skeleton->getSlotScaleX(slot), _skeleton->getSlotScaleY(slot));
}

float Spine::getBoneWorldX(const std::string& bone) const {
    Bone* b = findBone(bone);
    return b ? b->worldX : 0.0f;
}

// --- listeners --------------------------------------------------------------

SpineTrackListener Spine::deferred(SpineTrackListener listener) {
    // An empty listener stays empty. Wrapping it would install a callback that later calls an
    // empty function.
    if (!listener) return nullptr;
    // Only a weak reference is captured, so a pending callback does not keep the node alive. It is
    // tested when the queued work runs, not when it is queued, because the node may go in between.
    std::weak_ptr<void> alive = lifeToken();
    return [listener, alive](TrackEntry* entry) {
        // The track may drop its entry before the queued work runs; this reference keeps it
        // readable for the listener.
        engine::RefPtr<TrackEntry> held(entry);
        queue([listener, alive, held]() {
            if (!alive.expired()) listener(held.get());
        });
    };
}

void Spine::setStartListener(SpineTrackListener listener) {
    if (_skeleton) _skeleton->setStartListener(deferred(std::move(listener)));
}

void Spine::setEndListener(SpineTrackListener listener) {
    if (_skeleton) _skeleton->setEndListener(deferred(std::move(listener)));
}

void Spine::setEventListener(SpineEventListener listener) {
    if (!_skeleton) return;
    if (!listener) {
        _skeleton->setEventListener(nullptr);
        return;
    }
    std::weak_ptr<void> alive = lifeToken();
    _skeleton->setEventListener([listener, alive](TrackEntry* entry, const Event* event) {
        engine::RefPtr<TrackEntry> held(entry);
        // The event is copied because the pointer is only relied on during this callback. The
        // listener gets the address of the queued copy, which lasts for that call only, and a null
        // event arrives as a default one.
        Event copy = event ? *event : Event();
        queue([listener, alive, held, copy]() {
            if (!alive.expired()) listener(held.get(), &copy);
        });
    });
}

void Spine::setEventNameListener(SpineEventNameListener listener) {
    if (!_skeleton) return;
    if (!listener) {
        _skeleton->setEventListener(nullptr);
        return;
    }
    // Unlike setEventListener, this calls the listener at once, inside the skeleton's callback,
    // with no check that the node is alive. Both use the same skeleton setter, so a null listener
    // here also clears one set there.
    _skeleton->setEventListener([listener](TrackEntry* entry, const Event* event) {
        if (event) listener(entry, event->name);
    });
}

void Spine::setCompleteListener(SpineTrackListener deferredListener, SpineTrackListener immediate) {
    if (!_skeleton) return;
    // The deferred listener decides: without it the callback is cleared and the immediate one is
    // not installed either.
    if (!deferredListener) {
        _skeleton->setCompleteListener(nullptr);
        return;
    }
    SpineTrackListener later = deferred(std::move(deferredListener));
    // Nothing here reaches the node: the immediate callback may release it.
    _skeleton->setCompleteListener([later, immediate](TrackEntry* entry) {
        // Taken before the immediate callback, which may free the entry along with the node. If
        // the node does die there, the later call is still queued but finds the life token expired
        // and skips the listener.
        engine::RefPtr<TrackEntry> held(entry);
        if (immediate) immediate(entry);
        later(held.get());
    });
}

void Spine::setTrackCompleteListener(TrackEntry* entry, SpineTrackListener listener) {
    if (_skeleton) _skeleton->setTrackCompleteListener(entry, deferred(std::move(listener)));
}

// --- slot children ----------------------------------------------------------

bool Spine::addSlotChild(const std::string& slot, engine::Node* child) {
    // A null child is refused before the slot node is asked for.
    engine::Node* node = child ? getSlotNode(slot) : nullptr;
    if (!node) return false;
    node->addChild(child);
    return true;
}

engine::Node* Spine::getSlotChild(const std::string& slot) { return firstChild(getSlotNode(slot)); }

// Takes off the front child only, so a slot holding three needs three calls or
// removeSlotAllChildren.
void Spine::removeSlotChild(const std::string& slot, bool cleanup) {
    if (engine::Node* child = firstChild(findSlotNode(slot))) child->removeFromParentAndCleanup(cleanup);
}

engine::Node* Spine::shiftSlotChild(const std::string& slot, bool cleanup) {
    engine::Node* child = firstChild(findSlotNode(slot));
    if (!child) return nullptr;
    // Removal drops the parent's reference, which may be the last. With one reference the count
    // goes from 1 to 2 here and back to 1 after removal; without cleanup that one belongs to the
    // caller, who must release it.
    child->retain();
    // With cleanup the caller gets no reference of its own: the pool's keeps
    // the node readable until the frame ends.
    if (cleanup) child->autorelease();
    child->removeFromParentAndCleanup(cleanup);
    return child;
}

// The list is a snapshot that holds its own references, so the caller may remove children while
// walking it.
std::vector<engine::RefPtr<engine::Node>> Spine::getSlotChildren(const std::string& slot) const {
    std::vector<engine::RefPtr<engine::Node>> list;
    if (engine::Node* node = findSlotNode(slot))
        for (engine::Node* child : node->getChildren()) list.emplace_back(child);
    return list;
}

void Spine::removeSlotAllChildren(const std::string& slot, bool cleanup) {
    if (engine::Node* node = findSlotNode(slot)) node->removeAllChildrenWithCleanup(cleanup);
}

engine::Node* Spine::getSlotNode(const std::string& slot) {
    return _skeleton ? _skeleton->getSlotNode(slot) : nullptr;
}

engine::Node* Spine::findSlotNode(const std::string& slot) const {
    return _skeleton ? _skeleton->findSlotNode(slot) : nullptr;
}

}  // namespace kx
