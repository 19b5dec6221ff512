#pragma once

// A test that boots the sample pack through the library's real entry, the
// way the host program does: the asset folder as the application's asset
// directory and a search root, the JVM with the SDK stand-in (back to its
// defaults) and its natives bound, a temp writable path and settings file.
// The outside addresses point at a loopback server of the test's own: an
// "addresses.json" in a temp root searched before the asset folder replaces
// the pack's placeholders, so the boot's geo-IP lookup and registration are
// answered here. Every warning and error logged from SetUp on is collected
// for `expectNoProblems`. Tear-down leaves the process as a fresh test
// expects it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/CoverScene.h"
#include "app/GameApplication.h"
#include "app/PreloadScene.h"
#include "app/ServiceAddresses.h"
#include "bridge/CorvanSDK.h"
#include "bridge/SDKConfig.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "rankboard/Http.h"
#include "rankboard/RankBoardSystem.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlayerDataFixture.h"

namespace testsupport {

class PackBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedRoots = files->getSearchPaths();
        savedAssetDirectory = files->getAssetDirectory();
        overlay.write(ServiceAddresses::kFile, addressesText());
        files->setSearchPaths(searchRoots(GAME_ASSETS_DIR));
        files->setAssetDirectory(GAME_ASSETS_DIR);
        DailyChallengeMapData::getinstance()->clear();
        engine::SpriteFrameCache::destroyInstance();
        previousSink = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& line) {
                std::lock_guard<std::mutex> lock(mutex);
                if (level >= engine::LogLevel::Warn) problems.push_back(tag + ": " + line);
            });
        ASSERT_TRUE(startTestJvm());
        engine::JniHelper::callStaticVoidMethod(kCorvan, "reset");
    }

    void TearDown() override {
        engine::setLogSink(previousSink);
        forgetTheRun();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        engine::FileUtils::getInstance()->setAssetDirectory(savedAssetDirectory);
    }

    // What a launch built, gone as with the process: requests in flight,
    // the application, the director and its scenes, the singletons back to
    // a first start's, the caches emptied. Files stay.
    void forgetTheRun() {
        // Requests still in flight are cancelled before the server goes.
        engine::HttpClient::destroyInstance();
        RankBoardSystem::destroyInstance();
        Http::_tags.clear();
        PlayerDataWorld::freshSingletons();
        CorvanSDK::onRewardAdResultCallback = nullptr;
        for (std::string* address :
             {&ServiceAddresses::server, &ServiceAddresses::geoIp, &ServiceAddresses::cachedPicture,
              &ServiceAddresses::privacyPolicy, &ServiceAddresses::termsOfUse, &SDKConfig::serverUrl})
            address->clear();
        applicationHolder().reset();
        kx::SingletonT<kx::FileEncryptManager>::getInstance()->reset();
        engine::Director::reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().clear();
    }

    // A second launch on the same writable path and settings file, as after
    // the process was killed and started again: the first run forgotten,
    // the store closed and opened again, then the nine steps.
    void relaunchOnTheSameFiles() {
        forgetTheRun();
        settings.reopen();
        DailyChallengeMapData::getinstance()->clear();
        engine::JniHelper::callStaticVoidMethod(kCorvan, "reset");
        bootNineSteps();
    }

    // The search roots of a boot from `assets`: the addresses first.
    std::vector<std::string> searchRoots(const std::string& assets) const { return {overlay.path(), assets}; }

    // Launches through the init hook and runs the preload scene's nine steps,
    // one per update (the first update runs in the second frame): the ninth
    // puts the cover scene in its place within the same frame. The cover's
    // bar has not moved yet.
    void bootNineSteps() {
        SDKConfig::appid.clear();
        SDKConfig::version.clear();
        engine_app_init(nullptr);
        ASSERT_TRUE(engine::Application::getInstance()->launch());
        engine::testing::step(1);
        engine::RefPtr<qor::PreloadScene> scene(preload());
        ASSERT_NE(scene.get(), nullptr);
        engine::testing::step(9);
        EXPECT_EQ(scene->getStep(), 9);
        ASSERT_NE(cover(), nullptr) << "the ninth update did not reach the cover";
    }

    // An empty scene of the framework's base in place of the cover, running
    // from the next frame on (the cover fades into the game scene after its
    // 100 frames); for tests that want a scene of their own after the boot.
    kx::BaseScene* runEmptyScene() {
        kx::BaseScene* scene = kx::BaseScene::create();
        engine::Director::getInstance()->replaceScene(scene);
        engine::testing::step(1);
        return scene;
    }

    // The warnings and errors so far, one failure each; then forgets them.
    void expectNoProblems() {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& p : problems) ADD_FAILURE() << p;
        problems.clear();
    }

    static qor::PreloadScene* preload() {
        return dynamic_cast<qor::PreloadScene*>(engine::Director::getInstance()->getRunningScene());
    }
    static qor::CoverScene* cover() {
        return dynamic_cast<qor::CoverScene*>(engine::Director::getInstance()->getRunningScene());
    }

    // The stand-in's recorded calls that begin with `call` ("cacheUrl(").
    static int javaCalls(const std::string& call) {
        const std::string calls = engine::JniHelper::callStaticStringMethod(kCorvan, "getCalls");
        int found = 0;
        for (size_t start = 0; start < calls.size();) {
            size_t end = calls.find('\n', start);
            if (end == std::string::npos) end = calls.size();
            if (calls.compare(start, call.size(), call) == 0 && end - start >= call.size()) ++found;
            start = end + 1;
        }
        return found;
    }

    // Every outside address on the loopback server.
    std::string addressesText() const {
        return "{\"server\": \"" + server.base() + "\", \"geoIp\": \"" + server.url(LoopbackServer::kGeoIp) +
               "\", \"cachedPicture\": \"" + server.url("/cover.png") + "\", \"privacyPolicy\": \"" +
               server.url("/privacy.html") + "\", \"termsOfUse\": \"" + server.url("/terms.html") + "\"}";
    }

    LoopbackServer server;
    engine::testing::TempDir overlay;  // holds the addresses; a search root before the pack

    std::vector<std::string> savedRoots;
    std::string savedAssetDirectory;
    engine::LogSink previousSink;
    std::mutex mutex;
    std::vector<std::string> problems;
    engine::testing::TempWritablePath writable;
    engine::testing::TempSettingsFile settings;
};

}  // namespace testsupport
