/*
 * Drives a video player frame by frame and compares the events it reports with an expected list.
 * The fixture puts a short text file and a made-up duration under one path, so no real video is
 * needed: playing time comes from the stepped frames, 60 to the second. Listeners append event
 * names to the shared log, and the tests check log, state and clock after chosen numbers of
 * frames. The base SetUp must run first, since the player is added to the scene it makes.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/testing/TempFiles.h"
#include "engine/ui/VideoPlayer.h"

namespace ui_test {

using engine::ui::VideoPlayer;
using Event = VideoPlayer::EventType;
using State = VideoPlayer::State;

// The enumerator's value indexes the table, so the strings must stand in the order of EventType.
// An event added to the enum needs its string here too: a value above 4 would read past the end.
const char* name(Event e) {
    static const char* const names[] = {"PLAYING", "PAUSED", "STOPPED", "COMPLETED", "ERROR"};
    return names[static_cast<int>(e)];
}

// A player on stage with a one-second clip on disk; every event is logged.
class VideoPlayerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        assets.write("movies/intro.mp4", "not really a video");
        VideoPlayer::setDuration("movies/intro.mp4", 1.0);
        player = newPlayer();
        scene->addChild(player);
    }

    // The player comes back off stage, so the caller must add it to a scene or hold it in a RefPtr
    // to keep it. The listener captures the fixture, which is why players made here share one log.
    VideoPlayer* newPlayer() {
        VideoPlayer* p = VideoPlayer::create();
        p->addEventListener([this](engine::Ref*, Event e) { log.push_back(name(e)); });
        return p;
    }

    engine::testing::TempAssetRoot assets;
    VideoPlayer* player = nullptr;
    Log log;
};

// 30 frames before the pause and 30 after make up the one second. Stopping one frame short pins
// the end down: after 59 played frames the player still plays, and the 60th completes it. resume()
// reports a second PLAYING, not an event of its own.
TEST_F(VideoPlayerTest, CompletesAfterItsDurationOfPlayingTime) {
    player->setFileName("movies/intro.mp4");
    EXPECT_EQ(player->getState(), State::IDLE);
    player->play();
    EXPECT_EQ(log, Log{"PLAYING"});
    et::step(30);
    EXPECT_NEAR(player->getCurrentTime(), 0.5, 1e-3);
    player->pause();
    et::step(120);  // paused time does not count
    EXPECT_NEAR(player->getCurrentTime(), 0.5, 1e-3);
    EXPECT_EQ(player->getState(), State::PAUSED);
    player->resume();
    et::step(et::framesFor(0.5f) - 1);
    EXPECT_EQ(log, (Log{"PLAYING", "PAUSED", "PLAYING"}));
    EXPECT_TRUE(player->isPlaying());
    et::step(1);
    EXPECT_EQ(log, (Log{"PLAYING", "PAUSED", "PLAYING", "COMPLETED"}));
    EXPECT_EQ(player->getState(), State::COMPLETED);
    EXPECT_FALSE(player->isPlaying());
    // Compared exactly, unlike the halfway checks: at completion the clock must read the duration
    // itself, not a sum of frame times with its rounding.
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 1.0);
    et::step(60);
    EXPECT_EQ(log.size(), 4u) << "completes once";
}

// No duration was set for this URL. Completion still waits for the next step, so play() itself
// reports nothing but PLAYING.
TEST_F(VideoPlayerTest, UnknownDurationCompletesInTheNextFrame) {
    player->setURL("https://example.invalid/clip.mp4");
    player->play();
    EXPECT_EQ(log, Log{"PLAYING"});
    et::step(1);
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED"}));
    EXPECT_DOUBLE_EQ(player->getDuration(), VideoPlayer::kTimeUnknown);
}

// 40 frames are about 0.67 s, short of the end. The 120 frames after the stop would cover the rest
// if the clock still ran.
TEST_F(VideoPlayerTest, StopBeforeTheEndReportsNoCompletion) {
    player->setFileName("movies/intro.mp4");
    player->play();
    et::step(40);
    player->stop();
    EXPECT_EQ(player->getState(), State::STOPPED);
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 0);
    et::step(120);
    EXPECT_EQ(log, (Log{"PLAYING", "STOPPED"}));
    player->stop();  // stopped already
    player->pause();
    player->resume();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(VideoPlayerTest, LoopingPlayerWrapsAndNeverCompletes) {
    player->setFileName("movies/intro.mp4");
    player->setLooping(true);
    player->play();
    // 150 frames are 2.5 s, which leaves 0.5 s into the third pass. The wraps add no further
    // PLAYING.
    et::step(150);  // 2.5 passes
    EXPECT_EQ(log, Log{"PLAYING"});
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->getCurrentTime(), 0.5, 1e-3);
}

TEST_F(VideoPlayerTest, HandlerCanReplayFromTheStartOnCompletion) {
    // What a box that loops by itself does: the same source, back to 0, play.
    int passes = 0;
    // Replaces the fixture's listener; with both in place each event would be logged twice. The
    // handler is entered again from its own play() and stop() calls, so it logs first and returns
    // early on anything but COMPLETED.
    player->addEventListener([&](engine::Ref* sender, Event e) {
        log.push_back(name(e));
        if (e != Event::COMPLETED) return;
        auto* p = static_cast<VideoPlayer*>(sender);
        if (++passes == 2) {
            p->stop();
            return;
        }
        // Naming the same source again does not reset the player, so the rewind is left to
        // seekTo(0) and play().
        p->setFileName("movies/intro.mp4");
        p->seekTo(0);
        p->play();
    });
    player->setFileName("movies/intro.mp4");
    player->play();
    et::step(et::framesFor(1.0f));
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED", "PLAYING"}));
    // The second pass takes a full 60 frames as well: the frame that completed the first one adds
    // no time to it. Its completion makes passes 2, and the handler stops the player.
    et::step(et::framesFor(1.0f));
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED", "PLAYING", "COMPLETED", "STOPPED"}));
    EXPECT_EQ(player->getState(), State::STOPPED);
}

TEST_F(VideoPlayerTest, PlayAgainAfterCompletionStartsOver) {
    player->setFileName("movies/intro.mp4");
    player->play();
    et::step(et::framesFor(1.0f));
    player->play();
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 0);
    et::step(30);
    EXPECT_NEAR(player->getCurrentTime(), 0.5, 1e-3);
    player->seekTo(5);  // past the end: clamped, completes in the next frame
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 1.0);
    et::step(1);
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED", "PLAYING", "COMPLETED"}));
}

TEST_F(VideoPlayerTest, MissingFileOrNoSourceReportsAnError) {
    LogCapture logs;
    player->play();
    EXPECT_EQ(player->getState(), State::ERROR);
    player->setFileName("movies/missing.mp4");
    player->play();
    EXPECT_EQ(log, (Log{"ERROR", "ERROR"}));
    // Two errors are reported but just one message names the file, because the first play() had no
    // source at all.
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "movies/missing.mp4"), 1);
    et::step(5);
    EXPECT_EQ(log.size(), 2u);

    // A good source afterwards plays.
    player->setFileName("movies/intro.mp4");
    EXPECT_EQ(player->getState(), State::IDLE);
    player->play();
    EXPECT_EQ(log.back(), "PLAYING");
}

// A handler that sets its source repeatedly relies on the first half: the same name leaves state
// and clock alone at 0.5 s. A different name goes back to IDLE and 0 without a STOPPED event.
TEST_F(VideoPlayerTest, NewSourceResetsQuietlyAndTheSameSourceKeepsTheState) {
    assets.write("movies/other.mp4", "x");
    player->setFileName("movies/intro.mp4");
    player->play();
    et::step(30);
    player->setFileName("movies/intro.mp4");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->getCurrentTime(), 0.5, 1e-3);
    player->setFileName("movies/other.mp4");
    EXPECT_EQ(player->getState(), State::IDLE);
    EXPECT_DOUBLE_EQ(player->getCurrentTime(), 0);
    EXPECT_EQ(player->getSourceType(), VideoPlayer::SourceType::FILENAME);
    player->setURL("http://host/a.mp4");
    EXPECT_EQ(player->getFileName(), "");
    EXPECT_EQ(player->getURL(), "http://host/a.mp4");
    et::step(120);
    EXPECT_EQ(log, Log{"PLAYING"});
}

TEST_F(VideoPlayerTest, ClockStandsStillOffStageAndAGamePauseSurvivesTheStage) {
    engine::RefPtr<VideoPlayer> loose(newPlayer());  // off stage, nothing else keeps it
    loose->setFileName("movies/intro.mp4");
    loose->play();
    et::step(120);
    EXPECT_DOUBLE_EQ(loose->getCurrentTime(), 0);
    EXPECT_TRUE(loose->isPlaying());
    scene->addChild(loose.get());
    et::step(30);
    EXPECT_NEAR(loose->getCurrentTime(), 0.5, 1e-3);

    // Off stage and back: the clock waits, the state stays, no event.
    loose->removeFromParentAndCleanup(false);
    et::step(30);
    scene->addChild(loose.get());
    et::step(6);
    EXPECT_NEAR(loose->getCurrentTime(), 0.6, 1e-3);
    loose->removeFromParent();  // with cleanup: the clock comes back on the next stage
    scene->addChild(loose.get());
    et::step(6);
    EXPECT_NEAR(loose->getCurrentTime(), 0.7, 1e-3);

    // Paused by the game: coming back on stage does not resume it.
    loose->pause();
    loose->removeFromParentAndCleanup(false);
    scene->addChild(loose.get());
    et::step(30);
    EXPECT_EQ(loose->getState(), State::PAUSED);
    EXPECT_NEAR(loose->getCurrentTime(), 0.7, 1e-3);
    EXPECT_EQ(log, (Log{"PLAYING", "PAUSED"}));
    loose->resume();
    // 30 + 6 + 6 frames have counted so far, so 18 more reach the 60 of the full second.
    et::step(18);
    EXPECT_EQ(log, (Log{"PLAYING", "PAUSED", "PLAYING", "COMPLETED"}));
}

TEST_F(VideoPlayerTest, PlayerRemovedInItsHandlerOrDestroyedWhilePlayingIsSafe) {
    player->addEventListener([&](engine::Ref* sender, Event e) {
        log.push_back(name(e));
        if (e == Event::COMPLETED) static_cast<VideoPlayer*>(sender)->removeFromParent();
    });
    player->setFileName("movies/intro.mp4");
    player->play();
    // Past this point `player` may be gone, since its handler took it off the scene. The five
    // extra frames would show a second completion.
    et::step(et::framesFor(1.0f) + 5);
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED"}));

    VideoPlayer* doomed = newPlayer();
    scene->addChild(doomed);
    doomed->setFileName("movies/intro.mp4");
    doomed->play();
    et::step(10);
    doomed->removeFromParent();
    et::step(120);  // gone: nothing more arrives
    EXPECT_EQ(log, (Log{"PLAYING", "COMPLETED", "PLAYING"}));
}

}  // namespace ui_test
