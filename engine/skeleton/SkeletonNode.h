#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonClipper.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

// A scene-graph node that poses a skeleton with an animation state and draws it.
//
// Per frame (its update is scheduled while it is on stage): the skeleton's
// clock, update and apply of the state, world transforms. The node stays
// alive through its own listeners, so a listener may remove it from its
// parent (it goes once the call that ran the listener returns).
//
// Drawing: the slots in draw order, each region attachment as a textured
// quad in the node's space (skeleton units are points), tinted by the
// node's displayed colour and opacity, the skeleton's colour, the slot's and
// the attachment's, with the slot's blend mode. Slots after a clipping
// attachment, up to and including its end slot, are clipped by its polygon.
// Two hooks let a subclass draw its own things among the slots: clipStart
// when a slot with a clipping attachment is reached, clipEnd after every
// slot (clipping or not, shown or not), both in draw order.
class SkeletonNode : public Node {
public:
    using EntryCallback = std::function<void(TrackEntry* entry)>;
    using EventCallback = std::function<void(TrackEntry* entry, const Event* event)>;

    // Auto-released; null when the data is null or a file cannot be read
    // (with a log line). `ownsData`: the node deletes the data when it goes;
    // otherwise the data must outlive the node.
    static SkeletonNode* createWithData(SkeletonData* data, bool ownsData = false);
    // Reads the atlas (textures loaded) and the skeleton file; owns both.
    static SkeletonNode* createWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile,
                                            float scale = 1);
    // Reads the skeleton file against an atlas that must outlive the node.
    static SkeletonNode* createWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);

    bool initWithData(SkeletonData* data, bool ownsData = false);
    bool initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1);
    bool initWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);
    ~SkeletonNode() override;

    // --- what it is made of -----------------------------------------------
    Skeleton* getSkeleton() const { return _skeleton.get(); }
    AnimationState* getState() const { return _state.get(); }
    SkeletonData* getSkeletonData() const { return _data; }
    bool ownsSkeletonData() const { return _ownedData != nullptr; }
    // The atlas the node read itself (createWithJsonFile with a file name), or null.
    Atlas* getAtlas() const { return _ownedAtlas.get(); }

    // --- animation ----------------------------------------------------------
    // Null (with a log line) for an unknown animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0) const;
    void clearTrack(int track = 0);
    void clearTracks();
    Animation* findAnimation(const std::string& name) const;
    // Multiplies the frame's time for the skeleton and the state.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }
    // Advances by `dt` seconds (times the node's time scale) and poses.
    void update(float dt) override;

    // --- pose -------------------------------------------------------------
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    // False when the skeleton data has no such skin.
    bool setSkin(const std::string& name);
    // An empty attachment name clears the slot; false for unknown names.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // --- listeners (each replaces the one before; empty clears) -------------
    void setStartListener(EntryCallback listener) { _start = std::move(listener); }
    void setInterruptListener(EntryCallback listener) { _interrupt = std::move(listener); }
    void setEndListener(EntryCallback listener) { _end = std::move(listener); }
    void setDisposeListener(EntryCallback listener) { _dispose = std::move(listener); }
    void setCompleteListener(EntryCallback listener) { _complete = std::move(listener); }
    void setEventListener(EventCallback listener) { _event = std::move(listener); }
    // Listeners of one entry (see TrackEntry::setListener); nothing for null.
    void setTrackStartListener(TrackEntry* entry, EntryCallback listener);
    void setTrackInterruptListener(TrackEntry* entry, EntryCallback listener);
    void setTrackEndListener(TrackEntry* entry, EntryCallback listener);
    void setTrackDisposeListener(TrackEntry* entry, EntryCallback listener);
    void setTrackCompleteListener(TrackEntry* entry, EntryCallback listener);
    void setTrackEventListener(TrackEntry* entry, EventCallback listener);

    // Every event of the state comes through here (after the entry's own
    // listener); this one calls the node's listener of the kind. A subclass
    // overrides it to see, or to hold back, events first.
    virtual void onAnimationStateEvent(TrackEntry* entry, EventKind kind, const Event* event);

    // --- drawing ----------------------------------------------------------
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The per-slot hooks; they do nothing here. `transform` is the node's
    // model-view transform of this draw.
    virtual void clipStart(Renderer* renderer, const Mat4& transform, uint32_t flags, Slot* slot);
    virtual void clipEnd(Renderer* renderer, const Mat4& transform, uint32_t flags, Slot* slot);

    // Replaces the blend of normal-mode slots (other modes keep theirs).
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }
    bool hasCustomBlendFunc() const { return _customBlend; }
    // Multiply colours by alpha even for textures without premultiplied alpha.
    void setOpacityModifyRGB(bool value) { _opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    // Null: the renderer's sprite program.
    void setGLProgramState(GLProgramState* state) { _programState.reset(state); }
    GLProgramState* getGLProgramState() const { return _programState.get(); }

    // Bounds of the region attachments shown, in the node's space; the zero
    // rectangle when nothing is shown.
    Rect getSkeletonBounds() const;

protected:
    SkeletonNode() = default;

private:
    bool initCommon(SkeletonData* data);
    void drawRegion(Renderer* renderer, const Mat4& transform, const Slot& slot,
                    const RegionAttachment& region, const Color4F& tint);
    BlendFunc blendFor(BlendMode mode, bool premultiplied) const;

    std::unique_ptr<Atlas> _ownedAtlas;
    std::unique_ptr<AtlasAttachmentLoader> _ownedLoader;
    std::unique_ptr<SkeletonData> _ownedData;
    SkeletonData* _data = nullptr;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    float _timeScale = 1;

    EntryCallback _start, _interrupt, _end, _dispose, _complete;
    EventCallback _event;

    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _customBlend = false;
    bool _opacityModifyRGB = false;
    RefPtr<GLProgramState> _programState;

    // Scratch of draw().
    SkeletonClipper _clipper;
    std::vector<Slot*> _order;
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace engine::skeleton
