#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "qorCore/animation/BaseAniPlayer.h"

namespace kx {

class SkeletonAnimation;
class SpineAnimationData;

// The player of skeletal animations: one SkeletonAnimation on the shared
// data of an animation class, its actions (the ".sp" action table's names)
// played on track 0.
//
// Play states: 1 plays once (and marks the run over when it completes);
// every other state loops. The play-over function is the skeleton's
// completion listener: it gets the track entry at every completion, so a
// looping action calls it at every loop end. Holds (setExDuration n) are
// counted in draw passes: 2n passes freeze the skeleton, then it runs at the
// play rate again. The player's own update only (un)schedules the skeleton's
// when the parent is hidden and pauseWhenParentHidden is set; the
// self-update flag is stored and not used (the skeleton updates itself while
// on stage).
class SpineAniPlayer : public BaseAniPlayer {
public:
    // Auto-released; null when the class (or stem) has no skeleton data. An
    // action without a name gives a player without a skeleton that shows
    // nothing. The sequence and the play type are not used.
    static SpineAniPlayer* create(int classId, int action, int sequence, bool selfUpdate, AniPlayState state,
                                  AniPlayType type);
    static SpineAniPlayer* create(const AnimationID& id);
    static SpineAniPlayer* create(std::string stem, int action, int sequence, bool selfUpdate,
                                  AniPlayState state, AniPlayType type);
    ~SpineAniPlayer() override;

    bool init(std::shared_ptr<SpineAnimationData> data, int action, AniPlayState state);

    // Given to each new skeleton as its opacity-modifies-RGB setting.
    static bool bOpacityIsModifyRGB;

    // --- the player interface -------------------------------------------
    int getPlayerType() const override { return kPlayerSkeletal; }
    engine::GLProgramState* getBaseGLProgramState() const override;
    BaseAniPlayer* clone(bool withState) const override;
    void reset() override;
    // Same data: the id's play state and action (forced). Other data: the
    // old skeleton is hidden and leaves in the next frame; the player starts
    // over on the new data (with none of the listeners, rate, blend, flip or
    // skin set before).
    void resetAnimation(const AnimationID& id) override;
    // State 1 also installs a play-over function that marks the run over,
    // replacing the one set before.
    void setPlayState(AniPlayState state, bool restart) override;
    // Plays the action's animation on track 0 and updates the skeleton by 0
    // and by 0.016 s within the call (keys of its first 16 ms fire here).
    void setActionID(int action, bool force, int unused) override;
    // Action indexes of the ".sp" table; 0 without data.
    int16_t getActionCount() const override;
    // Mirrors the skeleton horizontally (the runtime skeleton's x scale).
    void setFlippedX(bool flipped) override;
    void breakTrack(int track) override;
    void setSelfUpdate(bool selfUpdate) override { _selfUpdate = selfUpdate; }
    engine::Rect getAttackBox() const override;
    engine::Rect getCollisionBox() const override;
    // Holds for 2 x duration draw passes.
    void setExDuration(int duration) override { _exDuration = 2 * duration; }
    void setPlayOverFunction(AniPlayOverFunc func) override;
    // Called with each event's name; audio events never reach it.
    void setEventNameListener(AniEventNameFunc listener) override;
    void setCustomBlendFunc(const engine::BlendFunc& blend) override;
    void setPlayRate(float rate) override;
    // A non-empty name is set as the skeleton's skin; the function is not used.
    void setI18nFunc(I18nImageFunc func, const std::string& name) override;
    // One polygon per slot showing a bounding box (named `name` when that is
    // not empty): its stored vertices scaled about the root bone's position
    // by the root's scale.
    std::vector<Polygon> getCollisionPolygons(const std::string& name) const override;

    // --- slot children (on the named slot's slot node, made when missing) ---
    bool addSlotChild(const std::string& slot, engine::Node* child);
    engine::Node* getSlotChild(const std::string& slot);
    // Removes and returns the first child; retained for the caller when
    // `cleanup` is false (the caller then releases it).
    engine::Node* shiftSlotChild(const std::string& slot, bool cleanup);
    std::vector<engine::RefPtr<engine::Node>> getSlotChildren(const std::string& slot);
    void removeSlotAllChildren(const std::string& slot, bool cleanup);

    SkeletonAnimation* getSkeleton() const { return _skeleton; }
    const std::shared_ptr<SpineAnimationData>& getData() const { return _data; }
    bool isSkeletonScheduled() const { return _skeletonScheduled; }

    // --- node ---------------------------------------------------------------
    void setGLProgramState(engine::GLProgramState* state);
    void onEnter() override;
    // Holds, then the children with the player's transform (nothing without a skeleton).
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;
    // The skeleton's colour (white without one). Node::getColor is not
    // virtual: through a BaseAniPlayer pointer the player's own (white) shows.
    void setColor(const engine::Color3B& color) override;
    const engine::Color3B& getColor() const;

protected:
    SpineAniPlayer() = default;

private:
    SkeletonAnimation* _skeleton = nullptr;  // a child, or null
    std::shared_ptr<SpineAnimationData> _data;
    bool _skeletonScheduled = true;  // whether the skeleton's update is scheduled
    bool _reservedFlag = true;       // read by nothing
};

}  // namespace kx
