#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx {

// The tree of one particle effect as the editor saved it: a group of layers,
// each with emitters, each with child emitters driven by its particles. Every
// layer and emitter carries its path: the names from the group down, joined
// by '\'; the parameter set stored under an emitter's path is its own.
//
// The lookups take the remaining path parts and consume them as they walk:
// a part found is removed from the front.

struct ParticleEmitterEditorData {
    std::string name;
    std::string path;
    std::string pathName;  // motion path; empty before version 103
    int32_t zOrder = 0;
    float x = 0;
    float y = 0;
    std::map<std::string, ParticleEmitterEditorData> children;

    // The descendant named by `parts` (child, grandchild...); this record for
    // no parts; null when a part is missing.
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
};

struct ParticleLayerEditorData {
    std::string name;
    std::string path;  // group name + '\' + layer name
    std::string pathName;
    float x = 0;
    float y = 0;
    int32_t zOrder = 0;
    std::map<std::string, ParticleEmitterEditorData> emitters;

    // `parts` starts with an emitter name; null for no parts or a missing part.
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
};

struct ParticleGroupEditorData {
    std::string name;
    std::string pathName;
    float x = 0;
    float y = 0;
    int32_t zOrder = 0;
    std::map<std::string, ParticleLayerEditorData> layers;

    // `parts` starts with a layer name; null when they stop above an emitter
    // or a part is missing.
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
};

// Splits a path at '\' (an empty path gives no parts).
std::vector<std::string> splitParticlePath(const std::string& path);

}  // namespace kx
