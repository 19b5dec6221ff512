// Every animation class of the sample pack that has files plays through the
// facade after a real boot, each action looping and once, without a warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "tests/support/PackBoot.h"

namespace {

class PackSweep : public testsupport::PackBootTest {};

TEST_F(PackSweep, EveryClassWithFilesPlaysThroughTheFacade) {
    bootNineSteps();
    engine::Scene* scene = runEmptyScene();
    kx::SceneCommonDataManager* classes = kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
    ASSERT_GT(classes->getClassCount(), 0);
    int played = 0;
    // Class ids are the indexes from 0 up to the class count.
    for (int c = 0; c < classes->getClassCount(); ++c) {
        SCOPED_TRACE(classes->getAniFileNameByClassID(c));
        kx::AnimationID id;
        id.classId = c;
        const int kind = kx::BaseAniPlayer::getPlayerType(id);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (classes->getAniFileNameByClassID(c).rfind("item_", 0) == 0) {
            EXPECT_EQ(kind, kx::BaseAniPlayer::kPlayerClip) << "the item icons are clips";
        }
        // A class without files is allowed and skipped. The lower bound on played keeps the sweep
        // from passing with nothing played.
        if (kind == kx::BaseAniPlayer::kPlayerNone) continue;
        // Made only to ask how many actions the class has; it never joins the scene.
        kx::AniPlayer* probe = kx::AniPlayer::create(id);
        ASSERT_NE(probe, nullptr);
        const int actions = probe->getPlayer()->getActionCount();
        EXPECT_GT(actions, 0);
        for (int a = 0; a < actions; ++a) {
            for (kx::AniPlayState state : {kx::AniPlayStateLoop, kx::AniPlayStateOnce}) {
                id.actionId = a;
                id.playState = state;
                kx::AniPlayer* player = kx::AniPlayer::create(id);
                ASSERT_NE(player, nullptr) << "action " << a;
                player->setPosition(engine::Vec2(200, 200));
                scene->addChild(player);
                // The player has to be in the scene while time advances, or its frames would not
                // run.
                engine::testing::advance(2.0f);
                player->removeFromParent();
                ++played;
            }
        }
    }
    // Four clips with at least one action each, in two play states, give 8.
    EXPECT_GE(played, 8) << "four item clips at least";
    // One more frame after the last removal lets queued work run before problems are checked.
    engine::testing::step(1);
    expectNoProblems();
}

}  // namespace
