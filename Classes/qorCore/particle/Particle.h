#pragma once

#include <string>

#include "engine/particles/ParticleSystem.h"

namespace kx {

// An engine particle system made from a property-list particle file through
// the dictionary cache of ParticleDataManager.
class Particle : public engine::ParticleSystem {
public:
    // Auto-released; texture names of the file are looked up beside it first
    // (its folder, up to the last '/'). Null, with a log line, when the file's
    // dictionary is empty or describes no particles.
    static Particle* create(const std::string& fileName);

protected:
    Particle() = default;
};

}  // namespace kx
