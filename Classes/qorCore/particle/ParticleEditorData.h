#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ParticleSystemQuadExtend;
namespace engine {
struct Vec2;
}

namespace kx {

class ParticleGroup;
class ParticleLayer;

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
    // Removes the descendant at `parts`; false when there is none.
    bool DeleteParticleEditorDataByPath(std::vector<std::string>& parts);

    // A top-level record becomes an emitter of `group` (null when its
    // parameter set is missing); every descendant is entered in `collected`
    // (path -> z order), the child systems the emitter will drive. A record
    // that is not top-level only enters itself and its descendants.
    ParticleSystemQuadExtend* createParticleEmitter(std::map<std::string, int>& collected,
                                                    ParticleGroup* group, bool topLevel) const;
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
    bool DeleteParticleEditorDataByPath(std::vector<std::string>& parts);

    // The layer node with its emitters and their child systems, its motion
    // path started.
    ParticleLayer* createParticleLayer(const std::string& groupName, ParticleGroup* group) const;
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
    // `parts` starts with a layer name; one part removes that layer.
    bool DeleteParticleEditorDataByPath(std::vector<std::string>& parts);

    // A new auto-released group node of this record, playing: layers in name
    // order, counters equal to the layer count, its motion path started.
    ParticleGroup* createParticleGroup() const;
    // The same at `position`; only the layers' finished callbacks are wired
    // and only the alive count kept.
    ParticleGroup* createParticleGroup(const engine::Vec2& position) const;
};

// Splits a path at '\' (an empty path gives no parts).
std::vector<std::string> splitParticlePath(const std::string& path);

}  // namespace kx
