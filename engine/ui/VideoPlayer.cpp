/*
 * Simulates playback as a state machine with a position in seconds, driven by a per-frame timer.
 * play, pause, resume and stop check _state, start or stop the clock, and finish in enter, which
 * stores the new state before telling the callback. tick advances the position and compares it
 * with a length from a table shared by the players. pause and resume serve both the game and the
 * node's own enter and exit, told apart by _nodeCall.
 */
#include "engine/ui/VideoPlayer.h"

#include <cmath>
#include <unordered_map>

#include "engine/base/EmptyString.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "VideoPlayer";
const char* const kClockKey = "VideoPlayer.clock";
// Frame deltas are floats: sixty of 1/60 s fall a hair short of 1 s.
constexpr double kTimeEpsilon = 1e-4;

// The function-local table is built on first use, so it is ready however early a length is set.
// Its key is the bare source string, so a file name and a URL with the same text share one entry.
std::unordered_map<std::string, double>& durations() {
    static std::unordered_map<std::string, double> table;
    return table;
}
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

VideoPlayer* VideoPlayer::create() {
    auto* p = new VideoPlayer();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool VideoPlayer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// --- durations ------------------------------------------------------------

void VideoPlayer::setDuration(const std::string& source, double seconds) {
    // Zero counts as a known length: a one-shot video of length 0 completes at its first tick.
    if (seconds >= 0)
        durations()[source] = seconds;
    else
        durations().erase(source);  // also NaN
}

void VideoPlayer::clearDurations() { durations().clear(); }

// The table is read on each call, so a length set during playback counts from the next tick.
double VideoPlayer::getDuration() const {
    const std::string& source = _sourceType == SourceType::URL ? _url : _fileName;
    if (_sourceType == SourceType::NONE) return kTimeUnknown;
    auto it = durations().find(source);
    return it == durations().end() ? kTimeUnknown : it->second;
}

// --- source ---------------------------------------------------------------

void VideoPlayer::setFileName(const std::string& fileName) { setSource(SourceType::FILENAME, fileName); }
void VideoPlayer::setURL(const std::string& url) { setSource(SourceType::URL, url); }

const std::string& VideoPlayer::getFileName() const {
    return _sourceType == SourceType::FILENAME ? _fileName : emptyString();
}
const std::string& VideoPlayer::getURL() const {
    return _sourceType == SourceType::URL ? _url : emptyString();
}

void VideoPlayer::setSource(SourceType type, const std::string& source) {
    if (source.empty()) {
        ENGINE_LOGW(kTag, "empty video %s; the player has no source now",
                    type == SourceType::URL ? "URL" : "file name");
        type = SourceType::NONE;
    }
    const std::string& current = _sourceType == SourceType::URL ? _url : _fileName;
    if (type == _sourceType && source == current) return;
    // The clock is stopped directly rather than through stop(), which would report STOPPED.
    stopClock();
    _sourceType = type;
    _fileName = type == SourceType::FILENAME ? source : std::string();
    _url = type == SourceType::URL ? source : std::string();
    _state = State::IDLE;
    _position = 0;
}

// --- transport ------------------------------------------------------------

void VideoPlayer::play() {
    switch (_state) {
        case State::PLAYING:
            return;
        case State::PAUSED:
            resume();
            return;
        default:
            break;
    }
    if (_sourceType == SourceType::NONE) {
        ENGINE_LOGE(kTag, "play without a file name or URL");
        enter(State::ERROR, EventType::ERROR);
        return;
    }
    if (_sourceType == SourceType::FILENAME && !FileUtils::getInstance()->isFileExist(_fileName)) {
        ENGINE_LOGE(kTag, "video file \"%s\" not found", _fileName.c_str());
        enter(State::ERROR, EventType::ERROR);
        return;
    }
    double duration = getDuration();
    // A completed video starts over even if seekTo moved it since. From STOPPED with a length of
    // 10, a position of 4 is kept and one of 10 goes back to 0; an unknown length fails the first
    // test and keeps the position.
    if (_state == State::COMPLETED || (duration >= 0 && _position + kTimeEpsilon >= duration)) _position = 0;
    // The clock starts before the event, so a callback that pauses or stops the video finds a
    // clock to stop; started afterwards, it would run on.
    startClock();
    enter(State::PLAYING, EventType::PLAYING);
}

void VideoPlayer::onEnter() {
    _nodeCall = true;
    Node::onEnter();
    // Cleared again in case the node's enter did not use the flag up, or the game's next resume()
    // would be taken for the node's.
    _nodeCall = false;
    // Removed with cleanup and put back: the clock went with the cleanup.
    if (_state == State::PLAYING && !isScheduled(kClockKey)) startClock();
}

void VideoPlayer::onExit() {
    _nodeCall = true;
    Node::onExit();
    _nodeCall = false;
}

void VideoPlayer::pause() {
    // The flag is cleared before forwarding, so it covers a single call and a later pause counts
    // as the video's.
    if (_nodeCall) {
        _nodeCall = false;
        Node::pause();
        return;
    }
    if (_state != State::PLAYING) return;
    stopClock();
    enter(State::PAUSED, EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (_nodeCall) {
        _nodeCall = false;
        Node::resume();
        return;
    }
    if (_state != State::PAUSED) return;
    startClock();
    enter(State::PLAYING, EventType::PLAYING);
}

void VideoPlayer::stop() {
    if (_state != State::PLAYING && _state != State::PAUSED && _state != State::COMPLETED) return;
    stopClock();
    _position = 0;
    enter(State::STOPPED, EventType::STOPPED);
}

void VideoPlayer::seekTo(float seconds) {
    if (std::isnan(seconds)) {
        ENGINE_LOGW(kTag, "seek to NaN ignored");
        return;
    }
    double to = seconds < 0 ? 0.0 : static_cast<double>(seconds);
    double duration = getDuration();
    // Seeking to 15 in a 10 second video gives 10. The video does not complete here; if it is
    // playing, the next tick does that.
    if (duration >= 0 && to > duration) to = duration;
    _position = to;
}

// --- clock ----------------------------------------------------------------

void VideoPlayer::startClock() {
    schedule([this](float) { tick(); }, kClockKey);
}

void VideoPlayer::stopClock() {
    if (isScheduled(kClockKey)) unschedule(kClockKey);
}

void VideoPlayer::tick() {
    if (_state != State::PLAYING) return;
    double duration = getDuration();
    if (duration < 0) {
        // Nothing tells how long it runs: a one-shot video ends at once, a
        // looping one plays on from the start.
        if (!_looping) {
            stopClock();
            enter(State::COMPLETED, EventType::COMPLETED);
        }
        return;
    }
    _position += Director::getInstance()->getDeltaTime();
    if (_position + kTimeEpsilon < duration) return;
    if (_looping) {
        // The overshoot carries into the next round: with a length of 2, a position of 2.04
        // becomes 0.04. Lengths within the tolerance skip fmod, which gives NaN for a zero
        // divisor.
        _position = duration > kTimeEpsilon ? std::fmod(_position, duration) : 0.0;
        // The tolerance lets a position of 1.99995 count as the end of 2 seconds, and fmod leaves
        // it there, so it is moved to the start here.
        if (_position + kTimeEpsilon >= duration) _position = 0;
        return;
    }
    // Drops the overshoot so that the callback reads exactly the video's length.
    _position = duration;
    stopClock();
    enter(State::COMPLETED, EventType::COMPLETED);
}

// --- events ---------------------------------------------------------------

void VideoPlayer::enter(State state, EventType event) {
    // Callers make this their last step, so a callback may call play or stop and its changes are
    // not overwritten on return.
    _state = state;
    fire(event);
}

void VideoPlayer::fire(EventType event) {
    if (!_callback) return;
    RefPtr<VideoPlayer> keep(this);
    auto cb = _callback;  // the callback may replace itself
    cb(this, event);
}

}  // namespace ui
}  // namespace engine
