#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "qorCore/particle/ParticleNode.h"

namespace engine {
class GLProgramState;
}

namespace kx {

class ParticleLayer;

// The node of one particle effect: its layers, and the counters that tell
// when the effect has ended. It ends when every layer has finished for good,
// that is when every emitter has the auto-remove flag and has finished: the
// end callback runs, the group hides, and a later frame removes it from its
// parent (unless it is gone by then). A looping emitter, or one without
// auto-remove, keeps the group in the scene until its owner removes it.
class ParticleGroup : public CreateT<ParticleGroup, ParticleNode> {
public:
    using Callback = std::function<void(ParticleGroup*)>;

    explicit ParticleGroup(const std::string& name = std::string());
    ~ParticleGroup() override;
    bool init() override;

    // Showing a hidden group restarts it as reset does.
    void setVisible(bool visible) override;
    // Stops the group's motion path, resets every layer and sets the running
    // count back to the layer count. An ended group stays ended.
    void reset();
    // Hides the node's own flag: true while layers were built and some are
    // still running. The engine's flag (on stage) is Node::isRunning.
    bool isRunning() const { return _layerCount > 0 && _runningCount > 0; }
    // Passed to every layer when it differs from the last value given.
    void setPauseEmissions(bool pause);
    bool isPauseEmissions() const { return _isPause; }
    void setGLProgramState(engine::GLProgramState* state);

    // The end test, run after every layer that finishes.
    void doCheckAliveParticleLayerLogic();

    // Creation: enters a layer, wires its callbacks and counts it; with
    // `finishedOnly` only the finished callback and the alive count.
    void addParticleLayer(ParticleLayer* layer, bool finishedOnly = false);

    // Editor operations by emitter path (group, layer, emitter and child
    // names joined by '\'); the first part must be this group's name.
    void addParticleSystem(const std::string& groupName, const std::string& path);
    void refreshParticleSystemBaseOptions(const std::string& path);
    void setGLProgramState(const std::string& path, engine::GLProgramState* state);

    void setEndCallback(Callback callback) { _endCallback = std::move(callback); }
    void setStoppedCallback(Callback callback) { _stoppedCallback = std::move(callback); }
    const std::string& getPathName() const { return _pathName; }
    void setPathName(const std::string& name) { _pathName = name; }
    ParticleLayer* getParticleLayer(const std::string& name) const;
    const std::unordered_map<std::string, engine::RefPtr<ParticleLayer>>& getParticleLayers() const {
        return _layers;
    }

    int getAliveCount() const { return _aliveCount; }
    int getLayerCount() const { return _layerCount; }
    int getRunningCount() const { return _runningCount; }

private:
    void onLayerFinished();
    void onLayerStopped();
    // The layer of a path's second part, the parts after it left in `parts`;
    // null for a short path, another group's path or an unknown layer.
    ParticleLayer* layerOfPath(const std::string& path, std::vector<std::string>& parts) const;

    int32_t _aliveCount = 0;
    int32_t _layerCount = 0;
    int32_t _runningCount = 0;
    std::string _pathName;  // creation leaves it empty
    Callback _endCallback;
    Callback _stoppedCallback;
    std::unordered_map<std::string, engine::RefPtr<ParticleLayer>> _layers;
    bool _isPause = false;
    std::shared_ptr<char> _token = std::make_shared<char>(0);  // liveness for the queued removal
};

}  // namespace kx
