#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Ref;
}

namespace kx {

class InputStream;

// The playback profile a caller may hand over with a play. The engine's audio
// has no profiles, so the manager only keeps the pointer of the last music.
struct AudioProfile;

// The one way the program plays sound: effects by path or by editor sound id,
// looping effects that follow the sound switch, and one background music with
// a cross-fade. Everything goes through the engine's audio engine, which
// names each play by an audio id (-1 for none).
//
// Reached through SingletonT<SoundManager>; main thread only. Its per-frame
// update (which empties the per-frame play counts) and the cross-fade timer
// live on the director's scheduler; they are put back on the current
// scheduler whenever the manager is used, since tests rebuild the director.
class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // --- sound table ("Scene/music.bin") ---------------------------------
    // Replaces the table with the file's: entry i is "sounds/" + string i. A
    // missing or empty file logs "LoadFile :<path> Failed!", a truncated one
    // logs one line; both leave the table as it was and return false.
    bool initWithFile(const std::string& path);
    bool initWithStream(InputStream& stream, const std::string& name);
    const std::vector<std::string>& getSoundTable() const { return _sounds; }

    // --- effects -----------------------------------------------------------
    // Plays a file at sound volume x volume; returns the audio id or -1 when
    // nothing started (sounds off and not looping, empty path, per-frame cap).
    // A looping play replaces the remembered loop of the same file; started
    // while sounds are off, it waits paused and silent for the switch.
    int playSound(const std::string& path, bool loop = false, float volume = 1.0f,
                  const AudioProfile* profile = nullptr);
    // Plays table entry id at the sound volume, as the path form does (its
    // loops are remembered too); -1 when id is outside the table, the entry is
    // empty or sounds are off.
    int playSound(int id, bool loop);
    void setSoundStop(int audioId);
    // Stops and forgets the remembered loop of the file, if any.
    void setLoopSoundStop(const std::string& path);
    // Stops every sound, the music and a cross-fade under way.
    void setAllSoundStop();
    // Counts one play of the file in this frame and returns true, or returns
    // false when it already started maxAudioCountPerFrame times this frame.
    bool isConformToAudioCountPerFrame(const std::string& path);

    void preloadSound(const std::string& path);
    void preloadMusic(const std::string& path);
    void unloadEffect(const std::string& path);
    void preloadAllEditorSound();
    void unloadAllEffectFromEditor();
    void pauseAll();
    void resumeAll();

    // --- music -------------------------------------------------------------
    // Nothing for an empty path, or for the current path unless restart is
    // set; otherwise stops the current music and plays path at music volume x
    // volume (silent while music is off).
    void playMusic(const std::string& path, bool loop = true, float volume = 1.0f,
                   const AudioProfile* profile = nullptr, bool restart = false);
    // Starts path as the new music and fades the current one out over
    // fadeTime seconds.
    void playMusicMix(float fadeTime, const std::string& path, bool loop = true, float volume = 1.0f);
    void setMusicStop();
    void setMusicPause();
    void setMusicResume();
    void setMusicCanPlay(bool on);
    void setSoundCanPlay(bool on);
    bool isSoundCanPlay() const { return _soundCanPlay; }
    bool isMusicCanPlay() const { return _musicCanPlay; }
    // Stored only while sounds are on.
    void setSoundVolume(float volume);
    // Only while music is on: stored and applied to the current music.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }
    float getSoundVolume() const { return _soundVolume; }

    // --- state, for the options form, tools and tests ----------------------
    int getMusicId() const { return _musicId; }
    int getPreviousMusicId() const { return _previousMusicId; }
    const std::string& getMusicPath() const { return _musicPath; }
    // The remembered loop of the file; -1 when there is none.
    int getLoopSoundId(const std::string& path) const;
    bool isMixing() const;

    // Back to the construction state: stops everything the manager started,
    // empties the table and the maps, switches on, volumes 0.3, cap off at 5.
    void clear();

    // The cap of plays of one file per frame, and whether it applies.
    int maxAudioCountPerFrame = 5;
    bool audioCountLimitOn = false;

private:
    void ensureScheduled();
    void update(float dt);
    void mixWeaken(float dt);
    void stopMix();

    std::vector<std::string> _sounds;  // file path of each editor sound id
    bool _soundCanPlay = true;
    bool _musicCanPlay = true;
    float _musicVolume = 0.3f;
    float _soundVolume = 0.3f;
    // -1 while there is none: the audio engine hands out 0 as a real id.
    int _musicId = -1;
    int _previousMusicId = -1;          // the music fading out; -1 outside a cross-fade
    std::map<std::string, int> _loops;  // file -> audio id of its live looping play
    std::map<std::string, int> _plays;  // file -> plays started this frame
    std::string _musicPath;
    bool _musicLoop = true;
    float _musicVolumeFactor = 1.0f;
    const AudioProfile* _musicProfile = nullptr;  // not owned, never dereferenced

    // The cross-fade under way.
    float _mixTime = 0.0f;
    float _mixVolume = 1.0f;
    float _mixElapsed = 0.0f;

    // The scheduler's key for the update and "MixWeaken"; never freed (see the destructor).
    engine::Ref* _ticker = nullptr;
};

}  // namespace kx
