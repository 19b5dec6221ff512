// When a clip player moves from sequence to sequence and when it calls its
// play-over function, tick by tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipPlayerFixture.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/animation/AniPlayer.h"

namespace {

using kx::AniPlayState;
using kx::AniPlayType;
using players::ClipPlayerTest;

constexpr int kTicks = 8;

struct TimingCase {
    int action;  // 0: one sequence, 1: three, 2: none (2 ticks each)
    int state;
    int type;
    std::vector<int> sequences;  // after each of 8 ticks
    int playOvers;               // calls in 8 ticks
    int firstPlayOverTick;       // 0: none
};

std::string describe(const TimingCase& c) {
    return "action " + std::to_string(c.action) + ", state " + std::to_string(c.state) + ", type " +
           std::to_string(c.type);
}

// State 5 and type 7 stand for "any other value".
const TimingCase kTimingCases[] = {
    // Three sequences: forward loops, once stops on the last and calls once.
    {1, 0, 0, {0, 1, 1, 2, 2, 0, 0, 1}, 0, 0},
    {1, 1, 0, {0, 1, 1, 2, 2, 2, 2, 2}, 1, 6},
    {1, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {1, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    // Backward starts on the last sequence.
    {1, 0, 1, {2, 1, 1, 0, 0, 2, 2, 1}, 0, 0},
    {1, 1, 1, {2, 1, 1, 0, 0, 0, 0, 0}, 1, 6},
    {1, 2, 1, {2, 2, 2, 2, 2, 2, 2, 2}, 8, 1},
    {1, 5, 1, {2, 2, 2, 2, 2, 2, 2, 2}, 0, 0},
    // Other types keep the frame and never end a once play.
    {1, 0, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {1, 1, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {1, 2, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {1, 5, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    // One sequence.
    {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 2},
    {0, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {0, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 2},
    {0, 2, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {0, 5, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 0, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 1, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {0, 2, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {0, 5, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    // No sequence: a position outside the table lasts 0 ticks; backward
    // starts at -1 and stays there.
    {2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {2, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
    {2, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {2, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {2, 0, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, 0, 0},
    {2, 1, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, 1, 1},
    {2, 2, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, 8, 1},
    {2, 5, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, 0, 0},
    {2, 0, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {2, 1, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {2, 2, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 8, 1},
    {2, 5, 7, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
};

TEST_F(ClipPlayerTest, SequencesAndPlayOversFollowStateAndType) {
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(describe(c));
        kx::ClipAniPlayer* p =
            player(c.action, static_cast<AniPlayState>(c.state), static_cast<AniPlayType>(c.type));
        ASSERT_NE(p, nullptr);
        p->reset();  // the type's own start: the last sequence backward
        int calls = 0, first = 0, tick = 0;
        void* argument = &calls;
        p->setPlayOverFunction([&](void* arg) {
            ++calls;
            argument = arg;
            if (!first) first = tick;
        });
        std::vector<int> seen;
        for (tick = 1; tick <= kTicks; ++tick) {
            p->update(1.0f / 60);
            seen.push_back(p->getSequenceID());
        }
        EXPECT_EQ(seen, c.sequences);
        EXPECT_EQ(calls, c.playOvers);
        EXPECT_EQ(first, c.firstPlayOverTick);
        if (calls) {
            EXPECT_EQ(argument, nullptr) << "the clip player hands over no argument";
        }
        EXPECT_EQ(p->isPlayOver(), c.playOvers > 0);
        EXPECT_EQ(p->getTickCount(), kTicks);
        p->removeFromParent();
    }
}

TEST_F(ClipPlayerTest, ASequenceStaysItsDurationAndTheExtraDuration) {
    kx::ClipAniPlayer* p = player(3);
    const auto ticksOn = [&](int sequence) {
        int n = 0;
        while (p->getSequenceID() == sequence && n < 100) {
            p->update(0);
            ++n;
        }
        return n;
    };
    EXPECT_EQ(ticksOn(0), 3);
    EXPECT_EQ(ticksOn(1), 1);
    EXPECT_EQ(ticksOn(2), 2);
    // The extra duration counts for the current sequence only.
    ASSERT_EQ(p->getSequenceID(), 0);
    p->setExDuration(2);
    EXPECT_EQ(ticksOn(0), 5);
    EXPECT_EQ(p->getExDuration(), 0);
    EXPECT_EQ(ticksOn(1), 1);
}

TEST_F(ClipPlayerTest, AFrameTimeUnitStretchesEverySequence) {
    kx::SingletonT<kx::GlobleConfig>::getInstance()->frameTimeUnit = 2.0f;
    kx::ClipAniPlayer* p = player(3);
    int n = 0;
    while (p->getSequenceID() == 0 && n < 100) {
        EXPECT_EQ(p->isNeedUpdateSequence(), false);
        p->update(0);
        ++n;
    }
    EXPECT_EQ(n, 6);
}

// The first frame's sprites are built once and never again while a single
// sequence loops.
TEST_F(ClipPlayerTest, ASingleSequenceLoopBuildsItsSpritesOnce) {
    kx::ClipAniPlayer* p = player(0);
    int rebuilt = 0;
    p->setElementHook([&](const std::string&, kx::SpriteEx*, kx::BaseAniPlayer*) { ++rebuilt; });
    for (int i = 0; i < 10; ++i) p->update(0);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_FALSE(p->isDirty());
    EXPECT_EQ(p->getSequenceID(), 0);
}

// Self update on: one tick per drawn frame, none while the player or its
// parent is hidden; off: ticks come only from update, which the facade
// forwards.
TEST_F(ClipPlayerTest, SelfUpdatingPlayersTickInDrawnFramesOnly) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    kx::ClipAniPlayer* self =
        kx::ClipAniPlayer::create(0, 1, 0, true, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
    parent->addChild(self);
    kx::ClipAniPlayer* owned = player(1);

    engine::testing::step(4);
    EXPECT_EQ(self->getTickCount(), 4);
    EXPECT_EQ(self->getSequenceID(), 2);
    EXPECT_EQ(owned->getTickCount(), 0) << "without self update, frames do not tick it";

    self->setVisible(false);
    engine::testing::step(3);
    EXPECT_EQ(self->getTickCount(), 4) << "a hidden player stands still";
    self->setVisible(true);
    parent->setVisible(false);
    engine::testing::step(3);
    EXPECT_EQ(self->getTickCount(), 4) << "so does one under a hidden parent";
    parent->setVisible(true);
    engine::testing::step(1);
    EXPECT_EQ(self->getTickCount(), 5);

    // A self-updating player ignores update; an owned one ticks per call.
    self->update(0);
    EXPECT_EQ(self->getTickCount(), 5);
    owned->update(0);
    owned->update(0);
    EXPECT_EQ(owned->getTickCount(), 2);

    // Switching self update on hands the ticks to the draw pass.
    owned->setSelfUpdate(true);
    engine::testing::step(2);
    EXPECT_EQ(owned->getTickCount(), 4);
}

TEST_F(ClipPlayerTest, AnOwnedPlayerPausesWithAHiddenParentWhenAskedTo) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    kx::ClipAniPlayer* p =
        kx::ClipAniPlayer::create(0, 1, 0, false, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
    parent->addChild(p);
    parent->setVisible(false);
    p->update(0);
    EXPECT_EQ(p->getTickCount(), 1) << "off by default";
    p->setPauseWhenParentHidden(true);
    p->update(0);
    EXPECT_EQ(p->getTickCount(), 1);
    parent->setVisible(true);
    p->update(0);
    EXPECT_EQ(p->getTickCount(), 2);
}

TEST_F(ClipPlayerTest, TheFacadeForwardsUpdateToAnOwnedPlayer) {
    kx::AniPlayer* facade =
        kx::AniPlayer::create(0, 1, 0, false, kx::AniPlayStateLoop, kx::AniPlayTypeForward);
    ASSERT_NE(facade, nullptr);
    scene->addChild(facade);
    auto* clip = dynamic_cast<kx::ClipAniPlayer*>(facade->getPlayer());
    ASSERT_NE(clip, nullptr);
    engine::testing::step(2);
    EXPECT_EQ(clip->getTickCount(), 0);
    facade->update(1.0f / 60);
    EXPECT_EQ(clip->getTickCount(), 1);
}

// Play once ends on the last frame and calls once; the function may remove
// the player from the scene while it runs.
TEST_F(ClipPlayerTest, APlayOverFunctionMayRemoveItsPlayer) {
    kx::ClipAniPlayer* p =
        kx::ClipAniPlayer::create(0, 0, 0, true, kx::AniPlayStateOnce, kx::AniPlayTypeForward);
    scene->addChild(p);
    int calls = 0;
    p->setPlayOverFunction([&](void*) {
        ++calls;
        p->removeFromParent();
    });
    engine::testing::step(4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
