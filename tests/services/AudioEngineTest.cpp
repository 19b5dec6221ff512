/*
 * Plays sounds through the static AudioEngine while stepping simulated frames, and checks when
 * each play ends, what its id reports afterwards and which callbacks run. A test usually sets a
 * duration, starts a play, attaches the recording callback to the returned id and then steps; time
 * moves only with those steps, so results are exact to the frame. The engine and the Director are
 * shared by the whole process, so the fixture resets the Director before each test and clears both
 * after it.
 */
#include "engine/platform/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/testing/FrameDriver.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using engine::Director;
using engine::testing::kFrameSeconds;
using engine::testing::step;

// One finish callback as it arrived; a play that was stopped leaves no record.
struct Finish {
    int id;
    std::string file;
    uint64_t frame;  // frames completed before the callback's frame
};

class AudioEngineTest : public ::testing::Test {
protected:
    // A new Director starts its frame total at zero, which lets the tests compare recorded frames
    // with fixed numbers.
    void SetUp() override { Director::reset(); }
    // The callbacks set by watch() hold a pointer to this fixture, so the engine drops its plays
    // before the fixture goes away, and does so while the Director it ticks under still exists.
    void TearDown() override {
        AudioEngine::end();
        Director::reset();
    }

    // Records every finish of `id`, with the frame it happened in.
    void watch(int id) {
        // Needs the id, so it can only be attached after play2d(). That is soon enough even for
        // the shortest sound, because a finish is delivered by a later step and never from inside
        // play2d().
        AudioEngine::setFinishCallback(id, [this](int finishedId, const std::string& file) {
            finishes.push_back({finishedId, file, Director::getInstance()->getTotalFrames()});
        });
    }

    std::vector<Finish> finishes;
};

TEST_F(AudioEngineTest, PlayLivesForItsDurationAndFinishesOnTheFrameItEnds) {
    AudioEngine::setDuration("sounds/clear.mp3", 0.5);  // 30 frames
    int id = AudioEngine::play2d("sounds/clear.mp3", false, 0.8f);
    ASSERT_GE(id, 0);
    watch(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_DOUBLE_EQ(AudioEngine::getDuration(id), 0.5);
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(id), 0.0);

    // One frame short of the end: 29/60 s is about 0.483 s of the 0.5 s.
    step(29);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 29 * kFrameSeconds, 1e-5);
    EXPECT_TRUE(finishes.empty());

    step(1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].id, id);
    EXPECT_EQ(finishes[0].file, "sounds/clear.mp3");
    EXPECT_EQ(finishes[0].frame, 29u);  // inside the 30th frame
    // A finished id is forgotten: it reads as Error with a time of -1, just like an id that never
    // played.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
    EXPECT_TRUE(AudioEngine::getPlays().empty());
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(id), -1.0);

    // A further second of frames shows that the callback runs once only.
    step(60);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(AudioEngineTest, PausedTimeDoesNotCountTowardsTheEnd) {
    AudioEngine::setDuration("a.ogg", 0.5);
    int id = AudioEngine::play2d("a.ogg");
    watch(id);
    step(10);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    // Far longer than the sound itself, yet the time stays at the 10 frames played before the
    // pause.
    step(100);
    EXPECT_TRUE(finishes.empty());
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 10 * kFrameSeconds, 1e-5);

    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    // 10 frames before the pause and 19 after it make 29 of 30, so the next one ends the play.
    step(19);
    EXPECT_TRUE(finishes.empty());
    step(1);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(AudioEngineTest, LoopingPlayNeverFinishesAndItsTimeWraps) {
    AudioEngine::setDuration("music.mp3", 0.5);
    int id = AudioEngine::play2d("music.mp3", true);
    watch(id);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    step(200);  // 3.333 s: six and two thirds passes
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_TRUE(finishes.empty());
    // 200 frames less six whole passes of 30 leaves 20, so the time reported is the position
    // within the current pass.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 20 * kFrameSeconds, 1e-4);

    // The pass under way plays out: 10 frames are left of it.
    AudioEngine::setLoop(id, false);
    step(9);
    EXPECT_TRUE(finishes.empty());
    step(1);
    EXPECT_EQ(finishes.size(), 1u);
}

// With no duration set, a play that does not loop ends at the first tick after it starts. Tests
// that give no duration rely on this to finish a sound in one step.
TEST_F(AudioEngineTest, FileWithoutKnownDurationFinishesOnTheNextFrame) {
    int id = AudioEngine::play2d("sounds/unknown.wav");
    watch(id);
    EXPECT_DOUBLE_EQ(AudioEngine::getDuration(id), AudioEngine::kTimeUnknown);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    step(1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].frame, 0u);
}

// The audio tick runs before every other per-frame update, so a sound started
// by a game update counts from the next frame: it is not cut off in the frame
// that started it.
class Starter : public engine::Ref {};

TEST_F(AudioEngineTest, SoundStartedByAnUpdateCountsFromTheNextFrame) {
    AudioEngine::preload("warm-up");  // schedules the audio tick first
    auto* starter = new Starter;
    int started = -1;
    // Even with priority -100 this update has to run after the audio tick. If the tick came later
    // in the same frame, the sound, having no known duration, would already be over at the first
    // check below.
    Director::getInstance()->getScheduler()->scheduleUpdate(starter, -100, false, [&](float) {
        // The update runs every frame, so the guard keeps it to a single play.
        if (started < 0) {
            started = AudioEngine::play2d("sounds/tick.mp3");
            watch(started);
        }
    });
    step(1);
    ASSERT_GE(started, 0);
    EXPECT_EQ(AudioEngine::getState(started), AudioState::Playing);
    EXPECT_TRUE(finishes.empty());
    step(1);
    EXPECT_EQ(finishes.size(), 1u);
    // The update captures this test's locals by reference, so it is unscheduled before they go out
    // of scope, and before the starter is released.
    Director::getInstance()->getScheduler()->unscheduleUpdate(starter);
    starter->release();
}

TEST_F(AudioEngineTest, StopEndsAPlayWithoutItsFinishCallback) {
    AudioEngine::setDuration("a.mp3", 1.0);
    int a = AudioEngine::play2d("a.mp3");
    int b = AudioEngine::play2d("a.mp3");
    watch(a);
    watch(b);
    // Stopping ends this play alone, although both share a file, and stopping an id that is not
    // live does nothing.
    AudioEngine::stop(a);
    AudioEngine::stop(-1);     // a refused play's id
    AudioEngine::stop(a);      // twice
    AudioEngine::stop(99999);  // never existed
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    // Exactly the 1.0 s of the file: b finishes on the last of these frames, while a, which would
    // have ended with it, stays silent.
    step(60);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].id, b);
}

TEST_F(AudioEngineTest, StopAllEndsEveryPlayIncludingLoopsAndPausedOnes) {
    AudioEngine::setDuration("a.mp3", 1.0);
    int a = AudioEngine::play2d("a.mp3");
    int loop = AudioEngine::play2d("b.mp3", true);
    int paused = AudioEngine::play2d("c.mp3");
    AudioEngine::pause(paused);
    for (int id : {a, loop, paused}) watch(id);
    AudioEngine::stopAll();
    EXPECT_TRUE(AudioEngine::getPlays().empty());
    for (int id : {a, loop, paused}) EXPECT_EQ(AudioEngine::getState(id), AudioState::Error);
    // Twice the length of the first sound, so a play that had survived would have reported by now.
    step(120);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllCoverEveryPlay) {
    // Looping keeps both alive, since a file of unknown duration would otherwise end at the first
    // tick.
    int a = AudioEngine::play2d("a.mp3", true);
    int b = AudioEngine::play2d("b.mp3", true);
    AudioEngine::pause(b);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Paused);
    step(10);
    // Paused before its first tick, so none of the 10 frames counted.
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(a), 0.0);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);  // paused one by one, resumed too
}

TEST_F(AudioEngineTest, VolumeIsClampedToTheUnitRange) {
    struct Case {
        float given;
        float kept;
    };
    // NaN is the case to watch when changing the clamp: every ordered comparison with it is false,
    // so a plain pair of range checks would let it through. It has to become 0.
    const Case cases[] = {
        {0.3f, 0.3f},  {0.0f, 0.0f}, {1.0f, 1.0f},
        {-0.5f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        int id = AudioEngine::play2d("v.mp3", true, c.given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept);
        // Moves the volume away from the value play2d() left, so the check after it can only pass
        // if setVolume() clamps too.
        AudioEngine::setVolume(id, 0.5f);
        AudioEngine::setVolume(id, c.given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept);
    }
    // An id with no play reads as silent.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(123456), 0.0f);
}

TEST_F(AudioEngineTest, IdsCountUpAndAreNeverReused) {
    int first = AudioEngine::play2d("a.mp3");
    int second = AudioEngine::play2d("a.mp3");
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    step(1);  // both finished
    // Ending the engine drops its plays but does not restart the id count, so an id kept from
    // before can never name a later play.
    AudioEngine::end();
    int third = AudioEngine::play2d("a.mp3");
    EXPECT_GT(third, second);
}

TEST_F(AudioEngineTest, EmptyPathIsRefusedAndNotCounted) {
    // The refusal leaves no trace: no id used as a play, no entry in the table and nothing added
    // to the count.
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getTotalPlayCount(), 0);
    EXPECT_TRUE(AudioEngine::getPlays().empty());
    EXPECT_EQ(AudioEngine::getState(AudioEngine::kInvalidId), AudioState::Error);
}

TEST_F(AudioEngineTest, TableListsLivePlaysAndCountsPlaysPerFile) {
    AudioEngine::setDuration("fx.mp3", 2.0);
    int a = AudioEngine::play2d("fx.mp3", false, 0.25f);
    int b = AudioEngine::play2d("music.mp3", true, 1.0f);
    AudioEngine::play2d("fx.mp3");
    AudioEngine::pause(b);
    step(3);

    // Plays are listed in the order they were started, and the paused one keeps its place.
    auto plays = AudioEngine::getPlays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].id, a);
    EXPECT_EQ(plays[0].file, "fx.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
    EXPECT_EQ(plays[0].state, AudioState::Playing);
    EXPECT_NEAR(plays[0].currentTime, 3 * kFrameSeconds, 1e-5);
    EXPECT_EQ(plays[1].id, b);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[1].state, AudioState::Paused);

    // Counts go by file name: two of one and one of the other make the total of three, and a file
    // never played gives 0.
    EXPECT_EQ(AudioEngine::getPlayCount("fx.mp3"), 2);
    EXPECT_EQ(AudioEngine::getPlayCount("music.mp3"), 1);
    EXPECT_EQ(AudioEngine::getPlayCount("never.mp3"), 0);
    EXPECT_EQ(AudioEngine::getTotalPlayCount(), 3);
}

TEST_F(AudioEngineTest, PreloadReportsOnTheNextFrame) {
    std::vector<bool> reports;
    AudioEngine::preload("sounds/boom.mp3", [&](bool ok) { reports.push_back(ok); });
    AudioEngine::preload("", [&](bool ok) { reports.push_back(ok); });
    EXPECT_TRUE(reports.empty());
    // The file counts as cached at once; only the report waits for the next frame.
    EXPECT_TRUE(AudioEngine::isCached("sounds/boom.mp3"));
    step(1);
    // Reports arrive in the order of the calls, and an empty path is reported as a failure rather
    // than dropped.
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    step(5);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(AudioEngineTest, UncacheStopsThePlaysOfThatFileOnly) {
    AudioEngine::preload("a.mp3");
    int a1 = AudioEngine::play2d("a.mp3", true);
    int a2 = AudioEngine::play2d("a.mp3", true);
    int b = AudioEngine::play2d("b.mp3", true);
    for (int id : {a1, a2, b}) watch(id);
    AudioEngine::uncache("a.mp3");
    EXPECT_FALSE(AudioEngine::isCached("a.mp3"));
    EXPECT_EQ(AudioEngine::getState(a1), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(a2), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    // This file was never preloaded: playing it was enough to cache it.
    EXPECT_TRUE(AudioEngine::isCached("b.mp3"));

    AudioEngine::uncacheAll();
    EXPECT_FALSE(AudioEngine::isCached("b.mp3"));
    EXPECT_TRUE(AudioEngine::getPlays().empty());
    // Plays ended by uncaching are stopped, not finished, so their callbacks stay silent.
    step(2);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(AudioEngineTest, FinishCallbackMayStopOrStartOtherPlays) {
    int a = AudioEngine::play2d("a.mp3");
    int b = AudioEngine::play2d("b.mp3");  // both end in frame 1
    int next = -1;
    // Runs in the middle of the audio tick and changes the set of plays being ticked. The tick
    // must notice that b is gone although it was due in this same frame, and must leave the new
    // play until the next frame, where it ends.
    AudioEngine::setFinishCallback(a, [&](int, const std::string&) {
        AudioEngine::stop(b);
        next = AudioEngine::play2d("c.mp3");
        watch(next);
    });
    watch(b);
    step(1);
    EXPECT_TRUE(finishes.empty());  // b was stopped, not finished
    ASSERT_GE(next, 0);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::Playing);
    step(1);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].id, next);
}

TEST_F(AudioEngineTest, FinishCallbackMayEndTheEngine) {
    int a = AudioEngine::play2d("a.mp3");
    int b = AudioEngine::play2d("b.mp3");
    int calls = 0;
    AudioEngine::setFinishCallback(a, [&](int, const std::string&) {
        ++calls;
        // Clears every play from inside the tick, including b, which was due in the same frame.
        // The tick has to cope with its plays vanishing during the callback, and b's callback must
        // not run, so the count stays at 1.
        AudioEngine::end();
    });
    AudioEngine::setFinishCallback(b, [&](int, const std::string&) { ++calls; });
    step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AudioEngine::getPlays().empty());
}

TEST_F(AudioEngineTest, KeepsTickingAfterTheDirectorIsRebuilt) {
    AudioEngine::play2d("a.mp3");
    // The first play had put the audio tick on the scheduler that is now replaced. The next
    // play2d() has to schedule it again on the new one; a mere "already scheduled" flag would
    // leave later sounds without time.
    Director::reset();  // the old scheduler and its update are gone
    int id = AudioEngine::play2d("b.mp3");
    watch(id);
    step(1);
    // Only the second sound is watched, so the single record is its own.
    EXPECT_EQ(finishes.size(), 1u);
}

}  // namespace
