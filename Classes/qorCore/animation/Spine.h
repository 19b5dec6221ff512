#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "qorCore/animation/AnimationID.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"

namespace kx {

using SpineTrackListener = std::function<void(engine::skeleton::TrackEntry* entry)>;
using SpineEventNameListener =
    std::function<void(engine::skeleton::TrackEntry* entry, const std::string& name)>;
// The event is a copy that lives until the callback returns.
using SpineEventListener =
    std::function<void(engine::skeleton::TrackEntry* entry, const engine::skeleton::Event* event)>;

// The game's node for one-off skeletal effects: one SkeletonAnimation (its
// only child) with the usual animation calls forwarded, and listeners that
// run the game's callbacks on the main-thread queue in the next frame.
//
// Deferred callbacks (start, end, event, complete, one entry's complete) hold
// the track entry and a copy of the event, and are skipped once the node is
// gone; they run outside the runtime's dispatch, so they may replace
// animations or remove the node. The event-name listener and the complete
// listener's second callback run at once, inside the dispatch; the second
// callback may release the node (nothing after it touches the node).
//
// Looping: create(id) and setAnimation(track, id) loop only for play state 0.
class Spine : public engine::Node {
public:
    using TrackEntry = engine::skeleton::TrackEntry;

    // Auto-released; null when the skeleton data cannot be had (no skeleton
    // file, no atlas). An empty atlas name: the skeleton's own or the atlas map's.
    static Spine* create(const std::string& skeleton, const std::string& atlas);
    // On the class's skeleton data, the id's action on track 0.
    static Spine* create(const AnimationID& id);
    static Spine* create(const AnimationID& id, bool loop);
    bool initWithFile(const std::string& skeleton, const std::string& atlas);
    bool initWithData(const AnimationID& id, bool loop);
    bool initWithAnimation(SkeletonAnimation* skeleton);
    ~Spine() override;

    // A new node on a clone of the skeleton; null when that fails.
    Spine* clone() const;

    // --- animation control -------------------------------------------------
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    // The id's action name in the class's action table.
    TrackEntry* setAnimation(int track, const AnimationID& id, bool loop);
    TrackEntry* setAnimation(int track, const AnimationID& id);
    void clearTrack(int track);
    void clearTracks();
    // The track's current entry stops looping.
    void breakTrack(int track);
    void setTimeScale(float scale);
    float getTimeScale() const;
    // Stops and restarts the skeleton's updates.
    void pauseAnimation();
    void resumeAnimation();
    bool setSkin(const std::string& name);
    engine::skeleton::AnimationState* getState() const;
    engine::skeleton::Skeleton* getSkeleton() const;
    SkeletonAnimation* getSkeletonAnimation() const { return _skeleton; }
    engine::skeleton::Animation* findAnimation(const std::string& name) const;
    engine::skeleton::Bone* findBone(const std::string& name) const;
    engine::skeleton::Slot* findSlot(const std::string& name) const;
    engine::skeleton::Skin* findSkin(const std::string& name) const;
    engine::skeleton::EventData* findEventData(const std::string& name) const;
    const engine::skeleton::Event* findEvent(TrackEntry* entry, const std::string& name) const;
    engine::skeleton::EventData* findSoundEventData() const;
    engine::skeleton::EventData* findSoundEventData(const std::string& name) const;
    const engine::skeleton::Event* findSoundEvent(TrackEntry* entry) const;
    const engine::skeleton::Event* findSoundEvent(TrackEntry* entry, const std::string& name) const;
    TrackEntry* reverseAnimation(int track);
    TrackEntry* nextAnimation(int track);
    engine::skeleton::Animation* createAnimation(const std::string& name, const std::string& source);
    virtual engine::skeleton::Timeline* addRotateTimeline(TrackEntry* entry, const std::string& slot,
                                                          const SkeletonAnimation::RotateKeys& keys);
    bool setAttachmentImage(const std::string& slot, const std::string& image);
    bool setAttachmentImage(const std::string& slot, const std::string& attachment, const std::string& image);
    void setAliasTexParameters();

    // The named key's time in the entry's animation; 0 when there is none.
    float getEventTime(TrackEntry* entry, const std::string& name) const;
    // 0 when there is no such animation.
    float getAnimationDuration(TrackEntry* entry) const;
    float getAnimationDuration(const engine::skeleton::Animation* animation) const;
    float getAnimationDuration(const std::string& name) const;
    std::string getAnimationName(TrackEntry* entry) const;
    int getAnimationsCount() const;

    // The skeleton's x (y) scale becomes -1 when flipped, 1 otherwise: an
    // earlier scale is replaced, not kept in size.
    void setSkeletonFlipX(bool flipped);
    void setSkeletonFlipY(bool flipped);
    // The skeleton's current x scale.
    float getSkeletonFlipX() const;

    engine::Vec2 getSlotPosition(const std::string& slot) const;
    engine::Vec2 getBonePosition(const std::string& bone) const;
    // World scale of the slot's bone (1, 1 when not found).
    engine::Vec2 getSlotScale(const std::string& slot) const;
    float getBoneWorldX(const std::string& bone) const;

    // --- listeners (each replaces its kind; an empty callback clears it) ----
    void setStartListener(SpineTrackListener listener);
    void setEndListener(SpineTrackListener listener);
    void setEventListener(SpineEventListener listener);
    // At once, inside the runtime's dispatch.
    void setEventNameListener(SpineEventNameListener listener);
    // At each completion (every loop end): `immediate` at once when set, then
    // `deferred` in the next frame. An empty `deferred` clears the listener.
    void setCompleteListener(SpineTrackListener deferred, SpineTrackListener immediate = nullptr);
    void setTrackCompleteListener(TrackEntry* entry, SpineTrackListener listener);

    // --- slot children ------------------------------------------------------
    // False for a null node or a slot without a slot node.
    bool addSlotChild(const std::string& slot, engine::Node* child);
    // The first child (the slot node is made when missing); null without one.
    engine::Node* getSlotChild(const std::string& slot);
    // These look the slot node up without making it.
    void removeSlotChild(const std::string& slot, bool cleanup);
    // Removes and returns the first child; retained for the caller when
    // `cleanup` is false (the caller then releases it).
    engine::Node* shiftSlotChild(const std::string& slot, bool cleanup);
    std::vector<engine::RefPtr<engine::Node>> getSlotChildren(const std::string& slot) const;
    void removeSlotAllChildren(const std::string& slot, bool cleanup);
    engine::Node* getSlotNode(const std::string& slot);
    engine::Node* findSlotNode(const std::string& slot) const;

protected:
    Spine() = default;

private:
    SpineTrackListener deferred(SpineTrackListener listener);

    SkeletonAnimation* _skeleton = nullptr;  // the only child, or null
};

}  // namespace kx
