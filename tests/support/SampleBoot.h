#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "bridge/SDKConfig.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "tests/support/JvmFixture.h"

namespace testsupport {

// Boots the sample content pack through the library's real entry, as the
// host program does (the asset folder as the one root, the JVM with the SDK
// stand-in), and collects every warning and error logged from SetUp on.
// Everything global is put back in TearDown.
class SampleBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedRoots = files->getSearchPaths();
        savedAssetDirectory = files->getAssetDirectory();
        files->setSearchPaths({GAME_ASSETS_DIR});
        files->setAssetDirectory(GAME_ASSETS_DIR);
        DailyChallengeMapData::getinstance()->clear();
        engine::SpriteFrameCache::destroyInstance();
        previousSink = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& line) {
                std::lock_guard<std::mutex> lock(mutex);
                if (level >= engine::LogLevel::Warn) problems.push_back(tag + ": " + line);
            });
        ASSERT_TRUE(startTestJvm());
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        applicationHolder().reset();
        kx::SingletonT<kx::FileEncryptManager>::getInstance()->reset();
        engine::Director::reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().clear();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        engine::FileUtils::getInstance()->setAssetDirectory(savedAssetDirectory);
    }

    // Launches and runs the nine boot steps (one per frame from the second).
    void boot() {
        SDKConfig::appid.clear();
        SDKConfig::version.clear();
        engine_app_init(nullptr);
        ASSERT_TRUE(engine::Application::getInstance()->launch());
        engine::testing::step(12);
        ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    }

    // The warnings and errors so far, one failure each; then forgets them.
    void expectNoProblems() {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& p : problems) ADD_FAILURE() << p;
        problems.clear();
    }

    std::vector<std::string> savedRoots;
    std::string savedAssetDirectory;
    engine::LogSink previousSink;
    std::mutex mutex;
    std::vector<std::string> problems;
    engine::testing::TempWritablePath writable;
    engine::testing::TempSettingsFile settings;
};

}  // namespace testsupport
