#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace kx {

class InputStream;

// The framework's older particle data: the flyer records of
// "Scene/flyer.bin" (loaded at boot, read by nothing in this game), and a
// cache of the engine's property-list particle dictionaries by file name.
//
// Reached through SingletonT<ParticleDataManager>; main thread only.
class ParticleDataManager {
public:
    // One flyer record: a name and 17 values whose meaning only the editor
    // knew; kept in file order.
    struct ParticleUnit {
        std::string name;
        std::vector<int16_t> values;
    };

    // Replaces the flyer groups with the file's. A missing or empty file logs
    // "LoadFile :<path> Failed!", a truncated or malformed one logs one line;
    // both leave the groups as they were (empty at boot).
    void initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);

    int getGroupCount() const { return _groupCount; }
    const std::vector<std::vector<ParticleUnit>>& getGroups() const { return _groups; }

    // The dictionary of the file, read once and cached; an unreadable file
    // gives an empty dictionary, cached like any other.
    const engine::ValueMap& getParticleValueMapBy(const std::string& path);
    bool isParticleValueMapCached(const std::string& path) const { return _dictionaries.count(path) != 0; }

    // Drops the flyer groups and the dictionaries (tests).
    void clear();

private:
    int32_t _groupCount = 0;  // equals the group list's size
    std::vector<std::vector<ParticleUnit>> _groups;
    std::map<std::string, engine::ValueMap> _dictionaries;
};

}  // namespace kx
