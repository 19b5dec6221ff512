/*
 * Runs a particle emitter whose look and motion come from timelines in a shared, named data
 * record. Initialising looks up the record, binds its timelines and resets the emitter. From then
 * on update is the driver: emit decides how many particles are due, addParticles fills new slots,
 * then particles are aged, culled, moved and turned into quads. Particle state sits in parallel
 * arrays, with the living packed into slots 0 to _particleCount - 1. Child emitters are kept in
 * lists indexed by the same slots, so births and deaths must treat both together.
 */
#include "qorCore/particle/ParticleSystemExtend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Camera.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"

using engine::Vec2;
using Data = kx::ExtendParticleData;

// Multiplies the frame delta in update, so 0.5 halves the pace of births, ageing and motion
// together.
float ParticleSystemExtend::globleTimeScale_ = 1.0f;
// Scales the count that emit reads from its timeline, before the cap at the allocated slots: with
// 0.5, a timeline value of 40 asks for 20.
float ParticleSystemExtend::__totalParticleCountFactor = 1.0f;
// While set, update returns early unless pauseStepTime_ is at least 1, which lets updates through
// in spite of the pause.
bool ParticleSystemExtend::allPause_ = false;
int32_t ParticleSystemExtend::pauseStepTime_ = 0;
int32_t ParticleSystemExtend::ParticleDebugShowOpacity = 50;
// Raw pointers to the emitters between onEnter and onExit. The reference taken in onEnter keeps
// them valid while they are listed.
std::vector<ParticleSystemExtend*> ParticleSystemExtend::__allInstances;

namespace {
constexpr const char* kTag = "particle";
constexpr int kPathActionTag = 345;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

kx::ExtendParticleDataManager* manager() {
    return kx::SingletonT<kx::ExtendParticleDataManager>::getInstance();
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The per-call generator of the births: a linear congruential sequence from
// one rand() seed, in unsigned 32-bit arithmetic, each draw a float in
// [-1, 1) built from 15 bits of the state.
class BirthRandom {
public:
    BirthRandom() : _seed(static_cast<uint32_t>(std::rand())) {}
    float next() {
        // The 15 low bits of the state become the top of the mantissa of a float in [2, 4), and
        // subtracting 3 centres it on zero. Bits of 0 give 2.0 and so -1; bits of 0x4000 give 3.0
        // and so 0.
        _seed = _seed * 134775813u + 1u;
        const uint32_t bits = 0x40000000u | ((_seed & 0x7FFFu) << 8);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f - 3.0f;
    }

private:
    uint32_t _seed;
};

// The constant rate that spreads a change over a whole life: 0.8 over 4 seconds gives 0.2. A life
// of 0 gives rate 0 instead of a division by zero.
float perSecond(float change, float life) { return life > 0 ? change / life : 0.0f; }
}  // namespace

ParticleSystemExtend::ParticleSystemExtend()
    : _startColor(1, 1, 1, 1), _startColorVar(0, 0, 0, 0), _endColor(1, 1, 1, 1), _endColorVar(0, 0, 0, 0) {}

ParticleSystemExtend::~ParticleSystemExtend() = default;

// --- setup ----------------------------------------------------------------------

bool ParticleSystemExtend::initWithTotalParticles(int numberOfParticles) {
    // The request is held between 1 and kMaxParticles, so zero or a negative count still yields
    // one slot.
    if (numberOfParticles > ParticleSystemQuadExtend::kMaxParticles) {
        ENGINE_LOGW(kTag, "emitter of %d particles cut to %d", numberOfParticles,
                    ParticleSystemQuadExtend::kMaxParticles);
        numberOfParticles = ParticleSystemQuadExtend::kMaxParticles;
    }
    if (numberOfParticles < 1) numberOfParticles = 1;
    if (!_particleData.init(numberOfParticles)) return false;
    // _allocatedParticles is the capacity that emit and addParticles check before they fill slots,
    // so it must not exceed what the arrays were initialised for.
    _totalParticles = _allocatedParticles = numberOfParticles;
    for (int i = 0; i < numberOfParticles; ++i) _particleData.atlasIndex[i] = i;
    _isActive = true;
    _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = 0;
    _emitterMode = 0;
    _isAutoRemoveOnFinish = false;
    return true;
}

bool ParticleSystemExtend::initWithExtendParticalDataNamePath(const std::string& path) {
    // Stored before the lookup, so that an emitter with no record of its own still has the path
    // from which addParticleSystem builds its children's paths.
    _path = path;
    const Data* data = manager()->getParticleDataByNamePath(path);
    if (!data) return false;
    _data = data;
    // The order matters: the checkers must be bound before the life timeline is sampled, and the
    // refresh must come before that sample too because it sets _duration.
    _data->bindTimeLineCheckers(_checkers);
    refreshBaseOptionsFromExtendParticleData();
    // Life at the start of the duration. emit divides by _life before addParticles has sampled it
    // for the first time, so it needs a value here.
    _initialLife = _checkers[Data::TL_Life].getTimeLineValue(0, _duration);
    _life = _initialLife;
    return true;
}

// Copies the record's fixed options, then picks the texture and resets. The reset drops the living
// particles, so a refresh during play restarts the effect. Without a record nothing changes.
void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData() {
    if (!_data) return;
    _emitterMode = _data->emitterMode;
    setBlendFunc(_data->blendFunc);
    _duration = _data->duration;
    _isLoop = _data->isLoop;
    _repeatCount = _data->repeatCount;
    _isSeparateSize = _data->isSeparateSize;
    // One flag in the record serves both modes. The member of the mode not in use keeps its former
    // value.
    if (_emitterMode == 0)
        _rotationIsDir = _data->isRotationIsDir;
    else
        _faceMovement = _data->isRotationIsDir;
    _isContinuous = _data->isContinuous;
    _positionType = _data->positionType;
    setTotalParticles(_data->totalParticles);
    chooseTexture();
    resetSystem();
}

// Walks a path of child names and refreshes the emitters at its end. With {"a", "b"}, this emitter
// removes "a" and passes {"b"} to its children of that name, which refresh their own "b" children.
// An empty path or an unknown name changes nothing.
void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData(std::vector<std::string>& parts) {
    if (parts.empty()) return;
    auto found = _childSystems.find(parts.front());
    if (found == _childSystems.end()) return;
    parts.erase(parts.begin());
    for (auto& child : found->second) {
        if (parts.empty()) {
            child->refreshBaseOptionsFromExtendParticleData();
        } else {
            // The callee erases the front of its argument, so each sibling needs its own copy of
            // the remaining path.
            std::vector<std::string> rest = parts;
            child->refreshBaseOptionsFromExtendParticleData(rest);
        }
    }
}

// Picks the image in order of preference: a frame sequence in the atlas, a still frame in the
// atlas, the whole atlas image; or, without an atlas name, a sequence image and then a plain
// texture. Needs _data to be set.
void ParticleSystemExtend::chooseTexture() {
    kx::ExtendParticleDataManager* m = manager();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Cleared first, because the early returns below must not leave a sequence from an earlier
    // record active with a new texture.
    _dynamic = nullptr;
    _clip = nullptr;
    _frameRects = nullptr;
    const kx::ParticleDynamicTextrueData* dynamic =
        _data->dynamicTextureName.empty() ? nullptr : m->getDynamicTextureData(_data->dynamicTextureName);
    const kx::ParticleClipTextureData* clip =
        dynamic ? m->getClipTextureData(dynamic->clipTextureName) : nullptr;
    // A sequence needs its description, its clip and at least one step. addParticles relies on the
    // last point when it indexes the steps of _dynamic.
    const bool sequence = dynamic && clip && !dynamic->steps.empty();

    if (!_data->packedName.empty()) {
        const kx::PackedInfo* atlas = m->getPackedData(_data->packedName);
        // Once a record names an atlas, a missing atlas or image ends the search here; the
        // standalone textures below are not tried, and the present texture stays.
        if (!atlas) return;
        engine::Texture2D* texture = cache->addImage(atlas->imageFile);
        if (!texture) return;
        if (sequence) {
            const std::vector<engine::Rect>* frames = atlas->getFrame(clip->image);
            if (frames && !frames->empty()) {
                // The three pointers are set together and only after the frames are known to
                // exist, so a non-null _dynamic comes with a usable _clip.
                setTexture(texture);
                _dynamic = dynamic;
                _clip = clip;
                _frameRects = frames;
                return;
            }
        }
        const std::vector<engine::Rect>* frames = atlas->getFrame(_data->texture);
        if (frames && !frames->empty())
            setTextureWithRect(texture, frames->front());
        else
            setTexture(texture);
        return;
    }
    // A standalone sequence image leaves _frameRects null, which sets it apart from a sequence cut
    // from an atlas.
    if (sequence && !clip->image.empty()) {
        if (engine::Texture2D* texture = cache->addImage(clip->image)) {
            setTexture(texture);
            _dynamic = dynamic;
            _clip = clip;
            return;
        }
    }
    if (_data->texture.empty()) return;
    if (engine::Texture2D* texture = cache->addImage(_data->texture)) setTexture(texture);
}

// --- play -------------------------------------------------------------------------

void ParticleSystemExtend::resetSystem() {
    scheduleUpdateWithPriority(1);
    // An action still running under the path tag is stopped before the path is started again, so
    // that the two do not both steer the node.
    stopActionByTag(kPathActionTag);
    if (_data && !_data->pathName.empty()) manager()->runPathToNode(_data->pathName, this);
    _burstTimer = 0;
    _isEmissionPaused = false;
    _loopsDone = 0;
    _emitCounter = 0;
    _elapsed = 0;
    _prevElapsed = 0;
    // Dropping the count is enough to discard the particles: slots at or above it count as free,
    // and addParticles refills them.
    _particleCount = 0;
    _isActive = true;
    // No particle is alive after a reset, so the child emitters wait for
    // their particles' births again.
    for (auto& list : _childSystems)
        for (auto& child : list.second) {
            // Reset has to come before the pause, since resetSystem clears the pause flag of the
            // child.
            child->resetSystem();
            child->pauseEmissions();
        }
}

// Ends births but not the particles already out: with _isActive false, update skips emission and
// the clock, yet goes on ageing, moving and drawing what is alive. Child emitters are stopped the
// same way.
void ParticleSystemExtend::stopSystem() {
    _isActive = false;
    _isEmissionPaused = true;
    _elapsed = _duration;
    _loopsDone = _repeatCount;
    _emitCounter = 0;
    for (auto& list : _childSystems)
        for (auto& child : list.second) child->stopSystem();
}

// Blocks births here and in the children, while the clock and the living particles carry on.
// addParticles is where the flag takes effect.
void ParticleSystemExtend::pauseEmissions() {
    _isEmissionPaused = true;
    for (auto& list : _childSystems)
        for (auto& child : list.second) child->pauseEmissions();
}

void ParticleSystemExtend::resumeEmissions() {
    _isEmissionPaused = false;
    for (auto& list : _childSystems)
        for (auto& child : list.second) child->resumeEmissions();
}

// --- child emitters ---------------------------------------------------------------

void ParticleSystemExtend::addParticleSystem(std::vector<std::string>& parts, int zOrder) {
    // The path is consumed from the front, level by level. With _path "fire" and parts {"smoke",
    // "spark"}, this emitter makes children for "fire\smoke", and each of those then makes its own
    // for "fire\smoke\spark".
    if (parts.empty()) return;
    const std::string name = parts.front();
    parts.erase(parts.begin());
    const std::string childPath = _path + "\\" + name;
    auto found = _childSystems.find(name);
    if (found == _childSystems.end()) {
        // Only the last name of a path must have a record. A level in between may lack one and
        // then merely carries its children, since update does nothing without _data.
        if (parts.empty() && !manager()->getParticleDataByNamePath(childPath)) return;
        ChildList list;
        // One child emitter per particle slot, so that list index i belongs to particle i. If a
        // creation fails the list stays shorter, and childOfSlot answers null for the slots beyond
        // it.
        for (int i = 0; i < _totalParticles; ++i) {
            ParticleSystemQuadExtend* child = ParticleSystemQuadExtend::create();
            if (!child) break;
            child->setCascadeOpacityEnabled(true);
            child->setName(name);
            child->setEventTarget(getEventTarget());
            child->initWithExtendParticalDataNamePath(childPath);
            // Silent until a particle is born in its slot; step 9 of addParticles resumes it.
            child->pauseEmissions();
            addChild(child, zOrder);
            list.emplace_back(child);
        }
        found = _childSystems.emplace(name, std::move(list)).first;
        if (parts.empty()) return;
    } else if (parts.empty()) {
        // The name exists already and nothing lies below it, so no second set of children is made.
        return;
    }
    for (auto& child : found->second) {
        std::vector<std::string> rest = parts;
        child->addParticleSystem(rest, zOrder);
    }
}

// Null for a slot outside the list, so callers must test the result before use.
ParticleSystemExtend* ParticleSystemExtend::childOfSlot(const ChildList& list, int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < list.size() ? list[static_cast<size_t>(slot)].get()
                                                                : nullptr;
}

// --- timelines --------------------------------------------------------------------

float ParticleSystemExtend::emitterValue(int type) {
    // Samples a timeline at the emitter's clock, so the value is the same for a whole batch of
    // births.
    return _checkers[static_cast<size_t>(type)].getTimeLineValue(_elapsed, _duration);
}

float ParticleSystemExtend::particleValue(int type, int i) {
    // Samples at the particle's own age, which is its full life minus the time left: with a life
    // of 4 and 1 left, the timeline is read at 3 of 4.
    const float life = _particleData.totalTimeToLive[i];
    return _checkers[static_cast<size_t>(type)].getTimeLineValue(life - _particleData.timeToLive[i], life);
}

// --- births -----------------------------------------------------------------------

void ParticleSystemExtend::addParticles(int count) {
    // Births are refused while paused, whatever emit has worked out. Callers cannot tell from the
    // call whether any particle was added.
    if (_isEmissionPaused) return;
    // The batch is cut to the free slots. From here on count is the true batch size, which the fan
    // spacing below depends on.
    count = std::min(count, _allocatedParticles - _particleCount);
    if (count <= 0) return;
    // New particles take the slots right behind the living ones, which keeps the living range free
    // of gaps. The loops below write to first up to end - 1.
    const int first = _particleCount;
    const int end = first + count;
    _particleCount = end;
    ParticleDataExtend& d = _particleData;
    BirthRandom random;
    // R draws afresh at each use and E samples an emitter timeline. The draws share one sequence,
    // so adding, removing or reordering one changes the later values of the batch.
    auto R = [&random] { return random.next(); };
    auto E = [this](int type) { return emitterValue(type); };

    // 1. Life, and the first step of a frame sequence.
    _life = E(Data::TL_Life);
    _lifeVar = E(Data::TL_LifeVar);
    for (int i = first; i < end; ++i) {
        // The three times start equal, so age and event progress begin at 0. A variation larger
        // than the base could make life negative; it is cut to 0, and such a particle dies in the
        // same update.
        const float life = std::max(0.0f, _life + _lifeVar * R());
        d.timeToLive[i] = d.prevTimeToLive[i] = d.totalTimeToLive[i] = life;
    }
    if (_dynamic) {
        const int steps = static_cast<int>(_dynamic->steps.size());
        for (int i = first; i < end; ++i) {
            // With a random start, particles of one batch run through the sequence out of step.
            // The hold time comes from the step chosen, not from the first one.
            const int step = _dynamic->isRandomStart ? engine::randomInt(0, steps - 1) : 0;
            d.frameStep[i] = step;
            d.frameHold[i] = _dynamic->steps[static_cast<size_t>(step)].second;
        }
    }

    // 2. Where in the zone, as an offset from the source position.
    const float a = E(Data::TL_ZoneWidth) / 2, b = E(Data::TL_ZoneHeight) / 2;
    // Half extents: multiplied by a draw in [-1, 1), they cover the full width and height around
    // the source.
    _posVar = Vec2(a, b);
    const bool outline = _data && _data->isOutline;
    const int shape = _data ? _data->zoneShape : 0;
    const kx::ParticleCustomCreateZoneData* zone =
        shape == 2 && _data ? manager()->getCustomCreateZoneData(_data->customZoneName) : nullptr;
    // The share of births placed by their x rather than their y. A zone of 300 by 100 gives 150 /
    // 200 = 0.75, so about three births in four fall on the horizontal sides, in line with their
    // length. A zone without size takes 1 to avoid 0 / 0.
    const float edgeShare = a + b == 0 ? 1.0f : a / (a + b);
    for (int i = first; i < end; ++i) {
        float x = 0, y = 0;
        if (shape == 2) {
            if (!zone || zone->points.empty()) continue;
            const int32_t point = zone->points[static_cast<size_t>(
                engine::randomInt(0, static_cast<int>(zone->points.size()) - 1))];
            // A random point of the custom zone, relative to its anchor and with y turned over,
            // then scattered by the half extents. Point (30, 10) with anchor (20, 20) gives (10,
            // 10) before the scatter.
            x = (kx::ParticleCustomCreateZoneData::pointX(point) - zone->anchorX) + a * R();
            y = -(kx::ParticleCustomCreateZoneData::pointY(point) - zone->anchorY) + b * R();
        } else if (shape == 1) {
            const float r = R();
            bool firstIsX = std::fabs(r) <= edgeShare;
            float lead = 0;
            if (firstIsX) {
                x = R() * a;
                lead = x;
                const float sign = R() < 0 ? -1.0f : 1.0f;
                // Solves the ellipse for the other coordinate, on a random side. With a = 100, b =
                // 50 and x = 60, the root is 0.8 and y is 40 or -40. The max guards the root
                // against rounding below zero, and a = 0 falls back to a line instead of dividing
                // by zero.
                y = a == 0 ? R() * b : sign * b * std::sqrt(std::max(0.0f, 1 - x * x / (a * a)));
            } else {
                y = R() * b;
                lead = y;
                const float sign = R() < 0 ? -1.0f : 1.0f;
                x = b == 0 ? R() * a : sign * a * std::sqrt(std::max(0.0f, 1 - y * y / (b * b)));
            }
            if (!outline) {
                // A point inside, on the same ray.
                const float scale = std::fabs(R());
                if (lead != 0) {
                    x *= scale;
                    y *= scale;
                }
            }
        } else if (outline) {
            const float r = R();
            // Rectangle outline: one coordinate runs freely along a side while the other is fixed
            // to one of the two edges.
            if (std::fabs(r) <= edgeShare) {
                x = R() * a;
                y = R() < 0 ? -b : b;
            } else {
                x = R() < 0 ? -a : a;
                y = R() * b;
            }
        } else {
            x = a * R();
            y = b * R();
        }
        d.x[i] = _sourcePosition.x + x;
        d.y[i] = _sourcePosition.y + y;
        // The previous position equals the present one at birth, so a new particle starts with no
        // movement behind it.
        d.posx[i] = d.x[i];
        d.posy[i] = d.y[i];
    }

    // 3. Colours.
    if (_checkers[Data::TL_StartRed].exists()) {
        // The presence of the start red timeline decides for the whole set. Channels are stored as
        // 0 to 255 and used as 0 to 1, so 51 becomes 0.2.
        _startColor = engine::Color4F(E(43) / 255, E(44) / 255, E(45) / 255, E(46) / 255);
        _startColorVar = engine::Color4F(E(47) / 255, E(48) / 255, E(49) / 255, E(50) / 255);
        _endColor = engine::Color4F(E(51) / 255, E(52) / 255, E(53) / 255, E(54) / 255);
        _endColorVar = engine::Color4F(E(55) / 255, E(56) / 255, E(57) / 255, E(58) / 255);
    } else {
        _startColor = _endColor = engine::Color4F(1, 1, 1, 1);
        _startColorVar = _endColorVar = engine::Color4F(0, 0, 0, 0);
    }
    const int colorMode = _data ? _data->colorMode : 0;
    // Mode 3 changes colour but not alpha, mode 2 alpha but not colour, mode 1 neither. Mode 0 and
    // values out of range change both.
    const bool rgbChanges = colorMode == 0 || colorMode == 3 || colorMode < 0 || colorMode > 3;
    const bool alphaChanges = colorMode == 0 || colorMode == 2 || colorMode < 0 || colorMode > 3;
    const bool shareColor = _data && _data->isShareStartColor;
    for (int i = first; i < end; ++i) {
        const float life = d.totalTimeToLive[i];
        // A child emitter that inherits takes the colour and the rates of its parent's particle as
        // they were at that particle's birth, and skips its own colour settings.
        if (_hasInheritedColor) {
            d.colorR[i] = _inheritedColor.r, d.colorG[i] = _inheritedColor.g;
            d.colorB[i] = _inheritedColor.b, d.colorA[i] = _inheritedColor.a;
            d.deltaColorR[i] = _inheritedDeltaColor.r, d.deltaColorG[i] = _inheritedDeltaColor.g;
            d.deltaColorB[i] = _inheritedDeltaColor.b, d.deltaColorA[i] = _inheritedDeltaColor.a;
            continue;
        }
        // The start colour is shared within this batch, not with earlier ones. End colours are
        // still drawn per particle, so shared starts may drift apart.
        if (shareColor && i > first) {
            d.colorR[i] = d.colorR[first], d.colorG[i] = d.colorG[first];
            d.colorB[i] = d.colorB[first], d.colorA[i] = d.colorA[first];
        } else {
            d.colorR[i] = clamp01(_startColor.r + _startColorVar.r * R());
            d.colorG[i] = clamp01(_startColor.g + _startColorVar.g * R());
            d.colorB[i] = clamp01(_startColor.b + _startColorVar.b * R());
            d.colorA[i] = clamp01(_startColor.a + _startColorVar.a * R());
        }
        // Slots are reused, so the rates of a former particle must be cleared where the mode sets
        // none.
        d.deltaColorR[i] = d.deltaColorG[i] = d.deltaColorB[i] = d.deltaColorA[i] = 0;
        if (rgbChanges) {
            // The end value is clamped before the rate is taken, so the colour reaches it exactly
            // when life runs out. From 0.2 to 1.0 over 4 seconds is 0.2 per second.
            d.deltaColorR[i] = perSecond(clamp01(_endColor.r + _endColorVar.r * R()) - d.colorR[i], life);
            d.deltaColorG[i] = perSecond(clamp01(_endColor.g + _endColorVar.g * R()) - d.colorG[i], life);
            d.deltaColorB[i] = perSecond(clamp01(_endColor.b + _endColorVar.b * R()) - d.colorB[i], life);
        }
        if (alphaChanges)
            d.deltaColorA[i] = perSecond(clamp01(_endColor.a + _endColorVar.a * R()) - d.colorA[i], life);
    }

    // 4. Sizes.
    const bool shareSize = _data && _data->isShareStartSize;
    const bool constantSize = _data && _data->isConstantSize;
    if (!_isSeparateSize) {
        _startSize = E(24), _startSizeVar = E(25), _endSize = E(26), _endSizeVar = E(27);
        for (int i = first; i < end; ++i) {
            d.size[i] =
                shareSize && i > first ? d.size[first] : std::max(0.0f, _startSize + _startSizeVar * R());
            // An end size of -1 means that the start size is kept, whatever the end variation
            // says.
            d.deltaSize[i] = _endSize == -1 || constantSize
                                 ? 0.0f
                                 : perSecond(std::max(0.0f, _endSize + _endSizeVar * R()) - d.size[i],
                                             d.totalTimeToLive[i]);
        }
    } else {
        // Width and height have separate timelines and draws, so the proportions may change over
        // life. Here an end value of -1 has no special meaning and is cut to 0.
        const float sw = E(29), swv = E(30), ew = E(31), ewv = E(32);
        const float sh = E(34), shv = E(35), eh = E(36), ehv = E(37);
        for (int i = first; i < end; ++i) {
            const float life = d.totalTimeToLive[i];
            if (shareSize && i > first) {
                d.width[i] = d.width[first];
                d.height[i] = d.height[first];
            } else {
                d.width[i] = std::max(0.0f, sw + swv * R());
                d.height[i] = std::max(0.0f, sh + shv * R());
            }
            d.deltaWidth[i] =
                constantSize ? 0.0f : perSecond(std::max(0.0f, ew + ewv * R()) - d.width[i], life);
            d.deltaHeight[i] =
                constantSize ? 0.0f : perSecond(std::max(0.0f, eh + ehv * R()) - d.height[i], life);
        }
    }

    // 5. Spin, around one base rotation.
    _startSpin = E(39), _startSpinVar = E(40), _endSpin = E(41), _endSpinVar = E(42);
    const float base = E(59), baseVar = E(60);
    for (int i = first; i < end; ++i) {
        // One draw shifts start and end alike, so the base variation turns the particle without
        // changing how far it spins. With base 90, start 0, end 180, no variations and a life of
        // 2, it goes from 90 to 270 at 90 per second.
        const float around = base + baseVar * R();
        d.rotation[i] = around + _startSpin + _startSpinVar * R();
        d.deltaRotation[i] =
            perSecond(around + _endSpin + _endSpinVar * R() - d.rotation[i], d.totalTimeToLive[i]);
    }

    // 6. Where the emitter was.
    Vec2 start;
    // The emitter's place at birth, in world space for type 0 and in the parent's space for type
    // 1. getParticleNodePosition uses it to undo later movement of the emitter. Other types store
    // zero and follow the emitter.
    if (_positionType == 0)
        start = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == 1)
        start = getPosition();
    for (int i = first; i < end; ++i) {
        d.startPosX[i] = start.x;
        d.startPosY[i] = start.y;
    }

    _angle = E(Data::TL_Angle), _angleVar = E(Data::TL_AngleVar);
    if (_emitterMode == 0) {
        // 7. Gravity mode.
        _radialAccel = E(12), _radialAccelVar = E(13), _tangentialAccel = E(14), _tangentialAccelVar = E(15);
        _speed = E(7), _speedVar = E(8);
        const bool fan = _data && _data->isFan;
        // Drawn once for the batch, so the whole fan swings as a unit instead of its particles
        // scattering separately.
        const float fanBase = fan ? _angle + _angleVar * R() : 0.0f;
        const float fanHalf = fan ? E(Data::TL_FanHalfAngle) : 0.0f;
        const float fanJitter = fan ? E(Data::TL_FanJitter) : 0.0f;
        for (int i = first; i < end; ++i) {
            d.radialAccel[i] = _radialAccel + _radialAccelVar * R();
            d.tangentialAccel[i] = _tangentialAccel + _tangentialAccelVar * R();
            float radians;
            // Inherited from the parent's particle and already in radians, so it takes precedence
            // over the fan and the emitter's own angle without conversion.
            if (_hasInheritedAngle) {
                radians = _inheritedAngle;
            } else if (fan) {
                float degrees = fanBase;
                // Spreads the batch evenly from the lower edge. With base 90, half angle 45, four
                // particles and no jitter, the angles are 45, 67.5, 90 and 112.5. The upper edge
                // is left out, so a half angle of 180 does not put two particles on the same ray.
                if (fanHalf > 0)
                    degrees = fanBase - fanHalf + (i - first) * (2 * fanHalf / count) + fanJitter * R();
                radians = degrees * kDegToRad;
            } else {
                radians = (_angle + _angleVar * R()) * kDegToRad;
            }
            const float speed = _hasInheritedSpeed ? _inheritedSpeed : _speed + _speedVar * R();
            d.dirX[i] = std::cos(radians) * speed;
            d.dirY[i] = std::sin(radians) * speed;
            // Replaces the rotation from step 5 with the direction of flight. The sign is turned,
            // so rotation grows opposite to the angle of atan2.
            if (_rotationIsDir) d.rotation[i] = -std::atan2(d.dirY[i], d.dirX[i]) * 57.29578f;
            // Passes the final angle and speed to the slot's child emitters for their own later
            // births. This happens in gravity mode alone, as radius mode has no direction or speed
            // to pass on.
            for (auto& list : _childSystems) {
                ParticleSystemExtend* child = childOfSlot(list.second, i);
                if (!child || !child->_data) continue;
                if (child->_data->isInheritAngle) {
                    child->_hasInheritedAngle = true;
                    child->_inheritedAngle = radians;
                }
                if (child->_data->isInheritSpeed) {
                    child->_hasInheritedSpeed = true;
                    child->_inheritedSpeed = speed;
                }
            }
        }
    } else {
        // 8. Radius mode.
        _startRadius = E(18), _startRadiusVar = E(19), _endRadius = E(20), _endRadiusVar = E(21);
        _rotatePerSecond = E(22), _rotatePerSecondVar = E(23);
        for (int i = first; i < end; ++i) {
            d.radius[i] = _startRadius + _startRadiusVar * R();
            d.angle[i] = (_angle + _angleVar * R()) * kDegToRad;
            // Despite its name the array holds radians per second after this conversion, as
            // moveParticles adds it straight to an angle in radians.
            d.degreesPerSecond[i] = (_rotatePerSecond + _rotatePerSecondVar * R()) * kDegToRad;
            // An end radius of -1 keeps the start radius, so the particle circles at a constant
            // distance.
            d.deltaRadius[i] = _endRadius == -1 ? 0.0f
                                                : perSecond(_endRadius + _endRadiusVar * R() - d.radius[i],
                                                            d.totalTimeToLive[i]);
        }
    }

    // 9. The slot's child emitters start with their particle.
    for (auto& list : _childSystems)
        for (int i = first; i < end; ++i) {
            ParticleSystemExtend* child = childOfSlot(list.second, i);
            if (!child) continue;
            // Resumed, not reset: the child's clock continues from wherever it stands.
            child->resumeEmissions();
            // Must follow step 3, since it copies the finished colour and rates of the particle.
            if (child->_data && child->_data->isInheritColor) {
                child->_hasInheritedColor = true;
                child->_inheritedColor = engine::Color4F(d.colorR[i], d.colorG[i], d.colorB[i], d.colorA[i]);
                child->_inheritedDeltaColor =
                    engine::Color4F(d.deltaColorR[i], d.deltaColorG[i], d.deltaColorB[i], d.deltaColorA[i]);
            }
        }
}

// --- update -----------------------------------------------------------------------

void ParticleSystemExtend::emit(float dt) {
    int target = static_cast<int>(emitterValue(Data::TL_ParticleCount) * __totalParticleCountFactor);
    target = std::min(target, _allocatedParticles);
    const int room = _allocatedParticles - _particleCount;
    if (!_isContinuous) {
        const int n = std::min(target, room);
        // Without an interval timeline, a burst is due on each update while there is room. With
        // one, the timer starts at 0, so the first burst waits for the interval to pass.
        if (!_checkers[Data::TL_BurstInterval].exists()) {
            if (n > 0) addParticles(n);
        } else if (n >= 1 && _burstTimer >= emitterValue(Data::TL_BurstInterval)) {
            addParticles(n);
            _burstTimer = 0;
        } else {
            _burstTimer += dt;
        }
        return;
    }
    // A life of 0 (or less) gives no rate, not an endless one.
    const float rate = _life > 0 && target > 0 ? target / _life : 0.0f;
    // Dividing the wanted number by the life replaces particles about as fast as they die: 50
    // wanted with a life of 2 seconds gives 25 births per second.
    _emissionRate = rate;
    if (rate == 0) return;
    // Time is saved up only while a slot is free. A full emitter would otherwise release a backlog
    // at once when particles die.
    if (room > 0) {
        _emitCounter += dt;
        // The forced first particle below can leave the counter in debt; what remains of the debt
        // is dropped here.
        if (_emitCounter < 0) _emitCounter = 0;
    }
    // The counter holds unspent seconds and a birth costs 1 / rate of them. At 25 per second, 0.1
    // seconds give 2.5, so two are born and 0.02 seconds remain. The limit is applied as a float,
    // before the cast, so a huge product cannot overflow the int.
    int k = static_cast<int>(std::min(static_cast<float>(room), _emitCounter * rate));
    // The first particle of a duration comes at once.
    if (room > 0 && k < 1 && _elapsed == 0) k = 1;
    if (k > 0) addParticles(k);
    // The time is spent even when addParticles refuses because of a pause, so resuming does not
    // bring a flood of overdue births.
    _emitCounter -= k / rate;
}

void ParticleSystemExtend::fireEvent(const kx::EventData& event, const Vec2& nodePosition) {
    engine::Node* target = getEventTarget();
    Vec2 position;
    // For a nonzero type the position is converted from this node's space to the space of the
    // target's parent, the one in which the target itself is placed. Otherwise the default
    // position goes to the manager.
    if (event.type != 0 && target) {
        const Vec2 world = convertToWorldSpace(nodePosition);
        engine::Node* parent = target->getParent();
        position = parent ? parent->convertToNodeSpace(world) : world;
    }
    manager()->fireEvent(event, this, target, position);
}

// An event fires once, when its clock passes its percent: percents in
// (previous, now], and 0 itself while the clock starts from 0.
static bool passes(float percent, float previous, float now) {
    // Half-open, so neighbouring updates do not both fire an event: 50 fires on the step from 48
    // to 50 but not on the next, from 50 to 52.
    return percent <= now && (percent > previous || (previous <= 0 && percent >= previous));
}

void ParticleSystemExtend::fireParticleEvents(int i) {
    const ParticleDataExtend& d = _particleData;
    const float life = d.totalTimeToLive[i];
    // Progress in percent of life, before and after this update. With a life of 4 and the time
    // left falling from 2.1 to 1.9, it goes from 47.5 to 52.5 and an event at 50 fires. A life of
    // 0 counts as the full run from 0 to 100, so its events still fire.
    const float previous = life > 0 ? (life - d.prevTimeToLive[i]) * 100 / life : 0.0f;
    const float now = life > 0 ? (life - d.timeToLive[i]) * 100 / life : 100.0f;
    for (const kx::EventData& event : _data->particleEvents) {
        // Stopping here relies on the events being sorted by rising percent.
        if (event.percent > now) break;
        if (passes(event.percent, previous, now)) fireEvent(event, getParticleNodePosition(i));
    }
}

// Removes dead particles by moving the last living one into the gap. With five alive and slot 1
// dead, slot 4 moves to slot 1 and four remain. The order of the particles is therefore not kept.
void ParticleSystemExtend::killParticles() {
    ParticleDataExtend& d = _particleData;
    int i = 0;
    while (i < _particleCount) {
        if (d.timeToLive[i] > 0) {
            ++i;
            continue;
        }
        if (!_data->deathGroupName.empty()) {
            if (kx::ParticleGroup* group = manager()->createParticleGroupByName(_data->deathGroupName)) {
                group->setTag(kx::ExtendParticleDataManager::kSpawnedGroupTag);
                addChild(group);
                group->setCameraMask(getCameraMask());
                // Read before the slot is overwritten below, so the group appears where the
                // particle died.
                group->setPosition(getParticleNodePosition(i));
            }
        }
        const int last = _particleCount - 1;
        for (auto& list : _childSystems) {
            // The child stops giving birth with its particle, but particles it has already
            // released live on.
            if (ParticleSystemExtend* child = childOfSlot(list.second, i)) child->pauseEmissions();
            // The lists must follow the same move as the arrays, or a child emitter would end up
            // on another particle. Swapping rather than copying also keeps the paused child for
            // the next birth in the freed slot.
            if (i != last && static_cast<size_t>(last) < list.second.size())
                std::swap(list.second[static_cast<size_t>(i)], list.second[static_cast<size_t>(last)]);
        }
        // The index does not advance after this, because the particle moved in has not been
        // checked yet.
        d.copyParticle(i, last);
        --_particleCount;
    }
}

bool ParticleSystemExtend::checkFinished() {
    // A looping emitter does not finish. Others need their clock past the duration, no living
    // particles and their repeats done, so an emitter paused before its last repeat stays alive.
    if (_isLoop || !(_elapsed > _duration) || _particleCount != 0 || _loopsDone < _repeatCount) return false;
    unscheduleUpdate();
    if (_stoppedCallback) {
        // Called through a copy, since the callback may replace or clear the member while it runs.
        auto stopped = _stoppedCallback;
        stopped();
    }
    if (_data->isAutoRemove) {
        if (_finishedCallback) {
            auto finished = _finishedCallback;
            finished();
        }
        // In debug mode the finished emitter is hidden and stays in the tree.
        if (manager()->isDebug())
            setVisible(false);
        else
            removeFromParent();
    }
    return true;
}

void ParticleSystemExtend::moveParticles(float dt) {
    ParticleDataExtend& d = _particleData;
    const int n = _particleCount;
    // Puts the slot's child emitters on the particle, so their births start from its present
    // place.
    auto follow = [&](int i) {
        for (auto& list : _childSystems)
            if (ParticleSystemExtend* child = childOfSlot(list.second, i))
                child->setPosition(Vec2(d.x[i], d.y[i]));
    };
    if (_emitterMode == 0) {
        _gravity = Vec2(emitterValue(Data::TL_GravityX), emitterValue(Data::TL_GravityY));
        const float radialFactor = emitterValue(Data::TL_RadialAccelFactor) / 100;
        const float tangentialFactor = emitterValue(Data::TL_TangentialAccelFactor) / 100;
        const bool turns = _checkers[Data::TL_DirectionTurn].exists();
        for (int i = 0; i < n; ++i) {
            // Stays at its default for a particle practically on the origin, where the division by
            // length would fail and no outward direction exists.
            Vec2 radial;
            const float length = std::sqrt(d.x[i] * d.x[i] + d.y[i] * d.y[i]);
            if (length >= 2e-37f) radial = Vec2(d.x[i] / length, d.y[i] / length);
            // A quarter turn from the outward direction. It has to be taken before radial is
            // scaled, or the radial acceleration would leak into the sideways pull.
            Vec2 tangential(-radial.y, radial.x);
            radial = radial * (d.radialAccel[i] * radialFactor);
            tangential = tangential * (d.tangentialAccel[i] * tangentialFactor);
            // Velocity is updated before position, so this update's acceleration already counts in
            // this update's movement.
            d.dirX[i] += (_gravity.x + radial.x + tangential.x) * dt;
            d.dirY[i] += (_gravity.y + radial.y + tangential.y) * dt;
            if (_rotationIsDir) d.rotation[i] = -std::atan2(d.dirY[i], d.dirX[i]) * 57.29578f;
            if (turns) {
                const float t = particleValue(Data::TL_DirectionTurn, i);
                // A NaN would otherwise enter the stored velocity and stay there for the rest of
                // the particle's life.
                if (t != 0 && !std::isnan(t)) {
                    const float speed = std::sqrt(d.dirX[i] * d.dirX[i] + d.dirY[i] * d.dirY[i]);
                    // Heading measured clockwise from up, in degrees. The sines and cosines below
                    // turn it by t while keeping the speed: a particle flying right has heading
                    // 90, and t = 90 sends it straight down.
                    float heading = std::atan2(d.dirX[i], d.dirY[i]) * 180 / 3.14f;
                    if (heading < 0) heading += 360;
                    const float turned = (t + heading - 90) * kDegToRad;
                    d.dirX[i] = speed * std::cos(turned);
                    d.dirY[i] = -speed * std::sin(turned);
                }
            }
            d.posx[i] = d.x[i];
            d.posy[i] = d.y[i];
            // A percentage, where 100 leaves the pace as it is. It scales the distance covered and
            // leaves the stored velocity alone, so its effect does not build up.
            const float factor = particleValue(Data::TL_SpeedFactor, i) / 100;
            d.x[i] += d.dirX[i] * dt * factor;
            d.y[i] += d.dirY[i] * dt * factor * _yCoordFlipped;
            follow(i);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            d.angle[i] += d.degreesPerSecond[i] * dt;
            d.radius[i] += d.deltaRadius[i] * dt * particleValue(Data::TL_SpeedFactor, i) / 100;
            d.posx[i] = d.x[i];
            d.posy[i] = d.y[i];
            // The position is rebuilt from angle and radius around the node's origin, so the zone
            // offset given at birth does not persist in this mode.
            d.x[i] = -std::cos(d.angle[i]) * d.radius[i];
            d.y[i] = -std::sin(d.angle[i]) * d.radius[i] * _yCoordFlipped;
            follow(i);
        }
    }
    const bool alphaOverLife = _checkers[Data::TL_AlphaOverLife].exists();
    for (int i = 0; i < n; ++i) {
        d.colorR[i] += d.deltaColorR[i] * dt;
        d.colorG[i] += d.deltaColorG[i] * dt;
        d.colorB[i] += d.deltaColorB[i] * dt;
        d.colorA[i] += d.deltaColorA[i] * dt;
        if (alphaOverLife) {
            const float v = particleValue(Data::TL_AlphaOverLife, i);
            // A value of 0 or more replaces the alpha built up from the rate; a negative one
            // leaves that alpha in place for this update.
            if (v >= 0) d.colorA[i] = v / 255;
        }
        // Cut at 0 so that a shrinking particle vanishes instead of turning inside out with a
        // negative size.
        d.size[i] = std::max(0.0f, d.size[i] + d.deltaSize[i] * dt);
        d.width[i] = std::max(0.0f, d.width[i] + d.deltaWidth[i] * dt);
        d.height[i] = std::max(0.0f, d.height[i] + d.deltaHeight[i] * dt);
        d.rotation[i] += d.deltaRotation[i] * dt;
    }
}

void ParticleSystemExtend::update(float frameDelta) {
    if (!_data) return;
    if (allPause_ && pauseStepTime_ < 1) return;
    // The callbacks below may remove this emitter, its layer or its group.
    engine::RefPtr<ParticleSystemExtend> keep(this);
    const float dt = frameDelta * globleTimeScale_;

    if (_isActive) {
        // Births come before the clock moves, so the first update still sees _elapsed at 0 and
        // emit can release its immediate first particle.
        emit(dt);
        _elapsed = std::max(0.0f, _elapsed + dt);
        // Checked before the clock is wound back below, so events at 100 percent still fire on the
        // update that passes the end.
        if (!_isEmissionPaused && _duration > 0 && !_data->emitterEvents.empty()) {
            const float previous = _prevElapsed * 100 / _duration;
            const float now = _elapsed * 100 / _duration;
            for (const kx::EventData& event : _data->emitterEvents) {
                if (event.percent > now) break;
                if (passes(event.percent, previous, now)) fireEvent(event, Vec2::ZERO);
            }
        }
        // The overshoot is discarded: with a duration of 2, reaching 2.03 restarts at 0, not at
        // 0.03.
        if (_elapsed > _duration) {
            if (_isLoop) {
                _elapsed = 0;
                _emitCounter = 0;
                _burstTimer = 0;
            } else if (!_isEmissionPaused) {
                ++_loopsDone;
                _elapsed = 0;
                _burstTimer = 0;
                // After the last repeat births stop but the clock runs on. Once it passes the
                // duration again it is no longer wound back, which is the state checkFinished
                // waits for.
                if (_loopsDone >= _repeatCount) _isEmissionPaused = true;
            }
        }
        // Taken after the wind-back, so a new round starts from 0 and its events can fire again.
        _prevElapsed = _elapsed;
    }

    ParticleDataExtend& d = _particleData;
    const bool particleEvents = !_data->particleEvents.empty();
    for (int i = 0; i < _particleCount; ++i) {
        d.timeToLive[i] -= dt;
        // Must run before killParticles, so that a particle reaching its end in this update still
        // fires its last events.
        if (particleEvents) fireParticleEvents(i);
        d.prevTimeToLive[i] = d.timeToLive[i];
    }
    killParticles();
    // A finished emitter may already have left the tree, so nothing more is moved or drawn.
    if (checkFinished()) return;
    moveParticles(dt);
    // An emitter in a batch node, or a hidden one, is still simulated but does not build quads
    // here.
    if (isVisible() && !_batchNode) {
        updateParticleQuads();
        postStep();
    }
}

// Subtracts the emitter's movement since the birth, so the particle stays where it was released.
// For type 1, with the emitter at x = 100 at birth and 130 now, a particle at 5 is placed at -25.
// Type 0 does the same by way of world space, and other types move with the emitter.
Vec2 ParticleSystemExtend::getParticleNodePosition(int i) const {
    const ParticleDataExtend& d = _particleData;
    Vec2 p(d.x[i], d.y[i]);
    if (_positionType == 1) {
        p = p - (getPosition() - Vec2(d.startPosX[i], d.startPosY[i]));
    } else if (_positionType == 0) {
        const engine::Mat4 toNode = getWorldToNodeTransform();
        p = p - (toNode.transformPoint(convertToWorldSpace(Vec2::ZERO)) -
                 toNode.transformPoint(Vec2(d.startPosX[i], d.startPosY[i])));
    }
    return p;
}

// --- drawing state ------------------------------------------------------------------

void ParticleSystemExtend::setTexture(engine::Texture2D* texture) {
    if (_texture.get() != texture) _texture.reset(texture);
    // Runs even for an unchanged texture, because the premultiply flag depends on texture and
    // blend function together.
    updateBlendFunc();
}

void ParticleSystemExtend::setTextureWithRect(engine::Texture2D* texture, const engine::Rect&) {
    // The rectangle has no effect here; the whole texture is set.
    setTexture(texture);
}

void ParticleSystemExtend::setBlendFunc(const engine::BlendFunc& blend) {
    _blendFunc = blend;
    updateBlendFunc();
}

void ParticleSystemExtend::updateBlendFunc() {
    // A premultiplied texture drawn with a source factor of one needs its
    // vertex colours premultiplied too, or fading particles would brighten.
    _opacityModifyRGB = _texture && _texture->hasPremultipliedAlpha() && _blendFunc.src == engine::gl::ONE;
}

bool ParticleSystemExtend::isBlendAdditive() const {
    return _blendFunc.src == engine::gl::SRC_ALPHA && _blendFunc.dst == engine::gl::ONE;
}

void ParticleSystemExtend::setBlendAdditive(bool additive) {
    // Switching off selects the premultiplied default, not whatever blend was set before.
    setBlendFunc(additive ? engine::BlendFunc{engine::gl::SRC_ALPHA, engine::gl::ONE}
                          : engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

void ParticleSystemExtend::setGLProgramState(engine::GLProgramState* state) {
    _programState.reset(state);
    for (auto& list : _childSystems)
        for (auto& child : list.second) child->setGLProgramState(state);
}

void ParticleSystemExtend::setGLProgramState(std::vector<std::string>& parts, engine::GLProgramState* state) {
    // An empty path means this emitter, and the call then covers its whole subtree. An unknown
    // name changes nothing.
    if (parts.empty()) {
        setGLProgramState(state);
        return;
    }
    auto found = _childSystems.find(parts.front());
    if (found == _childSystems.end()) return;
    parts.erase(parts.begin());
    for (auto& child : found->second) {
        std::vector<std::string> rest = parts;
        child->setGLProgramState(rest, state);
    }
}

// --- node ---------------------------------------------------------------------------

void ParticleSystemExtend::onEnter() {
    kx::ParticleNode::onEnter();
    scheduleUpdateWithPriority(1);
    // _listed pairs one retain with one release, so a repeated onEnter neither lists the emitter
    // twice nor leaks a reference.
    if (!_listed) {
        _listed = true;
        retain();
        __allInstances.push_back(this);
    }
}

void ParticleSystemExtend::onExit() {
    unscheduleUpdate();
    kx::ParticleNode::onExit();
    if (_listed) {
        _listed = false;
        __allInstances.erase(std::remove(__allInstances.begin(), __allInstances.end(), this),
                             __allInstances.end());
        // Kept last: it may drop the final reference, after which no member may be touched.
        release();
    }
}

void ParticleSystemExtend::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                 uint32_t parentFlags) {
    if (!_visible) return;
    const engine::Mat4 world = transform(parentTransform);
    uint32_t flags = parentFlags;
    // Tells the children and draw that the world matrix differs from the one of the last visit.
    if (!(world == _modelViewTransform)) flags |= engine::kVisitTransformDirty;
    _modelViewTransform = world;
    if (!_children.empty()) {
        sortAllChildren();
        // Retained: a child's visit may remove nodes from the list.
        std::vector<engine::RefPtr<engine::Node>> children(_children.begin(), _children.end());
        // Children with a negative order come first, then the rest, and the emitter's own
        // particles after both. The parent test skips children that an earlier visit has removed.
        for (auto& child : children)
            if (child->getLocalZOrder() < 0 && child->getParent() == this)
                child->visit(renderer, _modelViewTransform, flags);
        for (auto& child : children)
            if (child->getLocalZOrder() >= 0 && child->getParent() == this)
                child->visit(renderer, _modelViewTransform, flags);
    }
    // The camera mask governs this emitter's own particles; its children have been visited
    // regardless.
    if (engine::Camera::isVisibleToVisitingCamera(_cameraMask)) draw(renderer, _modelViewTransform, flags);
}

void ParticleSystemExtend::setScale(float scale) {
    // Records that the scale or rotation was set through this class. The setters below raise the
    // same flag before passing the value on.
    _transformSystemDirty = true;
    kx::ParticleNode::setScale(scale);
}

void ParticleSystemExtend::setScaleX(float sx) {
    _transformSystemDirty = true;
    kx::ParticleNode::setScaleX(sx);
}

void ParticleSystemExtend::setScaleY(float sy) {
    _transformSystemDirty = true;
    kx::ParticleNode::setScaleY(sy);
}

void ParticleSystemExtend::setRotation(float degrees) {
    _transformSystemDirty = true;
    kx::ParticleNode::setRotation(degrees);
}
