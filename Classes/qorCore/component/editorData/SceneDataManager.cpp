/*
 * Parses a binary scene file into parallel per-class and per-actor lists and serves them by index.
 * A scene id becomes a name, the name a path, and the path a stream, which one reader decodes into
 * a temporary SceneFile. Loading moves that temporary into the manager only when the whole file
 * was read, while loadSceneObjectInfo draws a summary from it and drops it. An actor's value 1 is
 * used by the object code as an index into the class lists, so both halves must come from the same
 * file.
 */
#include "qorCore/component/editorData/SceneDataManager.h"

#include "engine/base/EmptyString.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SceneCommonDataManager.h"

namespace kx {

namespace {
using engine::emptyString;

// Shared bounds check of the getters. It must pass before an index is cast to size_t and used; an
// empty list rejects every index, so the getters also answer before anything is loaded.
template <typename V>
bool inRange(const V& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// One scene file as stored. A class record is at least 6 bytes; an actor
// record at least 11 (three string lengths, two int16, its data type).
struct SceneFile {
    int32_t headerValue = 0;
    std::string headerStrings[4];
    std::vector<short> classAIIds;
    std::vector<signed char> classAITypes;
    std::vector<signed char> classFlags;
    std::vector<std::string> classNames;
    std::vector<short> valueCounts;
    std::vector<std::vector<short>> values;
    std::vector<signed char> dataTypes;

    // Class and value counts are signed in the file: a negative one is
    // malformed data.
    bool read(InputStream& s, const char*& what) {
        // Names the section being read, so that after a failure the caller can log where decoding
        // stopped. The reads below follow the file's byte order and cannot be rearranged: the
        // integer sits between the first and second string.
        what = "header";
        headerStrings[0] = s.ReadStringUTF8();
        headerValue = s.ReadJInt32();
        for (int i = 1; i < 4; ++i) headerStrings[i] = s.ReadStringUTF8();
        what = "object classes";
        int16_t classes = s.ReadJInt16();
        // Tested before the resizes, so a corrupt count is refused instead of allocating lists the
        // remaining bytes could not fill.
        if (s.failed() || !s.canHold(classes, 6)) return false;
        classAIIds.resize(static_cast<size_t>(classes));
        classAITypes.resize(static_cast<size_t>(classes));
        classFlags.resize(static_cast<size_t>(classes));
        classNames.resize(static_cast<size_t>(classes));
        // The four lists share one index per class. This loop does not test for failure itself; a
        // name cut short is caught by the failed() check after the actor count.
        for (size_t i = 0; i < classNames.size(); ++i) {
            classAIIds[i] = s.ReadJInt16();
            classAITypes[i] = s.ReadInt8();
            classFlags[i] = s.ReadInt8();
            classNames[i] = s.ReadStringUTF8();
        }
        what = "actors";
        // Unlike the class count, this one is unsigned, so a file may list up to 65535 actors.
        uint16_t actors = s.ReadJUInt16();
        if (s.failed() || !s.canHold(actors, 11)) return false;
        valueCounts.resize(actors);
        values.resize(actors);
        dataTypes.resize(actors);
        for (size_t a = 0; a < actors && !s.failed(); ++a) {
            // The three strings and the int16 after them are not kept, but they have to be read to
            // bring the stream to the value count.
            for (int i = 0; i < 3; ++i) s.ReadStringUTF8();
            s.ReadJInt16();
            int16_t n = s.ReadJInt16();
            // Each value takes 2 bytes: a count of 14 needs 28 more bytes in the stream, or the
            // whole file is rejected.
            if (s.failed() || !s.canHold(n, 2)) return false;
            valueCounts[a] = n;
            values[a].resize(static_cast<size_t>(n));
            for (short& v : values[a]) v = s.ReadJInt16();
            dataTypes[a] = s.ReadInt8();
        }
        // The closing int16 is discarded, yet reading it matters: a file that ends before it fails
        // as truncated.
        s.ReadJInt16();
        return !s.failed();
    }
};

}  // namespace

// The id is checked here against the number of entries, so an id out of range gives an empty name
// without a lookup.
std::string SceneDataManager::sceneNameByID(int id) {
    const SceneCommonDataManager* common = SingletonT<SceneCommonDataManager>::getInstance();
    if (id < 0 || id >= common->getClipTextureCount()) return std::string();
    return common->getClipTextureString(0, id);
}

std::string SceneDataManager::scenePath(const std::string& name) {
    return GlobleConfig::format(SingletonT<GlobleConfig>::getInstance()->scenePattern, name);
}

bool SceneDataManager::initWithSceneID(int id) {
    _sceneId = id;
    return initWithSceneFile(sceneNameByID(id));
}

bool SceneDataManager::initWithSceneFile(const std::string& name) {
    const std::string path = scenePath(name);
    InputStream stream(path);
    return initWithStream(stream, path);
}

// `name` serves only the log messages; the data comes from the stream alone. All members are
// replaced together after a full read, so a rejected file never leaves classes of one scene beside
// actors of another.
bool SceneDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    SceneFile file;
    const char* what = "";
    if (!file.read(s, what)) {
        // read() can also refuse a file because of a count that does not fit, without a read
        // having failed, so the stream is marked failed here before logging.
        s.setFailed();
        logBadFile(name, s, what, "scene data left unchanged");
        return false;
    }
    _headerValue = file.headerValue;
    for (int i = 0; i < 4; ++i) _headerStrings[i] = std::move(file.headerStrings[i]);
    // Both counts are taken from list sizes before the lists are moved away; taken afterwards they
    // would no longer be reliable.
    _classCount = static_cast<int32_t>(file.classNames.size());
    _classAIIds = std::move(file.classAIIds);
    _classAITypes = std::move(file.classAITypes);
    _classFlags = std::move(file.classFlags);
    _classNames = std::move(file.classNames);
    _actorCount = static_cast<int32_t>(file.values.size());
    _actorValueCounts = std::move(file.valueCounts);
    _actorValues = std::move(file.values);
    _actorDataTypes = std::move(file.dataTypes);
    return true;
}

// Works on a local SceneFile and never touches the members, so another scene can be inspected
// while the current one stays loaded. Entry n of the result belongs to actor n.
std::vector<std::tuple<signed char, short>> SceneDataManager::loadSceneObjectInfo(int id) const {
    std::vector<std::tuple<signed char, short>> out;
    const std::string path = scenePath(sceneNameByID(id));
    InputStream s(path);
    if (s.invalid()) {
        logLoadFileFailed(path);
        return out;
    }
    SceneFile file;
    const char* what = "";
    if (!file.read(s, what)) {
        s.setFailed();
        logBadFile(path, s, what, "no actors listed");
        return out;
    }
    // Index 13 exists only from 14 values on: an actor with 13 values yields -1, one with 14
    // yields its last value. A stored -1 looks the same as a missing one.
    for (size_t a = 0; a < file.values.size(); ++a)
        out.emplace_back(file.dataTypes[a], file.values[a].size() > 13 ? file.values[a][13] : short(-1));
    return out;
}

const std::string& SceneDataManager::getHeaderString(int i) const {
    return i >= 0 && i < 4 ? _headerStrings[i] : emptyString();
}

int SceneDataManager::getObjectValueCount(int actor) const {
    return inRange(_actorValues, actor) ? static_cast<int>(_actorValues[static_cast<size_t>(actor)].size())
                                        : 0;
}

// Two checks in turn, actor first and then value, since each actor has a list of its own length. A
// result of 0 can therefore mean a stored 0 or an absent value; getObjectValueCount tells them
// apart.
int SceneDataManager::getObjectBaseInfo(int actor, int index) const {
    if (!inRange(_actorValues, actor)) return 0;
    const std::vector<short>& values = _actorValues[static_cast<size_t>(actor)];
    return inRange(values, index) ? values[static_cast<size_t>(index)] : 0;
}

// The sum is formed in 64 bits because two ints can overflow: index 2147483647 with offset 1 gives
// 2147483648, which is out of int range and answers 0.
int SceneDataManager::getObjectExInfo(int actor, int index, int offset) const {
    const long long at = static_cast<long long>(index) + offset;
    if (at < INT32_MIN || at > INT32_MAX) return 0;
    return getObjectBaseInfo(actor, static_cast<int>(at));
}

// Changes only the loaded copy, never the file. Values beyond 16 bits wrap: 70000 is stored as
// 4464.
void SceneDataManager::setObjectBaseInfo(int actor, int index, int value) {
    if (!inRange(_actorValues, actor)) return;
    std::vector<short>& values = _actorValues[static_cast<size_t>(actor)];
    if (inRange(values, index)) values[static_cast<size_t>(index)] = static_cast<short>(value);
}

const std::string& SceneDataManager::getObjectClassName(int classIndex) const {
    return inRange(_classNames, classIndex) ? _classNames[static_cast<size_t>(classIndex)] : emptyString();
}

// The cast to an unsigned byte keeps the sign from spreading: a stored -1 comes back as 255.
int SceneDataManager::getObjectClassFlag(int classIndex) const {
    return inRange(_classFlags, classIndex)
               ? static_cast<unsigned char>(_classFlags[static_cast<size_t>(classIndex)])
               : 0;
}

int SceneDataManager::getObjectClassAIType(int classIndex) const {
    return inRange(_classAITypes, classIndex) ? _classAITypes[static_cast<size_t>(classIndex)] : 0;
}

// Stored signed but returned unsigned, so a stored -1 reads as 65535. The result is the key under
// which GameObjectManager looks up a creator, so creators must be registered with the unsigned id.
int SceneDataManager::getObjectClassAIID(int classIndex) const {
    return inRange(_classAIIds, classIndex)
               ? static_cast<uint16_t>(_classAIIds[static_cast<size_t>(classIndex)])
               : 0;
}

int SceneDataManager::getObjectDataTypeByActorID(int actor) const {
    return inRange(_actorDataTypes, actor)
               ? static_cast<unsigned char>(_actorDataTypes[static_cast<size_t>(actor)])
               : 0;
}

// Assigning a fresh manager resets every member to its initializer, including the scene id, which
// returns to 0. A member added later is covered as well.
void SceneDataManager::clear() { *this = SceneDataManager(); }

}  // namespace kx
