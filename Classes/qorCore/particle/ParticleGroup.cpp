/*
 * Runs a group of particle layers as one effect and notices when it is over. Each layer reports
 * back through callbacks that lower two counters: one for layers that stopped, one for layers that
 * finished. When the first reaches zero the stopped callback runs; when the second does, the end
 * callback runs, the group is hidden and its removal is queued. Calls that name an emitter by path
 * are checked against the group's name and passed to the layer with the rest of the path.
 */
#include "qorCore/particle/ParticleGroup.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleEditorData.h"
#include "qorCore/particle/ParticleLayer.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"

namespace kx {

namespace {
constexpr int kPathActionTag = 345;
}

ParticleGroup::ParticleGroup(const std::string& name) { setName(name); }

ParticleGroup::~ParticleGroup() = default;

bool ParticleGroup::init() {
    if (!ParticleNode::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setEventTarget(this);
    if (ParticleSystemExtend::ParticleDebugShowOpacity > 0) {
        if (engine::LayerColor* marker =
                engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 100, 100)) {
            marker->setPosition(engine::Vec2(-50, -50));
            addChild(marker);
        }
    }
    return true;
}

void ParticleGroup::setVisible(bool visible) {
    // Read before the base call changes the flag: only going from hidden to visible restarts the
    // effect, and showing a visible group leaves it running.
    const bool shown = visible && !isVisible();
    ParticleNode::setVisible(visible);
    if (shown) reset();
}

void ParticleGroup::reset() {
    stopActionByTag(kPathActionTag);
    for (auto& entry : _layers) entry.second->reset();
    // All layers run again, so the count is refilled: with 3 layers of which 2 had stopped, it
    // goes from 1 back to 3.
    _runningCount = _layerCount;
}

void ParticleGroup::setPauseEmissions(bool pause) {
    // The layers are told only when the state changes; repeating the same value does nothing.
    if (pause == _isPause) return;
    _isPause = pause;
    for (auto& entry : _layers) entry.second->setPauseEmissions(pause);
}

void ParticleGroup::setGLProgramState(engine::GLProgramState* state) {
    for (auto& entry : _layers) entry.second->setGLProgramState(state);
}

ParticleLayer* ParticleGroup::getParticleLayer(const std::string& name) const {
    auto found = _layers.find(name);
    return found == _layers.end() ? nullptr : found->second.get();
}

// Three layers added in full give alive, layer and running counts of 3; added with finishedOnly
// they raise just the alive count to 3, and their stops are not reported to the group. The layer's
// name and z order must be set beforehand, as both are read here.
void ParticleGroup::addParticleLayer(ParticleLayer* layer, bool finishedOnly) {
    if (!layer) return;
    addChild(layer, layer->getLocalZOrder());
    _layers[layer->getName()] = layer;
    layer->setFinishedCallback([this] { onLayerFinished(); });
    ++_aliveCount;
    if (finishedOnly) return;
    layer->setStoppedCallback([this] { onLayerStopped(); });
    ++_layerCount;
    ++_runningCount;
}

void ParticleGroup::onLayerFinished() {
    // The end callback may remove (and release) this group.
    engine::RefPtr<ParticleGroup> keep(this);
    --_aliveCount;
    doCheckAliveParticleLayerLogic();
}

void ParticleGroup::onLayerStopped() {
    engine::RefPtr<ParticleGroup> keep(this);
    --_runningCount;
    if (_runningCount == 0 && _stoppedCallback) {
        // The copy keeps the function alive while it runs, even if it replaces the group's
        // callback.
        auto stopped = _stoppedCallback;
        stopped(this);
    }
}

// In debug mode the end callback is skipped and the group stays in the scene, hidden, unless it
// carries the tag of spawned groups; those are removed in either mode.
void ParticleGroup::doCheckAliveParticleLayerLogic() {
    if (_aliveCount != 0) return;
    engine::RefPtr<ParticleGroup> keep(this);
    const bool debug = SingletonT<ExtendParticleDataManager>::getInstance()->isDebug();
    if (!debug && _endCallback) {
        auto ended = _endCallback;
        ended(this);
    }
    ParticleNode::setVisible(false);
    if (debug && getTag() != ExtendParticleDataManager::kSpawnedGroupTag) return;
    // The group may be destroyed before the queued function runs; the expired token then stops it
    // from touching a dead object.
    std::weak_ptr<char> alive = _token;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive] {
        if (alive.expired()) return;
        removeFromParent();
    });
}

// For group "g", the path "g\l\e" returns layer "l" and leaves "e" in the parts; "g\l" leaves them
// empty. A path of one name or of another group gives null.
ParticleLayer* ParticleGroup::layerOfPath(const std::string& path, std::vector<std::string>& parts) const {
    parts = splitParticlePath(path);
    if (parts.size() < 2 || parts.front() != getName()) return nullptr;
    ParticleLayer* layer = getParticleLayer(parts[1]);
    parts.erase(parts.begin(), parts.begin() + 2);
    return layer;
}

void ParticleGroup::addParticleSystem(const std::string& groupName, const std::string& path) {
    std::vector<std::string> parts;
    ParticleLayer* layer = layerOfPath(path, parts);
    if (!layer || groupName != getName()) return;
    // The z order of the emitter's editor record, when there is one.
    std::vector<std::string> recordParts = splitParticlePath(path);
    const ParticleEmitterEditorData* record =
        SingletonT<ExtendParticleDataManager>::getInstance()->getParticleEmitterEditorData(recordParts);
    layer->addParticleSystem(parts, record ? record->zOrder : 0);
}

void ParticleGroup::refreshParticleSystemBaseOptions(const std::string& path) {
    std::vector<std::string> parts;
    if (ParticleLayer* layer = layerOfPath(path, parts)) layer->refreshParticleSystemBaseOptions(parts);
}

void ParticleGroup::setGLProgramState(const std::string& path, engine::GLProgramState* state) {
    std::vector<std::string> parts;
    if (ParticleLayer* layer = layerOfPath(path, parts)) layer->setGLProgramState(parts, state);
}

}  // namespace kx
