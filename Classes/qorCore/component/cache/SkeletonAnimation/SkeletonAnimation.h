#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

namespace kx {

class ClippingNode;
class SpineAnimationData;

// The framework's skeleton node: the runtime's node with what the game needs.
//
// - Sounds: an event key whose definition has an audio path plays that file
//   through the sound manager (volume above 0) or stops the sound an earlier
//   key of the same path started (volume 0 or below). Such events stop here:
//   the node's listeners never see them (an entry's own listener, which runs
//   before this hook, still does).
// - Run-time animations and rotation timelines (added to the shared skeleton
//   data, so every node on the same data sees them).
// - Image swaps of region attachments (shared by every node on the data too).
// - Slot children: each slot may carry a ClippingNode holding one plain
//   node (the slot node) that callers add their children to. The clip nodes
//   are children of this node but are drawn by the per-slot hook, after their
//   slot in the skeleton's draw order, placed on the slot's bone. A slot
//   after a clipping attachment and before its end slot gets a stencil of the
//   clipping polygon; the runtime clips region attachments up to and
//   including the end slot, so a slot node on the end slot itself is not
//   clipped.
//
// Timeline kinds are the runtime's TimelineKind numbers (0 rotate .. 14
// two-colour, -1 for anything else).
class SkeletonAnimation : public engine::skeleton::SkeletonNode {
public:
    using TrackEntry = engine::skeleton::TrackEntry;
    using Slot = engine::skeleton::Slot;
    // (time in seconds, degrees) pairs.
    using RotateKeys = std::vector<std::pair<float, float>>;

    // Auto-released; null when the data does not load.
    static SkeletonAnimation* createWithFile(const std::string& skeleton, const std::string& atlas);
    // On the shared data's skeleton data (not owned); null for null data.
    static SkeletonAnimation* createWithData(std::shared_ptr<SpineAnimationData> data);
    static SkeletonAnimation* createWithData(engine::skeleton::SkeletonData* data, bool ownsData);
    static SkeletonAnimation* createWithJsonFile(const std::string& json, const std::string& atlas,
                                                 float scale = 1);
    ~SkeletonAnimation() override;

    // A new node on the same skeleton data, advanced to this node's time;
    // null when this node owns its data.
    SkeletonAnimation* clone() const;
    const std::shared_ptr<SpineAnimationData>& getData() const { return _data; }

    // --- per-slot hooks and events -----------------------------------------
    void clipEnd(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags,
                 Slot* slot) override;
    void clipStart(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags,
                   Slot* slot) override;
    void onAnimationStateEvent(TrackEntry* entry, engine::skeleton::EventKind kind,
                               const engine::skeleton::Event* event) override;

    // --- time ---------------------------------------------------------------
    // The skeleton's time divided by the time scale; the skeleton's time
    // itself while the scale is 0.
    virtual float getTime() const;
    // Advances the node by t seconds (one update).
    virtual void setTime(const float& t);

    // --- lookups ------------------------------------------------------------
    using SkeletonNode::findSlot;
    virtual engine::skeleton::Skin* findSkin(const std::string& name) const;
    virtual engine::skeleton::EventData* findEventData(const std::string& name) const;
    // The first key named `name` in an event timeline of the entry's animation.
    virtual const engine::skeleton::Event* findEvent(TrackEntry* entry, const std::string& name) const;
    // Null beyond the slot count.
    virtual Slot* findSlot(const unsigned long& index) const;
    // Event definitions and keys that carry an audio path.
    virtual engine::skeleton::EventData* findSoundEventData() const;
    virtual engine::skeleton::EventData* findSoundEventData(const std::string& name) const;
    virtual const engine::skeleton::Event* findSoundEvent(TrackEntry* entry) const;
    virtual const engine::skeleton::Event* findSoundEvent(TrackEntry* entry, const std::string& name) const;
    // The current skin's name (empty for the default skin alone) and all skins.
    std::string getSkin() const;
    std::vector<engine::skeleton::Skin*> getSkins() const;
    // World position of the slot's bone or the bone; (0, 0) when not found.
    engine::Vec2 getSlotPosition(const std::string& slot) const;
    engine::Vec2 getBonePosition(const std::string& bone) const;
    // World scale of the slot's bone; 1 when not found.
    float getSlotScaleX(const std::string& slot) const;
    float getSlotScaleY(const std::string& slot) const;
    // Nearest filtering on the pages of the node's atlas (its own, else the shared data's).
    void setAliasTexParameters();

    // --- run-time animations -----------------------------------------------
    // Appends a new animation called `name` to the skeleton data: a copy of
    // `source` read again from the skeleton file when the data has it and the
    // node is on shared data, else an empty one (duration 0). Every call
    // appends, even for a name already there.
    engine::skeleton::Animation* createAnimation(const std::string& name, const std::string& source);
    // Appends the timeline to the entry's animation (marking its property);
    // the animation's duration and the entry's animation end become at least
    // `duration`. Returns the timeline; null without an entry or animation.
    engine::skeleton::Timeline* addTimeline(TrackEntry* entry,
                                            std::unique_ptr<engine::skeleton::Timeline> timeline,
                                            float duration);
    // Removes the timeline from the entry's animation; the duration and the
    // entry's animation end become the longest remaining timeline (0 for none).
    void removeTimeline(TrackEntry* entry, engine::skeleton::Timeline* timeline);
    // The time of a rotate timeline's last key; 0 for every other kind.
    static float getTimelineDuration(const engine::skeleton::Timeline* timeline);
    // The timeline's kind number, -1 for null.
    static int timelineType(const engine::skeleton::Timeline* timeline);
    // Replaces the rotation keys of the slot's bone in the entry's animation
    // by new ones (degrees plus the bone's current rotation); null when the
    // slot is unknown, the keys are empty or the entry has no animation.
    virtual engine::skeleton::Timeline* addRotateTimeline(TrackEntry* entry, const std::string& slot,
                                                          const RotateKeys& keys);

    // --- image swap ---------------------------------------------------------
    // The region attachment of the slot (its current one when that is a
    // region, else the attachment of that name) takes the picture `image`: a
    // file through the texture cache, else a sprite frame of that name; an
    // empty image restores the atlas region of the attachment's name. False
    // when nothing changed (unknown slot or attachment, no such picture, the
    // same texture already). Attachments are shared: every node on the data
    // shows the swap. An empty attachment name means the slot's name.
    virtual bool setAttachmentImage(const std::string& slot, const std::string& image);
    virtual bool setAttachmentImage(const std::string& slot, const std::string& attachment,
                                    const std::string& image);

    // --- tracks -------------------------------------------------------------
    // Negates the current entry's time scale and puts its track time at the
    // animation's start (now forwards) or end (now backwards); null for an
    // empty track.
    virtual TrackEntry* reverseAnimation(int track);
    // Moves the current entry to its animation's end so that the queued one
    // starts; returns the queued one, null (and nothing changes) without one.
    virtual TrackEntry* nextAnimation(int track);
    // Whether the slot ranges keyed by the tracks' attachment, colour, deform
    // and two-colour timelines increase from track to track, with `name` on
    // `track`. Nothing is logged; nothing in the game acts on it.
    virtual bool checkTrackIndex(int track, const std::string& name);

    // --- slot children ------------------------------------------------------
    // The slot's clip node, made on demand; null for an unknown slot.
    ClippingNode* getClipNode(int index);
    ClippingNode* getClipNode(const std::string& slot);
    ClippingNode* getClipNode(Slot* slot);
    ClippingNode* findClipNode(int index) const;
    ClippingNode* findClipNode(const std::string& slot) const;
    ClippingNode* findClipNode(Slot* slot) const;
    // The first child of the slot's clip node, made (a plain node) when it has
    // none; the node callers add their children to.
    virtual engine::Node* getSlotNode(int index);
    virtual engine::Node* getSlotNode(const std::string& slot);
    virtual engine::Node* getSlotNode(Slot* slot);
    // The same without making anything.
    virtual engine::Node* findSlotNode(int index) const;
    virtual engine::Node* findSlotNode(const std::string& slot) const;
    virtual engine::Node* findSlotNode(Slot* slot) const;
    // Removes every child of the slot's clip node.
    virtual void removeSlotNode(int index);
    virtual void removeSlotNode(const std::string& slot);
    virtual void removeSlotNode(Slot* slot);
    // Places the slot node on the slot's bone (position, rotation, scale),
    // gives it the slot's colour and alpha times the node's opacity, and draws
    // the slot's clip node.
    virtual void drowSlotNode(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags,
                              Slot* slot);

    // A node showing a white filled polygon of the points, drawn into a
    // render texture of their bounding box and shown by a sprite at the box's
    // minimum corner. Needs the director's renderer to draw.
    static engine::Node* createStencil(const std::vector<engine::Vec2>& points);

    // Audio path -> id of the sound its last key started; entries go only
    // when a silencing key stops them.
    const std::map<std::string, int>& getPlayingSounds() const { return _playingSounds; }

    // Children as a node draws them, minus the slot clip nodes (drawn by the hook).
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

protected:
    SkeletonAnimation() = default;

private:
    bool isSlotClipNode(const engine::Node* node) const;
    void ensureClipNodeSlots();

    std::shared_ptr<SpineAnimationData> _data;
    // One entry per slot (by slot index), null until asked for; the clip nodes are also children.
    std::vector<engine::RefPtr<ClippingNode>> _slotClipNodes;
    std::map<std::string, int> _playingSounds;
};

}  // namespace kx
