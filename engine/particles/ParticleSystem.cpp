/*
 * Emits, moves and draws particles in one node. An init method sizes _particles and fills the
 * settings; update then turns elapsed time into births through addParticles and initParticle,
 * steps the live particles and drops dead ones; draw turns the rest into quads for the renderer.
 * Live particles are the first _particleCount entries of _particles, and the loops rely on that
 * range having no gaps. _positionType decides what initParticle stores in startPos, and draw and
 * getParticleDrawPosition must read it the same way.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleImageData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr const char* kTag = "particles";
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// Below this length a particle sits on the emitter's origin and has no
// radial direction.
constexpr float kTinyLength = 1e-6f;

// NaN (from settings gone wild) counts as 0.
float clamp01(float v) { return !(v > 0) ? 0 : (v > 1 ? 1 : v); }

// Rounds to the nearest step, so 0.5 becomes 127.5 and then 128; the clamp keeps the cast within a
// byte.
unsigned char channel(float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); }

// value ± variance, one fresh draw.
float vary(float value, float variance) { return value + variance * randomMinus1To1(); }

// A number of the dictionary; `fallback` when it is absent or no finite float.
float number(const ValueMap& d, const char* key, float fallback) {
    auto found = d.find(key);
    if (found == d.end() || found->second.isNull()) return fallback;
    // Text entries are parsed by asDouble, so "12.5" works, while text that is no number gives 0
    // and not the fallback. The range test comes before the cast because a double such as 1e40
    // does not fit a float.
    const double v = found->second.asDouble();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                                 : fallback;
}

bool has(const ValueMap& d, const char* key) {
    auto found = d.find(key);
    return found != d.end() && !found->second.isNull();
}

std::string text(const ValueMap& d, const char* key) {
    auto found = d.find(key);
    return found == d.end() ? std::string() : found->second.asString();
}

// A GL blend factor of the dictionary; `fallback` for what cannot be one.
uint32_t blendFactor(const ValueMap& d, const char* key, uint32_t fallback) {
    // The fallback passes through a float, which holds whole numbers up to 65535 exactly. The
    // range test keeps the cast back to an integer defined.
    const float v = number(d, key, static_cast<float>(fallback));
    return v >= 0 && v <= 65535 ? static_cast<uint32_t>(v) : fallback;
}

Color4F colour(const ValueMap& d, const char* prefix, const Color4F& fallback) {
    // The prefix and a channel name make the key, so "startColor" reads "startColorRed" and so on;
    // each channel falls back on its own.
    const std::string p(prefix);
    return Color4F(number(d, (p + "Red").c_str(), fallback.r), number(d, (p + "Green").c_str(), fallback.g),
                   number(d, (p + "Blue").c_str(), fallback.b), number(d, (p + "Alpha").c_str(), fallback.a));
}
}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem* ParticleSystem::create() {
    auto* system = new ParticleSystem();
    if (!system->init()) {
        // Nothing else holds the object yet and it is not in the pool, so it is deleted directly.
        // autorelease comes only after success, or the pool would later release a deleted object.
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    // Node::init is called here because initWithFile does not do it; the plain init above covers
    // both steps.
    if (!system->Node::init() || !system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystem();
    if (!system->Node::init() || !system->initWithTotalParticles(numberOfParticles)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
    auto* system = new ParticleSystem();
    if (!system->Node::init() || !system->initWithDictionary(dictionary, dirname)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::init() { return Node::init() && initWithTotalParticles(0); }

// Puts the emitter into its default running state. initWithDictionary calls it before reading its
// settings, because it overwrites the mode, position type and duration.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    _particleCount = 0;
    setTotalParticles(numberOfParticles);
    _mode = Mode::GRAVITY;
    _positionType = PositionType::FREE;
    _duration = DURATION_INFINITY;
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _blendSet = false;
    // With _blendSet just cleared, setting the same texture again derives the blend function from
    // it. The RefPtr retains the new pointer before releasing the old one, so the texture survives
    // being assigned to itself.
    setTexture(_texture.get());
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const ValueMap dictionary = PlistReader::readValueMapFromFile(plistFile);
    if (dictionary.empty()) {
        ENGINE_LOGW(kTag, "particle file \"%s\" could not be read; no system made", plistFile.c_str());
        return false;
    }
    const size_t slash = plistFile.rfind('/');
    // The slash stays on the directory, so "fx/fire.plist" gives "fx/" and loadTexture can simply
    // append a name. A bare file name gives an empty string.
    const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    return initWithDictionary(dictionary, dirname);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    const float maxParticles = number(d, "maxParticles", 0);
    if (!(maxParticles >= 1)) {
        ENGINE_LOGW(kTag, "particle dictionary without a positive \"maxParticles\"; no system made");
        return false;
    }
    // The cap keeps the float within int range before the cast; setTotalParticles then applies the
    // real maximum. Fractions are cut, so 2.9 becomes 2.
    initWithTotalParticles(static_cast<int>(std::min(maxParticles, 1e6f)));
    _configName = text(d, "configName");

    _angle = number(d, "angle", 0);
    _angleVar = number(d, "angleVariance", 0);
    _duration = number(d, "duration", DURATION_INFINITY);
    // Negative durations are all folded into the one endless value.
    if (_duration < 0) _duration = DURATION_INFINITY;

    _startColor = colour(d, "startColor", Color4F::WHITE);
    _startColorVar = colour(d, "startColorVariance", Color4F(0, 0, 0, 0));
    _endColor = colour(d, "finishColor", Color4F::WHITE);
    _endColorVar = colour(d, "finishColorVariance", Color4F(0, 0, 0, 0));

    _startSize = number(d, "startParticleSize", 0);
    _startSizeVar = number(d, "startParticleSizeVariance", 0);
    // Without a final size the marker value stays, and initParticle then leaves the size constant
    // over the particle's life.
    _endSize = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    _endSizeVar = number(d, "finishParticleSizeVariance", 0);

    // The file places the emitter; whoever creates the system may move it.
    setPosition(number(d, "sourcePositionx", 0), number(d, "sourcePositiony", 0));
    _sourcePosition = Vec2::ZERO;
    _posVar = Vec2(number(d, "sourcePositionVariancex", 0), number(d, "sourcePositionVariancey", 0));

    _startSpin = number(d, "rotationStart", 0);
    _startSpinVar = number(d, "rotationStartVariance", 0);
    // Read after rotationStart, which is its fallback: a file that gives only a start angle has
    // the same value at both ends.
    _endSpin = number(d, "rotationEnd", _startSpin);
    _endSpinVar = number(d, "rotationEndVariance", 0);

    _mode = number(d, "emitterType", 0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _gravity = Vec2(number(d, "gravityx", 0), number(d, "gravityy", 0));
    _speed = number(d, "speed", 0);
    _speedVar = number(d, "speedVariance", 0);
    _radialAccel = number(d, "radialAcceleration", 0);
    _radialAccelVar = number(d, "radialAccelVariance", 0);
    _tangentialAccel = number(d, "tangentialAcceleration", 0);
    _tangentialAccelVar = number(d, "tangentialAccelVariance", 0);
    _rotationIsDir = number(d, "rotationIsDir", 0) != 0;

    // The orbit starts at the file's maximum radius and ends at its minimum, so particles spiral
    // inwards when the first is larger.
    _startRadius = number(d, "maxRadius", 0);
    _startRadiusVar = number(d, "maxRadiusVariance", 0);
    _endRadius = number(d, "minRadius", 0);
    _endRadiusVar = number(d, "minRadiusVariance", 0);
    _rotatePerSecond = number(d, "rotatePerSecond", 0);
    _rotatePerSecondVar = number(d, "rotatePerSecondVariance", 0);

    _life = std::max(0.0f, number(d, "particleLifespan", 0));
    _lifeVar = number(d, "particleLifespanVariance", 0);
    const float rate = number(d, "emissionRate", 0);
    // Without a rate, one is chosen that keeps the system about full: 200 particles living 4
    // seconds need 50 births a second. With no lifespan either, the rate is 0 and update emits
    // nothing.
    _emissionRate = rate > 0 ? rate : (_life > 0 ? static_cast<float>(_totalParticles) / _life : 0);

    const float positionType = number(d, "positionType", 0);
    _positionType = positionType == 1   ? PositionType::RELATIVE
                    : positionType == 2 ? PositionType::GROUPED
                                        : PositionType::FREE;
    // Only exactly -1 flips the vertical direction; other values count as 1.
    setYCoordFlipped(number(d, "yCoordFlipped", 1) == -1 ? -1.0f : 1.0f);

    // The result is not checked because a system without a texture still runs. setTexture picks a
    // default blend here, and the keys below then replace it.
    loadTexture(d, dirname);
    if (has(d, "blendFuncSource") || has(d, "blendFuncDestination"))
        setBlendFunc(BlendFunc(blendFactor(d, "blendFuncSource", gl::ONE),
                               blendFactor(d, "blendFuncDestination", gl::ONE_MINUS_SRC_ALPHA)));
    return true;
}

// Looks for a picture in order: next to the particle file, under the bare name, then inline in the
// dictionary. It sets whatever it found, null included, and returns whether there was a texture.
bool ParticleSystem::loadTexture(const ValueMap& d, const std::string& dirname) {
    const std::string name = text(d, "textureFileName");
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = nullptr;
    if (!name.empty()) {
        std::vector<std::string> candidates;
        if (!dirname.empty() && !FileUtils::isAbsolutePath(name)) candidates.push_back(dirname + name);
        candidates.push_back(name);
        for (const std::string& path : candidates) {
            // The cache is asked before the disk, so a texture registered under this key is found
            // even when no such file exists.
            if ((texture = cache->getTextureForKey(path))) break;
            if (FileUtils::getInstance()->isFileExist(path) && (texture = cache->addImage(path))) break;
        }
    }
    if (!texture) {
        const std::string data = text(d, "textureImageData");
        if (!data.empty()) {
            std::vector<unsigned char> encoded;
            Image* image = Image::create();
            if (particle_image::decodeImageData(data, encoded) &&
                image->initWithImageData(encoded.data(), encoded.size())) {
                // An inline picture is stored under its file name, the key the loop above looks
                // up; without a name, the configuration name makes the key.
                texture = cache->addImage(image, name.empty() ? "particle-image:" + _configName : name);
            } else {
                ENGINE_LOGW(kTag, "particle \"%s\": the inline picture does not decode", _configName.c_str());
            }
        }
    }
    if (!texture)
        ENGINE_LOGW(kTag, "particle \"%s\": no texture \"%s\"; particles draw as plain squares",
                    _configName.c_str(), name.c_str());
    setTexture(texture);
    return texture != nullptr;
}

// --- play -------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
}

// Ends emission only: particles already alive are still moved by update and fade out over their
// own lifetimes.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

const ParticleSystem::Particle& ParticleSystem::getParticle(int index) const {
    // An index outside the live range gets this shared default particle, since entries past
    // _particleCount hold leftovers of dead ones.
    static const Particle none;
    if (index < 0 || index >= _particleCount) return none;
    return _particles[static_cast<size_t>(index)];
}

Vec2 ParticleSystem::getParticleDrawPosition(int index) const {
    const Particle& p = getParticle(index);
    switch (_positionType) {
        case PositionType::FREE:
            // The birth point is kept in world space and brought back into today's node space. If
            // the node moved from x = 100 to x = 130, the offset is -30, so an unrotated, unscaled
            // emitter leaves its particles where they were.
            return p.pos + getWorldToNodeTransform().transformPoint(p.startPos);
        case PositionType::RELATIVE:
            // Takes back the node's own movement since birth: born at x = 10 with the node now at
            // 15, the particle shifts by -5 and stays put in the parent's space.
            return p.pos - (getPosition() - p.startPos);
        case PositionType::GROUPED:
            break;
    }
    return p.pos;
}

void ParticleSystem::addParticles(int count) {
    // Limits the request to the free entries; a count of zero or less adds nothing.
    count = std::min(count, _totalParticles - _particleCount);
    for (int i = 0; i < count; ++i) initParticle(_particles[static_cast<size_t>(_particleCount++)]);
}

// Draws a complete new particle from the settings and their variances. Each varied value takes
// numbers from the shared generator, so adding, removing or moving a draw changes what follows in
// a seeded run.
void ParticleSystem::initParticle(Particle& p) {
    // The entry may hold a dead particle, so it is reset first; fields the current mode does not
    // set keep their defaults.
    p = Particle();
    p.timeToLive = std::max(0.0f, vary(_life, _lifeVar));
    p.life = p.timeToLive;
    // Rates of change are per second of the particle's life; a particle born
    // dead has none.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    p.pos = Vec2(_sourcePosition.x + _posVar.x * randomMinus1To1(),
                 _sourcePosition.y + _posVar.y * randomMinus1To1());

    const Color4F start(
        clamp01(vary(_startColor.r, _startColorVar.r)), clamp01(vary(_startColor.g, _startColorVar.g)),
        clamp01(vary(_startColor.b, _startColorVar.b)), clamp01(vary(_startColor.a, _startColorVar.a)));
    const Color4F end(clamp01(vary(_endColor.r, _endColorVar.r)), clamp01(vary(_endColor.g, _endColorVar.g)),
                      clamp01(vary(_endColor.b, _endColorVar.b)), clamp01(vary(_endColor.a, _endColorVar.a)));
    p.color = start;
    // A channel going from 1 to 0 over a life of 2 seconds changes by -0.5 a second. The end
    // points are clamped before the difference is taken, so the fade runs between visible colours.
    p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                           (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);

    p.size = std::max(0.0f, vary(_startSize, _startSizeVar));
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE)
        p.deltaSize = (std::max(0.0f, vary(_endSize, _endSizeVar)) - p.size) * perSecond;

    const float startSpin = vary(_startSpin, _startSpinVar);
    const float endSpin = vary(_endSpin, _endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    switch (_positionType) {
        case PositionType::FREE:
            p.startPos = convertToWorldSpace(Vec2::ZERO);
            break;
        case PositionType::RELATIVE:
            p.startPos = getPosition();
            break;
        case PositionType::GROUPED:
            p.startPos = Vec2::ZERO;
            break;
    }

    const float angle = vary(_angle, _angleVar) * kDegToRad;
    if (_mode == Mode::GRAVITY) {
        const float speed = vary(_speed, _speedVar);
        // The angle counts counter-clockwise from the x axis: 90 degrees at speed 100 gives a
        // velocity of about (0, 100).
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = vary(_radialAccel, _radialAccelVar);
        p.tangentialAccel = vary(_tangentialAccel, _tangentialAccelVar);
        // Replaces the spin drawn above. Rotation is in clockwise degrees, hence the minus: a
        // particle flying straight up gets -90.
        if (_rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadToDeg;
    } else {
        // The centre must be saved before pos is overwritten below, as update recomputes the orbit
        // around it each step.
        p.centre = p.pos;
        p.radius = vary(_startRadius, _startRadiusVar);
        if (_endRadius != START_RADIUS_EQUAL_TO_END_RADIUS)
            p.deltaRadius = (vary(_endRadius, _endRadiusVar) - p.radius) * perSecond;
        p.angle = angle;
        p.radiansPerSecond = vary(_rotatePerSecond, _rotatePerSecondVar) * kDegToRad;
        // The minus signs put angle 0 on the left: with radius 50 the particle starts at centre +
        // (-50, 0). update uses the same formula, so the first step does not jump.
        p.pos = p.centre + Vec2(-std::cos(angle) * p.radius, -std::sin(angle) * p.radius * _yCoordFlipped);
    }
}

// Emits, then ages and moves. Particles born in this call go through the loop below too, so they
// lose dt of their life at once.
void ParticleSystem::update(float dt) {
    // A bad time step counts as zero, because a single NaN would stay in the clocks and positions.
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    if (_active && !_emissionPaused && _emissionRate > 0) {
        // Time is gathered only while there is room, so a full system does
        // not burst out a backlog when particles die.
        if (_particleCount < _totalParticles) _emitCounter += dt;
        // The slack keeps a whole number of periods (one frame at 60 a
        // second) from losing a particle to float error.
        const double due = static_cast<double>(_emitCounter) * _emissionRate + 1e-4;
        const int room = _totalParticles - _particleCount;
        // due is compared with the room before the cast, so a huge rate or time step cannot
        // overflow the int.
        const int births = due >= room ? room : static_cast<int>(due);
        if (births > 0) {
            addParticles(births);
            // Only the time used by the births is taken off and the rest carries over: at 10 a
            // second, a step of 0.25 makes 2 particles and leaves 0.05.
            _emitCounter -= static_cast<float>(births) / _emissionRate;
        }
        _elapsed += dt;
        // The clock advances only inside this block, so paused emission does not use up the
        // duration. A negative duration does not end.
        if (_duration >= 0 && _elapsed > _duration) stopSystem();
    }

    int i = 0;
    while (i < _particleCount) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        // Written as a negation so that a NaN lifetime also counts as dead.
        if (!(p.timeToLive > 0)) {
            // The last live particle fills the hole.
            p = _particles[static_cast<size_t>(--_particleCount)];
            // i stays where it is, because the particle moved into this entry has not been stepped
            // yet. With 5 alive and entry 1 dead, entry 4 moves to 1, the count becomes 4 and
            // entry 1 is looked at again. The order of particles is not kept.
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            Vec2 radial;
            const float length = p.pos.length();
            if (length > kTinyLength) radial = p.pos / length;
            // The radial direction turned a quarter counter-clockwise; it has to be computed
            // before radial is scaled below. At (3, 4) the direction is (0.6, 0.8), so a
            // tangential acceleration of 10 gives (-8, 6).
            const Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            radial *= p.radialAccel;
            p.dir += (_gravity + radial + tangential) * dt;
            // The position uses the velocity just updated. The vertical flip acts on the movement
            // only and leaves dir unflipped.
            p.pos.x += p.dir.x * dt;
            p.pos.y += p.dir.y * dt * _yCoordFlipped;
            if (_rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * kRadToDeg;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.centre +
                    Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * _yCoordFlipped);
        }
        // Colours may drift slightly outside 0..1 here; draw clamps them. The size is held at zero
        // or above because a negative one would turn the quad inside out.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (!_rotationIsDir || _mode != Mode::GRAVITY) p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!_active && _particleCount == 0 && _autoRemoveOnFinish) {
        unscheduleUpdate();
        // Must stay the last step: the parent may hold the last reference, and removal could then
        // destroy this object, so no member may be used afterwards.
        if (_parent) removeFromParentAndCleanup(true);
    }
}

// --- settings ---------------------------------------------------------------

void ParticleSystem::setTotalParticles(int total) {
    if (total > MAX_TOTAL_PARTICLES) {
        ENGINE_LOGW(kTag, "%d particles asked for; %d kept", total, MAX_TOTAL_PARTICLES);
        total = MAX_TOTAL_PARTICLES;
    }
    if (total < 0) total = 0;
    _totalParticles = total;
    _particles.resize(static_cast<size_t>(total));
    _particleCount = std::min(_particleCount, total);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    _texture.reset(texture);
    _texRect = Rect::ZERO;
    // A blend function chosen by the caller survives a change of texture; otherwise the texture's
    // own default applies.
    if (!_blendSet)
        _blendFunc = texture ? texture->getDefaultBlendFunc() : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    updateOpacityModifyRGB();
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& pixels) {
    setTexture(texture);
    // Set after setTexture, which resets the rectangle to the whole picture.
    _texRect = pixels;
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    _blendFunc = blend;
    _blendSet = true;
    updateOpacityModifyRGB();
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        setBlendFunc(BlendFunc::ADDITIVE);
        return;
    }
    // Clearing the flag hands the choice back to setTexture, which derives the blend function from
    // the current texture.
    _blendSet = false;
    setTexture(_texture.get());
}

void ParticleSystem::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
    // From here on the caller's choice stands, and updateOpacityModifyRGB no longer changes it.
    _opacityModifySet = true;
}

// Called whenever the texture or the blend function changes, since the answer depends on both.
void ParticleSystem::updateOpacityModifyRGB() {
    // A premultiplied texture drawn with a source factor of one needs its
    // vertex colours premultiplied too, or fading particles would brighten.
    if (!_opacityModifySet)
        _opacityModifyRGB = _texture && _texture->hasPremultipliedAlpha() && _blendFunc.src == gl::ONE;
}

void ParticleSystem::setGLProgramState(GLProgramState* state) { _programState.reset(state); }

// --- node -------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on entering and unscheduled in onExit, so the scheduler steps the system only
    // while it is on stage.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _particleCount == 0) return;

    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The rectangle is in pixels and is divided by the texture size: (32, 0, 32, 32) in a 64 by 64
    // texture gives u from 0.5 to 1 and v from 0 to 0.5. An empty rectangle keeps the whole
    // picture.
    if (_texture && _texRect.size.width > 0 && _texRect.size.height > 0 && _texture->getPixelsWide() > 0 &&
        _texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(_texture->getPixelsWide());
        const float h = static_cast<float>(_texture->getPixelsHigh());
        u0 = _texRect.getMinX() / w;
        u1 = _texRect.getMaxX() / w;
        v0 = _texRect.getMinY() / h;
        v1 = _texRect.getMaxY() / h;
    }

    const float opacity = _displayedOpacity / 255.0f;
    const float tintR = _displayedColor.r / 255.0f, tintG = _displayedColor.g / 255.0f,
                tintB = _displayedColor.b / 255.0f;
    // Inverted once for all particles, and only for FREE, whose birth points are in world space.
    // For a singular transform, inverse returns the identity and those points are used unchanged.
    const Mat4 worldToNode = _positionType == PositionType::FREE ? transform.inverse() : Mat4();
    const Vec2 moved = getPosition();

    _quads.resize(static_cast<size_t>(_particleCount));
    for (int i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        Vec2 at = p.pos;
        if (_positionType == PositionType::FREE)
            at += worldToNode.transformPoint(p.startPos);
        else if (_positionType == PositionType::RELATIVE)
            at -= moved - p.startPos;

        const float a = clamp01(p.color.a) * opacity;
        float r = clamp01(p.color.r) * tintR, g = clamp01(p.color.g) * tintG, b = clamp01(p.color.b) * tintB;
        // Premultiplies with the final alpha, node opacity included, so colour and coverage fade
        // together: red 1 at alpha 0.5 is stored as 128 in both channels.
        if (_opacityModifyRGB) {
            r *= a;
            g *= a;
            b *= a;
        }
        const Color4B c(channel(r), channel(g), channel(b), channel(a));

        const float half = p.size * 0.5f;
        // Clockwise degrees turn the corners by minus that angle.
        const float rad = -p.rotation * kDegToRad;
        const float cr = std::cos(rad), sr = std::sin(rad);
        // Turns a corner offset around the particle's centre. The result is in node space; the
        // transform handed to the renderer does the rest.
        auto corner = [&](float x, float y) {
            return Vec3(at.x + x * cr - y * sr, at.y + x * sr + y * cr, 0);
        };
        V3F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(i)];
        // The top corners take v0, the smaller texture coordinate, as the picture's first row is
        // its top.
        q.tl = {corner(-half, half), c, Tex2F(u0, v0)};
        q.bl = {corner(-half, -half), c, Tex2F(u0, v1)};
        q.tr = {corner(half, half), c, Tex2F(u1, v0)};
        q.br = {corner(half, -half), c, Tex2F(u1, v1)};
    }

    Material material;
    material.texture = _texture.get();
    material.programState = _programState.get();
    material.blend = _blendFunc;
    renderer->addQuadCommand(_globalZOrder, material, _quads.data(), _quads.size(), transform);
}

}  // namespace engine
