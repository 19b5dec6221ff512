#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "qorCore/particle/ParticleNode.h"

class ParticleSystemQuadExtend;
namespace engine {
class GLProgramState;
}

namespace kx {

// One layer of a particle group: the emitters of that layer, with counters
// that pass their end up to the group. An emitter that has finished for good
// (auto-removed) leaves the map and lowers the alive count; every emitter
// that stops lowers the running count. The last of either runs the layer's
// callback of that kind, which the group wires.
class ParticleLayer : public CreateSimpleT<ParticleLayer, ParticleNode> {
public:
    using Emitters = std::map<std::string, engine::RefPtr<ParticleSystemQuadExtend>>;

    ParticleLayer(const std::string& layerName, const std::string& groupName);
    ~ParticleLayer() override;
    bool init() override;

    const std::string& getPath() const { return _path; }
    const std::string& getPathName() const { return _pathName; }
    void setPathName(const std::string& name) { _pathName = name; }
    const Emitters& getParticleSystems() const { return _emitters; }
    ParticleSystemQuadExtend* getParticleSystem(const std::string& name) const;

    // Stops the layer's motion path, restarts every emitter and sets the
    // running count back to the emitter count.
    void reset();
    void setPauseEmissions(bool pause);
    void setGLProgramState(engine::GLProgramState* state);

    // Enters a built emitter under its node name, wires its callbacks to this
    // layer and counts it (group creation).
    void addBuiltParticleSystem(ParticleSystemQuadExtend* emitter, int zOrder);
    // Editor operations by path parts below the layer (see the group's).
    void addParticleSystem(std::vector<std::string>& parts, int zOrder);
    void refreshParticleSystemBaseOptions(std::vector<std::string>& parts);
    void setGLProgramState(std::vector<std::string>& parts, engine::GLProgramState* state);

    void setFinishedCallback(std::function<void()> callback) { _finishedCallback = std::move(callback); }
    void setStoppedCallback(std::function<void()> callback) { _stoppedCallback = std::move(callback); }

    int getAliveCount() const { return _aliveCount; }
    int getEmitterCount() const { return _emitterCount; }
    int getRunningCount() const { return _runningCount; }

private:
    void onEmitterFinished(const std::string& name);
    void onEmitterStopped();

    std::function<void()> _finishedCallback;
    std::function<void()> _stoppedCallback;
    std::string _path;      // group name + "\" + layer name
    std::string _pathName;  // motion path; creation leaves it empty
    Emitters _emitters;
    int32_t _aliveCount = 0;
    int32_t _emitterCount = 0;
    int32_t _runningCount = 0;
};

}  // namespace kx
