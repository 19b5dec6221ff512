/*
 * Drives the sound manager singleton through its public calls and checks the result on two sides:
 * what the manager remembers (table, ids, volumes) and what AudioEngine reports for the ids it
 * handed out. The tests cover the binary sound table, then effects, then music with its
 * cross-fades. Manager, audio engine and director are shared by the whole process, so the fixture
 * empties them around each test. Time moves only when a test calls step or advance, which is what
 * resets the per-frame counts and carries a fade forward.
 */
#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SoundManager.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using engine::testing::advance;
using engine::testing::step;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::str;

class SoundManagerTest : public ::testing::Test {
protected:
    // The tests count on clear() restoring the defaults: both switches on, both volumes at 0.3,
    // the per-frame cap off and no table. CapIsOffUntilSwitchedOn, for one, follows a test that
    // leaves the cap on.
    void SetUp() override {
        AudioEngine::end();
        engine::Director::reset();
        sound()->clear();
    }
    // The manager is cleared first, while the engine that its sound ids refer to is still up.
    void TearDown() override {
        sound()->clear();
        AudioEngine::end();
        engine::Director::reset();
    }
    static kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }
    // The stream exists only for this call, so a temporary passed as bytes lives long enough. The
    // name opens no file here; it is the label that the damaged-table test looks for in the log.
    static bool loadTable(const Bytes& bytes) {
        kx::InputStream stream(bytes.data(), bytes.size());
        return sound()->initWithStream(stream, "Scene/music.bin");
    }
};

// --- "Scene/music.bin" -----------------------------------------------------------

TEST_F(SoundManagerTest, SoundTableEntriesGetTheSoundsFolder) {
    // The table is a two-byte count, high byte first, followed by that many strings. Each entry
    // gets the folder put in front, and each keeps its place, so the last one here is id 2.
    ASSERT_TRUE(loadTable(hex("00 03 |" + str("click.mp3") + "|" + str("") + "|" + str("fx/clear.ogg"))));
    EXPECT_EQ(sound()->getSoundTable(),
              (std::vector<std::string>{"sounds/click.mp3", "sounds/", "sounds/fx/clear.ogg"}));
}

TEST_F(SoundManagerTest, DamagedSoundTableKeepsTheTableItHad) {
    // A good table goes in first, so that a failed load has something to preserve.
    ASSERT_TRUE(loadTable(hex("00 01 |" + str("a.mp3"))));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The count is signed, so FF FF reads as -1. In the third case the string announces 5 bytes
    // and only 41 42 follow; in the last, one byte of the two-byte count is there.
    const Case cases[] = {
        {"a count with fewer strings", "00 03 |" + str("x.mp3") + "|" + str("y.mp3")},
        {"a negative count", "FF FF |" + str("x.mp3")},
        {"a string cut short", "00 01 | 00 05 41 42"},
        {"a count cut short", "00"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the message of one case cannot satisfy the check of the
        // next.
        testsupport::LogCapture log;
        EXPECT_FALSE(loadTable(hex(c.bytes))) << c.name;
        EXPECT_EQ(sound()->getSoundTable(), std::vector<std::string>{"sounds/a.mp3"}) << c.name;
        EXPECT_TRUE(log.contains("Scene/music.bin")) << c.name << "\n" << log.all();
    }
}

TEST_F(SoundManagerTest, MissingSoundTableIsLoggedAndIgnoresIds) {
    engine::testing::TempAssetRoot root;
    testsupport::LogCapture log;
    EXPECT_FALSE(sound()->initWithFile("Scene/music.bin"));
    EXPECT_TRUE(log.contains("LoadFile :Scene/music.bin Failed!")) << log.all();
    // With no table loaded even id 0 is out of range, and the total below shows that the call
    // never reached the engine.
    EXPECT_EQ(sound()->playSound(0, false), -1);
    EXPECT_EQ(AudioEngine::getTotalPlayCount(), 0);
}

// --- effects ---------------------------------------------------------------------

TEST_F(SoundManagerTest, CapRefusesTheThirdStartOfOneFileInAFrame) {
    sound()->audioCountLimitOn = true;
    sound()->maxAudioCountPerFrame = 2;
    EXPECT_NE(sound()->playSound("sounds/clear.mp3"), -1);
    EXPECT_NE(sound()->playSound("sounds/clear.mp3"), -1);
    EXPECT_EQ(sound()->playSound("sounds/clear.mp3"), -1);
    EXPECT_NE(sound()->playSound("sounds/other.mp3"), -1) << "the cap counts each file on its own";
    EXPECT_EQ(AudioEngine::getPlayCount("sounds/clear.mp3"), 2);
    // One frame passes, which clears the manager's counts but not the engine's: getPlayCount goes
    // on from 2 to 3.
    step(1);
    EXPECT_NE(sound()->playSound("sounds/clear.mp3"), -1) << "the counts start again every frame";
    EXPECT_EQ(AudioEngine::getPlayCount("sounds/clear.mp3"), 3);
}

TEST_F(SoundManagerTest, CapIsOffUntilSwitchedOn) {
    for (int i = 0; i < 8; ++i) EXPECT_NE(sound()->playSound("sounds/clear.mp3"), -1);
    EXPECT_EQ(AudioEngine::getPlayCount("sounds/clear.mp3"), 8);
}

// A one-shot effect is refused outright while sounds are off. A loop is started anyway and held
// paused at volume 0, so that switching sounds on can bring it in without the caller asking again.
TEST_F(SoundManagerTest, SoundsOffRefusesEffectsButStartsLoopsSilentAndPaused) {
    sound()->setSoundCanPlay(false);
    EXPECT_EQ(sound()->playSound("sounds/tap.mp3", false, 1.0f), -1);
    const int loop = sound()->playSound("sounds/rain.mp3", true, 1.0f);
    ASSERT_NE(loop, -1);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Paused);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loop), 0.0f);

    sound()->setSoundCanPlay(true);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(loop), 0.3f);
}

TEST_F(SoundManagerTest, EffectVolumeIsTheSoundVolumeTimesTheCallersVolume) {
    const int id = sound()->playSound("sounds/tap.mp3", true, 0.5f);
    // 0.3, the default sound volume, times 0.5 gives 0.15.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.15f);
}

TEST_F(SoundManagerTest, StartingALoopAgainStopsTheFirst) {
    const int first = sound()->playSound("sounds/rain.mp3", true);
    const int second = sound()->playSound("sounds/rain.mp3", true);
    // Error is the state the engine gives for an id that is no longer playing; the tests below use
    // it as the sign of a stopped sound. The manager keeps one loop per path, so the second start
    // replaces the first.
    EXPECT_EQ(AudioEngine::getState(first), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(second), AudioState::Playing);
    EXPECT_EQ(sound()->getLoopSoundId("sounds/rain.mp3"), second);
}

TEST_F(SoundManagerTest, StoppedLoopIsForgottenSoLaterSwitchChangesLeaveOtherSoundsAlone) {
    const int loop = sound()->playSound("sounds/rain.mp3", true);
    sound()->setLoopSoundStop("sounds/rain.mp3");
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Error);
    EXPECT_EQ(sound()->getLoopSoundId("sounds/rain.mp3"), -1);

    const int other = sound()->playSound("sounds/wind.mp3", true);
    sound()->setLoopSoundStop("sounds/rain.mp3");  // nothing remembered any more
    EXPECT_EQ(AudioEngine::getState(other), AudioState::Playing);
}

TEST_F(SoundManagerTest, TableIdsPlayTheirEntryAndTheirLoopsFollowTheSwitch) {
    ASSERT_TRUE(
        loadTable(hex("00 05 |" + str("0.mp3") + str("1.mp3") + str("2.mp3") + str("3.mp3") + str("4.mp3"))));
    // Five entries make ids 0 to 4 valid; 5 is the first one past the end.
    EXPECT_EQ(sound()->playSound(5, false), -1);
    EXPECT_EQ(sound()->playSound(-1, false), -1);
    EXPECT_EQ(AudioEngine::getTotalPlayCount(), 0);

    EXPECT_NE(sound()->playSound(0, false), -1);
    EXPECT_EQ(AudioEngine::getPlayCount("sounds/0.mp3"), 1);

    const int loop = sound()->playSound(4, true);
    ASSERT_NE(loop, -1);
    sound()->setSoundCanPlay(false);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Paused);
    EXPECT_EQ(sound()->playSound(1, false), -1) << "sounds off";
    sound()->setSoundCanPlay(true);
    // The loop was started by id 4 but is stopped by path: loops from the table are remembered
    // under their full path, folder included.
    sound()->setLoopSoundStop("sounds/4.mp3");
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Error);
}

// A volume set while sounds are off is dropped, not kept for later, and the getter goes on giving
// the configured 0.3 instead of the silence in force.
TEST_F(SoundManagerTest, SoundVolumeChangesOnlyWhileSoundsAreOn) {
    sound()->setSoundCanPlay(false);
    sound()->setSoundVolume(0.8f);
    EXPECT_FLOAT_EQ(sound()->getSoundVolume(), 0.3f);
    sound()->setSoundCanPlay(true);
    sound()->setSoundVolume(0.8f);
    EXPECT_FLOAT_EQ(sound()->getSoundVolume(), 0.8f);
}

TEST_F(SoundManagerTest, PreloadAndUnloadCoverTheNonEmptyTableEntries) {
    ASSERT_TRUE(loadTable(hex("00 02 |" + str("a.mp3") + str("b.mp3"))));
    sound()->preloadAllEditorSound();
    EXPECT_TRUE(AudioEngine::isCached("sounds/a.mp3"));
    EXPECT_TRUE(AudioEngine::isCached("sounds/b.mp3"));
    // Unloading has to stop a table sound that is still playing as well as drop it from the cache.
    const int loop = sound()->playSound(0, true);
    sound()->unloadAllEffectFromEditor();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Error);
    EXPECT_FALSE(AudioEngine::isCached("sounds/a.mp3"));
    EXPECT_FALSE(AudioEngine::isCached("sounds/b.mp3"));
}

// --- music -----------------------------------------------------------------------

TEST_F(SoundManagerTest, MusicCallsBeforeAnyMusicLeaveEffectsAlone) {
    // With no music the id is -1, and none of the calls below may act on the effect. Its volume
    // staying at 0.3 after setMusicVolume(0.9f) also shows that the two volumes are separate.
    EXPECT_EQ(sound()->getMusicId(), -1);
    const int effect = sound()->playSound("sounds/rain.mp3", true);
    sound()->setMusicPause();
    sound()->setMusicResume();
    sound()->setMusicCanPlay(false);
    sound()->setMusicCanPlay(true);
    sound()->setMusicVolume(0.9f);
    sound()->setMusicStop();
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.3f);
}

TEST_F(SoundManagerTest, SameMusicRestartsOnlyWhenAskedTo) {
    sound()->playMusic("music/bgm.mp3", true, 1.0f, nullptr, false);
    const int first = sound()->getMusicId();
    ASSERT_NE(first, -1);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 0.3f);

    // The last argument asks for a restart. Without it, the path already playing keeps its id;
    // with it, the old play ends and a new id takes over.
    sound()->playMusic("music/bgm.mp3", true, 1.0f, nullptr, false);
    EXPECT_EQ(sound()->getMusicId(), first);

    sound()->playMusic("music/bgm.mp3", true, 1.0f, nullptr, true);
    EXPECT_NE(sound()->getMusicId(), first);
    EXPECT_EQ(AudioEngine::getState(first), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(sound()->getMusicId()), AudioState::Playing);

    sound()->playMusic("", true, 1.0f, nullptr, true);
    EXPECT_EQ(sound()->getMusicPath(), "music/bgm.mp3");
}

TEST_F(SoundManagerTest, MusicSwitchSilencesAndRestoresTheMusic) {
    sound()->setMusicCanPlay(false);
    sound()->playMusic("music/bgm.mp3", true, 1.0f, nullptr, false);
    const int id = sound()->getMusicId();
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    sound()->setMusicVolume(0.9f);
    EXPECT_FLOAT_EQ(sound()->getMusicVolume(), 0.3f) << "ignored while music is off";

    sound()->setMusicCanPlay(true);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    // Back at 0.3 and not 0.9, because the change made while music was off was dropped.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);
    sound()->setMusicPause();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    sound()->setMusicResume();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    sound()->setMusicCanPlay(false);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
}

// The old music fades from the music volume to silence over the fade time,
// whatever that time is.
TEST_F(SoundManagerTest, CrossFadeScalesTheOldMusicByTheTimeLeft) {
    struct Case {
        float fade;
        float after;
        float factor;  // of music volume x volume
    };
    // The factor is (fade - after) / fade. For a fade of 2 s after 0.5 s that is 1.5 / 2 = 0.75, a
    // volume of 0.225. The fades other than 1 s matter: only there do the seconds left and the
    // share of the fade left differ.
    const Case cases[] = {{1.0f, 0.5f, 0.5f}, {2.0f, 0.5f, 0.75f}, {0.5f, 0.25f, 0.5f}, {1.0f, 0.25f, 0.75f}};
    for (const Case& c : cases) {
        sound()->clear();
        sound()->playMusic("music/old.mp3", true, 1.0f, nullptr, false);
        const int old = sound()->getMusicId();
        sound()->playMusicMix(c.fade, "music/new.mp3", true, 1.0f);
        const int fresh = sound()->getMusicId();
        EXPECT_EQ(sound()->getPreviousMusicId(), old);
        // Only the old music fades; the new one starts at its full volume.
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(fresh), 0.3f);
        advance(c.after);
        // Even the slowest fade, 2 s, moves the volume by 0.0025 in a sixtieth of a second, so a
        // fade one such frame off fails this tolerance.
        EXPECT_NEAR(AudioEngine::getVolume(old), c.factor * 0.3f, 1e-3)
            << "fade " << c.fade << " after " << c.after;
        // The rest of the fade plus two frames of a sixtieth of a second, so that rounding cannot
        // leave the fade unfinished.
        advance(c.fade - c.after + 2.0f / 60.0f);
        EXPECT_EQ(AudioEngine::getState(old), AudioState::Error) << "fade " << c.fade;
        EXPECT_FALSE(sound()->isMixing());
        EXPECT_EQ(AudioEngine::getState(fresh), AudioState::Playing);
    }
}

TEST_F(SoundManagerTest, SecondCrossFadeEndsTheFirstOneAtOnce) {
    sound()->playMusic("music/a.mp3", true, 1.0f, nullptr, false);
    const int a = sound()->getMusicId();
    sound()->playMusicMix(1.0f, "music/b.mp3", true, 1.0f);
    const int b = sound()->getMusicId();
    advance(0.2f);
    // The first fade has 0.8 s to go. Only one previous music is kept, so a is stopped here and b
    // takes its place as the one fading out.
    sound()->playMusicMix(1.0f, "music/c.mp3", true, 1.0f);
    const int c = sound()->getMusicId();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_EQ(sound()->getPreviousMusicId(), b);
    advance(1.1f);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getPlays().size(), 1u);
}

TEST_F(SoundManagerTest, CrossFadeWithMusicOffStartsTheNewMusicSilently) {
    sound()->playMusic("music/a.mp3", true, 1.0f, nullptr, false);
    const int a = sound()->getMusicId();
    sound()->setMusicCanPlay(false);
    sound()->playMusicMix(1.0f, "music/b.mp3", true, 1.0f);
    // With music off there is nothing audible to fade, so the old music stops at once and no mix
    // begins.
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(sound()->getMusicId()), 0.0f);
    EXPECT_FALSE(sound()->isMixing());
}

TEST_F(SoundManagerTest, CrossFadeSurvivesARebuiltDirector) {
    sound()->playMusic("music/a.mp3", true, 1.0f, nullptr, false);
    const int a = sound()->getMusicId();
    sound()->playMusicMix(0.5f, "music/b.mp3", true, 1.0f);
    // The reset takes the scheduled timers with it in mid-fade. No time passes before the next use
    // of the manager, so the whole 0.5 s is still to run and 0.6 s covers it.
    engine::Director::reset();
    sound()->playSound("sounds/tap.mp3");  // any use puts the timers back
    advance(0.6f);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
}

TEST_F(SoundManagerTest, StopAllEndsEffectsMusicAndFade) {
    sound()->playMusic("music/a.mp3", true, 1.0f, nullptr, false);
    sound()->playMusicMix(1.0f, "music/b.mp3", true, 1.0f);
    sound()->playSound("sounds/rain.mp3", true);
    // Three sounds are live at this point: a fading out, b as the current music and the rain loop.
    sound()->setAllSoundStop();
    EXPECT_TRUE(AudioEngine::getPlays().empty());
    EXPECT_EQ(sound()->getMusicId(), -1);
    EXPECT_EQ(sound()->getLoopSoundId("sounds/rain.mp3"), -1);
    EXPECT_FALSE(sound()->isMixing());
}

}  // namespace
