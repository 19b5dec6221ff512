#include "engine/platform/AudioEngine.h"

#include <climits>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

namespace {

const char* const kTag = "AudioEngine";

// Before every other per-frame update, so that a sound started by any update,
// timer or action of a frame counts from the next frame on.
constexpr int kTickPriority = INT_MIN;

// The scheduler wants a Ref to key the per-frame update on.
class AudioTicker : public Ref {};

struct Play {
    std::string file;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    double elapsed = 0.0;  // seconds played, paused time excluded; grows past the duration when looping
    AudioEngine::FinishCallback onFinish;
};

struct State {
    std::map<int, Play> plays;  // live ids only, ordered by id
    std::unordered_map<std::string, double> durations;
    std::unordered_set<std::string> cache;
    std::unordered_map<std::string, int> playCounts;
    int totalPlays = 0;
    // Reported at the next tick, in request order.
    std::vector<std::pair<bool, AudioEngine::PreloadCallback>> pendingPreloads;
    AudioTicker* ticker = nullptr;  // owned (one reference)
};

State* g_state = nullptr;  // null until first use and after end()
int g_nextId = 0;          // survives end(): ids are never reused within a run

void tick();

State& state() {
    if (!g_state) {
        g_state = new State;
        g_state->ticker = new AudioTicker;
    }
    return *g_state;
}

// The director may have been rebuilt since the update was scheduled (tests
// reset it between cases), so ask the current scheduler rather than remember.
void ensureTicking() {
    State& s = state();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    if (!scheduler->isUpdateScheduled(s.ticker)) {
        scheduler->scheduleUpdate(s.ticker, kTickPriority, false, [](float) { tick(); });
    }
}

Play* findPlay(int id) {
    if (!g_state) return nullptr;
    auto it = g_state->plays.find(id);
    return it == g_state->plays.end() ? nullptr : &it->second;
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // negative and NaN
    return volume > 1.0f ? 1.0f : volume;
}

double durationOf(const std::string& file) {
    if (!g_state) return AudioEngine::kTimeUnknown;
    auto it = g_state->durations.find(file);
    return it == g_state->durations.end() ? AudioEngine::kTimeUnknown : it->second;
}

bool reachedEnd(const Play& play) {
    double duration = durationOf(play.file);
    if (duration < 0.0) return true;  // unknown length: over after one tick
    return play.elapsed + kTimeEpsilon >= duration;
}

void tick() {
    if (!g_state) return;
    double dt = Director::getInstance()->getDeltaTime();
    if (!(dt > 0.0)) dt = 0.0;

    // Preloads asked for before this tick report now; ones asked for by the
    // callbacks below wait for the next tick.
    std::vector<std::pair<bool, AudioEngine::PreloadCallback>> preloads;
    preloads.swap(g_state->pendingPreloads);

    std::vector<int> finished;
    for (auto& [id, play] : g_state->plays) {
        if (play.paused) continue;
        play.elapsed += dt;
        if (!play.loop && reachedEnd(play)) finished.push_back(id);
    }

    // A callback may stop, loop or start other ids, or end the engine: look
    // each one up again.
    for (int id : finished) {
        if (!g_state) return;
        auto it = g_state->plays.find(id);
        if (it == g_state->plays.end() || it->second.loop || it->second.paused) continue;
        Play play = std::move(it->second);
        g_state->plays.erase(it);
        if (play.onFinish) play.onFinish(id, play.file);
    }

    for (auto& [ok, callback] : preloads) {
        if (callback) callback(ok);
    }
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) {
        ENGINE_LOGW(kTag, "play2d: empty file path, nothing played");
        return kInvalidId;
    }
    State& s = state();
    ensureTicking();
    int id = g_nextId++;
    Play& play = s.plays[id];
    play.file = file;
    play.loop = loop;
    play.volume = clampVolume(volume);
    s.cache.insert(file);
    ++s.playCounts[file];
    ++s.totalPlays;
    return id;
}

void AudioEngine::stop(int id) {
    if (g_state) g_state->plays.erase(id);
}

void AudioEngine::stopAll() {
    if (g_state) g_state->plays.clear();
}

void AudioEngine::pause(int id) {
    if (Play* play = findPlay(id)) play->paused = true;
}

void AudioEngine::resume(int id) {
    if (Play* play = findPlay(id)) play->paused = false;
}

void AudioEngine::pauseAll() {
    if (!g_state) return;
    for (auto& entry : g_state->plays) entry.second.paused = true;
}

void AudioEngine::resumeAll() {
    if (!g_state) return;
    for (auto& entry : g_state->plays) entry.second.paused = false;
}

void AudioEngine::setVolume(int id, float volume) {
    if (Play* play = findPlay(id)) play->volume = clampVolume(volume);
}

float AudioEngine::getVolume(int id) {
    Play* play = findPlay(id);
    return play ? play->volume : 0.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    Play* play = findPlay(id);
    if (!play) return;
    // Looping off: the pass under way plays to its end, as a decoder would.
    double duration = durationOf(play->file);
    if (play->loop && !loop && duration > 0.0) play->elapsed = std::fmod(play->elapsed, duration);
    play->loop = loop;
}

bool AudioEngine::isLoop(int id) {
    Play* play = findPlay(id);
    return play && play->loop;
}

AudioState AudioEngine::getState(int id) {
    Play* play = findPlay(id);
    if (!play) return AudioState::Error;
    return play->paused ? AudioState::Paused : AudioState::Playing;
}

double AudioEngine::getDuration(int id) {
    Play* play = findPlay(id);
    return play ? durationOf(play->file) : kTimeUnknown;
}

double AudioEngine::getCurrentTime(int id) {
    Play* play = findPlay(id);
    if (!play) return -1.0;
    double duration = durationOf(play->file);
    if (play->loop && duration > 0.0) return std::fmod(play->elapsed, duration);
    if (duration >= 0.0 && play->elapsed > duration) return duration;
    return play->elapsed;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Play* play = findPlay(id)) play->onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    State& s = state();
    ensureTicking();
    bool ok = !file.empty();
    if (ok) {
        s.cache.insert(file);
    } else {
        ENGINE_LOGW(kTag, "preload: empty file path");
    }
    s.pendingPreloads.emplace_back(ok, std::move(callback));
}

void AudioEngine::uncache(const std::string& file) {
    if (!g_state) return;
    for (auto it = g_state->plays.begin(); it != g_state->plays.end();) {
        it = it->second.file == file ? g_state->plays.erase(it) : std::next(it);
    }
    g_state->cache.erase(file);
}

void AudioEngine::uncacheAll() {
    if (!g_state) return;
    g_state->plays.clear();
    g_state->cache.clear();
}

bool AudioEngine::isCached(const std::string& file) { return g_state && g_state->cache.count(file) > 0; }

void AudioEngine::setDuration(const std::string& file, double seconds) {
    State& s = state();
    if (seconds >= 0.0) {
        s.durations[file] = seconds;
    } else {
        s.durations.erase(file);  // also NaN
    }
}

void AudioEngine::clearDurations() {
    if (g_state) g_state->durations.clear();
}

std::vector<AudioPlayInfo> AudioEngine::getPlays() {
    std::vector<AudioPlayInfo> out;
    if (!g_state) return out;
    out.reserve(g_state->plays.size());
    for (const auto& [id, play] : g_state->plays) {
        AudioPlayInfo info;
        info.id = id;
        info.file = play.file;
        info.loop = play.loop;
        info.volume = play.volume;
        info.state = play.paused ? AudioState::Paused : AudioState::Playing;
        info.currentTime = getCurrentTime(id);
        out.push_back(std::move(info));
    }
    return out;
}

int AudioEngine::getPlayCount(const std::string& file) {
    if (!g_state) return 0;
    auto it = g_state->playCounts.find(file);
    return it == g_state->playCounts.end() ? 0 : it->second;
}

int AudioEngine::getTotalPlayCount() { return g_state ? g_state->totalPlays : 0; }

void AudioEngine::end() {
    if (!g_state) return;
    State* s = g_state;
    g_state = nullptr;
    if (Scheduler* scheduler = Director::getInstance()->getScheduler())
        scheduler->unscheduleUpdate(s->ticker);
    s->ticker->release();
    delete s;
}

}  // namespace engine
