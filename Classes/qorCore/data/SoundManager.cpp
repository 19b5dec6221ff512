/*
 * Plays effects and music through the audio engine and keeps the ids needed to stop, mute or fade
 * them later. Loop sounds are remembered by path; music has a current id and, during a cross-fade,
 * a previous one, and a filled previous slot is what marks a fade as running. One ticker object is
 * the scheduler target of two callbacks: one empties the play counts, the other steps the fade.
 * Sound and music each have a switch that decides what is heard and whether a new volume is
 * accepted.
 */
#include "qorCore/data/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"

namespace kx {

namespace {
using engine::AudioEngine;

const char* kMixKey = "MixWeaken";
constexpr float kMixInterval = 0.01f;
constexpr int kNoId = AudioEngine::kInvalidId;

// Adds nothing to Ref; the object only serves as the target under which the callbacks are
// registered and found again.
class SoundTicker : public engine::Ref {};

engine::Scheduler* currentScheduler() { return engine::Director::getInstance()->getScheduler(); }
}  // namespace

SoundManager::SoundManager() : _ticker(new SoundTicker) { ensureScheduled(); }

// The manager lives to the end of the process, and the director's scheduler
// keeps a plain pointer to the ticker, so the ticker is left to the exit.
SoundManager::~SoundManager() = default;

// Called before plays as well as at construction, since there may have been no scheduler earlier,
// or the present one may not hold the callbacks. The checks keep a callback from being registered
// twice.
void SoundManager::ensureScheduled() {
    engine::Scheduler* scheduler = currentScheduler();
    if (!scheduler) return;
    if (!scheduler->isUpdateScheduled(_ticker))
        scheduler->scheduleUpdate(_ticker, 0, false, [this](float dt) { update(dt); });
    // A filled previous slot means a fade is unfinished. Without its timer the old music would
    // stay at its last volume and never be stopped.
    if (_previousMusicId != kNoId && !scheduler->isScheduled(kMixKey, _ticker))
        scheduler->schedule([this](float dt) { mixWeaken(dt); }, _ticker, kMixInterval, false, kMixKey);
}

// Starts a new count for each path on every update; otherwise a path would be refused for good
// once it reached the limit.
void SoundManager::update(float /*dt*/) { _plays.clear(); }

bool SoundManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    return initWithStream(stream, path);
}

bool SoundManager::initWithStream(InputStream& s, const std::string& name) {
    if (s.invalid()) {
        logLoadFileFailed(name);
        return false;
    }
    const int16_t n = s.ReadJInt16();
    // Every entry is at least its two length bytes.
    if (s.failed() || !s.canHold(n, 2)) {
        logBadFile(name, s, "sound count", "the sound table is unchanged");
        return false;
    }
    std::vector<std::string> sounds(static_cast<size_t>(n));
    // The table holds full paths, so "a.mp3" in the file becomes "sounds/a.mp3" for playing,
    // preloading and unloading alike.
    for (std::string& sound : sounds) sound = "sounds/" + s.ReadStringUTF8();
    if (s.failed()) {
        logBadFile(name, s, "sound names", "the sound table is unchanged");
        return false;
    }
    _sounds = std::move(sounds);
    return true;
}

// More than a query, since a granted call uses up a place: with a limit of 5, the first five calls
// for a path return true and the sixth false, until update clears the counts.
bool SoundManager::isConformToAudioCountPerFrame(const std::string& path) {
    ensureScheduled();
    int& count = _plays[path];
    if (count >= maxAudioCountPerFrame) return false;
    ++count;
    return true;
}

int SoundManager::playSound(const std::string& path, bool loop, float volume,
                            const AudioProfile* /*profile*/) {
    // With sounds off a one-shot is dropped, but a loop still starts, is muted and paused below,
    // and can be brought in later by setSoundCanPlay(true).
    if (!_soundCanPlay && !loop) return kNoId;
    if (path.empty()) return kNoId;
    ensureScheduled();
    // A path has at most one remembered loop. The old one is stopped first, because storing the
    // new id would overwrite the only record of it.
    if (loop) setLoopSoundStop(path);
    if (audioCountLimitOn && !isConformToAudioCountPerFrame(path)) return kNoId;
    const int id = AudioEngine::play2d(path, loop, _soundVolume * volume);
    if (loop && id != kNoId) {
        if (!_soundCanPlay) {
            AudioEngine::setVolume(id, 0.0f);
            AudioEngine::pause(id);
        }
        _loops[path] = id;
    }
    return id;
}

int SoundManager::playSound(int id, bool loop) {
    // Stricter than playing by path: with sounds off, not even a loop is started.
    if (id < 0 || id >= static_cast<int>(_sounds.size()) || !_soundCanPlay) return kNoId;
    return playSound(_sounds[static_cast<size_t>(id)], loop, 1.0f, nullptr);
}

void SoundManager::setSoundStop(int audioId) {
    if (audioId != kNoId) AudioEngine::stop(audioId);
}

void SoundManager::setLoopSoundStop(const std::string& path) {
    auto it = _loops.find(path);
    if (it == _loops.end()) return;
    // Forgotten as well as stopped, so that a later switch change cannot
    // touch an id that no longer belongs to this file.
    AudioEngine::stop(it->second);
    _loops.erase(it);
}

void SoundManager::setAllSoundStop() {
    // The fade ends first, so that its timer does not go on setting the volume of an id that
    // stopAll has ended.
    stopMix();
    AudioEngine::stopAll();
    _loops.clear();
    _musicId = kNoId;
}

void SoundManager::preloadSound(const std::string& path) {
    if (!path.empty()) AudioEngine::preload(path);
}

void SoundManager::preloadMusic(const std::string& path) {
    if (!path.empty()) AudioEngine::preload(path);
}

void SoundManager::unloadEffect(const std::string& path) {
    if (!path.empty()) AudioEngine::uncache(path);
}

void SoundManager::preloadAllEditorSound() {
    for (const std::string& sound : _sounds) preloadSound(sound);
}

void SoundManager::unloadAllEffectFromEditor() {
    // Playback stops before the files are uncached. This ends the music too, not just the effects.
    setAllSoundStop();
    for (const std::string& sound : _sounds) unloadEffect(sound);
}

void SoundManager::pauseAll() { AudioEngine::pauseAll(); }

void SoundManager::resumeAll() { AudioEngine::resumeAll(); }

void SoundManager::playMusic(const std::string& path, bool loop, float volume, const AudioProfile* profile,
                             bool restart) {
    if (path.empty()) return;
    // For the path already set, a call without restart changes nothing: the new loop, volume and
    // profile are ignored as well.
    if (!restart && path == _musicPath) return;
    ensureScheduled();
    _musicPath = path;
    _musicLoop = loop;
    _musicVolumeFactor = volume;
    _musicProfile = profile;
    // Stops the current music only. A fade under way works on the previous id and runs on to its
    // end.
    setMusicStop();
    // With music off the track still starts, at volume 0, so that there is an id for
    // setMusicCanPlay(true) to make audible.
    _musicId = AudioEngine::play2d(path, loop, _musicCanPlay ? _musicVolume * volume : 0.0f);
}

void SoundManager::playMusicMix(float fadeTime, const std::string& path, bool loop, float volume) {
    if (path.empty()) return;
    ensureScheduled();
    // A fade still under way ends now: its old music would otherwise never
    // be stopped once the new fade takes the previous-music slot.
    stopMix();
    _musicPath = path;
    _musicLoop = loop;
    _musicVolumeFactor = volume;
    _musicProfile = nullptr;
    // With music off there is nothing to hear fading, so the tracks are swapped at once and the
    // new one starts silent.
    if (!_musicCanPlay) {
        setMusicStop();
        _musicId = AudioEngine::play2d(path, loop, 0.0f);
        return;
    }
    // The old id must move to the previous slot before the next line overwrites it. The new music
    // starts at its full volume; only the old one fades.
    _previousMusicId = _musicId;
    _musicId = AudioEngine::play2d(path, loop, _musicVolume * volume);
    if (_previousMusicId == kNoId) return;
    // Ending the old music here also keeps mixWeaken from dividing by a fade time of zero.
    if (fadeTime <= 0.0f) {
        stopMix();
        return;
    }
    _mixTime = fadeTime;
    _mixVolume = volume;
    _mixElapsed = 0.0f;
    currentScheduler()->schedule([this](float dt) { mixWeaken(dt); }, _ticker, kMixInterval, false, kMixKey);
}

void SoundManager::mixWeaken(float dt) {
    _mixElapsed += dt;
    if (_mixElapsed <= _mixTime) {
        // The old music goes from full to silent over the fade time, whatever
        // its length.
        const float left = (_mixTime - _mixElapsed) / _mixTime;
        // With a fade time of 2 s, 0.5 s elapsed, music volume 0.3 and mix volume 1, left is 0.75
        // and the volume 0.225. At exactly 2 s it is 0, and the next step stops the old music.
        AudioEngine::setVolume(_previousMusicId, left * _musicVolume * _mixVolume);
        return;
    }
    stopMix();
}

// Ends a fade whether it has run out, is replaced or is cut short, and does no harm when none is
// running. The timer and the slot go together: with the slot left filled, ensureScheduled would
// start the timer again.
void SoundManager::stopMix() {
    if (engine::Scheduler* scheduler = currentScheduler()) scheduler->unschedule(kMixKey, _ticker);
    if (_previousMusicId != kNoId) AudioEngine::stop(_previousMusicId);
    _previousMusicId = kNoId;
    _mixElapsed = 0.0f;
}

bool SoundManager::isMixing() const { return _previousMusicId != kNoId; }

void SoundManager::setMusicStop() {
    if (_musicId != kNoId) AudioEngine::stop(_musicId);
    _musicId = kNoId;
}

void SoundManager::setMusicPause() {
    if (!_musicCanPlay || _musicId == kNoId) return;
    AudioEngine::setVolume(_musicId, 0.0f);
    AudioEngine::pause(_musicId);
}

void SoundManager::setMusicResume() {
    // While music is switched off, volume and pausing belong to setMusicCanPlay; resuming here
    // would make muted music audible.
    if (!_musicCanPlay || _musicId == kNoId) return;
    AudioEngine::setVolume(_musicId, _musicVolume);
    AudioEngine::resume(_musicId);
}

void SoundManager::setMusicCanPlay(bool on) {
    if (on == _musicCanPlay) return;
    _musicCanPlay = on;
    // The switch is stored even when no music is playing, because the next playMusic or
    // playMusicMix reads it.
    if (_musicId == kNoId) return;
    if (on) {
        AudioEngine::setVolume(_musicId, _musicVolume);
        AudioEngine::resume(_musicId);
    } else {
        AudioEngine::setVolume(_musicId, 0.0f);
        AudioEngine::pause(_musicId);
    }
}

void SoundManager::setSoundCanPlay(bool on) {
    if (on == _soundCanPlay) return;
    _soundCanPlay = on;
    // Only loops are touched; a one-shot already playing runs to its end.
    for (const auto& loop : _loops) {
        if (on) {
            AudioEngine::setVolume(loop.second, _soundVolume);
            AudioEngine::resume(loop.second);
        } else {
            AudioEngine::setVolume(loop.second, 0.0f);
            AudioEngine::pause(loop.second);
        }
    }
}

void SoundManager::setSoundVolume(float volume) {
    // Ignored while sounds are off, so the earlier volume is the one that returns. Loops already
    // playing keep their volume; later plays use the new one.
    if (_soundCanPlay) _soundVolume = volume;
}

void SoundManager::setMusicVolume(float volume) {
    if (!_musicCanPlay) return;
    _musicVolume = volume;
    // Unlike the sound volume, this reaches the music that is already playing.
    if (_musicId != kNoId) AudioEngine::setVolume(_musicId, volume);
}

int SoundManager::getLoopSoundId(const std::string& path) const {
    auto it = _loops.find(path);
    return it == _loops.end() ? kNoId : it->second;
}

void SoundManager::clear() {
    stopMix();
    setMusicStop();
    // The loops are stopped before the map is emptied, since it holds the only record of their
    // ids. One-shots are not tracked and play on.
    for (const auto& loop : _loops) AudioEngine::stop(loop.second);
    _sounds.clear();
    _soundCanPlay = true;
    _musicCanPlay = true;
    _musicVolume = 0.3f;
    _soundVolume = 0.3f;
    _loops.clear();
    _plays.clear();
    _musicPath.clear();
    _musicLoop = true;
    _musicVolumeFactor = 1.0f;
    _musicProfile = nullptr;
    _mixTime = 0.0f;
    _mixVolume = 1.0f;
    maxAudioCountPerFrame = 5;
    audioCountLimitOn = false;
    ensureScheduled();
}

}  // namespace kx
