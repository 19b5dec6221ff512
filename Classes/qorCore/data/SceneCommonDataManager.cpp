/*
 * Parses a stream of scene data into lookup tables and answers queries from them. Loading fills a
 * separate object section by section (header, animation classes, clip textures, image blend
 * records) and moves it over this one only when all of them have been read, so a bad file changes
 * nothing. Lookups answer an unknown id or name with a marker text, an empty string, false or -1.
 * Full image paths are built from the configured pattern, and those of clip textures are made on
 * request and survive a reload.
 */
#include "qorCore/data/SceneCommonDataManager.h"

#include "engine/base/EmptyString.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
const std::string& cantFind() {
    static const std::string text = "__cantFind__";
    return text;
}
using engine::emptyString;
std::string virtualPath(const std::string& name) {
    // The pattern is read at each call, so changing it later does not alter paths that are already
    // stored.
    return GlobleConfig::format(SingletonT<GlobleConfig>::getInstance()->virtualFilePattern, name);
}
}  // namespace

bool SceneCommonDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

bool SceneCommonDataManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    SceneCommonDataManager next;
    // Names the section being read and is set before each one, so that the log line tells where
    // loading stopped.
    const char* what = "header";
    for (int16_t& h : next._header) h = s.ReadJInt16();
    // Taken as unsigned: a stored -1 means 65535 classes, which the size check below must accept
    // before the lists are resized.
    const uint16_t classCount = static_cast<uint16_t>(next._header[4]);
    // A class record is at least a flag, three bytes and a string length.
    bool ok = !s.failed() && s.canHold(classCount, 6);
    if (ok) {
        what = "animation classes";
        next._classFlags.resize(classCount);
        next._classResTypes.resize(classCount);
        next._classByte1.resize(classCount);
        next._classByte2.resize(classCount);
        next._classFileNames.resize(classCount);
        for (int i = 0; i < classCount; ++i) {
            // The reads follow the layout of the record; swapping two of them would shift the
            // fields after them.
            next._classFlags[static_cast<size_t>(i)] = s.ReadBool();
            next._classResTypes[static_cast<size_t>(i)] = s.ReadInt8();
            next._classByte1[static_cast<size_t>(i)] = s.ReadInt8();
            next._classByte2[static_cast<size_t>(i)] = s.ReadInt8();
            next._classFileNames[static_cast<size_t>(i)] = s.ReadStringUTF8();
            // When two classes share a stem the later one wins: ids 2 and 5 with the same name
            // give 5.
            next._classIndexByName[next._classFileNames[static_cast<size_t>(i)]] = i;
        }
        // Numbers the flagged classes from 0 in class order: flags false, true, true give 0 -> 1
        // and 1 -> 2.
        int k = 0;
        for (int i = 0; i < classCount; ++i)
            if (next._classFlags[static_cast<size_t>(i)]) next._flaggedClasses[k++] = i;
        ok = !s.failed();
    }
    if (ok) {
        // The texture count is kept unsigned, as the editor counts it; every
        // record is four strings of at least their length each.
        what = "clip textures";
        const uint16_t textures = s.ReadJUInt16();
        ok = !s.failed() && s.canHold(textures, 8);
        // Each record adds one string to each of the four lists, which keeps them the same length,
        // so getClipTextureCount need only ask the first.
        for (int i = 0; ok && i < textures; ++i)
            for (auto& list : next._clipTextures) list.push_back(s.ReadStringUTF8());
        ok = ok && !s.failed();
    }
    if (ok) {
        what = "image blend records";
        const int16_t images = s.ReadJInt16();
        // A count of zero or less means no records and is not an error. Otherwise a record takes
        // at least two length bytes and the flag.
        ok = !s.failed() && (images <= 0 || s.canHold(images, 3));
        for (int i = 0; ok && i < images; ++i) {
            std::string image = s.ReadStringUTF8();
            bool additive = s.ReadBool();
            // The number is the position among all records, not among the additive ones: plain,
            // additive, additive stores 1 and 2. A path listed twice as additive keeps the later
            // number.
            if (additive && !s.failed()) next._additiveImages[virtualPath(image)] = i;
        }
        ok = ok && !s.failed();
    }
    if (!ok) {
        s.setFailed();
        logBadFile(name, s, what, "scene data left unchanged");
        return false;
    }
    // The remembered paths do not come from the file, so they are carried over before the
    // replacement would drop them.
    next._clipTexturePaths = std::move(_clipTexturePaths);
    *this = std::move(next);
    return true;
}

const std::string& SceneCommonDataManager::getAniFileNameByClassID(int classId) const {
    // The marker is a static string and outlives a reload; a reference to a class name does not,
    // so callers should not hold on to one.
    if (classId < 0 || static_cast<size_t>(classId) >= _classFileNames.size()) return cantFind();
    return _classFileNames[static_cast<size_t>(classId)];
}

int SceneCommonDataManager::getClassIDByAniFileName(const std::string& stem) const {
    auto found = _classIndexByName.find(stem);
    return found == _classIndexByName.end() ? -1 : found->second;
}

bool SceneCommonDataManager::getClassFlag(int classId) const {
    // False is also the answer for an id outside the classes.
    if (classId < 0 || static_cast<size_t>(classId) >= _classFlags.size()) return false;
    return _classFlags[static_cast<size_t>(classId)];
}

SceneCommonDataManager::ActorResType SceneCommonDataManager::getClassResType(int classId) const {
    if (classId < 0 || static_cast<size_t>(classId) >= _classResTypes.size()) return -1;
    return _classResTypes[static_cast<size_t>(classId)];
}

int SceneCommonDataManager::getFlaggedClass(int k) const {
    auto found = _flaggedClasses.find(k);
    return found == _flaggedClasses.end() ? -1 : found->second;
}

const std::string& SceneCommonDataManager::getClipTextureString(int list, int index) const {
    if (list < 0 || list > 3) return emptyString();
    const std::vector<std::string>& entries = _clipTextures[list];
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return emptyString();
    return entries[static_cast<size_t>(index)];
}

bool SceneCommonDataManager::isImageNeedBlendAdditive(const std::string& path) const {
    return _additiveImages.count(path) != 0;
}

int SceneCommonDataManager::getTextureTableIndex(const std::string& path) const {
    auto found = _additiveImages.find(path);
    // An image the file lists as not additive gives -1 too, because its record was not stored.
    return found == _additiveImages.end() ? -1 : found->second;
}

const std::string& SceneCommonDataManager::getClipAnimationTextureFullPath(const std::string& name) {
    auto found = _clipTexturePaths.find(name);
    if (found != _clipTexturePaths.end()) return found->second;
    // Growing an unordered_map does not move its elements, so references returned earlier stay
    // valid as more names are added; clear() ends them.
    return _clipTexturePaths.emplace(name, virtualPath(name)).first->second;
}

bool SceneCommonDataManager::isClipAnimationTextureFullPathExist(const std::string& name) const {
    // Tells whether the path has been requested before, not whether such a file exists.
    return _clipTexturePaths.count(name) != 0;
}

// Unlike a reload, this drops the remembered clip texture paths as well.
void SceneCommonDataManager::clear() { *this = SceneCommonDataManager(); }

}  // namespace kx
