#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a play id reports. An id that was stopped, finished or never existed
// reports Error: the table forgets an id as soon as it ends, so "gone" and
// "never was" look the same to a caller, which is all a caller can act on.
enum class AudioState {
    Error = -1,
    Initialising,  // never reported here: nothing is decoded, so a play starts at once
    Playing,
    Paused,
};

// One row of the table of live plays, for tests and tools.
struct AudioPlayInfo {
    int id = -1;
    std::string file;
    bool loop = false;
    float volume = 1.0f;
    AudioState state = AudioState::Error;
    double currentTime = 0.0;  // seconds into the file (wraps for a looping play)
};

// The program's sound player. There is no sound device: nothing is decoded or
// heard, but every play keeps exact state, and its clock runs on the engine's
// virtual time, so finish callbacks arrive at the frame they would on a phone.
//
// Time: the engine ticks once per frame, from a per-frame update on the
// director's scheduler that runs before every other update of the frame. Each
// tick adds the frame's delta (the director's, not scaled by the scheduler's
// time scale: sound does not slow down with the game) to every playing id,
// including ids started since the previous tick. Paused ids do not advance. A
// non-looping id whose clock reaches its duration finishes in that tick: it
// leaves the table, then its finish callback runs. Looping ids never finish.
// A file without a known duration (see setDuration) finishes at the first tick
// after it started, so a play started between frames ends in the next frame.
//
// Ids are handed out from 0 upwards and never reused within a run, so a stale
// id kept by a caller can never touch a newer play.
//
// Main thread only. Call end() before Director::reset(): the per-frame update
// lives on the director's scheduler.
class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    // getDuration of a file whose length is not known.
    static constexpr double kTimeUnknown = -1.0;

    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool ok)>;

    // Starts a play; volume is clamped to [0, 1]. Returns the new id, or
    // kInvalidId when the path is empty.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);

    // Ends a play at once, without its finish callback (stopping is the
    // caller's own doing, not the sound's end). Unknown ids are ignored.
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    // pauseAll pauses every playing id; resumeAll resumes every paused one,
    // including those paused one by one.
    static void pauseAll();
    static void resumeAll();

    static void setVolume(int id, float volume);
    static float getVolume(int id);  // 0 for an unknown id
    // Turning looping off lets the pass under way play to its end. Turning it
    // on for an id already past its duration keeps it from finishing.
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static AudioState getState(int id);

    // The id's file duration, or kTimeUnknown (also for an unknown id).
    static double getDuration(int id);
    // Seconds into the file; -1 for an unknown id.
    static double getCurrentTime(int id);

    // Replaces the finish callback of a live id; ignored for an unknown id.
    static void setFinishCallback(int id, FinishCallback callback);

    // Marks a file as loaded. The callback runs at the next tick (as a real
    // loader would report from its own thread), with false for an empty path.
    static void preload(const std::string& file, PreloadCallback callback = nullptr);
    // Stops every play of the file (no finish callbacks) and forgets it.
    static void uncache(const std::string& file);
    static void uncacheAll();
    // Loaded: preloaded or played since the last uncache.
    static bool isCached(const std::string& file);

    // --- test and tool hooks -------------------------------------------
    // The length of a file, in seconds; a negative value forgets it.
    static void setDuration(const std::string& file, double seconds);
    static void clearDurations();
    // Live plays, by id.
    static std::vector<AudioPlayInfo> getPlays();
    static int getPlayCount(const std::string& file);  // successful play2d calls
    static int getTotalPlayCount();
    // Stops everything (no finish callbacks), drops pending preload callbacks,
    // the cache, the durations and the play counts, and removes the per-frame
    // update. Ids keep counting up. The engine starts again on the next call.
    static void end();
};

}  // namespace engine
