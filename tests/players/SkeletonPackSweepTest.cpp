// Every skeletal action of the sample pack plays to its end through the
// skeletal player and the effect node, without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SkeletonPlayersFixture.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/animation/SpineAniPlayer.h"
#include "qorCore/component/cache/SkeletonAnimation/SkeletonAnimation.h"

namespace skeletal_players_test {
namespace {

using engine::skeleton::TrackEntry;
using engine::testing::step;

// The stems of every ".sp" file of the built pack.
std::vector<std::string> packStems() {
    // The set sorts the stems, so the sweep runs in the same order whatever order the directory is
    // read in.
    std::set<std::string> stems;
    for (const auto& f : std::filesystem::directory_iterator(std::string(GAME_ASSETS_DIR) + "/ANIMATION"))
        if (f.path().extension() == ".sp") stems.insert(f.path().stem().string());
    return {stems.begin(), stems.end()};
}

class SkeletonPackSweepTest : public PackSkeletalTest {};

TEST_F(SkeletonPackSweepTest, EveryActionPlaysThroughBothNodesWithoutAWarning) {
    const std::vector<std::string> stems = packStems();
    // Without this an empty or half-built pack would let the loops below pass having played little
    // or nothing.
    ASSERT_GE(stems.size(), 9u) << "six effects and three boxes";
    // Set up before the first load, so that warnings from loading count as well as those from
    // playing.
    LogCapture log;
    engine::Scene* scene = runningScene();
    // The sum checked at the end is 29. An action added to or taken from the pack changes it, so
    // the terms there have to be kept in step.
    int played = 0;
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        std::shared_ptr<kx::SpineAnimationData> data = editorData()->getSpineAnimationDataBy(stem, "");
        ASSERT_TRUE(data);
        ASSERT_GT(data->getActionCount(), 0);
        for (int action = 0; action < data->getActionCount(); ++action) {
            SCOPED_TRACE(action);
            const std::string& name = data->getActionNameByIndex(action);
            // The next line uses the found animation without a check, so a missing name has to
            // stop the test here.
            ASSERT_TRUE(data->hasAnimation(name)) << name;
            const float duration = data->getSkeletonData()->findAnimation(name)->getDuration();
            kx::SpineAniPlayer* player = kx::SpineAniPlayer::create(
                stem, action, 0, true, kx::AniPlayStateOnce, kx::AniPlayTypeForward);
            ASSERT_TRUE(player && player->getSkeleton());
            player->setPlayState(kx::AniPlayStateOnce, true);
            kx::Spine* spine = kx::Spine::create(stem, "");
            ASSERT_TRUE(spine);
            spine->setSkin("en");  // only the combo has it; the others keep theirs
            ASSERT_TRUE(spine->setAnimation(0, name, false));
            int completions = 0;
            spine->setCompleteListener([&](TrackEntry*) { ++completions; });
            scene->addChild(player);
            scene->addChild(spine);
            // The two extra frames leave room for the start and for the end to be noticed. They
            // also give a wrongly looping animation time to go on, though a short one alone could
            // complete twice.
            step(engine::testing::framesFor(duration) + 2);
            EXPECT_TRUE(player->isPlayOver());
            EXPECT_EQ(completions, 1);
            // Both nodes leave before the iteration ends, because the listener refers to the local
            // completions, and the next action should play without them in the scene.
            scene->removeChild(player);
            scene->removeChild(spine);
            ++played;
        }
    }
    // combo, effect_sanxiao_sp, guide_board, hammer, bomb, click, the three
    // boxes, countdown.
    EXPECT_EQ(played, 8 + 7 + 1 + 1 + 1 + 1 + 3 * 3 + 1);
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(SkeletonPackSweepTest, TheBoxClassesIdleOpenAndOpen) {
    // The order matters: the index is the class id handed to the manager and to the player.
    const char* stems[] = {"box_wood", "box_silver", "box_gold"};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(stems[c]);
        EXPECT_EQ(kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->getAniFileNameByClassID(c),
                  stems[c]);
        // With just the class set, the player finds the file through that class and starts looping
        // action 0, "idle".
        kx::AnimationID idle;
        idle.classId = c;
        kx::SpineAniPlayer* player = kx::SpineAniPlayer::create(idle);
        ASSERT_TRUE(player && player->getSkeleton());
        EXPECT_EQ(player->getActionCount(), 3);
        EXPECT_EQ(player->getSkeleton()->getCurrent(0)->getAnimationName(), "idle");
        EXPECT_TRUE(player->getSkeleton()->getCurrent(0)->getLoop());
        // The node has no atlas of its own because it was built from shared data; the atlas
        // belongs to that data, as the next line shows.
        EXPECT_EQ(player->getSkeleton()->getAtlas(), nullptr);
        EXPECT_EQ(player->getData()->getAtlas()->getPath(), "EFFECT/box.atlas") << "through the atlas map";
        // Action numbers index the names 0 "idle", 1 "opened" and 2 "opening", so opening comes
        // after opened here.
        player->setActionID(1, false, 0);
        EXPECT_EQ(player->getSkeleton()->getCurrent(0)->getAnimationName(), "opened");
        player->setActionID(2, false, 0);
        EXPECT_EQ(player->getSkeleton()->getCurrent(0)->getAnimationName(), "opening");
        EXPECT_EQ(player->getCollisionBox().size, engine::Size(32, 44));
        // The box size above is the same for the three classes; the polygon exists for index 2
        // alone, and the others return an empty list.
        EXPECT_EQ(player->getCollisionPolygons("").size(), c == 2 ? 1u : 0u) << "the gold box has a hit area";
    }
}

}  // namespace
}  // namespace skeletal_players_test
