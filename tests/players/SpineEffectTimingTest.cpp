// When pack skeletons complete and fire their keys under the frame driver.
// Time is a float sum of 1/60 s steps: a single play completes in the first
// update whose sum reaches its duration ("good", 0.8 s, needs 49 updates:
// 48 of them sum to just under 0.8). Frames count from the first step after
// the animation was set on a node of a running scene; the node's first
// update is in that frame.
#include <gtest/gtest.h>

#include "SkeletonPlayersFixture.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"

namespace skeletal_players_test {
namespace {

using engine::skeleton::TrackEntry;
using engine::testing::step;

class SpineEffectTimingTest : public PackSkeletalTest {};

TEST_F(SpineEffectTimingTest, SinglePlaysCompleteInTheFirstFrameWhoseTimeReachesTheirDuration) {
    const struct {
        const char* skeleton;
        const char* animation;
        int frame;
    } cases[] = {
        {"click", "spot", 18},               // 0.3 s
        {"bomb", "show", 36},                // 0.6 s
        {"combo", "good", 49},               // 0.8 s, not 48
        {"guide_board", "guide_board", 97},  // 1.6 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skeleton);
        engine::Scene* scene = runningScene();
        kx::Spine* spine = kx::Spine::create(c.skeleton, "");
        ASSERT_TRUE(spine);
        scene->addChild(spine);
        spine->setAnimation(0, c.animation, false);
        int frame = 0, completed = 0, deferred = 0;
        spine->setCompleteListener([&](TrackEntry*) { deferred = frame; },
                                   [&](TrackEntry*) { completed = frame; });
        for (frame = 1; frame <= c.frame + 2; ++frame) step();
        EXPECT_EQ(completed, c.frame);
        EXPECT_EQ(deferred, c.frame + 1) << "the deferred call runs in the next frame";
    }
}

TEST_F(SpineEffectTimingTest, LoopEndsAndKeysFallInMeasuredFrames) {
    engine::Scene* scene = runningScene();
    kx::Spine* loop = kx::Spine::create("effect_sanxiao_sp", "");
    kx::Spine* hammer = kx::Spine::create("hammer", "");
    ASSERT_TRUE(loop && hammer);
    scene->addChild(loop);
    scene->addChild(hammer);
    loop->setAnimation(0, "effect_sanxiao_lan", true);  // 0.4 s
    hammer->setAnimation(0, "zhongli", false);
    int frame = 0, bomb = 0;
    std::vector<int> loopEnds;
    loop->setCompleteListener([](TrackEntry*) {}, [&](TrackEntry*) { loopEnds.push_back(frame); });
    hammer->setEventNameListener([&](TrackEntry*, const std::string& name) {
        if (name == "bomb") bomb = frame;
    });
    for (frame = 1; frame <= 100; ++frame) step();
    EXPECT_EQ(loopEnds, (std::vector<int>{24, 49, 73, 97}));
    EXPECT_EQ(bomb, 36) << "the key at 0.6 s";
}

TEST_F(SpineEffectTimingTest, TheSkeletalPlayerCompletesInTheSameFrameAfterItsOwn16Milliseconds) {
    engine::Scene* scene = runningScene();
    kx::AnimationID a;
    a.classId = 0;   // box_wood
    a.actionId = 2;  // "opening", 0.5 s
    a.playState = kx::AniPlayStateOnce;
    kx::SpineAniPlayer* created = kx::SpineAniPlayer::create(a);
    kx::SpineAniPlayer* switched = kx::SpineAniPlayer::create(a);
    ASSERT_TRUE(created && switched);
    scene->addChild(created);
    scene->addChild(switched);
    switched->setActionID(2, true, 0);
    int frame = 0, createdDone = 0, switchedDone = 0;
    created->setPlayOverFunction([&](void*) { createdDone = frame; });
    switched->setPlayOverFunction([&](void*) { switchedDone = frame; });
    for (frame = 1; frame <= 32; ++frame) step();
    EXPECT_EQ(createdDone, 30) << "create updates by 0 only";
    // setActionID ran 0.016 s inside the call, less than a frame: 0.016 +
    // 29 / 60 s is still short of 0.5 s.
    EXPECT_EQ(switchedDone, 30);
}

}  // namespace
}  // namespace skeletal_players_test
