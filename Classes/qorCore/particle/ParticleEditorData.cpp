/*
 * Finds and removes records in the tree of group, layer, emitter and nested child emitters,
 * following the names of a split path. Each level takes its own name off the front of the parts
 * and hands the rest down, so the caller's vector is used up on the way and a fresh split is
 * needed for another lookup. After a miss, the names found so far are gone and the missing one is
 * at the front.
 */
#include "qorCore/particle/ParticleEditorData.h"

namespace kx {

namespace {
// Finds the front part in `map` and consumes it; null (nothing consumed)
// when it is not there.
template <class Record>
const Record* takeFront(const std::map<std::string, Record>& map, std::vector<std::string>& parts) {
    if (parts.empty()) return nullptr;
    auto found = map.find(parts.front());
    if (found == map.end()) return nullptr;
    // Only the parts shrink here; the record stays in its map, so the returned pointer lives until
    // that record is erased.
    parts.erase(parts.begin());
    return &found->second;
}
}  // namespace

const ParticleEmitterEditorData* ParticleEmitterEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleEmitterEditorData* at = this;
    while (at && !parts.empty()) at = takeFront(at->children, parts);
    // With no parts left this is the last record reached, at first the one the call was made on; a
    // missing child ends the loop with null.
    return at;
}

const ParticleEmitterEditorData* ParticleLayerEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleEmitterEditorData* emitter = takeFront(emitters, parts);
    return emitter ? emitter->getParticleEmitterEditorData(parts) : nullptr;
}

const ParticleEmitterEditorData* ParticleGroupEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleLayerEditorData* layer = takeFront(layers, parts);
    return layer ? layer->getParticleEmitterEditorData(parts) : nullptr;
}

namespace {
// Removes the record at the end of `parts` from `map`, walking children.
bool eraseAt(std::map<std::string, ParticleEmitterEditorData>& map, std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    auto found = map.find(parts.front());
    if (found == map.end()) return false;
    parts.erase(parts.begin());
    // The last name marks the record to erase, and its whole subtree goes with it: parts "a", "b"
    // remove b from the children of a and leave a in place.
    if (parts.empty()) {
        map.erase(found);
        return true;
    }
    return eraseAt(found->second.children, parts);
}
}  // namespace

bool ParticleEmitterEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    return eraseAt(children, parts);
}

bool ParticleLayerEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    return eraseAt(emitters, parts);
}

bool ParticleGroupEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    auto found = layers.find(parts.front());
    if (found == layers.end()) return false;
    parts.erase(parts.begin());
    if (parts.empty()) {
        layers.erase(found);
        return true;
    }
    return found->second.DeleteParticleEditorDataByPath(parts);
}

std::vector<std::string> splitParticlePath(const std::string& path) {
    std::vector<std::string> parts;
    if (path.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t cut = path.find('\\', start);
        // Empty names are kept, so a path ending in the separator yields an empty last part, which
        // is then looked up like any other name.
        parts.push_back(path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return parts;
}

}  // namespace kx
