#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/animation/AnimationID.h"

namespace engine {
class DrawNode;
class GLProgramState;
}  // namespace engine

namespace kx {

class SpriteEx;
class BaseAniPlayer;

// Maps an image name to the current language's version of it.
using I18nImageFunc = std::function<std::string(const std::string& imageName)>;
// Called when a run ends; receives the player as an untyped pointer.
using AniPlayOverFunc = std::function<void(void*)>;
using AniEventNameFunc = std::function<void(const char* eventName)>;
// Called by the clip player for each element it draws.
using AniElementHook =
    std::function<void(const std::string& imageName, SpriteEx* sprite, BaseAniPlayer* player)>;

// The interface both animation players implement (the clip player and the
// skeletal player) with the state they share. Its own operations do nothing
// (getters answer 0, false, null or the zero rectangle) except where noted:
// the players override what they support.
class BaseAniPlayer : public engine::Node {
public:
    // Player kinds.
    enum PlayerType : int { kPlayerNone = 0, kPlayerClip = 1, kPlayerSkeletal = 2 };
    using Polygon = std::vector<engine::Vec2>;

    ~BaseAniPlayer() override;

    // --- the factory ------------------------------------------------------
    // Which player an animation needs: clip (1) when "ANIMATION/<stem>.actor"
    // exists, else skeletal (2) when "ANIMATION/<stem>.sp" exists, else none
    // (0). The stem of a class comes from the scene data ("__cantFind__" for
    // an unknown class, which has neither file).
    static int getPlayerType(const AnimationID& id);
    static int getPlayerTypeOfStem(const std::string& stem);
    // The player of that kind with all six values (auto-released), or null
    // when there is none or it cannot be made.
    static BaseAniPlayer* create(const AnimationID& id);
    static BaseAniPlayer* create(int classId, int action, int sequence, bool selfUpdate, AniPlayState state,
                                 AniPlayType type);
    static BaseAniPlayer* create(std::string stem, int action, int sequence, bool selfUpdate,
                                 AniPlayState state, AniPlayType type);

    // --- the 45 operations, in slot order ---------------------------------
    virtual int getPlayerType() const { return kPlayerNone; }
    virtual engine::GLProgramState* getBaseGLProgramState() const { return nullptr; }
    virtual BaseAniPlayer* clone(bool /*withState*/) const { return nullptr; }
    virtual void reset() {}
    virtual void resetAnimation(const AnimationID& /*id*/) {}
    virtual void setPlayState(AniPlayState /*state*/, bool /*restart*/) {}
    virtual void setPlayType(AniPlayType /*type*/, bool /*restart*/) {}
    virtual void autoSetSequenceID() {}
    virtual void setActionID(int /*action*/, bool /*force*/, int /*unused*/) {}
    virtual int16_t getActionCount() const { return 0; }
    virtual uint8_t getSequenceCount() const { return 0; }
    virtual uint8_t getSequenceCount(int /*action*/) const { return 0; }
    virtual void setSequenceID(int /*sequence*/) {}
    virtual int getSuitChangeID(int /*image*/) const { return 0; }
    virtual void setSuitChange(int /*image*/, int /*suit*/) {}
    virtual void clearSuitChangeData() {}
    // Stores the flag; a change marks the element sprites dirty.
    virtual void setFlippedX(bool flipped);
    virtual void breakTrack(int /*track*/) {}
    virtual void setEnablePlaySound(bool enable) { _enablePlaySound = enable; }
    // Stores the flag; true schedules the node's per-frame update, false
    // unschedules it.
    virtual void setSelfUpdate(bool selfUpdate);
    virtual bool isKeyFrameDataNeedToDeal() const { return false; }
    virtual int16_t getKeyFrameBaseData(AnimationData::KeyFrameBaseType /*type*/) const { return 0; }
    virtual int16_t getKeyFrameBaseData(int /*action*/, int /*sequence*/,
                                        AnimationData::KeyFrameBaseType /*type*/) const {
        return 0;
    }
    virtual int16_t getKeyFrameCustomData(int /*key*/) const { return 0; }
    virtual int16_t getKeyFrameCustomData(int /*action*/, int /*sequence*/, int /*key*/) const { return 0; }
    virtual engine::Rect getKeyFrameCustomZoneData(int /*key*/) const { return engine::Rect(); }
    virtual engine::Rect getKeyFrameCustomZoneData(int /*action*/, int /*sequence*/, int /*key*/) const {
        return engine::Rect();
    }
    virtual bool isKeyFrameBaseDataExist(AnimationData::KeyFrameBaseType /*type*/) const { return false; }
    virtual bool isKeyFrameCustomDataExist(int /*key*/) const { return false; }
    virtual bool isKeyFrameCustomZoneDataExist(int /*key*/) const { return false; }
    virtual bool isKeyFrameBaseDataExist(int /*action*/, int /*sequence*/,
                                         AnimationData::KeyFrameBaseType /*type*/) const {
        return false;
    }
    virtual bool isKeyFrameCustomDataExist(int /*action*/, int /*sequence*/, int /*key*/) const {
        return false;
    }
    virtual bool isKeyFrameCustomZoneDataExist(int /*action*/, int /*sequence*/, int /*key*/) const {
        return false;
    }
    virtual engine::Rect getAttackBox() const { return engine::Rect(); }
    virtual engine::Rect getCollisionBox() const { return engine::Rect(); }
    virtual void setExDuration(int duration) { _exDuration = duration; }
    virtual void setShowColAtkBoxRect(bool /*show*/) {}
    virtual void setShowCustomZoneBox(int /*key*/, bool /*show*/, const engine::Color4F& /*color*/) {}
    virtual void setPlayOverFunction(AniPlayOverFunc func) { _playOverFunction = std::move(func); }
    virtual void setEventNameListener(AniEventNameFunc /*listener*/) {}
    virtual void setCustomBlendFunc(const engine::BlendFunc& blend) {
        _customBlend = true;
        _blendFunc = blend;
    }
    virtual void setPlayRate(float rate) { _playRate = rate; }
    virtual float getPlayRate() const { return _playRate; }
    virtual void setI18nFunc(I18nImageFunc func, const std::string& /*name*/) { _i18nFunc = std::move(func); }
    virtual std::vector<Polygon> getCollisionPolygons(const std::string& /*name*/) const { return {}; }

    // --- not virtual --------------------------------------------------------
    void setSuitChangeMap(const std::map<int, int>& map) { _suitChangeMap = map; }
    void setPauseWhenParentHidden(bool pause) { _pauseWhenParentHidden = pause; }
    bool isPauseWhenParentHidden() const { return _pauseWhenParentHidden; }

    bool isSelfUpdate() const { return _selfUpdate; }
    bool isFlippedX() const { return _flippedX; }
    bool isEnablePlaySound() const { return _enablePlaySound; }
    int32_t getClassID() const { return _classId; }
    int32_t getActionID() const { return _actionId; }
    int32_t getInitialActionID() const { return _initialActionId; }
    int32_t getSequenceID() const { return _sequenceId; }
    int32_t getExDuration() const { return _exDuration; }
    bool isPlayOver() const { return _playOver; }
    bool isDirty() const { return _dirty; }
    AniPlayState getPlayState() const { return _playState; }
    AniPlayType getPlayType() const { return _playType; }
    const std::map<int, int>& getSuitChangeMap() const { return _suitChangeMap; }
    const AniPlayOverFunc& getPlayOverFunction() const { return _playOverFunction; }
    bool isCustomBlend() const { return _customBlend; }
    const engine::BlendFunc& getCustomBlendFunc() const { return _blendFunc; }
    const I18nImageFunc& getI18nFunc() const { return _i18nFunc; }
    void setElementHook(AniElementHook hook) { _elementHook = std::move(hook); }

protected:
    BaseAniPlayer() = default;

    bool _selfUpdate = true;
    bool _flippedX = false;
    bool _enablePlaySound = true;
    int32_t _classId = 0;  // -1 when created from a stem the scene data does not know
    int32_t _actionId = 0;
    int32_t _initialActionId = 0;  // what reset() returns to
    int32_t _sequenceId = 0;
    float _elapsed = 0;  // ticks on the current frame (clip)
    float _step = 1.0f;  // ticks per update (clip; never changed)
    int32_t _exDuration = 0;
    bool _playOver = false;
    bool _dirty = true;  // the clip player must rebuild its element sprites
    AniPlayState _playState = AniPlayStateLoop;
    AniPlayType _playType = AniPlayTypeForward;
    std::shared_ptr<AnimationData> _clipData;  // clip player only
    std::map<int, int> _suitChangeMap;         // image index -> suit index (clip)
    std::vector<SpriteEx*> _elementSprites;    // children (clip)
    bool _showBoxes = false;
    engine::DrawNode* _collisionBoxNode = nullptr;  // debug drawing (clip), children
    engine::DrawNode* _attackBoxNode = nullptr;
    std::map<int, engine::DrawNode*> _zoneBoxNodes;
    AniPlayOverFunc _playOverFunction;
    bool _customBlend = false;
    engine::BlendFunc _blendFunc;
    AniElementHook _elementHook;
    int32_t _tickCount = 0;  // clip updates performed
    float _playRate = 1.0f;  // skeletal time scale
    I18nImageFunc _i18nFunc;
    bool _pauseWhenParentHidden = false;
};

}  // namespace kx
