/*
 * Gives the rank form tests a stepped director with a 720 by 1280 view, UI data built from JSON, a
 * loopback rank server and renewed singletons. SetUp points the rank client at the server,
 * registers the form classes, loads the UI and runs a scene; a test then usually calls addPlayers,
 * boot, open and settle in that order. loadSampleUI may be called again before opening a form, to
 * replace the UI data with an edited version. Much of the state is process-wide, so TearDown has
 * to put it back for the next test.
 */
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServiceAddresses.h"
#include "app/UIFormPlayerId.h"
#include "bridge/SDKConfig.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIListView.h"
#include "rankboard/Http.h"
#include "rankboard/RankBoardItem.h"
#include "rankboard/RankBoardSystem.h"
#include "rankboard/UIFormRankBoard.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlayerDataFixture.h"

namespace rankformtest {

using qor::UIFormRankBoard;
using testsupport::LoopbackServer;

// SetUp gives this to the client as SDKConfig::uuid, so a row with exactly this uid is the
// player's own.
constexpr const char* kUid = "uid-of-the-player-in-the-rank-form";
constexpr const char* kContentUI = GAME_CONTENT_DIR "/UI/";

inline kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
// Fetched anew on each call, because setup and teardown destroy the instance and a kept pointer
// would dangle.
inline RankBoardSystem* rank() { return RankBoardSystem::getInstance(); }
inline kx::CorvanActionDataManager* actions() {
    return kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
}

// A file that cannot be opened gives an empty text and no error. loadSampleUI notices it later,
// since parsing an empty text does not give an object.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// The sample pack's UI sources, changed by `edit` (layout, controls), built
// with the pack's own builder and loaded into the UI manager. The nickname
// form's layout comes with the menu forms; until the pack has one, a
// stand-in "player_id" is added so that the rank form has its prompt.
inline void loadSampleUI(const std::function<void(rapidjson::Document&, rapidjson::Document&)>& edit = {}) {
    rapidjson::Document forms, controls;
    forms.Parse(readText(std::string(kContentUI) + "uiform.json").c_str());
    controls.Parse(readText(std::string(kContentUI) + "uicontrol.json").c_str());
    // The assertions leave only this function, so a caller that cannot go on without the UI data
    // has to check HasFatalFailure afterwards, as SetUp does.
    ASSERT_TRUE(forms.IsObject() && controls.IsObject()) << "the pack's UI sources";
    bool hasPrompt = false;
    for (const auto& form : forms["forms"].GetArray())
        hasPrompt = hasPrompt || std::string(form["name"].GetString()) == UIFormRankBoard::kNickNameForm;
    if (!hasPrompt) {
        rapidjson::Document layout, records;
        layout.Parse(R"({"name": "player_id", "elements": [
            {"name": "player_id", "rect": [0, 0, 720, 1280]},
            {"name": "box", "z": 0, "rect": [160, 500, 400, 280]}]})");
        records.Parse(R"({"name": "player_id", "controls": [
            {"element": "box", "type": "UIScale9SpriteBox",
             "values": [-1, -1, "UI/panel.png", 8, 8, 8, 8, 0, 2, -1]}]})");
        // The values are copied with the target document's allocator. layout and records die at
        // the end of this block, and a plain move would leave the forms pointing into their freed
        // memory.
        forms["forms"].PushBack(rapidjson::Value(layout, forms.GetAllocator()), forms.GetAllocator());
        controls["forms"].PushBack(rapidjson::Value(records, controls.GetAllocator()),
                                   controls.GetAllocator());
    }
    if (edit) edit(forms, controls);
    const testsupport::Bytes layout = testsupport::built("uiform", jsonText(forms));
    const testsupport::Bytes records = testsupport::built("uicontrol", jsonText(controls));
    // SetUp has usually loaded a version already. Clearing first lets a test load its own edited
    // one in its place.
    ui()->clearUIData();
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
}

// The control records of one form of the control source, by element.
inline rapidjson::Value* controlsOf(rapidjson::Document& controls, const std::string& form) {
    // The pointer leads into the document itself, so erasing through it changes what will be
    // built. A form that is not listed gives null, which callers check.
    for (auto& f : controls["forms"].GetArray())
        if (form == f["name"].GetString()) return &f["controls"];
    return nullptr;
}

// The rank form on a director stepped frame by frame: the sample pack's
// files (UI data built from its sources, actions, pictures, flags, the
// loading skeleton), the rank client pointed at a loopback server, the JVM
// stand-in reporting a network, fresh player data on a store of its own,
// and the form classes of "rank" and "player_id" registered.
class RankFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startTestJvm());
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");
        engine::Director::reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Search paths, and the config copied further down, are shared by the whole process; both
        // are kept so that TearDown can restore them.
        savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        SDKConfig::serverUrl = server.base();
        SDKConfig::appid = "rank-form";
        SDKConfig::uuid = kUid;
        ServiceAddresses::geoIp = server.url(LoopbackServer::kGeoIp);
        Http::_tags.clear();
        // The client is dropped once the addresses and ids are set, so an instance made from here
        // on finds this test's values whenever it reads them.
        RankBoardSystem::destroyInstance();
        testsupport::PlayerDataWorld::freshSingletons();

        engine::Director::reset();
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("rankform", engine::Rect(0, 0, 720, 1280)));
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedConfig = *config;
        // Design, editor and view sizes agree, so there is no scale between layout units and the
        // view, whose centre is (360, 640).
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        config->packedImage = true;
        // The UI manager is a singleton, so a touch lock left by an earlier test would still block
        // taps here.
        ui()->setTouchLockCounter(0);
        ui()->setMaxVisiblePopUps(-1);
        kx::registerUIDefaultCreater();
        actions()->clear();
        ASSERT_TRUE(actions()->initWithFile("gameaction.bin"));
        kx::CorvanActionCreater::init();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("flag/flag.plist");
        // Registering before a form is opened makes "rank" come out as a UIFormRankBoard, which
        // the cast in open() relies on.
        ui()->registerCustomControlCreateFunc("rank", "rank",
                                              [](kx::CustomControlCreateFuncParameters p) -> kx::UIBase* {
                                                  return UIFormRankBoard::create(std::move(p));
                                              });
        ui()->registerCustomControlCreateFunc("player_id", "player_id",
                                              [](kx::CustomControlCreateFuncParameters p) -> kx::UIBase* {
                                                  return qor::UIFormPlayerId::create(std::move(p));
                                              });
        loadSampleUI();
        if (HasFatalFailure()) return;
        scene = engine::Scene::create();
        ui()->initUISystem(scene);
        director->runWithScene(scene);
        // One frame is stepped so that a test starts on a scene the director has already taken up.
        engine::testing::step(1);
    }

    void TearDown() override {
        // A null function takes the place of each lambda, so the shared UI manager no longer makes
        // these forms for tests that follow.
        ui()->registerCustomControlCreateFunc("rank", "rank", nullptr);
        ui()->registerCustomControlCreateFunc("player_id", "player_id", nullptr);
        ui()->resetSceneState();
        engine::Director::reset();
        ui()->clearRefreshRegistries();
        engine::HttpClient::destroyInstance();
        RankBoardSystem::destroyInstance();
        // Forms, scene and clients are gone by now. The pool is emptied before the frames and
        // textures, so that autoreleased nodes still using pictures go first.
        engine::AutoreleasePool::instance().clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        actions()->clear();
        ui()->clearUIData();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = savedConfig;
        testsupport::PlayerDataWorld::freshSingletons();
        Http::_tags.clear();
        SDKConfig::serverUrl.clear();
        SDKConfig::appid.clear();
        SDKConfig::uuid.clear();
        ServiceAddresses::geoIp.clear();
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
    }

    // Other players' rows on the server: `count` players scoring 10000 down
    // in steps of 100, every third one of the server's geo-IP country.
    void addPlayers(int count) {
        // The uid's number is also the place in the list: "p0" scores 10000 and "p1" 9900. With
        // nine players, "p0", "p3" and "p6" are German.
        static const char* kCountries[] = {"DE", "FR", "JP"};
        for (int i = 0; i < count; ++i)
            server.addRow("p" + std::to_string(i), 10000 - 100 * i, "nick" + std::to_string(i),
                          kCountries[i % 3]);
    }

    // The boot's part: high score, nickname state, the client's load, and
    // its geo-IP reply and registration.
    void boot(int highScore, bool nickNameGiven) {
        // The player data is set before load() runs. A true IsFirstPopNickName means the nickname
        // has already been given; false together with a score above zero makes the form open its
        // prompt.
        player.HighestScore = highScore;
        player.UserDefault_NickName = nickNameGiven ? "bob" : "";
        player.IsFirstPopNickName = nickNameGiven;
        rank()->load();
        // Waiting for the registration keeps its request out of the counts that tests take after
        // boot and compare with later.
        ASSERT_TRUE(testsupport::stepUntil([] { return rank()->isRegistered(); })) << log.all();
    }

    // Steps until no request is in flight, then a few frames more for the
    // deferred events.
    bool settle() {
        // The result is fixed before the extra frames: false means that a request was still
        // pending when the waiting gave up, so tests assert on it.
        const bool idle = testsupport::stepUntil([] {
            RankBoardSystem* r = rank();
            return !r->isRegist() && !r->isPush() && !r->isGlobalPull() && !r->isLocalPull() &&
                   !r->isCountryLookupInFlight();
        });
        engine::testing::step(3);
        return idle;
    }

    // Null when the form could not be opened or is of another class.
    UIFormRankBoard* open() { return dynamic_cast<UIFormRankBoard*>(ui()->popUpFormByName("rank", false)); }

    // Requests of the rank board proper (the geo-IP lookup aside).
    size_t rankRequests() {
        return server.recorded(LoopbackServer::kRegister).size() +
               server.recorded(LoopbackServer::kPush).size() + server.recorded(LoopbackServer::kPull).size();
    }

    testsupport::LogCapture log;
    LoopbackServer server;
    engine::testing::TempSettingsFile storeFile;
    // Bound when the fixture is constructed, before SetUp renews the player data, so writes
    // through it rely on that object staying in place.
    uiData& player = *testsupport::player();
    std::vector<std::string> savedRoots;
    kx::GlobleConfig savedConfig;
    engine::Scene* scene = nullptr;
};

// A row as the client keeps it.
inline RankBoardUserInfo row(int rankValue, const std::string& uid, const std::string& nick,
                             const std::string& country, int score) {
    // Only the row's own score is set, which is the one an item displays; userInfo.score keeps its
    // default.
    RankBoardUserInfo info;
    info.rank = rankValue;
    info.uid = uid;
    info.userInfo.nick = nick;
    info.userInfo.countryCode = country;
    info.score = score;
    return info;
}

}  // namespace rankformtest
