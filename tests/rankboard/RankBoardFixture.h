#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ServiceAddresses.h"
#include "bridge/SDKConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/runtime/Director.h"
#include "engine/testing/TempFiles.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/Http.h"
#include "rankboard/RankBoardSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlayerDataFixture.h"

namespace rankboardtest {

using testsupport::LoopbackServer;
using Fault = testsupport::LoopbackServer::Fault;

constexpr const char* kUid = "5e1f0c2a-uid-of-the-player-77";
constexpr const char* kAppId = "host app&x=1";

// A fresh rank client pointed at a loopback server, fresh player data on a
// store file of its own, the clock fixed in mid-January 2026, the pack's
// files readable, the list events counted, the log captured.
class RankBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Clock::setFixed(1768478400LL * 1000000);  // 2026-01-15 12:00 UTC
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
        SDKConfig::serverUrl = server.base();
        SDKConfig::appid = kAppId;
        SDKConfig::uuid = kUid;
        ServiceAddresses::geoIp = server.url(LoopbackServer::kGeoIp);
        Http::_tags.clear();
        RankBoardSystem::destroyInstance();
        testsupport::PlayerDataWorld::freshSingletons();
        owner = kx::UIBase::create();
        ui()->registerUIRefreshFunctionWithName(RankBoardSystem::kGlobalListEvent, owner.get(),
                                                [this] { ++globalEvents; });
        ui()->registerUIRefreshFunctionWithName(RankBoardSystem::kLocalListEvent, owner.get(),
                                                [this] { ++localEvents; });
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        RankBoardSystem::destroyInstance();
        ui()->clearRefreshRegistries();
        owner.reset();
        engine::Director::reset();
        testsupport::PlayerDataWorld::freshSingletons();
        Http::_tags.clear();
        SDKConfig::serverUrl.clear();
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        ServiceAddresses::geoIp.clear();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        engine::Clock::useSystem();
    }

    static kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
    static RankBoardSystem* rank() { return RankBoardSystem::getInstance(); }

    // Boot's load, then the geo-IP reply and the registration it starts.
    void loadAndRegister() {
        rank()->load();
        ASSERT_TRUE(testsupport::stepUntil([] { return rank()->isRegistered(); })) << log.all();
    }
    // Steps until nothing is in flight any more (and a frame more, for
    // deferred events).
    bool settle() {
        const bool idle = testsupport::stepUntil([] {
            RankBoardSystem* r = rank();
            return !r->isRegist() && !r->isPush() && !r->isGlobalPull() && !r->isLocalPull() &&
                   !r->isCountryLookupInFlight();
        });
        engine::testing::step(2);
        return idle;
    }
    // Warnings and errors of the rank board's own.
    int rankLines() const { return log.count(engine::LogLevel::Warn, "RankBoardSystem"); }

    testsupport::LogCapture log;
    LoopbackServer server;
    engine::testing::TempSettingsFile storeFile;
    uiData& player = *testsupport::player();
    engine::RefPtr<kx::UIBase> owner;
    int globalEvents = 0;
    int localEvents = 0;
    std::vector<std::string> savedRoots;
};

}  // namespace rankboardtest
