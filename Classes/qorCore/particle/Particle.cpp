/*
 * Builds an engine particle system from the dictionary ParticleDataManager caches for a file name,
 * so creating the same effect again reads no file.
 */
#include "qorCore/particle/Particle.h"

#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/particle/ParticleDataManager.h"

namespace kx {

Particle* Particle::create(const std::string& fileName) {
    const engine::ValueMap& dictionary =
        SingletonT<ParticleDataManager>::getInstance()->getParticleValueMapBy(fileName);
    // The slash stays in the folder: "fx/fire.plist" gives "fx/", a bare "fire.plist" an empty
    // string.
    const size_t slash = fileName.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    auto* particle = new Particle();
    if (!particle->Node::init() || !particle->initWithDictionary(dictionary, dirname)) {
        ENGINE_LOGW("particle", "no particle system from \"%s\"", fileName.c_str());
        delete particle;
        return nullptr;
    }
    particle->autorelease();
    return particle;
}

}  // namespace kx
