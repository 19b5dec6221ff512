#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
namespace ui {

// A video on screen. This host has no video decoder: the player shows
// nothing, but it keeps the state a real one has and its clock runs on the
// engine's virtual time, so its events arrive in the frame they would on a
// phone.
//
// Clock: while playing, the position advances by the director's frame delta
// (not scaled by the scheduler's time scale: a video does not slow down with
// the game) once per frame, from a keyed timer of the player, so it stands
// still while the player is off stage. A source whose length is known (see
// setDuration) completes in the frame the position reaches its length; one
// whose length is not known completes in the first frame after play(). A
// looping player never completes: its position wraps to the start.
//
// Events go to the callback as they happen, inside the call that caused them
// (play, pause, resume, stop) or inside the frame (completed). The player
// stays alive through its callback, which may call the player again (stop it,
// play it again) or remove it.
//
// A file is looked up through the file utilities when play() starts it; a
// missing one, or a play() without any source, puts the player in ERROR and
// reports it. A URL is taken as it is.
class VideoPlayer : public Node {
public:
    // Handlers may compare these by number: the order is fixed.
    enum class EventType { PLAYING = 0, PAUSED, STOPPED, COMPLETED, ERROR };
    enum class State { IDLE, PLAYING, PAUSED, STOPPED, COMPLETED, ERROR };
    enum class SourceType { NONE, FILENAME, URL };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // A source length that is not known.
    static constexpr double kTimeUnknown = -1.0;

    static VideoPlayer* create();
    bool init() override;
    ~VideoPlayer() override;

    // --- source ---------------------------------------------------------
    // A source other than the current one resets the player to IDLE at the
    // start, without an event; handing the current source again changes
    // nothing (so a finished video can be played again from where it is).
    void setFileName(const std::string& fileName);
    const std::string& getFileName() const;
    void setURL(const std::string& url);
    const std::string& getURL() const;
    SourceType getSourceType() const { return _sourceType; }

    // --- transport ------------------------------------------------------
    // From IDLE, STOPPED, COMPLETED or ERROR: starts (from the start when the
    // position is at the end) and reports PLAYING; from PAUSED it resumes.
    void play();
    // PLAYING -> PAUSED. These are the video's pause and resume: the node's
    // own pausing while it is off stage still happens underneath, and a video
    // the game paused stays paused when the player comes back on stage.
    void pause() override;
    // PAUSED -> PLAYING.
    void resume() override;
    // PLAYING, PAUSED or COMPLETED -> STOPPED, back at the start.
    void stop();
    // Moves the position (seconds; clamped to the source's length when it is
    // known, to 0 below); the state does not change.
    void seekTo(float seconds);

    State getState() const { return _state; }
    bool isPlaying() const { return _state == State::PLAYING; }
    // Seconds from the start.
    double getCurrentTime() const { return _position; }
    // The current source's length, or kTimeUnknown.
    double getDuration() const;

    // --- presentation ---------------------------------------------------
    void setLooping(bool looping) { _looping = looping; }
    bool isLooping() const { return _looping; }
    void setKeepAspectRatioEnabled(bool enabled) { _keepAspectRatio = enabled; }
    bool isKeepAspectRatioEnabled() const { return _keepAspectRatio; }
    void setFullScreenEnabled(bool enabled) { _fullScreen = enabled; }
    bool isFullScreenEnabled() const { return _fullScreen; }
    void setUserInputEnabled(bool enabled) { _userInput = enabled; }
    bool isUserInputEnabled() const { return _userInput; }

    // Replaces the callback; an empty one stops reporting.
    void addEventListener(EventCallback callback) { _callback = std::move(callback); }

    // --- test and tool hooks ----------------------------------------------
    // The length of a file name or URL, in seconds; a negative value forgets
    // it. Shared by every player.
    static void setDuration(const std::string& source, double seconds);
    static void clearDurations();

    void onEnter() override;
    void onExit() override;

protected:
    VideoPlayer();

private:
    void setSource(SourceType type, const std::string& source);
    void startClock();
    void stopClock();
    void tick();
    void enter(State state, EventType event);
    void fire(EventType event);

    SourceType _sourceType = SourceType::NONE;
    std::string _fileName;  // the source while _sourceType is FILENAME, else empty
    std::string _url;       // the source while _sourceType is URL, else empty
    State _state = State::IDLE;
    double _position = 0;  // seconds; never past a known duration
    bool _looping = false;
    bool _keepAspectRatio = false;
    bool _fullScreen = false;
    bool _userInput = true;
    // Set while the node's own enter/exit is about to call resume()/pause():
    // that one call is the node's, not the video's.
    bool _nodeCall = false;
    EventCallback _callback;
};

}  // namespace ui
}  // namespace engine
