// Boots the sample content pack through the library's real entry, the way the
// host program does, and checks that every data file of the pack loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameScene.h"
#include "app/PreloadScene.h"
#include "app/StartupConfig.h"
#include "app/UIFormCover.h"
#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/UIFormGame.h"
#include "bridge/SDKConfig.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Transition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/FileEncryptManager.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/particle/ExtendParticleDataManager.h"
#include "qorCore/particle/ParticleDataManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "rankboard/RankBoardSystem.h"
#include "rundata/RunDataManager.h"
#include "tests/support/PackBoot.h"
#include "tests/support/WorkingDirectory.h"

namespace {

using kx::SingletonT;

class SamplePackBoot : public testsupport::PackBootTest {
protected:
    // Boots and checks that every data file of the pack loaded, with no
    // warning or error logged on the way.
    void bootAndExpectEveryDataFileLoaded() {
        bootNineSteps();
        if (HasFatalFailure()) return;

        EXPECT_GT(SingletonT<kx::EditorDataManager>::getInstance()->getSystemVariateCount(), 0);
        EXPECT_FALSE(SingletonT<qor::RunDataManager>::getInstance()->getTables().empty());
        EXPECT_FALSE(SingletonT<kx::SoundManager>::getInstance()->getSoundTable().empty());
        EXPECT_EQ(SingletonT<kx::MultiLanguageManager>::getInstance()->getCurrentLanguageTag(), "en");
        EXPECT_GT(SingletonT<kx::UIManager>::getInstance()->getFormCount(), 0);
        EXPECT_TRUE(SingletonT<kx::UIManager>::getInstance()->isFormExist("ui_main"));
        EXPECT_TRUE(SingletonT<kx::UIManager>::getInstance()->hasUIControlCreateFunc(18));
        EXPECT_GT(SingletonT<kx::TeachDataManager>::getInstance()->getTeachDataCount(), 0);
        EXPECT_GT(SingletonT<kx::CorvanActionDataManager>::getInstance()->getGameActionCount(), 0);
        EXPECT_GT(SingletonT<kx::SceneCommonDataManager>::getInstance()->getClassCount(), 0);
        EXPECT_FALSE(
            SingletonT<kx::ExtendParticleDataManager>::getInstance()->getParticleGroupEditorDatas().empty());
        EXPECT_GT(SingletonT<kx::ParticleDataManager>::getInstance()->getGroupCount(), 0);
        EXPECT_GT(DailyChallengeMapData::getinstance()->getMapCount(), 0);
        EXPECT_GT(DailyChallengeMapData::getinstance()->getBlockCount(), 0);
        // Step 0 read the SDK's identity from the stand-in.
        EXPECT_EQ(SDKConfig::appid, "host.app");
        EXPECT_EQ(SDKConfig::version, "1.0.0");
        auto* redirect =
            dynamic_cast<kx::FileUtilsExtendAndroid*>(engine::FileUtils::getInstance()->getDelegate().get());
        ASSERT_NE(redirect, nullptr) << "the redirection serves the asset folder";
        EXPECT_EQ(redirect->getAssetRoot(), engine::FileUtils::getInstance()->getAssetDirectory());

        expectNoProblems();
    }
};

TEST_F(SamplePackBoot, EveryDataFileOfThePackLoadsWithoutAWarning) { bootAndExpectEveryDataFileLoaded(); }

// The runner started with a relative --assets: the challenge maps (resolved,
// then read by their full path) load, and the redirection serves the folder.
TEST_F(SamplePackBoot, ARelativeAssetFolderLoadsTheSameWithoutAWarning) {
    const std::filesystem::path assets = std::filesystem::path(GAME_ASSETS_DIR).lexically_normal();
    testsupport::WorkingDirectory cwd(assets.parent_path().string());
    engine::FileUtils::getInstance()->setSearchPaths(searchRoots(assets.filename().string()));
    engine::FileUtils::getInstance()->setAssetDirectory(assets.filename().string());
    bootAndExpectEveryDataFileLoaded();
}

TEST_F(SamplePackBoot, EachStepRunsInItsOwnUpdate) {
    engine_app_init(nullptr);
    ASSERT_TRUE(engine::Application::getInstance()->launch());
    engine::testing::step(1);  // the preload scene takes over; no update yet
    ASSERT_NE(preload(), nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Steps 0 to 3: no atlas yet; step 4 loads them.
    for (int step = 0; step <= 3; ++step) {
        engine::testing::step(1);
        EXPECT_EQ(preload()->getStep(), step + 1);
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("plist/imgs.plist")) << "after step " << step;
    }
    engine::testing::step(1);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("plist/imgs.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("plist/bubbles.plist"));
    // Step 5 reads the challenge maps.
    EXPECT_EQ(DailyChallengeMapData::getinstance()->getMapCount(), 0);
    engine::testing::step(1);
    EXPECT_GT(DailyChallengeMapData::getinstance()->getMapCount(), 0);
    // Step 6: the addresses, the rank board's lookup, the remote picture.
    EXPECT_TRUE(SDKConfig::serverUrl.empty());
    EXPECT_EQ(javaCalls("cacheUrl("), 0);
    engine::testing::step(1);
    EXPECT_EQ(SDKConfig::serverUrl, server.base());
    EXPECT_TRUE(RankBoardSystem::getInstance()->isCountryLookupInFlight());
    EXPECT_EQ(javaCalls("cacheUrl(" + server.url("/cover.png") + ")"), 1);
    // Step 7 is idle; step 8 puts the cover in place within its frame.
    engine::testing::step(1);
    EXPECT_EQ(preload()->getStep(), 8);
    engine::RefPtr<qor::PreloadScene> last(preload());
    engine::testing::step(1);
    EXPECT_EQ(last->getStep(), 9);
    EXPECT_NE(cover(), nullptr);
}

// The whole road of a first start: the black boot, the cover filling its bar
// for 100 frames, the fade and the game scene under its "battle" form, with
// the player registered on the rank server on the way and not one warning.
TEST_F(SamplePackBoot, TheBootReachesTheCoverAndFadesIntoTheGameSceneWithoutAWarning) {
    bootNineSteps();
    if (HasFatalFailure()) return;
    auto* form = SingletonT<kx::UIManager>::getInstance()->getFormByName<qor::UIFormCover*>("cover", 0);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getLoadingBar(), nullptr);
    EXPECT_EQ(SingletonT<uiData>::getInstance()->LogOnTime, 1);
    engine::testing::step(99);
    EXPECT_EQ(form->getLoadingBar()->getPercent(), 99.0f);
    EXPECT_NE(cover(), nullptr);
    engine::testing::step(1);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene()),
              nullptr);
    EXPECT_EQ(javaCalls("silentLoginGoogle(0)"), 1);
    engine::testing::step(30);
    EXPECT_NE(dynamic_cast<qor::GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_NE(SingletonT<kx::UIManager>::getInstance()->getFormByName<kx::UIBase*>("battle", 0), nullptr);
    ASSERT_TRUE(testsupport::stepUntil([] { return RankBoardSystem::getInstance()->isRegistered(); }));
    EXPECT_EQ(server.recorded(testsupport::LoopbackServer::kGeoIp).size(), 1u);
    EXPECT_EQ(server.recorded(testsupport::LoopbackServer::kRegister).size(), 1u);
    expectNoProblems();
}

// The game scene the boot reaches holds the HUD with a board a player can
// use: on a first start the guided first game's piece, which follows a
// finger and goes back to its holder when dropped off the board.
TEST_F(SamplePackBoot, TheGameSceneHoldsTheHudWithAPlayableBoard) {
    bootNineSteps();
    if (HasFatalFailure()) return;
    engine::testing::step(130);
    ASSERT_NE(dynamic_cast<qor::GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    auto* hud = SingletonT<kx::UIManager>::getInstance()->getFormByName<qor::UIFormGame*>("battle", 0);
    ASSERT_NE(hud, nullptr);
    GameLayer* board = hud->getGameLayer();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), hud);
    EXPECT_TRUE(board->isRunning());
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_FALSE(SingletonT<GuideManager>::getInstance()->isCompleted());
    int held = -1;
    for (int k = GameLayer::kRegularHolders - 1; k >= 0; --k)
        if (board->getMode(k)) held = k;
    ASSERT_GE(held, 0) << "the guide deals its piece";
    const engine::Vec2 holder = board->getModePosition(held);
    engine::testing::touchDown(holder);
    engine::testing::step(10);
    EXPECT_TRUE(board->isPickedUp());
    engine::testing::touchMove(holder - engine::Vec2(0, 250));
    engine::testing::touchUp(holder - engine::Vec2(0, 250));
    engine::testing::step(30);
    EXPECT_FALSE(board->isPickedUp());
    EXPECT_NE(board->getMode(held), nullptr);
    expectNoProblems();
}

}  // namespace
