#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "qorCore/particle/ExtendParticleData.h"
#include "qorCore/particle/ParticleEditorData.h"
#include "qorCore/particle/ParticleResourceData.h"

namespace engine {
class ActionInterval;
class Node;
}  // namespace engine

namespace kx {

class InputStream;
class ParticleGroup;

// Every particle effect of the game, as the editor exported it
// ("ParticleEx/particle.bin"): groups and their trees, the emitters'
// parameter sets, emission zones, clip and frame-sequence textures, motion
// paths and packed atlases. Loaded once at boot and kept until exit; play
// never changes a record.
//
// Maps are ordered by key; where a file holds two records with one key, the
// first read stays. A load adds to the maps, so loading a second file keeps
// the first one's records under their keys.
//
// Reached through SingletonT<ExtendParticleDataManager>; main thread only.
class ExtendParticleDataManager {
public:
    // The particle-group node spawned by an event or a dying particle carries
    // this tag.
    static constexpr int kSpawnedGroupTag = 678;

    // Runs an event: its type, group name, integer, float and sound name, the
    // emitter that fires it, the emitter's event target (the group it belongs
    // to, may be null) and a position in the space of the target's parent.
    using EventHandler = std::function<void(
        int type, const std::string& groupName, int intValue, float floatValue, const std::string& soundName,
        engine::Node* emitter, engine::Node* target, const engine::Vec2& position)>;
    // Motion-path actions run with this tag.
    static constexpr int kPathActionTag = 345;

    ExtendParticleDataManager();

    // --- loading ----------------------------------------------------------
    // Reads the file and adds its records. A missing or empty file logs
    // "LoadFile :<path> Failed!" and adds nothing; a truncated or malformed
    // one logs one line and adds nothing either. Either way the debug flag is
    // cleared first and the event handlers are put in place afterwards.
    void initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);
    // Adds the hand-made parameter set "test1" (an existing one stays).
    void initTestData();
    // Back to the state before any load (tests).
    void clear();

    int getVersion() const { return _version; }
    const std::string& getFileTag() const { return _fileTag; }
    bool isDebug() const { return _debug; }
    void setDebug(bool debug) { _debug = debug; }
    const std::string& getDebugEmitterPath() const { return _debugEmitterPath; }
    void setDebugEmitterPath(const std::string& path) { _debugEmitterPath = path; }
    int getDebugZoneIndex() const { return _debugZoneIndex; }
    void setDebugZoneIndex(int index) { _debugZoneIndex = index; }

    // --- records ----------------------------------------------------------
    // Null when absent.
    const ExtendParticleData* getParticleDataByNamePath(const std::string& path) const;
    bool isPackedDataExist(const std::string& name) const { return _packedDatas.count(name) != 0; }
    const PackedInfo* getPackedData(const std::string& name) const;
    const ParticleGroupEditorData* getParticleGroupEditorData(const std::string& name) const;
    // The emitter record at group, layer, emitter and child names; null when
    // a part is missing or the parts stop above an emitter. The parts are
    // consumed as they are walked.
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
    const ParticleCustomCreateZoneData* getCustomCreateZoneData(const std::string& name) const;
    const ParticleClipTextureData* getClipTextureData(const std::string& name) const;
    const ParticleDynamicTextrueData* getDynamicTextureData(const std::string& name) const;
    // The motion path of that name, or a shared empty record.
    const PathData& getPathData(const std::string& name) const;
    // The action that moves `node` along the path once (segments in
    // sequence, eased by the path's ease type); null for an unknown path,
    // one without segments or one whose segments build nothing. Every spread
    // is drawn anew from the engine's random engine.
    engine::ActionInterval* getPathAction(const std::string& pathName, engine::Node* node) const;
    // Puts `node` at a random start around its start position and runs the
    // path on it, tagged kPathActionTag; nothing for a null node or an unknown
    // path.
    void runPathToNode(const std::string& pathName, engine::Node* node) const;

    const std::map<std::string, ExtendParticleData>& getParticleDatas() const { return _particleDatas; }
    const std::map<std::string, ParticleGroupEditorData>& getParticleGroupEditorDatas() const {
        return _groupDatas;
    }
    const std::map<std::string, ParticleCustomCreateZoneData>& getCustomCreateZoneDatas() const {
        return _zoneDatas;
    }
    const std::map<std::string, ParticleClipTextureData>& getClipTextureDatas() const { return _clipDatas; }
    const std::map<std::string, ParticleDynamicTextrueData>& getDynamicTextureDatas() const {
        return _dynamicDatas;
    }
    const std::map<std::string, PathData>& getPathDatas() const { return _pathDatas; }
    const std::map<std::string, PackedInfo>& getPackedDatas() const { return _packedDatas; }

    // --- editor operations (the game never calls them) --------------------
    // Remove a group record, a parameter set, or the group, layer or emitter
    // record at a path ('\'-joined; one part names a group). False when
    // there is none. Emitters playing a removed parameter set would keep a
    // stale pointer: the editor removes records of effects not on stage.
    bool DeleteParticleGroupEditorDataByName(const std::string& name);
    bool DeleteExtendParticleDataByPath(const std::string& path);
    bool DeleteParticleEditorDataByPath(const std::string& path);

    // --- events -----------------------------------------------------------
    // Null when no handler is registered for the type.
    const EventHandler* getEventHandler(int type) const;
    void setEventHandler(int type, EventHandler handler);
    // Runs the handler of the event's type; false (and nothing run) when
    // there is none.
    bool fireEvent(const EventData& event, engine::Node* emitter, engine::Node* target,
                   const engine::Vec2& position) const;

    // --- groups -----------------------------------------------------------
    // A new auto-released, playing group of the record of that name, not
    // added to any parent; null when no group has the name.
    ParticleGroup* createParticleGroupByName(const std::string& name);
    // The same, placed at `position` instead of the record's position.
    ParticleGroup* createParticleGroupByName(const std::string& name, const engine::Vec2& position);

private:
    void installEventHandlers();

    int32_t _version = 0;
    std::string _fileTag;  // empty before version 105
    bool _debug = false;   // set by nothing in the game; cleared by every load
    std::map<std::string, ExtendParticleData> _particleDatas;
    std::map<std::string, ParticleGroupEditorData> _groupDatas;
    std::map<std::string, ParticleCustomCreateZoneData> _zoneDatas;
    std::map<std::string, ParticleClipTextureData> _clipDatas;
    std::map<std::string, ParticleDynamicTextrueData> _dynamicDatas;
    std::map<std::string, PathData> _pathDatas;
    std::map<std::string, PackedInfo> _packedDatas;
    std::map<int32_t, EventHandler> _eventHandlers;
    std::string _debugEmitterPath;
    int32_t _debugZoneIndex = 0;
};

}  // namespace kx
