#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace kx {

class InputStream;

// One level ("scene") of placed actors from the editor: a table of object
// classes (name, AI type and id, a flag) and the actors, each a list of
// signed 16-bit values and a data type. Every getter checks its indexes and
// answers 0 (or an empty name) outside the lists.
class SceneDataManager {
public:
    SceneDataManager() = default;

    // Reads the scene named by entry `id` of the first clip-texture list of
    // the scene common data (an empty name outside that list).
    bool initWithSceneID(int id);
    // Reads "Scene/<name>.sc" (the scene pattern of the global configuration).
    // A missing or empty file logs "LoadFile :<path> Failed!"; a truncated or
    // malformed one logs one line; both keep the data as it was.
    bool initWithSceneFile(const std::string& name);
    bool initWithStream(InputStream& stream, const std::string& name);

    int getSceneID() const { return _sceneId; }
    int getHeaderValue() const { return _headerValue; }
    const std::string& getHeaderString(int i) const;  // 0-3; empty outside
    int getClassCount() const { return _classCount; }
    int getActorCount() const { return _actorCount; }
    int getObjectValueCount(int actor) const;  // 0 outside the actors

    // Value `index` of the actor; 0 outside the actors or its values.
    int getObjectBaseInfo(int actor, int index) const;
    // Value `index + offset` of the actor, with the same bounds.
    int getObjectExInfo(int actor, int index, int offset) const;
    // Stores the value as signed 16 bits; nothing outside the lists.
    void setObjectBaseInfo(int actor, int index, int value);

    const std::string& getObjectClassName(int classIndex) const;
    int getObjectClassFlag(int classIndex) const;     // the flag as an unsigned byte
    int getObjectClassAIType(int classIndex) const;   // signed byte
    int getObjectClassAIID(int classIndex) const;     // unsigned 16-bit
    int getObjectDataTypeByActorID(int actor) const;  // unsigned byte

    // Reads the scene file of `id` on its own, leaving the manager as it is,
    // and lists per actor (data type, value 13), -1 for an actor with 13
    // values or fewer. Empty when the file cannot be read.
    std::vector<std::tuple<signed char, short>> loadSceneObjectInfo(int id) const;

    void clear();

    // The scene name of an id: entry `id` of the first clip-texture list of
    // the scene common data, or empty.
    static std::string sceneNameByID(int id);

private:
    static std::string scenePath(const std::string& name);

    int32_t _sceneId = 0;
    int32_t _headerValue = 0;
    std::string _headerStrings[4];
    int32_t _classCount = 0;
    std::vector<signed char> _actorDataTypes;  // per actor
    std::vector<short> _classAIIds;            // per class
    std::vector<signed char> _classAITypes;    // per class
    std::vector<signed char> _classFlags;      // per class
    std::vector<std::string> _classNames;      // per class
    int32_t _actorCount = 0;
    std::vector<short> _actorValueCounts;          // per actor
    std::vector<std::vector<short>> _actorValues;  // per actor, of its value count
};

}  // namespace kx
