/*
 * Reads flyer groups from a binary stream and caches property-list dictionaries by path; the two
 * share nothing but clear(). A load checks each count against the bytes left before it allocates
 * or loops on it, and builds the groups in a local list that replaces the old one only after the
 * whole read succeeded.
 */
#include "qorCore/particle/ParticleDataManager.h"

#include <utility>

#include "engine/platform/PlistReader.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
constexpr int kValuesPerUnit = 17;
// A unit: 17 values of 2 bytes and a name of at least its length.
constexpr uint64_t kMinUnit = 2 * kValuesPerUnit + 2;
}  // namespace

void ParticleDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    initWithStream(stream, path);
}

bool ParticleDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    const char* what = "head table";
    // The head table is skipped: nothing reads its triples.
    const int16_t heads = s.ReadJInt16();
    // Each head holds at least its own 2-byte count, hence the size 2; zero or a negative count is
    // accepted as an empty table.
    bool ok = !s.failed() && (heads < 1 || s.canHold(heads, 2));
    for (int i = 0; ok && i < heads; ++i) {
        const int16_t triples = s.ReadJInt16();
        ok = !s.failed() && (triples < 1 || s.canHold(triples, 6));
        if (ok && triples > 0) s.Skip(triples * 6);
        ok = ok && !s.failed();
    }

    std::vector<std::vector<ParticleUnit>> groups;
    if (ok) {
        what = "flyer groups";
        const int16_t count = s.ReadJInt16();
        ok = !s.failed() && (count < 1 || s.canHold(count, 2));
        if (ok && count > 0) groups.resize(static_cast<size_t>(count));
        for (std::vector<ParticleUnit>& group : groups) {
            const int16_t units = s.ReadJInt16();
            // A group claiming 10 units needs at least 360 bytes left (36 each), so a corrupt
            // count cannot start a long loop.
            ok = !s.failed() && (units < 1 || s.canHold(units, kMinUnit));
            if (!ok) break;
            for (int u = 0; u < units; ++u) {
                ParticleUnit unit;
                unit.values.reserve(kValuesPerUnit);
                // In the file the name sits between the first value and the other 16, so the order
                // of these reads matters.
                unit.values.push_back(s.ReadJInt16());
                unit.name = s.ReadStringUTF8();
                for (int k = 1; k < kValuesPerUnit; ++k) unit.values.push_back(s.ReadJInt16());
                group.push_back(std::move(unit));
            }
            ok = !s.failed();
            if (!ok) break;
        }
    }
    if (!ok) {
        // Also reached when only a count was refused, so the stream is marked as failed for the
        // caller too.
        s.setFailed();
        logBadFile(name, s, what, "flyer groups left unchanged");
        return false;
    }
    _groups = std::move(groups);
    _groupCount = static_cast<int32_t>(_groups.size());
    return true;
}

// The reference stays good while other paths are added, since map entries do not move; clear()
// ends it.
const engine::ValueMap& ParticleDataManager::getParticleValueMapBy(const std::string& path) {
    auto found = _dictionaries.find(path);
    if (found != _dictionaries.end()) return found->second;
    return _dictionaries.emplace(path, engine::PlistReader::readValueMapFromFile(path)).first->second;
}

void ParticleDataManager::clear() {
    _groupCount = 0;
    _groups.clear();
    _dictionaries.clear();
}

}  // namespace kx
