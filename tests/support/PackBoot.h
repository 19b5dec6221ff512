#pragma once

// A test that boots the sample pack through the library's real entry, the
// way the host program does: the asset folder as the one search root and the
// application's asset directory, the JVM with the SDK stand-in and its
// natives bound, a temp writable path and settings file. Every warning and
// error logged from SetUp on is collected for `expectNoProblems`. Tear-down
// leaves the process as a fresh test expects it.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/PreloadScene.h"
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

class PackBootTest : public ::testing::Test {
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

    // Launches through the init hook and runs the preload scene's nine steps,
    // one per update (the first update runs in the second frame).
    void bootNineSteps() {
        SDKConfig::appid.clear();
        SDKConfig::version.clear();
        engine_app_init(nullptr);
        ASSERT_TRUE(engine::Application::getInstance()->launch());
        engine::testing::step(12);
        qor::PreloadScene* scene = preload();
        ASSERT_NE(scene, nullptr);
        ASSERT_GE(scene->getStep(), 9);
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

    std::vector<std::string> savedRoots;
    std::string savedAssetDirectory;
    engine::LogSink previousSink;
    std::mutex mutex;
    std::vector<std::string> problems;
    engine::testing::TempWritablePath writable;
    engine::testing::TempSettingsFile settings;
};

}  // namespace testsupport
