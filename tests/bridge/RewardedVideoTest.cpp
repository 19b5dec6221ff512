// Rewarded videos through the real JVM and the Java stand-in: the "video"
// form of the sample pack, the request when it has left, the result queued
// by the native and dispatched by reward type on the main thread.
#include "bridge/ADsLogic.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bridge/UIFormVideo.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TempFiles.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "tests/bridge/BridgeFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerDataFixture.h"

namespace bridgetest {
namespace {

const char* const kEvents[] = {"freeCoinAni",
                               "RefreshShowVideo",
                               "RefreshScoreAward",
                               "ReviveCallback",
                               "ChallengeTips",
                               "GetChallengeAdAwardFirst",
                               "GetChallengeAdAwardSecond",
                               "GetChallengeAdAwardThird",
                               "RefreshRotatingCoin",
                               "RefreshBombCount",
                               "RefreshHammerCount",
                               "RefreshBoxCount"};

// The props a video can grant, by the settings key that stores each.
const char* const kPropKeys[] = {"RotatingCoin", "BombCount", "HammerCount", "BoxCount"};

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
kx::CorvanActionDataManager* actions() { return kx::SingletonT<kx::CorvanActionDataManager>::getInstance(); }

// The pack's forms and actions in a running scene, fresh player data loaded
// from a store file of its own, every reward event counted.
class RewardedVideoTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("video", engine::Rect(0, 0, 720, 1280)));
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
        ui()->clearUIData();
        ASSERT_TRUE(ui()->initUIDataWithFile("UI/uiform.bin"));
        ASSERT_TRUE(ui()->initUIControlDataWithFile("UI/uicontrol.bin"));
        actions()->clear();
        kx::CorvanActionCreater::init();
        ASSERT_TRUE(actions()->initWithFile("gameaction.bin"));
        kx::registerUIDefaultCreater();
        engine::Scene* scene = engine::Scene::create();
        ui()->initUISystem(scene);
        director->runWithScene(scene);
        engine::testing::step(1);

        freshPlayerData();
        owner = kx::UIBase::create();
        for (const char* event : kEvents)
            ui()->registerUIRefreshFunctionWithName(event, owner.get(),
                                                    [this, event] { fired.push_back(event); });
        ADsLogic::init();
    }

    void TearDown() override {
        ui()->resetSceneState();
        ui()->clearRefreshRegistries();
        owner.reset();
        testsupport::PlayerDataWorld::freshSingletons();
        BridgeTest::TearDown();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        actions()->clear();
        ui()->clearUIData();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
    }

    // The player data as a first start loads it from an empty store.
    void freshPlayerData() {
        testsupport::PlayerDataWorld::freshSingletons();
        testsupport::player()->loadUserData();
        before = counts();
    }
    static std::map<std::string, int> counts() {
        const uiData& d = *testsupport::player();
        return {{"RotatingCoin", d.RotatingCoin},
                {"BombCount", d.BombCount},
                {"HammerCount", d.HammerCount},
                {"BoxCount", d.BoxCount}};
    }
    // What each prop gained since freshPlayerData, changed ones only.
    std::map<std::string, int> granted() const {
        std::map<std::string, int> out;
        for (const auto& [key, n] : counts())
            if (n != before.at(key)) out[key] = n - before.at(key);
        return out;
    }
    // The props the store file holds after a restart, by key (absent keys
    // left out).
    static std::map<std::string, int> savedProps(const engine::testing::TempSettingsFile& file) {
        file.reopen();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        std::map<std::string, int> out;
        for (const char* key : kPropKeys)
            if (store->hasKey(key)) out[key] = store->getIntegerForKey(key);
        return out;
    }
    // Steps frames (at most five seconds of game time) until the "video"
    // form has left the stage.
    bool stepUntilTheFormLeft(kx::UIBase* form) {
        engine::RefPtr<kx::UIBase> held(form);
        for (int i = 0; i < 300; ++i) {
            if (!held->getParent()) return true;
            engine::testing::step(1);
        }
        return false;
    }
    static std::vector<std::string> analytics() {
        std::vector<std::string> out;
        const std::string calls = javaCalls();
        size_t start = 0;
        while (start < calls.size()) {
            size_t end = calls.find('\n', start);
            if (end == std::string::npos) end = calls.size();
            const std::string line = calls.substr(start, end - start);
            if (line.rfind("trackEvent(", 0) == 0) out.push_back(line);
            start = end + 1;
        }
        return out;
    }

    engine::testing::TempSettingsFile storeFile;
    std::map<std::string, int> before;
    std::vector<std::string> fired;
    engine::RefPtr<kx::UIBase> owner;
    std::vector<std::string> savedRoots;
};

TEST_F(RewardedVideoTest, InitSetsOnlyTheRewardHolder) {
    EXPECT_TRUE(static_cast<bool>(CorvanSDK::onRewardAdResultCallback));
    EXPECT_FALSE(static_cast<bool>(CorvanSDK::onAdshowdCallback));
    EXPECT_FALSE(static_cast<bool>(CorvanSDK::onAdClosedCallback));
    EXPECT_FALSE(static_cast<bool>(CorvanSDK::onSNSCallback));
    EXPECT_FALSE(static_cast<bool>(CorvanSDK::onLoginCallback));
}

// Each reward type end to end: the form, the request, Java's answer, the
// grant with its save, its events and its analytics (the prop adders' own
// refresh events and analytics included). Each case starts from an empty
// store of its own.
TEST_F(RewardedVideoTest, EachRewardTypeGrantsItsRewardThroughTheJvm) {
    struct Case {
        int type;
        bool watched;
        std::map<std::string, int> granted;
        std::vector<std::string> events;
        std::vector<std::string> analytics;
    };
    const Case cases[] = {
        {0,
         true,
         {{"RotatingCoin", 1}},
         {"RefreshRotatingCoin", "freeCoinAni", "RefreshShowVideo"},
         {"trackEvent(tips_received,value,1)", "trackEvent(tipsStoreFreeVideo,default,default)"}},
        {1, true, {{"BombCount", 1}}, {"RefreshBombCount"}, {}},
        {2, true, {{"RotatingCoin", 1}}, {"RefreshRotatingCoin"}, {"trackEvent(tips_received,value,1)"}},
        {3, true, {}, {"RefreshScoreAward"}, {"trackEvent(gift_ad_success,default,default)"}},
        {4, true, {}, {}, {}},
        {5, true, {}, {"ReviveCallback"}, {"trackEvent(round_revived,default,default)"}},
        {6, true, {{"HammerCount", 1}}, {"RefreshHammerCount"}, {"trackEvent(hammer_click_free,value,1)"}},
        {7, true, {}, {"ChallengeTips"}, {}},
        {8, true, {}, {"GetChallengeAdAwardFirst"}, {}},
        {9, true, {}, {"GetChallengeAdAwardSecond"}, {}},
        {10, true, {}, {"GetChallengeAdAwardThird"}, {}},
        {11, true, {}, {}, {}},
        {-1, true, {}, {}, {}},
        {8, false, {}, {}, {}},
        {2, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.watched ? "" : " not watched"));
        engine::testing::TempSettingsFile caseFile("case.sqlite");
        freshPlayerData();
        fired.clear();
        JniHelper::callStaticVoidMethod(kCorvan, "clearCalls");
        JniHelper::callStaticVoidMethod(kCorvan, "setAutoReward", true, c.watched);

        ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, c.type);
        kx::UIBase* form = ui()->findPopUpForm("video");
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(stepUntilTheFormLeft(form));
        EXPECT_EQ(javaCalls(), "showRewardAd(passlevel," + std::to_string(c.type) + ")");
        awaitJava();
        engine::testing::step(1);  // the handler
        engine::testing::step(1);  // its deferred events

        EXPECT_EQ(granted(), c.granted);
        const std::map<std::string, int> saved = savedProps(caseFile);
        if (c.granted.empty()) {
            EXPECT_TRUE(saved.empty()) << "nothing granted, nothing saved";
        } else {
            EXPECT_EQ(saved, counts()) << "each grant saves";
        }
        EXPECT_EQ(fired, c.events);
        EXPECT_EQ(analytics(), c.analytics);
    }
}

TEST_F(RewardedVideoTest, NothingIsRequestedBeforeTheVideoFormHasLeft) {
    ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, 3);
    engine::RefPtr<kx::UIBase> form(ui()->findPopUpForm("video"));
    ASSERT_NE(form.get(), nullptr);
    EXPECT_EQ(form->getParent(), ui()->getPopUpLayer());
    int frames = 0;
    while (form->getParent() && frames < 300) {
        EXPECT_EQ(javaCalls(), "") << "frame " << frames;
        engine::testing::step(1);
        ++frames;
    }
    EXPECT_EQ(form->getParent(), nullptr);
    EXPECT_GE(frames, engine::testing::framesFor(0.9f)) << "shown a moment, then its out action";
    EXPECT_EQ(javaCalls(), "showRewardAd(passlevel,3)");
    EXPECT_FALSE(ui()->isPopUpFormExit("video"));
}

TEST_F(RewardedVideoTest, TheResultRunsOnTheMainThreadOneFrameAfterJavasCall) {
    ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, 2);
    ASSERT_TRUE(stepUntilTheFormLeft(ui()->findPopUpForm("video")));
    EXPECT_EQ(javaCalls(), "showRewardAd(passlevel,2)");

    JniHelper::callStaticVoidMethod(kCorvan, "fireRewardResult", true, 2);
    awaitJava();  // Java's thread called the native and ended
    EXPECT_TRUE(granted().empty()) << "the native only queues";
    EXPECT_EQ(queued(), 1u);
    // Java's thread has ended with the coin not granted, so the grant is
    // made by this (the main) thread's frame.
    engine::testing::step(1);
    EXPECT_EQ(granted(), (std::map<std::string, int>{{"RotatingCoin", 1}}));
}

TEST_F(RewardedVideoTest, WithoutAVideoFormTheVideoIsRequestedAtOnceWithOneLine) {
    ui()->clearUIData();
    testsupport::LogCapture log;
    ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, 5);
    EXPECT_EQ(javaCalls(), "showRewardAd(passlevel,5)") << "before any frame";
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "video"), 1) << log.all();
    EXPECT_FALSE(ui()->isPopUpFormExit());
}

// Under its form class (registered with the other forms at boot) the
// request goes the same way.
TEST_F(RewardedVideoTest, TheVideoFormClassIsAPlainShellOfTheSameFlow) {
    ui()->registerCustomControlCreateFunc("video", "video",
                                          [](kx::CustomControlCreateFuncParameters p) -> kx::UIBase* {
                                              return qor::UIFormVideo::create(std::move(p));
                                          });
    ADsLogic::showRewardAd(CorvanSDK::AD_GAME_PASSLEVEL, 7);
    auto* form = ui()->getPopUpForm<qor::UIFormVideo*>("video");
    ui()->registerCustomControlCreateFunc("video", "video", nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->findChildByName("video", "box"), nullptr);
    ASSERT_TRUE(stepUntilTheFormLeft(form));
    EXPECT_EQ(javaCalls(), "showRewardAd(passlevel,7)");
}

}  // namespace
}  // namespace bridgetest
