/*
 * Reads lists of resource paths by kind from JSON and works through them one path per timer tick,
 * so that loading is spread over time and progress can be reported. The manager keeps the lists, a
 * FrameLoader takes its queue from them, and LoadResourceProcessor joins the two and passes on
 * progress and completion. Loader and processor both delete themselves once finished, so they must
 * be created with new and not be used after completion. What loading means for a kind is decided
 * by one function table shared by all loaders.
 */
#include "qorCore/data/ResourceManager.h"

#include <rapidjson/document.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/SoundManager.h"

namespace {
const char* kTag = "resources";
const char* kLoaderKey = "FrameLoader";

// Lets getList return a reference for a kind out of range; being static, the list outlives the
// call.
const std::vector<std::string>& emptyList() {
    static const std::vector<std::string> empty;
    return empty;
}

// Built on first use, so setKindLoader can be called at any point. A kind without an entry here,
// such as json or plist, is stepped through and counted but loads nothing.
std::map<int, FrameLoader::KindLoader>& kindLoaders() {
    static std::map<int, FrameLoader::KindLoader> loaders = {
        {kFrameLoaderMusic,
         [](const std::string& path) {
             kx::SingletonT<kx::SoundManager>::getInstance()->preloadMusic(path);
         }},
        {kFrameLoaderSound,
         [](const std::string& path) {
             kx::SingletonT<kx::SoundManager>::getInstance()->preloadSound(path);
         }},
        {kFrameLoaderPng,
         [](const std::string& path) { engine::TextureCache::getInstance()->addImage(path); }},
        {kFrameLoaderJpg,
         [](const std::string& path) { engine::TextureCache::getInstance()->addImage(path); }},
    };
    return loaders;
}

class LoaderTimerKey : public engine::Ref {};

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
}  // namespace

ResourceManager::ResourceManager()
    : _lists(kFrameLoaderTypeCount),
      _kindsByName{
          {"json", kFrameLoaderJson}, {"plist", kFrameLoaderPlist},       {"xml", kFrameLoaderXml},
          {"zip", kFrameLoaderZip},   {"music", kFrameLoaderMusic},       {"sound", kFrameLoaderSound},
          {"sfx", kFrameLoaderSfx},   {"png", kFrameLoaderPng},           {"jpg", kFrameLoaderJpg},
          {"pvr", kFrameLoaderPvr},   {"skeleton", kFrameLoaderSkeleton}, {"texture", kFrameLoaderTexture}} {}

// Lists grow with each call: paths of a second file are appended to those of the first, and
// repeated paths are kept. Members that are not arrays and elements that are not strings are
// skipped without giving up the rest.
bool ResourceManager::loadResourceConfig(const char* path) {
    // The kind is used below as an index without a further check, so there must be a list for each
    // kind.
    if (_lists.size() < static_cast<size_t>(kFrameLoaderTypeCount)) _lists.resize(kFrameLoaderTypeCount);
    const std::string name = path ? path : "";
    const std::string text =
        name.empty() ? std::string() : engine::FileUtils::getInstance()->getStringFromFile(name);
    if (text.empty()) {
        kx::logLoadFileFailed(name);
        return false;
    }
    rapidjson::Document document;
    if (!engine::parseJsonText(text, document) || !document.IsObject()) {
        ENGINE_LOGE(kTag, "%s: not a JSON object; no resources are listed from it", name.c_str());
        return false;
    }
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const std::string kindName(member->name.GetString(), member->name.GetStringLength());
        if (!member->value.IsArray()) {
            ENGINE_LOGW(kTag, "%s: \"%s\" is not a list of paths; skipped", name.c_str(), kindName.c_str());
            continue;
        }
        // Skipped before the name is looked up, so an unknown name with an empty list is not added
        // to the table.
        if (member->value.Empty()) continue;
        // A name outside the table counts as the first kind from now on.
        const int kind = _kindsByName.emplace(kindName, kFrameLoaderJson).first->second;
        std::vector<std::string>& list = _lists[static_cast<size_t>(kind)];
        for (const auto& element : member->value.GetArray()) {
            if (!element.IsString()) {
                ENGINE_LOGW(kTag, "%s: an element of \"%s\" is not a path; skipped", name.c_str(),
                            kindName.c_str());
                continue;
            }
            list.emplace_back(element.GetString(), element.GetStringLength());
        }
    }
    return true;
}

// Queues kind by kind in ascending number, and in file order within a kind.
void ResourceManager::initFrameLoader(FrameLoader* loader) const {
    if (!loader) return;
    for (size_t kind = 0; kind < _lists.size(); ++kind)
        for (const std::string& path : _lists[kind]) loader->add(path, static_cast<kFrameLoaderType>(kind));
}

const std::vector<std::string>& ResourceManager::getList(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(_lists.size())) return emptyList();
    return _lists[static_cast<size_t>(kind)];
}

// Unknown names give the json kind, as in loadResourceConfig, but are not added to the table here.
int ResourceManager::getKindByName(const std::string& name) const {
    auto it = _kindsByName.find(name);
    return it == _kindsByName.end() ? kFrameLoaderJson : it->second;
}

// Assigning a fresh object also forgets kind names picked up from config files, leaving just the
// built-in ones.
void ResourceManager::clear() {
    ResourceManager fresh;
    *this = std::move(fresh);
}

// Affects every loader, including one already running, because the table is consulted anew for
// each resource. An empty function removes the entry.
void FrameLoader::setKindLoader(kFrameLoaderType kind, KindLoader loader) {
    if (loader) {
        kindLoaders()[kind] = std::move(loader);
    } else {
        kindLoaders().erase(kind);
    }
}

FrameLoader::FrameLoader() : _timerKey(new LoaderTimerKey) {}

// Only reached after completion, when the timer is no longer scheduled; the
// scheduler may be mid-teardown here, so it is not touched.
FrameLoader::~FrameLoader() { _timerKey->release(); }

void FrameLoader::add(const std::string& path, kFrameLoaderType kind) { _resources.push_back({path, kind}); }

// Set the callbacks before calling this: with an empty queue completion runs inside the call. A
// call while loading is ignored, as it would start again from index 0.
void FrameLoader::load(float interval) {
    if (_completed) return;
    if (_resources.empty()) {
        onLoaderCompleted();
        return;
    }
    if (_loading) return;
    _loading = true;
    _index = 0;
    // The timer holds a bare this, which is valid because tick() unschedules it before completion
    // can lead to deletion.
    scheduler()->schedule([this](float) { tick(); }, _timerKey, interval, false, kLoaderKey);
}

// Handles the resource at _index without advancing; tick() does that. The resource callback runs
// even for a kind with no loader, so the progress count still reaches the total.
void FrameLoader::syncLoad() {
    if (_index < 0 || _index >= static_cast<int>(_resources.size())) return;
    const Resource& resource = _resources[static_cast<size_t>(_index)];
    auto it = kindLoaders().find(resource.kind);
    if (it != kindLoaders().end() && it->second) it->second(resource.path);
    if (_resourceCallback) _resourceCallback();
}

// With 3 resources the ticks handle indexes 0, 1 and 2; the third raises _index to 3, which stops
// the timer and completes in that same tick.
void FrameLoader::tick() {
    syncLoad();
    ++_index;
    if (_index >= static_cast<int>(_resources.size())) {
        scheduler()->unschedule(kLoaderKey, _timerKey);
        onLoaderCompleted();
    }
}

void FrameLoader::onLoaderCompleted() {
    if (_completed) return;
    // Set before the callback runs, so a callback that calls load() again returns at once instead
    // of completing twice.
    _completed = true;
    _loading = false;
    if (_completedCallback) _completedCallback();
    // The owner of the queued work is the loader: it goes when the work has
    // run, or with the queue if the director is torn down first.
    std::shared_ptr<FrameLoader> owner(this, [](FrameLoader* loader) { delete loader; });
    // Deletion is deferred because tick() or load() is still on the stack here. The empty function
    // does no work; it only carries the owner.
    scheduler()->performFunctionInMainThread([owner]() {});
}

LoadResourceProcessor::LoadResourceProcessor(std::function<void()> completed, ProgressCallback progress)
    : _completed(std::move(completed)), _progress(std::move(progress)) {}

// With nothing to load, the processor is deleted before load() returns, so no member may be
// touched after that call.
void LoadResourceProcessor::start(float interval) {
    FrameLoader* loader = new FrameLoader;
    kx::SingletonT<ResourceManager>::getInstance()->initFrameLoader(loader);
    const int total = static_cast<int>(loader->getResources().size());
    // The function is stored in the loader, not in the processor, so it survives the delete;
    // nothing after the delete may use this. The last progress report has already been made by
    // then.
    loader->setCompletedCallback([this]() {
        if (_completed) _completed();
        delete this;
    });
    loader->setResourceCallback([this, total]() {
        ++_loaded;
        if (_progress) _progress(_loaded, total);
    });
    loader->load(interval);
}

std::string MessageBoxWithTextFiled(const char* /*title*/, const char* /*message*/, const char* /*text*/) {
    return std::string();
}
