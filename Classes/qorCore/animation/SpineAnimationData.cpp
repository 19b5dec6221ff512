/*
 * Loads one skeleton with its atlas and optional action table, and answers lookups on them.
 * Creation works out the paths first, then loads the atlas, the attachment loader and the skeleton
 * in that order, since each is built on the one before; the action table comes last and may fail
 * without losing the rest. A process-wide map from skeleton to atlas name is the fallback for
 * finding an atlas and is filled on first need. Box queries go from action index to name and from
 * name to box.
 */
#include "qorCore/animation/SpineAnimationData.h"

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

std::map<std::string, std::string> SpineAnimationData::ATLAS_MAP;

namespace {

constexpr const char* kTag = "anim";

GlobleConfig* config() { return SingletonT<GlobleConfig>::getInstance(); }

bool fileExists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

using engine::emptyString;

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// callers drop those they don't want. A separator at the very end leaves start equal to the
// length, which substr accepts.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// Turns two corners into origin and size: 10, 20, 50, 80 becomes origin 10, 20 and size 40 x 60.
// The reads stand in a declaration, whose initialisers run left to right; as arguments of one call
// their order would be unspecified.
engine::Rect readCornerBox(InputStream& s) {
    const int16_t x1 = s.ReadJInt16(), y1 = s.ReadJInt16(), x2 = s.ReadJInt16(), y2 = s.ReadJInt16();
    return engine::Rect(x1, y1, static_cast<float>(x2 - x1), static_cast<float>(y2 - y1));
}

}  // namespace

SpineAnimationData::SpineAnimationData() = default;
SpineAnimationData::~SpineAnimationData() = default;

// --- atlas map ----------------------------------------------------------------

std::map<std::string, std::string> SpineAnimationData::parseAtlasMap(const std::string& text) {
    std::string unified;
    unified.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return when a line feed follows, so that the last name on a line comes
        // out the same under either line-ending style.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        unified += text[i];
    }
    std::map<std::string, std::string> map;
    for (const std::string& line : splitAt(unified, '\n')) {
        // "hero:hero_a,hero_b" maps hero_a and hero_b to hero, while the plain line "boss" maps
        // boss to boss.
        const size_t colon = line.find(':');
        // A line without a colon is an atlas of one skeleton of the same name.
        const std::string atlas = colon == std::string::npos ? line : line.substr(0, colon);
        const std::string skeletons = colon == std::string::npos ? line : line.substr(colon + 1);
        // Skipping empty pieces lets blank lines and trailing commas pass. A skeleton listed twice
        // keeps the atlas of its later line.
        for (const std::string& skeleton : splitAt(skeletons, ','))
            if (!skeleton.empty()) map[skeleton] = atlas;
    }
    return map;
}

void SpineAnimationData::loadAtlasMap() {
    if (!ATLAS_MAP.empty()) return;
    const std::string& path = config()->atlasMapPath;
    if (fileExists(path))
        ATLAS_MAP = parseAtlasMap(engine::FileUtils::getInstance()->getStringFromFile(path));
    if (ATLAS_MAP.empty()) ATLAS_MAP.emplace("", "");
}

std::string SpineAnimationData::findAtlas(const std::string& skeleton) {
    loadAtlasMap();
    auto it = ATLAS_MAP.find(skeleton);
    if (it == ATLAS_MAP.end()) return std::string();
    // The map holds bare atlas names, so the path is built here; a mapped atlas whose file is
    // absent counts as not found.
    const std::string path = GlobleConfig::format(config()->atlasPattern, it->second);
    return fileExists(path) ? path : std::string();
}

// --- loading ------------------------------------------------------------------

std::shared_ptr<SpineAnimationData> SpineAnimationData::createWithFileName(const std::string& skeleton,
                                                                           const std::string& atlas) {
    const std::string skeletonPath = GlobleConfig::format(config()->skeletonPattern, skeleton);
    if (!fileExists(skeletonPath)) {
        ENGINE_LOGE(kTag, "skeleton \"%s\": no file %s", skeleton.c_str(), skeletonPath.c_str());
        return nullptr;
    }
    std::string atlasPath = GlobleConfig::format(config()->atlasPattern, atlas.empty() ? skeleton : atlas);
    // The first try takes the given atlas name, or the skeleton's own name when none is given; the
    // map is consulted when that file is absent.
    if (!fileExists(atlasPath)) atlasPath = findAtlas(skeleton);
    const std::string actionPath = GlobleConfig::format(config()->skeletalActionPattern, skeleton);
    if (atlasPath.empty()) {
        ENGINE_LOGE(kTag, "skeleton \"%s\": no atlas (asked for \"%s\", none in %s)", skeleton.c_str(),
                    atlas.c_str(), config()->atlasMapPath.c_str());
        return nullptr;
    }

    // The constructor is private, so std::make_shared can't reach it. From here on a failed step
    // returns null, and the shared pointer frees what was already loaded.
    std::shared_ptr<SpineAnimationData> data(new SpineAnimationData());
    data->_skeletonPath = skeletonPath;
    data->_atlas = engine::skeleton::Atlas::createFromFile(atlasPath, true);
    if (!data->_atlas) return nullptr;  // the atlas reader has logged why
    // The loader gets a raw pointer, so the atlas must sit in the object first and outlive it.
    data->_attachmentLoader = std::make_unique<engine::skeleton::AtlasAttachmentLoader>(data->_atlas.get());
    engine::skeleton::SkeletonJson json(data->_attachmentLoader.get());
    json.setScale(1.0f);
    data->_skeletonData = json.readSkeletonDataFile(skeletonPath);
    if (!data->_skeletonData) return nullptr;  // likewise

    // Most skeletons shown only as effects have no action table.
    if (fileExists(actionPath)) {
        // The result isn't checked: a bad table leaves the object usable with no actions.
        InputStream actions(actionPath);
        data->readActionFile(actions, actionPath);
    }
    return data;
}

bool SpineAnimationData::readActionFile(InputStream& s, const std::string& name) {
    // Cleared before the first check, so that the early returns below leave empty tables and not
    // those of a former file.
    _actionNames.clear();
    _actionIndexes.clear();
    _collisionBoxes.clear();
    _attackBoxes.clear();
    if (s.invalid()) return false;

    // The first block (tracks of named keys) means nothing to the player.
    const int16_t trackCount = s.ReadJInt16();
    // Checks the count against the bytes left before looping on it: a track needs at least 4, two
    // for its name's length and two for its key count. Zero or negative counts pass and skip the
    // loop.
    bool ok = !s.failed() && (trackCount < 1 || s.canHold(trackCount, 4));
    // The block has to be walked although its values are dropped, because its strings vary in
    // length and the action list starts right behind it.
    for (int t = 0; ok && t < trackCount; ++t) {
        (void)s.ReadStringUTF8();
        const int16_t keyCount = s.ReadJInt16();
        ok = !s.failed() && (keyCount < 1 || s.canHold(keyCount, 4));
        for (int k = 0; ok && k < keyCount; ++k) {
            (void)s.ReadStringUTF8();
            (void)s.ReadJInt16();
        }
        ok = ok && !s.failed();
    }

    // Filled locally and moved into the members after the last successful read, so a file that
    // ends early leaves no half table.
    std::unordered_map<int, std::string> names;
    std::unordered_map<std::string, int> indexes;
    std::unordered_map<std::string, engine::Rect> attacks, collisions;
    if (ok) {
        const int16_t actionCount = s.ReadJInt16();
        // An action is at least a name length and two boxes.
        ok = !s.failed() && (actionCount < 1 || s.canHold(actionCount, 18));
        for (int i = 0; ok && i < actionCount; ++i) {
            const std::string action = s.ReadStringUTF8();
            const engine::Rect attack = readCornerBox(s);
            const engine::Rect collision = readCornerBox(s);
            // Tested after the whole entry is read, so a cut-off entry isn't stored. If "run" is
            // entry 0 and entry 2, both indexes name it, but both get the boxes of entry 2.
            if ((ok = !s.failed())) {
                names[i] = action;
                indexes[action] = i;
                attacks[action] = attack;
                collisions[action] = collision;
            }
        }
    }
    if (!ok) {
        logBadFile(name, s, "skeletal action table", "no actions kept");
        return false;
    }
    _actionNames = std::move(names);
    _actionIndexes = std::move(indexes);
    _attackBoxes = std::move(attacks);
    _collisionBoxes = std::move(collisions);
    return true;
}

// --- queries ------------------------------------------------------------------

const std::string& SpineAnimationData::getActionNameByIndex(int index) const {
    auto it = _actionNames.find(index);
    // A found name is a reference into the table, good until readActionFile runs again.
    return it == _actionNames.end() ? emptyString() : it->second;
}

int SpineAnimationData::getActionIndexByName(const std::string& name) const {
    auto it = _actionIndexes.find(name);
    return it == _actionIndexes.end() ? -1 : it->second;
}

engine::Rect SpineAnimationData::getAttackBox(int action, int) const {
    auto name = _actionNames.find(action);
    if (name == _actionNames.end()) return engine::Rect::ZERO;
    auto it = _attackBoxes.find(name->second);
    return it == _attackBoxes.end() ? engine::Rect::ZERO : it->second;
}

engine::Rect SpineAnimationData::getCollisionBox(int action, int) const {
    auto name = _actionNames.find(action);
    if (name == _actionNames.end()) return engine::Rect::ZERO;
    auto it = _collisionBoxes.find(name->second);
    return it == _collisionBoxes.end() ? engine::Rect::ZERO : it->second;
}

bool SpineAnimationData::hasAnimation(const std::string& name) const {
    return _skeletonData && _skeletonData->findAnimation(name) != nullptr;
}

}  // namespace kx
