// The video box: completion action and loop, the cache's pause and resume,
// a box gone before its player's events, and the cache emptied by a new
// scene's UI system.
#include "engine/ui/VideoPlayer.h"
#include "qorCore/widgets/UIVideoPlayBox.h"
#include "tests/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using engine::ui::VideoPlayer;
using kx::UIVideoPlayBox;
using kx::UIVideoPlayBoxCache;

// The same address is written out in kControls, and the clip length is registered under it. If one
// changes alone, the boxes play a clip whose length was never set.
const char* kClip = "http://127.0.0.1/clip.mp4";

const char* kForms = R"([{"name": "vb", "elements": [
    {"name": "vb", "rect": [0, 0, 720, 1280]},
    {"name": "once", "rect": [0, 0, 320, 180]}, {"name": "loop", "rect": [0, 200, 320, 180]},
    {"name": "oncebare", "rect": [0, 400, 320, 180]}, {"name": "loopbare", "rect": [0, 600, 320, 180]},
    {"name": "file", "rect": [400, 0, 320, 180]}]}])";
// Slots: source type, source, loop, enter, out, completion action.
const char* kControls = R"([{"name": "vb", "controls": [
    {"element": "once", "type": "T19", "values": [1, "http://127.0.0.1/clip.mp4", 0, -1, -1, 0]},
    {"element": "loop", "type": "T19", "values": [1, "http://127.0.0.1/clip.mp4", 1, -1, -1, 0]},
    {"element": "oncebare", "type": "T19", "values": [1, "http://127.0.0.1/clip.mp4", 0, -1, -1, -1]},
    {"element": "loopbare", "type": "T19", "values": [1, "http://127.0.0.1/clip.mp4", 1, 2, 3]},
    {"element": "file", "type": "T19", "values": [0, "clip.mp4", 0, -1, -1, -1]}]}])";

// Every test starts with the form shown and all five boxes built, so the cache already holds them.
class UIVideoPlayBoxTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // The length is set before the form is shown because the boxes start playing as soon as
        // they are built.
        VideoPlayer::setDuration(kClip, 2.0);
        root.write("clip.mp4", std::string("not decoded here"));
        loadBoxes(kForms, kControls);
        form = show("vb");
    }
    void TearDown() override {
        // The lengths are static and shared by all players, so they are cleared for the tests that
        // follow.
        VideoPlayer::clearDurations();
        ContainersTest::TearDown();
    }
    UIVideoPlayBox* box(const char* name) { return widget<UIVideoPlayBox>(form, name); }
    UIBase* form = nullptr;
};

// Four boxes cover each pairing of loop and completion action. They run side by side through two
// passes, so the same frames serve every row.
TEST_F(UIVideoPlayBoxTest, TheCompletionActionRunsAfterTheFirstPassOnlyAndALoopRestartsFromTheStart) {
    struct Row {
        const char* name;
        bool loop, action;
    };
    const Row rows[] = {
        {"once", false, true}, {"loop", true, true}, {"oncebare", false, false}, {"loopbare", true, false}};
    for (const Row& row : rows) {
        UIVideoPlayBox* b = box(row.name);
        ASSERT_NE(b, nullptr) << row.name;
        EXPECT_EQ(b->isLoop(), row.loop);
        EXPECT_EQ(b->getPlayer()->getState(), VideoPlayer::State::PLAYING);
        EXPECT_EQ(b->getPlayer()->getURL(), kClip);
    }
    // At 60 frames a second 125 frames are about 2.08 s: the clip has ended, a looping one is
    // about 0.08 s into its next pass, and the 1 s action is still running and can be counted.
    et::step(125);  // one pass of 2 s
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIVideoPlayBox* b = box(row.name);
        EXPECT_EQ(b->isCompletionActionDone(), row.action);
        EXPECT_EQ(b->getNumberOfRunningActions(), row.action ? 1u : 0u);  // action 0 lasts 1 s
        if (row.loop) {
            EXPECT_EQ(b->getPlayer()->getState(), VideoPlayer::State::PLAYING);
            EXPECT_LT(b->getPlayer()->getCurrentTime(), 0.2);
        } else {
            EXPECT_EQ(b->getPlayer()->getState(), VideoPlayer::State::STOPPED);
        }
    }
    et::step(120);  // a second pass of the looping ones ended at 4 s
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIVideoPlayBox* b = box(row.name);
        // The action of the first pass ended near 3 s. One started again at the end of the second
        // pass, at 4 s, would still be running now, so a count of 0 shows it ran once.
        EXPECT_EQ(b->getNumberOfRunningActions(), 0u);  // not run again
        EXPECT_EQ(b->getPlayer()->getState(),
                  row.loop ? VideoPlayer::State::PLAYING : VideoPlayer::State::STOPPED);
        if (row.loop) {
            EXPECT_LT(b->getPlayer()->getCurrentTime(), 0.3);
        }
    }
    // Slots 3 and 4; an absent slot 5 is no action.
    EXPECT_EQ(box("loopbare")->getEnterActionID(), 2);
    EXPECT_EQ(box("loopbare")->getOutActionID(), 3);
    EXPECT_EQ(box("loopbare")->getCompletionActionID(), -1);
}

TEST_F(UIVideoPlayBoxTest, AFileSourceGoesToThePlayerAsAFileName) {
    UIVideoPlayBox* b = box("file");
    EXPECT_EQ(b->getSourceType(), UIVideoPlayBox::kSourceFile);
    EXPECT_EQ(b->getPlayer()->getSourceType(), VideoPlayer::SourceType::FILENAME);
    EXPECT_EQ(b->getPlayer()->getFileName(), "clip.mp4");
    EXPECT_EQ(b->getPlayer()->getContentSize(), engine::Size(320, 180));
    // The player is anchored at its centre while the box keeps its bottom left corner, so the two
    // positions are not interchangeable.
    EXPECT_EQ(b->getPlayer()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0, 0));
}

// Unlike the completion action, which runs after the first pass only, the callback comes after
// every pass of a looping box.
TEST_F(UIVideoPlayBoxTest, PlayVideoCallsItsCallbackAfterEachPass) {
    UIVideoPlayBox* b = box("loopbare");
    int passes = 0;
    b->playVideo(UIVideoPlayBox::kSourceURL, kClip, [&passes] { ++passes; });
    et::step(125);
    EXPECT_EQ(passes, 1);
    et::step(120);
    EXPECT_EQ(passes, 2);
}

TEST_F(UIVideoPlayBoxTest, PauseAllThenResumeAllResumesEveryBoxAndASecondResumeNothing) {
    UIVideoPlayBoxCache* cache = UIVideoPlayBoxCache::getInstance();
    EXPECT_EQ(cache->size(), 5u);
    VideoPlayer* a = box("loop")->getPlayer();
    VideoPlayer* b = box("loopbare")->getPlayer();
    cache->pauseAllVideoBoxPlayingStatus();
    EXPECT_EQ(a->getState(), VideoPlayer::State::PAUSED);
    EXPECT_EQ(b->getState(), VideoPlayer::State::PAUSED);
    cache->resumeAllVideoBoxStatus();
    EXPECT_EQ(a->getState(), VideoPlayer::State::PLAYING);
    EXPECT_EQ(b->getState(), VideoPlayer::State::PLAYING);
    // The first resume used up what pause-all had remembered. A player paused by other code
    // afterwards must stay paused, which would fail if the cache simply resumed every paused
    // player.
    b->pause();  // the game's own pause
    cache->resumeAllVideoBoxStatus();
    EXPECT_EQ(b->getState(), VideoPlayer::State::PAUSED);
    EXPECT_EQ(a->getState(), VideoPlayer::State::PLAYING);
}

TEST_F(UIVideoPlayBoxTest, ABoxGoneBeforeItsPlayerReportsChangesNothing) {
    UIVideoPlayBox* b = box("once");
    // The reference keeps the player alive after its box, so its completion event can still arrive
    // with no box behind it.
    engine::RefPtr<VideoPlayer> player(b->getPlayer());
    // The token tells whether the box is gone without touching the pointer b, which must not be
    // used once the form is released.
    std::weak_ptr<void> alive = b->lifeToken();
    form->removeFromParent();
    form = nullptr;
    et::step(1);
    ASSERT_TRUE(alive.expired());
    EXPECT_EQ(UIVideoPlayBoxCache::getInstance()->size(), 0u);
    scene->addChild(player.get());  // its clock runs on stage
    et::step(125);
    // Nobody stopped it: the dead box's handler did nothing.
    EXPECT_EQ(player->getState(), VideoPlayer::State::COMPLETED);
    EXPECT_EQ(player->getNumberOfRunningActions(), 0u);
}

TEST_F(UIVideoPlayBoxTest, ANewScenesUISystemEmptiesTheCacheWhileBoxesLive) {
    // The form of SetUp is not removed here, so its boxes and players go on living after the cache
    // has let go of them.
    ui()->initUISystem(engine::Scene::create());
    UIVideoPlayBoxCache* cache = UIVideoPlayBoxCache::getInstance();
    EXPECT_EQ(cache->size(), 0u);
    // Kept: pause-all no longer reaches the live boxes.
    cache->pauseAllVideoBoxPlayingStatus();
    EXPECT_EQ(box("loop")->getPlayer()->getState(), VideoPlayer::State::PLAYING);
}

}  // namespace
}  // namespace containers_test
