#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// The engine's particle emitter: particles born at an emission rate, moved
// by one of two motion models, drawn as textured quads with one quad command
// per frame.
//
// Motion models:
//   GRAVITY  each particle starts at the source position (plus variance),
//            heads along its emission angle at its speed and is accelerated
//            by gravity and by radial and tangential accelerations measured
//            from the emitter's origin;
//   RADIUS   each particle circles the point it was born at, its radius going
//            from the start radius to the end radius over its life while its
//            angle turns by rotatePerSecond degrees a second.
//
// Position types: where the particles live once born.
//   FREE      in the world: moving the emitter (or any ancestor) leaves the
//             particles already out where they are;
//   RELATIVE  in the emitter's parent: moving the emitter leaves them, moving
//             its parent takes them along;
//   GROUPED   in the emitter: they move with it.
//
// Time: the system advances in update(dt), scheduled on the director's
// scheduler while the node is on stage. In a frame, new particles are born
// first and then every particle (the new ones too) takes the frame's step, so
// a particle of life n frames dies in the n-th frame counted from its birth.
//
// Every value with a variance draws from the engine's shared random engine,
// uniformly within value ± variance.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // A duration that never ends.
    static constexpr float DURATION_INFINITY = -1.0f;
    // An end size that keeps the start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    // An end radius that keeps the start radius.
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // The most particles one system holds: four vertices each must stay
    // addressable by the renderer's 16-bit indices.
    static constexpr int MAX_TOTAL_PARTICLES = 16383;

    // One live particle. Positions are in the emitter's space for GROUPED, and
    // offsets from the emitter's origin at birth for the other types (see
    // getParticleDrawPosition for where a particle is drawn).
    struct Particle {
        Vec2 pos;
        Vec2 startPos;  // FREE: emitter origin in the world at birth; RELATIVE: emitter position at birth
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;  // degrees, clockwise like Node::setRotation
        float deltaRotation = 0;
        float timeToLive = 0;  // seconds left
        float life = 0;        // seconds at birth
        // GRAVITY
        Vec2 dir;  // velocity, points a second
        float radialAccel = 0;
        float tangentialAccel = 0;
        // RADIUS
        Vec2 centre;      // the point it circles, in the same space as pos
        float angle = 0;  // radians
        float radiansPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    // An empty system of capacity 0 (initWithTotalParticles or a dictionary
    // gives it particles). Auto-released.
    static ParticleSystem* create();
    // A system read from a property-list particle file; null when the file
    // cannot be read or describes no particles.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    // `dirname` is where texture file names of the dictionary are looked up
    // first ("" to take them as they are).
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");

    bool init() override;
    // Reads the file as a property list; its folder is the texture base.
    bool initWithFile(const std::string& plistFile);
    // Reads every setting of the property-list particle format. False (with
    // a log line) for a dictionary without a positive "maxParticles".
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
    // Capacity and defaults: gravity mode, FREE, infinite duration, active.
    virtual bool initWithTotalParticles(int numberOfParticles);

    // --- play -------------------------------------------------------------
    // Starts again from elapsed 0 with no particles.
    void resetSystem();
    // Ends emission; the live particles play out.
    void stopSystem();
    bool isActive() const { return _active; }
    // Holds emission back without ending it: no births, and the duration's
    // clock stands still, while the live particles play on. A paused system
    // stays active, so it does not count as finished and is not removed on
    // finish however long the pause. Resuming goes on where it stopped;
    // resetSystem and stopSystem leave the pause as it is.
    void pauseEmissions() { _emissionPaused = true; }
    void resumeEmissions() { _emissionPaused = false; }
    bool isEmissionPaused() const { return _emissionPaused; }
    bool isFull() const { return _particleCount == _totalParticles; }
    // Births up to `count` particles now (fewer when the capacity is reached).
    void addParticles(int count);
    int getParticleCount() const { return _particleCount; }
    // Live particles 0 .. getParticleCount()-1; the order changes as they die.
    const Particle& getParticle(int index) const;
    // Where particle `index` is drawn, in the emitter's space.
    Vec2 getParticleDrawPosition(int index) const;
    float getElapsed() const { return _elapsed; }
    // When set, the system leaves its parent once it has stopped and its last
    // particle has died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- settings -----------------------------------------------------------
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    int getTotalParticles() const { return _totalParticles; }
    // Resizes the pool (0 .. MAX_TOTAL_PARTICLES); particles beyond the new
    // size are dropped.
    virtual void setTotalParticles(int total);
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    // Particles a second; initWithDictionary sets it to total / life unless the
    // dictionary names its own.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }

    // An offset from the emitter's origin where particles are born, and how
    // far (x and y apart) from it they may be.
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& v) { _posVar = v; }

    float getLife() const { return _life; }
    void setLife(float seconds) { _life = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    // Degrees, counter-clockwise from +x.
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float degrees) { _angleVar = degrees; }

    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float size) { _endSizeVar = size; }

    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }

    // Degrees, clockwise.
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }

    // GRAVITY mode.
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& g) { _gravity = g; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float a) { _radialAccel = a; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float a) { _radialAccelVar = a; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float a) { _tangentialAccel = a; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float a) { _tangentialAccelVar = a; }
    // The quad turns to face where the particle heads.
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool follow) { _rotationIsDir = follow; }

    // RADIUS mode.
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float r) { _startRadius = r; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float r) { _startRadiusVar = r; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float r) { _endRadius = r; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float r) { _endRadiusVar = r; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    // 1 normally; -1 mirrors the vertical motion (files made for a y-down
    // canvas).
    float getYCoordFlipped() const { return _yCoordFlipped; }
    void setYCoordFlipped(float flip) { _yCoordFlipped = flip < 0 ? -1.0f : 1.0f; }

    // --- drawing ------------------------------------------------------------
    Texture2D* getTexture() const { return _texture.get(); }
    // The whole texture on every quad.
    void setTexture(Texture2D* texture);
    // A part of the texture, in pixels from its top left.
    void setTextureWithRect(Texture2D* texture, const Rect& pixels);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // An explicit blend stays; until one is set the texture's default is used.
    void setBlendFunc(const BlendFunc& blend);
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }
    void setBlendAdditive(bool additive);
    // Whether vertex colours carry their alpha into red, green and blue
    // (premultiplied textures). Follows the texture and blend until set.
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify);
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState.get(); }
    const std::string& getConfigName() const { return _configName; }

    // --- node -------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystem();

    // Fills the birth state of particle `p`.
    void initParticle(Particle& p);
    void updateOpacityModifyRGB();
    bool loadTexture(const ValueMap& dictionary, const std::string& dirname);

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;

    std::vector<Particle> _particles;  // size == _totalParticles; the first _particleCount are live
    int _totalParticles = 0;
    int _particleCount = 0;
    bool _active = true;
    bool _emissionPaused = false;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0;      // seconds since the last reset
    float _emitCounter = 0;  // seconds of emission not yet turned into particles
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;

    Vec2 _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;

    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;

    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    float _yCoordFlipped = 1;

    RefPtr<Texture2D> _texture;
    RefPtr<GLProgramState> _programState;  // null: the renderer's textured-quad program
    Rect _texRect;                         // pixels; empty: the whole texture
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendSet = false;  // an explicit blend was given; textures no longer choose it
    bool _opacityModifyRGB = false;
    bool _opacityModifySet = false;
    std::string _configName;

    std::vector<V3F_C4B_T2F_Quad> _quads;  // rebuilt by every draw
};

}  // namespace engine
