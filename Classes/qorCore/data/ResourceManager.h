#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Ref;
}

// The resource kinds of "resourceConfig.json", by value; the name of each is
// its key in the file.
enum kFrameLoaderType : int {
    kFrameLoaderJson = 0,
    kFrameLoaderPlist = 1,
    kFrameLoaderXml = 2,
    kFrameLoaderZip = 3,
    kFrameLoaderMusic = 4,
    kFrameLoaderSound = 5,
    kFrameLoaderSfx = 6,
    kFrameLoaderPng = 7,
    kFrameLoaderJpg = 8,
    kFrameLoaderPvr = 9,
    kFrameLoaderSkeleton = 10,
    kFrameLoaderTexture = 11,
};
constexpr int kFrameLoaderTypeCount = 12;

class FrameLoader;

// The resource lists of "resourceConfig.json": one list of paths per kind.
// Reached through kx::SingletonT<ResourceManager>; main thread only.
class ResourceManager {
public:
    ResourceManager();

    // Adds the file's paths to the lists. A missing file or one that is not
    // a JSON object leaves the lists as they were (12 lists, empty at
    // boot); a member that is not an array, and an element that is not a
    // string, is skipped with one log line. A member name that is not a kind
    // name counts as "json" (kind 0). False when nothing could be read.
    bool loadResourceConfig(const char* path);
    // Adds every path of every list to the loader, kinds in value order.
    void initFrameLoader(FrameLoader* loader) const;

    const std::vector<std::vector<std::string>>& getLists() const { return _lists; }
    const std::vector<std::string>& getList(int kind) const;
    // The kind of a name of the table; kind 0 for any other name.
    int getKindByName(const std::string& name) const;

    void clear();

private:
    std::vector<std::vector<std::string>> _lists;
    std::map<std::string, int> _kindsByName;
};

// Loads a list of resources one per tick of its own timer, with a callback
// after each and one at the end. Created with new; it destroys itself once
// it has completed, after the callback that completed it has returned.
//
// Each kind goes to the owner that keeps it, so that a later request finds
// the preloaded object:
//   plist     kx::ParticleDataManager::getParticleValueMapBy (particle data)
//   music     kx::SoundManager::preloadMusic
//   sound     kx::SoundManager::preloadSound
//   png, jpg  the engine's texture cache (Image decodes both)
//   skeleton  kx::EditorDataManager::getSpineAnimationDataBy(path, "")
//   texture   the atlas' frames into the engine's sprite-frame cache
// json, xml, zip, sfx and pvr are skipped. A file that does not load logs
// what its owner logs and counts as loaded; the list goes on.
class FrameLoader {
public:
    struct Resource {
        std::string path;
        kFrameLoaderType kind = kFrameLoaderJson;
    };

    FrameLoader();

    void add(const std::string& path, kFrameLoaderType kind);
    // Starts loading, one resource every `interval` seconds; with nothing to
    // load it completes at once. Nothing while already loading.
    void load(float interval);
    // Loads the resource at the current index, then calls the per-resource callback.
    void syncLoad();
    // Calls the completion callback, then destroys the loader on the next
    // frame, so that neither the caller of load() nor the timer that
    // completed it is left holding a freed loader in the same frame.
    void onLoaderCompleted();

    void setStartCallback(std::function<void()> callback) { _startCallback = std::move(callback); }
    void setCompletedCallback(std::function<void()> callback) { _completedCallback = std::move(callback); }
    void setResourceCallback(std::function<void()> callback) { _resourceCallback = std::move(callback); }

    const std::vector<Resource>& getResources() const { return _resources; }
    bool isLoading() const { return _loading; }
    int getIndex() const { return _index; }

private:
    ~FrameLoader();
    void tick();

    std::vector<Resource> _resources;
    bool _loading = false;
    int _index = 0;
    bool _completed = false;               // destruction is queued
    std::function<void()> _startCallback;  // kept, never called by the loader
    std::function<void()> _completedCallback;
    std::function<void()> _resourceCallback;
    engine::Ref* _timerKey = nullptr;  // owned: the scheduler's key for the "FrameLoader" timer
};

// Runs a FrameLoader over every listed resource and reports progress; owns
// itself while it runs and goes when its loader completes.
class LoadResourceProcessor {
public:
    // Called with (resources loaded, resources in all).
    using ProgressCallback = std::function<void(int loaded, int total)>;

    LoadResourceProcessor(std::function<void()> completed, ProgressCallback progress);
    void start(float interval);

private:
    ~LoadResourceProcessor() = default;

    std::function<void()> _completed;
    ProgressCallback _progress;
    int _loaded = 0;
};

// The platform prompt for a line of text; this platform has none, so it
// shows nothing and returns an empty string.
std::string MessageBoxWithTextFiled(const char* title, const char* message, const char* text);
