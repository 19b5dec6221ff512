#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "qorCore/animation/BaseAniPlayer.h"

namespace engine {
class GLProgramState;
class Renderer;
class Texture2D;
}  // namespace engine

namespace kx {

// Plays a clip animation ("ANIMATION/<stem>.actor"): a pool of element
// sprites (children at z = slot index, as many as the animation's largest
// frame) shows the current frame's pieces with their transforms and styles.
//
// One tick: rebuild the sprites when dirty (and play the sequence's sound
// then, so a sound plays once per shown sequence), advance the timing, redraw
// the debug boxes, count the tick. With self update on, a tick runs in every
// draw pass of the player (a hidden or culled player stands still); with it
// off, only when update(dt) is called by the owner.
//
// Timing: a sequence stays until its elapsed ticks reach frame time unit x
// (extra duration + its duration). Play state 0 loops, 1 plays once and calls
// the play-over function once (null argument) after the last sequence's time,
// 2 freezes the frame and calls the play-over function on every tick, other
// states only restart the frame's time. Play type 0 runs forward, 1
// backward, other types keep the frame.
//
// A position outside the tables (an action or a sequence beyond its count,
// sequence -1 of an empty backward action) shows frame 0 when there is one,
// plays no sound and lasts 0 ticks.
//
// Uniforms set through the player reach only the element sprites' own program
// states (those of setUseCustomFSHShader or setGLProgramState), never the
// engine's shared ones that other sprites draw with.
//
// Nothing in this game fills overlay sprites per image, so the player keeps
// no overlay tables; the element hook of the base is called for each element.
class ClipAniPlayer : public BaseAniPlayer {
public:
    // Null when the class (or stem) has no clip data. A stem that the scene
    // data does not list gives class id -1.
    static ClipAniPlayer* create(int classId, int action, int sequence, bool selfUpdate, AniPlayState state,
                                 AniPlayType type);
    static ClipAniPlayer* create(const AnimationID& id);
    static ClipAniPlayer* create(std::string stem, int action, int sequence, bool selfUpdate,
                                 AniPlayState state, AniPlayType type);

    // Textures of pieces get linear filtering when set, nearest otherwise.
    static bool sUseAntialiasTextures_;

    ~ClipAniPlayer() override;

    // --- base slots -------------------------------------------------------
    int getPlayerType() const override { return kPlayerClip; }
    // A new player on the same data (auto-released); the argument is not used.
    BaseAniPlayer* clone(bool withState) const override;
    void reset() override;
    // Same data: the id's action, state, type and sequence at once. Other
    // data: the switch happens at the start of the next frame (nothing if the
    // player is gone by then). No data for the class: nothing. The id's
    // self-update flag is not applied.
    void resetAnimation(const AnimationID& id) override;
    void setPlayState(AniPlayState state, bool restart) override;
    void setPlayType(AniPlayType type, bool restart) override;
    void autoSetSequenceID() override;
    void setActionID(int action, bool force, int unused) override;
    int16_t getActionCount() const override;
    uint8_t getSequenceCount() const override;
    uint8_t getSequenceCount(int action) const override;
    void setSequenceID(int sequence) override;
    // -1 when the image has no suit set.
    int getSuitChangeID(int image) const override;
    // A suit below 0 removes the image's entry. Shown from the next rebuild.
    void setSuitChange(int image, int suit) override;
    void clearSuitChangeData() override;
    bool isKeyFrameDataNeedToDeal() const override;
    int16_t getKeyFrameBaseData(AnimationData::KeyFrameBaseType type) const override;
    int16_t getKeyFrameBaseData(int action, int sequence,
                                AnimationData::KeyFrameBaseType type) const override;
    int16_t getKeyFrameCustomData(int key) const override;
    int16_t getKeyFrameCustomData(int action, int sequence, int key) const override;
    // (-1, -1, -1, -1) without data.
    engine::Rect getKeyFrameCustomZoneData(int key) const override;
    engine::Rect getKeyFrameCustomZoneData(int action, int sequence, int key) const override;
    bool isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType type) const override;
    bool isKeyFrameCustomDataExist(int key) const override;
    bool isKeyFrameCustomZoneDataExist(int key) const override;
    bool isKeyFrameBaseDataExist(int action, int sequence,
                                 AnimationData::KeyFrameBaseType type) const override;
    bool isKeyFrameCustomDataExist(int action, int sequence, int key) const override;
    bool isKeyFrameCustomZoneDataExist(int action, int sequence, int key) const override;
    // The boxes of the current frame; (-1, -1, -1, -1) without data.
    engine::Rect getAttackBox() const override;
    engine::Rect getCollisionBox() const override;
    void setShowColAtkBoxRect(bool show) override { setShowColAtkBoxRect(show, false); }
    void setShowCustomZoneBox(int key, bool show, const engine::Color4F& color) override;
    void setI18nFunc(I18nImageFunc func, const std::string& name) override;

    // --- own operations ---------------------------------------------------
    // Removes every child and makes the element sprites afresh (and the box
    // draw nodes that are shown).
    void initAllPlayerAniChildren();
    // With force false and the flag unchanged, nothing; else the flag is kept,
    // the collision and attack draw nodes are made when showing (new ones when
    // forced) and shown or hidden with it.
    void setShowColAtkBoxRect(bool show, bool force);
    void resetCustomZoneBox();
    // Whether the current sequence's time is used up.
    bool isNeedUpdateSequence() const;
    // Ticks until the first sequence from the current one on whose attack box
    // is not empty; 10000 when there is none.
    int getGoAttackSequenceFrame() const;

    // Gives every element sprite a program state of its own built from the
    // fragment shader file (not cached), when that builds. Pieces then keep it
    // when their texture changes.
    void setUseCustomFSHShader(const std::string& name);
    const std::string& getCustomShaderName() const { return _customShaderName; }
    // Gives every element sprite this state.
    void setGLProgramState(engine::GLProgramState* state);
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const engine::Vec2& value);
    void setUniformVec3(const std::string& name, const engine::Vec3& value);
    void setUniformVec4(const std::string& name, const engine::Vec4& value);
    void setUniformMat4(const std::string& name, const engine::Mat4& value);
    void setUniformTexture(const std::string& name, engine::Texture2D* texture);

    // One tick, as the draw pass or update runs it.
    void tick();
    int32_t getTickCount() const { return _tickCount; }
    float getElapsed() const { return _elapsed; }
    const std::shared_ptr<AnimationData>& getAnimationData() const { return _clipData; }
    const std::vector<SpriteEx*>& getElementSprites() const { return _elementSprites; }
    engine::DrawNode* getCollisionBoxNode() const { return _collisionBoxNode; }
    engine::DrawNode* getAttackBoxNode() const { return _attackBoxNode; }
    engine::DrawNode* getZoneBoxNode(int key) const;
    bool isShowColAtkBoxRect() const { return _showBoxes; }

    // Ticks once when self update is off, unless the parent is hidden and the
    // player pauses with it.
    void update(float dt) override;
    // Skipped when a camera visits that does not draw the player's mask;
    // otherwise a tick first when self update is on, then the children.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

protected:
    ClipAniPlayer() = default;

private:
    static ClipAniPlayer* createWithData(std::shared_ptr<AnimationData> data, int classId, int action,
                                         int sequence, bool selfUpdate, AniPlayState state, AniPlayType type);
    // The action, state, type and sequence of a (re)start, in this order:
    // the state and type restart the sequence, so it is set last.
    void applyPosition(int action, int sequence, AniPlayState state, AniPlayType type);
    void rebuildSprites();
    void updateAnimation();
    void drawBoxes();
    void firePlayOver();
    engine::DrawNode* newBoxNode();
    // Each element sprite's own program state (never an engine-shared one).
    template <class Fn>
    void forEachOwnState(Fn fn);

    std::string _customShaderName;
    std::map<int, engine::Color4F> _zoneBoxColors;  // colour of each zone in _zoneBoxNodes
};

}  // namespace kx
