#pragma once

// The game's scenes on UI data of the test's own: a full-screen form for
// every name the scenes and their back-key rules use, each with a progress
// bar "tb1" whose out action is the pack's action 1 (shrink and fade for
// 0.15 s, then close its own pop-up), but for the pack's own HUD "battle". The pack's pictures and game
// actions, the real registrations, fresh player data on a store file of its own, the JVM with the SDK
// stand-in at its defaults, and every log line captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RuntimeConfigManager.h"
#include "app/ServiceAddresses.h"
#include "board/GuideManager.h"
#include "bridge/SDKConfig.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GameStateManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "rankboard/RankBoardSystem.h"
#include "rundata/RunDataManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PackUISources.h"
#include "tests/support/PlayerDataFixture.h"

namespace scenetest {

namespace et = engine::testing;
using engine::JniHelper;
using testsupport::kCorvan;

inline kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
inline kx::GameStateManager* states() { return kx::SingletonT<kx::GameStateManager>::getInstance(); }
inline qor::RuntimeConfigManager* config() {
    return kx::SingletonT<qor::RuntimeConfigManager>::getInstance();
}

// Main forms first, then the pop-ups.
const std::vector<std::string> kFormNames = {
    "cover",     "map",       "battle",     "mrtz",      "gameexit",  "video",     "rank",
    "option",    "lose",      "lose_new",   "daily",     "daily_vip", "gift_bt",   "mrtz_gift",
    "mrtz_quit", "mrtz_list", "mrtz_guide", "player_id", "rate_us",   "free_hints"};

// The pack's control types: type 4 is the progress bar of every test form.
inline std::string controlTypes(const testsupport::PackUISources& pack) {
    return testsupport::PackUISources::text(pack.controls["types"]);
}

// Loads the test forms into the UI manager (emptied first); with
// `coverBar` false the bar of the form "cover" is named "tb2". The HUD form
// "battle" is the pack's own: its class and the board it builds look up
// every control they use.
inline void loadSceneForms(bool coverBar = true) {
    testsupport::PackUISources pack;
    pack.read();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NE(pack.layout("battle"), nullptr);
    ASSERT_NE(pack.records("battle"), nullptr);
    std::string layouts = testsupport::PackUISources::text(*pack.layout("battle"));
    std::string controls = testsupport::PackUISources::text(*pack.records("battle"));
    // The board's guide overlay is built from the pack's "guide" form.
    for (const char* own : {"guide", "guidetips"}) {
        ASSERT_NE(pack.layout(own), nullptr) << own;
        layouts += "," + testsupport::PackUISources::text(*pack.layout(own));
        if (pack.records(own)) controls += "," + testsupport::PackUISources::text(*pack.records(own));
    }
    for (const std::string& name : kFormNames) {
        if (name == "battle") continue;
        const std::string bar = coverBar || name != "cover" ? "tb1" : "tb2";
        if (!layouts.empty()) layouts += ",";
        layouts += R"({"name": ")" + name + R"(", "elements": [{"name": ")" + name +
                   R"(", "rect": [0, 0, 720, 1280]}, {"name": ")" + bar +
                   R"(", "z": 1, "rect": [120, 1000, 480, 36]}]})";
        if (!controls.empty()) controls += ",";
        controls +=
            R"({"name": ")" + name + R"(", "controls": [{"element": ")" + bar +
            R"(", "type": 4, "values": [0, -1, 1, "UI/bar.png", 0, 4294967295, 0, 0, 0, 0, "", 0, 0, 0,
                                                0, 0.0, 0.0, 0]}]})";
    }
    ui()->clearUIData();
    const testsupport::Bytes layout = testsupport::built("uiform", R"({"forms": [)" + layouts + "]}");
    const testsupport::Bytes records = testsupport::built(
        "uicontrol", R"({"types": )" + controlTypes(pack) + R"(, "forms": [)" + controls + "]}");
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startTestJvm());
        JniHelper::callStaticVoidMethod(kCorvan, "reset");
        engine::Director::reset();
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("scenes", engine::Rect(0, 0, 720, 1280)));
        kx::GlobleConfig* globle = kx::SingletonT<kx::GlobleConfig>::getInstance();
        globle->designSize = engine::Size(720, 1280);
        globle->halfDesignSize = engine::Size(360, 640);
        globle->editorDesignSize = engine::Size(720, 1280);
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
        testsupport::PlayerDataWorld::freshSingletons();
        // What the battle scene's board reads, as the boot loads it: the
        // editor tables (strategies and guide), the guide state, the player
        // data with the piece shapes.
        kx::SingletonT<kx::EditorDataManager>::getInstance()->initGameDataWithFile("gamedata.bin");
        kx::SingletonT<qor::RunDataManager>::getInstance()->initDatas();
        kx::SingletonT<GuideManager>::getInstance()->load();
        kx::SingletonT<uiData>::getInstance()->load();
        ui()->setTouchLockCounter(0);
        loadSceneForms();
        if (HasFatalFailure()) return;
        kx::CorvanActionDataManager* actions = kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
        actions->clear();
        kx::CorvanActionCreater::init();
        ASSERT_TRUE(actions->initWithFile("gameaction.bin"));
        config()->registerUI();
        config()->registerCustomizeUI();
        config()->registerScenes();
        // The rank form looks the country up as it enters: on loopback.
        ServiceAddresses::geoIp = server.url(testsupport::LoopbackServer::kGeoIp);
        SDKConfig::serverUrl = server.base();
    }

    void TearDown() override {
        EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kCorvan, "awaitCallbacks", 10000LL));
        engine::HttpClient::destroyInstance();
        RankBoardSystem::destroyInstance();
        ServiceAddresses::geoIp.clear();
        SDKConfig::serverUrl.clear();
        ui()->resetSceneState();
        engine::Director::reset();
        ui()->clearRefreshRegistries();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->clear();
        ui()->clearUIData();
        testsupport::PlayerDataWorld::freshSingletons();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
    }

    // The scene of the game state, running from the next frame on.
    engine::Scene* enterScene(int state) {
        engine::Scene* scene = states()->getScene(state);
        EXPECT_NE(scene, nullptr) << "no scene for game state " << state;
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        return scene;
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    static void pressBack() { et::keyRelease(engine::EventKeyboard::KEY_BACK); }

    // The names on the pop-up stack, bottom first.
    static std::vector<std::string> popUps() {
        std::vector<std::string> names;
        for (kx::UIBase* form : ui()->getPopUpStack()) names.push_back(form->getFormName());
        return names;
    }

    // How often the stand-in was called with exactly this text ("onQuit()").
    static int javaCalls(const std::string& call) {
        const std::string calls = JniHelper::callStaticStringMethod(kCorvan, "getCalls");
        int found = 0;
        size_t start = 0;
        while (start <= calls.size()) {
            size_t end = calls.find('\n', start);
            if (end == std::string::npos) end = calls.size();
            if (calls.compare(start, end - start, call) == 0) ++found;
            start = end + 1;
        }
        return found;
    }

    // No warning or error since the fixture started. The fixture's forms hold
    // one bar each, so form classes that look their controls up name each one
    // they miss: those lines are the layout's, not the code under test's.
    void expectNoWarnings() {
        for (const std::string& line : log.lines)
            if (line.find("\" has no \"") == std::string::npos) ADD_FAILURE() << line;
        log.clear();
    }

    testsupport::LoopbackServer server;
    testsupport::LogCapture log;
    engine::testing::TempSettingsFile settings;
    std::vector<std::string> savedRoots;
};

}  // namespace scenetest
