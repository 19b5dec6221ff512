// The animation caches of the editor data: clip animations by file stem and
// skeletal animations by skeleton name, loaded on first request and shared by
// every player of the same animation.
#include "engine/render/TextureCache.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/SceneCommonDataManager.h"

namespace kx {

namespace {

// Both lookups by class id go through here, so classes with the same stem share one cached
// animation.
const std::string& stemOfClass(int classId) {
    return SingletonT<SceneCommonDataManager>::getInstance()->getAniFileNameByClassID(classId);
}

}  // namespace

std::shared_ptr<AnimationData> EditorDataManager::getAnimationDataBy(int classId) {
    return getAnimationDataBy(stemOfClass(classId));
}

// Only a successful load enters the cache, so every entry found is non-null and is returned
// without another check.
std::shared_ptr<AnimationData> EditorDataManager::getAnimationDataBy(const std::string& stem) {
    auto it = _clipAnimationCache.find(stem);
    if (it != _clipAnimationCache.end()) return it->second;
    const std::string path =
        GlobleConfig::format(SingletonT<GlobleConfig>::getInstance()->clipAnimationPattern, stem);
    std::shared_ptr<AnimationData> data = AnimationData::createWithFileName(path);
    if (!data) return nullptr;  // asked again next time
    // The data carries the stem, which is also its cache key, rather than the formatted path it
    // was loaded from.
    data->setFileName(stem);
    _clipAnimationCache.emplace(stem, data);
    return data;
}

// The class's stem serves as the skeleton name, so this shares its cache entry with a lookup by
// that name.
std::shared_ptr<SpineAnimationData> EditorDataManager::getSpineAnimationDataBy(int classId) {
    return getSpineAnimationDataBy(stemOfClass(classId), std::string());
}

std::shared_ptr<SpineAnimationData> EditorDataManager::getSpineAnimationDataBy(const std::string& skeleton,
                                                                               const std::string& atlas) {
    auto it = _spineAnimationCache.find(skeleton);
    if (it != _spineAnimationCache.end()) return it->second;
    std::shared_ptr<SpineAnimationData> data = SpineAnimationData::createWithFileName(skeleton, atlas);
    if (!data) return nullptr;
    _spineAnimationCache.emplace(skeleton, data);
    return data;
}

// Asking for a duration loads and keeps the skeleton if it is not cached yet. A failed load,
// missing skeleton data and an unknown action name all answer -1.
float EditorDataManager::getSpineAnimationDurationBy(int classId, int actionIndex) {
    std::shared_ptr<SpineAnimationData> data = getSpineAnimationDataBy(classId);
    if (!data || !data->getSkeletonData()) return -1.0f;
    const engine::skeleton::Animation* animation =
        data->getSkeletonData()->findAnimation(data->getActionNameByIndex(actionIndex));
    return animation ? animation->getDuration() : -1.0f;
}

// Players that still hold the shared pointer keep the old data alive; the next request for the
// name loads a new copy.
void EditorDataManager::unloadSpineAnimation(const std::string& skeleton) {
    auto it = _spineAnimationCache.find(skeleton);
    if (it == _spineAnimationCache.end()) return;
    // The textures go before the cache entry: erasing it may destroy the data, and the atlas
    // pointer and its page names are reached through that data. Without an atlas only the entry is
    // dropped.
    if (const engine::skeleton::Atlas* atlas = it->second->getAtlas()) {
        const std::string& pattern = SingletonT<GlobleConfig>::getInstance()->effectPattern;
        for (const auto& page : atlas->getPages())
            engine::TextureCache::getInstance()->removeTextureForKey(
                GlobleConfig::format(pattern, page->name));
    }
    _spineAnimationCache.erase(it);
}

// This releases only the cache's own references; data still held elsewhere lives on, while later
// requests load again.
void EditorDataManager::clearAnimationCaches() {
    _clipAnimationCache.clear();
    _spineAnimationCache.clear();
}

}  // namespace kx
