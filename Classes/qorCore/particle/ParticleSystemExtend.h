#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "qorCore/particle/ExtendParticleData.h"
#include "qorCore/particle/ParticleDataExtend.h"
#include "qorCore/particle/ParticleNode.h"
#include "qorCore/particle/ParticleResourceData.h"

class ParticleSystemQuadExtend;

// The framework's particle emitter (not the engine's particle system): every
// option of its parameter set may vary over the emitter's duration or over a
// particle's life through a timeline; emitter and particle events; child
// emitters that ride on its particles; a motion path.
//
// On stage it updates at priority 1 (emission, events, deaths, the end test,
// then motion); its visit draws its children (those with z < 0 first) and then
// itself, so its particles lie above them. The quad renderer
// (ParticleSystemQuadExtend) is the only concrete emitter.
//
// Lifecycle: playing after resetSystem (creation runs it); emission pauses
// after the last duration of a non-looping emitter (or by pauseEmissions);
// stopSystem holds elapsed at the duration, so a stopped emitter never
// finishes. It finishes when, not looping, its durations are played, elapsed
// has passed the duration once more and no particle is left: its update is
// unscheduled, the stopped callback runs and, with the parameter set's
// auto-remove flag, the finished callback runs and it leaves its parent.
class ParticleSystemExtend : public kx::ParticleNode {
public:
    using ChildList = std::vector<engine::RefPtr<ParticleSystemQuadExtend>>;

    // --- class-wide values ---------------------------------------------------
    static float globleTimeScale_;            // scales every update's time step
    static float __totalParticleCountFactor;  // scales the particle-count timeline
    static bool allPause_;                    // with pauseStepTime_ < 1: no emitter updates
    static int32_t pauseStepTime_;
    static int32_t ParticleDebugShowOpacity;  // above 0: groups add a debug marker; 0 after a data load
    // The emitters on stage, each retained while listed.
    static const std::vector<ParticleSystemExtend*>& getAllInstances() { return __allInstances; }
    static void setTotalParticleCountFactor(float factor) { __totalParticleCountFactor = factor; }

    ~ParticleSystemExtend() override;

    // Looks up the parameter set of `path`, binds the timelines, applies the
    // base options (which resets the system). False, and nothing else, when
    // no set has that path.
    bool initWithExtendParticalDataNamePath(const std::string& path);
    // Capacity, the arrays, active, premultiplied blend, free, gravity mode.
    virtual bool initWithTotalParticles(int numberOfParticles);
    void refreshBaseOptionsFromExtendParticleData();
    // Walks the child lists by name: one part re-applies the base options of
    // every emitter of that list; more hand the rest to each of them.
    void refreshBaseOptionsFromExtendParticleData(std::vector<std::string>& parts);

    // --- play ------------------------------------------------------------------
    void resetSystem();
    void stopSystem();
    void start() { resetSystem(); }
    void stop() { stopSystem(); }
    virtual bool isPaused() const { return _isEmissionPaused; }
    virtual void pauseEmissions();
    virtual void resumeEmissions();
    virtual bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    // Births `count` particles now (fewer when the capacity is reached);
    // nothing while emission is paused.
    void addParticles(int count);
    int getParticleCount() const { return _particleCount; }
    virtual void updateWithNoTime() { update(0.0f); }

    // --- child emitters ----------------------------------------------------
    // One part: a list of one child emitter per particle slot, built from the
    // parameter set at this emitter's path + "\" + part (nothing when there
    // is none or the list exists). More: the first part names the list; the
    // rest go to each of its emitters.
    void addParticleSystem(std::vector<std::string>& parts, int zOrder);
    const std::unordered_map<std::string, ChildList>& getAllParticleSystems() const { return _childSystems; }

    // --- data ------------------------------------------------------------------
    const kx::ExtendParticleData* getExtendParticleData() const { return _data; }
    const std::string& getPath() const { return _path; }
    float getElapsed() const { return _elapsed; }
    float getDuration() const { return _duration; }
    int getLoopsDone() const { return _loopsDone; }
    float getEmissionRate() const { return _emissionRate; }
    int getCapacity() const { return _allocatedParticles; }
    const ParticleDataExtend& getParticleData() const { return _particleData; }
    int getPositionType() const { return _positionType; }
    int getEmitterMode() const { return _emitterMode; }
    bool isInheritedAngle() const { return _hasInheritedAngle; }
    float getInheritedAngle() const { return _inheritedAngle; }
    bool isInheritedSpeed() const { return _hasInheritedSpeed; }
    float getInheritedSpeed() const { return _inheritedSpeed; }
    bool isInheritedColor() const { return _hasInheritedColor; }
    // Where particle `index` is drawn, in the emitter's space (its position
    // type applied); what events and death groups are placed at.
    engine::Vec2 getParticleNodePosition(int index) const;

    void setFinishedCallback(std::function<void()> callback) { _finishedCallback = std::move(callback); }
    void setStoppedCallback(std::function<void()> callback) { _stoppedCallback = std::move(callback); }

    // --- options (the play overwrites the timeline-driven ones) ---------------
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool remove) { _isAutoRemoveOnFinish = remove; }
    virtual const engine::Vec2& getGravity() const { return _gravity; }
    virtual void setGravity(const engine::Vec2& g) { _gravity = g; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float v) { _speed = v; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float v) { _speedVar = v; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float v) { _tangentialAccel = v; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float v) { _radialAccel = v; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float v) { _radialAccelVar = v; }
    virtual bool getRotationIsDir() const { return _rotationIsDir; }
    virtual void setRotationIsDir(bool v) { _rotationIsDir = v; }
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float v) { _startRadius = v; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float v) { _startRadiusVar = v; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float v) { _endRadius = v; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float v) { _endRadiusVar = v; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float v) { _rotatePerSecond = v; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }
    bool isFaceMovement() const { return _faceMovement; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    // The engine has no particle batch node: the slot is kept, nothing sets it.
    virtual engine::Node* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(engine::Node* batchNode) { _batchNode = batchNode; }
    virtual int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int total) { _totalParticles = total; }
    virtual engine::Texture2D* getTexture() const { return _texture.get(); }
    virtual void setTexture(engine::Texture2D* texture);
    virtual void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect);
    virtual void setBlendFunc(const engine::BlendFunc& blend);
    virtual const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) { _opacityModifyRGB = modify; }

    // The program state of this emitter and of every child emitter; with
    // path parts, of the child list they name.
    virtual void setGLProgramState(engine::GLProgramState* state);
    void setGLProgramState(std::vector<std::string>& parts, engine::GLProgramState* state);
    engine::GLProgramState* getGLProgramState() const { return _programState.get(); }

    // --- node --------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void setScale(float scale) override;
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    void setRotation(float degrees) override;

protected:
    ParticleSystemExtend();

    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    virtual void updateBlendFunc();
    // The texture the parameter set names (see the texture choice).
    void chooseTexture();
    // The value of timeline `type` on the emitter's clock.
    float emitterValue(int type);
    // The value of timeline `type` at particle `i`'s age.
    float particleValue(int type, int i);
    void emit(float dt);
    void fireEvent(const kx::EventData& event, const engine::Vec2& position);
    void fireParticleEvents(int i);
    void killParticles();
    bool checkFinished();
    void moveParticles(float dt);
    ParticleSystemExtend* childOfSlot(const ChildList& list, int slot) const;

    // Mode A (gravity).
    engine::Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;
    // Mode B (radius).
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    bool _faceMovement = false;

    float _elapsed = 0;  // seconds within the current duration
    float _prevElapsed = 0;
    ParticleDataExtend _particleData;

    float _emitCounter = 0;
    engine::Node* _batchNode = nullptr;  // never set: the engine has no particle batch node
    int _atlasIndex = 0;
    int _allocatedParticles = 0;  // the capacity
    int _totalParticles = 0;      // the reported total; may be below the capacity
    bool _isActive = true;
    int _particleCount = 0;
    float _duration = 0;
    bool _isLoop = false;
    int _repeatCount = 0;
    int _loopsDone = 0;
    bool _isSeparateSize = false;
    engine::Vec2 _sourcePosition;
    engine::Vec2 _posVar;  // half the zone
    float _life = 0, _lifeVar = 0;
    float _initialLife = 0;  // type 1 at elapsed 0
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    engine::Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _emissionRate = 0;
    engine::RefPtr<engine::Texture2D> _texture;
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    int _yCoordFlipped = 1;
    bool _isContinuous = true;
    float _burstTimer = 0;
    int _positionType = 0;  // 0 free, 1 relative, 2 grouped
    int _emitterMode = 0;   // 0 gravity, 1 radius
    bool _isEmissionPaused = false;
    bool _isAutoRemoveOnFinish = false;  // kept for the interface; the parameter set's flag decides
    bool _transformSystemDirty = false;
    const kx::ExtendParticleData* _data = nullptr;  // owned by the manager, which lives to the end
    kx::ExtendParticleData::TimeLineCheckers _checkers;
    std::unordered_map<std::string, ChildList> _childSystems;

    // What a parent emitter hands down at a particle's birth.
    bool _hasInheritedAngle = false;
    float _inheritedAngle = 0;  // radians
    bool _hasInheritedSpeed = false;
    float _inheritedSpeed = 0;
    bool _hasInheritedColor = false;
    engine::Color4F _inheritedColor;
    engine::Color4F _inheritedDeltaColor;

    // The frame sequence and its clip when the parameter set names both and
    // the sequence has steps (chosen with the texture); null otherwise.
    const kx::ParticleDynamicTextrueData* _dynamic = nullptr;
    const kx::ParticleClipTextureData* _clip = nullptr;
    const std::vector<engine::Rect>* _frameRects = nullptr;  // the packed frame's list of a frame sequence
    std::string _path;
    std::function<void()> _finishedCallback;
    std::function<void()> _stoppedCallback;
    engine::RefPtr<engine::GLProgramState> _programState;
    bool _listed = false;  // in __allInstances (and retained by it)

private:
    static std::vector<ParticleSystemExtend*> __allInstances;
};
