/*
 * Keeps the emitters of one layer by name and condenses their separate ends into single events for
 * the layer. Emitters built during creation enter through addBuiltParticleSystem, which raises the
 * counters and hooks their callbacks to the two private handlers; each handler lowers one counter
 * and runs the layer's callback when it reaches zero. The editor operations take a path as a list
 * of parts, use the first as the emitter's name and hand the rest to that emitter, so they shorten
 * the caller's list.
 */
#include "qorCore/particle/ParticleLayer.h"

#include "qorCore/particle/ParticleSystemQuadExtend.h"

namespace kx {

namespace {
constexpr int kPathActionTag = 345;
}

// Layer "fire" of group "boss" gets the path "boss\fire", the prefix under which addParticleSystem
// looks up parameter sets.
ParticleLayer::ParticleLayer(const std::string& layerName, const std::string& groupName)
    : _path(groupName + "\\" + layerName) {
    setName(layerName);
}

ParticleLayer::~ParticleLayer() = default;

bool ParticleLayer::init() {
    if (!ParticleNode::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Null for an unknown name and also for an emitter that has finished, since finishing erases its
// entry.
ParticleSystemQuadExtend* ParticleLayer::getParticleSystem(const std::string& name) const {
    auto found = _emitters.find(name);
    return found == _emitters.end() ? nullptr : found->second.get();
}

// Only the motion is stopped here; the layer stays where the path left it. The running count is
// assigned after the loop, so it overrides any change made while the emitters restart.
void ParticleLayer::reset() {
    stopActionByTag(kPathActionTag);
    for (auto& entry : _emitters) entry.second->resetSystem();
    _runningCount = _emitterCount;
}

void ParticleLayer::setPauseEmissions(bool pause) {
    for (auto& entry : _emitters) {
        if (pause)
            entry.second->pauseEmissions();
        else
            entry.second->resumeEmissions();
    }
}

void ParticleLayer::setGLProgramState(engine::GLProgramState* state) {
    for (auto& entry : _emitters) entry.second->setGLProgramState(state);
}

// The node name becomes the map key, so it must be set before this call and be unique within the
// layer.
void ParticleLayer::addBuiltParticleSystem(ParticleSystemQuadExtend* emitter, int zOrder) {
    if (!emitter) return;
    addChild(emitter, zOrder);
    const std::string name = emitter->getName();
    _emitters[name] = emitter;
    emitter->setLocalZOrder(zOrder);
    emitter->setFinishedCallback([this, name] { onEmitterFinished(name); });
    emitter->setStoppedCallback([this] { onEmitterStopped(); });
    ++_aliveCount;
    ++_emitterCount;
    ++_runningCount;
}

void ParticleLayer::onEmitterFinished(const std::string& name) {
    // The callback below may end the group and so this layer.
    engine::RefPtr<ParticleLayer> keep(this);
    // `name` refers to the string captured in the emitter's own callback, so it isn't read again
    // after the erase, which drops the layer's reference to that emitter.
    --_aliveCount;
    _emitters.erase(name);
    if (_aliveCount == 0 && _finishedCallback) {
        // Runs a copy, so the function object stays alive even if the call replaces the layer's
        // callback.
        auto finished = _finishedCallback;
        finished();
    }
}

void ParticleLayer::onEmitterStopped() {
    engine::RefPtr<ParticleLayer> keep(this);
    // The emitter stays in the map, so reset can start it again. With two emitters the first stop
    // takes the count from 2 to 1 and reports nothing; the second reaches 0 and reports once.
    --_runningCount;
    if (_runningCount == 0 && _stoppedCallback) {
        auto stopped = _stoppedCallback;
        stopped();
    }
}

void ParticleLayer::addParticleSystem(std::vector<std::string>& parts, int zOrder) {
    if (parts.empty()) return;
    // One part left names a new emitter of this layer; more parts lead into an existing emitter,
    // which adds the system below itself.
    if (parts.size() == 1) {
        if (_emitters.count(parts.front())) return;
        ParticleSystemQuadExtend* emitter = ParticleSystemQuadExtend::create();
        if (!emitter) return;
        emitter->setCascadeOpacityEnabled(true);
        emitter->setName(parts.front());
        emitter->setEventTarget(getEventTarget());
        emitter->setLocalZOrder(zOrder);
        emitter->initWithExtendParticalDataNamePath(_path + "\\" + parts.front());
        addChild(emitter, zOrder);
        _emitters[parts.front()] = emitter;
        return;
    }
    auto found = _emitters.find(parts.front());
    if (found == _emitters.end()) return;
    parts.erase(parts.begin());
    found->second->addParticleSystem(parts, zOrder);
}

void ParticleLayer::refreshParticleSystemBaseOptions(std::vector<std::string>& parts) {
    if (parts.empty()) return;
    auto found = _emitters.find(parts.front());
    if (found == _emitters.end()) return;
    parts.erase(parts.begin());
    // {"fire"} refreshes the emitter "fire" itself, while {"fire", "spark"} passes {"spark"} on to
    // it.
    if (parts.empty())
        found->second->refreshBaseOptionsFromExtendParticleData();
    else
        found->second->refreshBaseOptionsFromExtendParticleData(parts);
}

void ParticleLayer::setGLProgramState(std::vector<std::string>& parts, engine::GLProgramState* state) {
    if (parts.empty()) return;
    auto found = _emitters.find(parts.front());
    if (found == _emitters.end()) return;
    parts.erase(parts.begin());
    found->second->setGLProgramState(parts, state);
}

}  // namespace kx
