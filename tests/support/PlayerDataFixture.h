#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "board/GuideManager.h"
#include "bridge/SDKConfig.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/base/Ref.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "rundata/RunDataManager.h"

namespace testsupport {

// The epoch second of local noon on a date (noon keeps clear of any
// daylight-saving shift), in whatever zone the tests run.
inline int64_t localNoon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

inline uiData* player() { return kx::SingletonT<uiData>::getInstance(); }
inline DailyChallengeSystem* challenge() { return DailyChallengeSystem::getinstance(); }
inline GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }
inline kx::UIManager* uiManager() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// Everything the player data touches, fresh for one test: the player data,
// challenge and guide singletons as a first start builds them, the board
// geometry, an empty SDK version, no recorded vibrations, a store file of
// its own, the engine clock fixed at local noon of 10 June 2026, and a
// director running a scene whose frames run the deferred refresh events.
// Everything is put back afterwards.
class PlayerDataWorld {
public:
    PlayerDataWorld() {
        freshSingletons();
        engine::Director::reset();
        auto* view = engine::GLView::createWithRect("playerdata", engine::Rect(0, 0, 720, 1280));
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step(1);
    }
    ~PlayerDataWorld() {
        uiManager()->clearRefreshRegistries();
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
        freshSingletons();
    }
    PlayerDataWorld(const PlayerDataWorld&) = delete;
    PlayerDataWorld& operator=(const PlayerDataWorld&) = delete;

    static void freshSingletons() {
        *player() = uiData();
        uiData::engineStarX = 60;
        uiData::engineStarY = 1100;
        *challenge() = DailyChallengeSystem();
        *guide() = GuideManager();
        kx::SingletonT<qor::RunDataManager>::getInstance()->clear();
        SDKConfig::version.clear();
        engine::Device::resetRecords();
    }

    // Fixes the clock at local noon of the date.
    void setToday(int year, int month, int day) { clock.set(localNoon(year, month, day) * 1000000); }

    // Counts the runs of the named refresh events, through a widget on stage.
    void record(const std::vector<std::string>& names) {
        kx::UIBase* owner = kx::UIBase::create();
        scene->addChild(owner);
        for (const std::string& name : names)
            uiManager()->registerUIRefreshFunctionWithName(name, owner, [this, name] { ++runs[name]; });
    }

    engine::testing::TempSettingsFile file;
    engine::testing::ScopedClock clock{localNoon(2026, 6, 10) * 1000000};
    engine::Scene* scene = nullptr;
    std::map<std::string, int> runs;  // refresh event runs by name, since `record`
};

}  // namespace testsupport
