#pragma once

// The HUD form "battle" as the battle scene runs it, without GL: the sample
// pack's own UI sources (so the pack's HUD is what is tested) plus plain
// stand-ins for the pop-up forms the HUD opens by name that the pack lacks,
// the real form registrations, the pack's editor tables, game actions and
// pictures, the player data world of the tests (its own settings file, the
// clock fixed at local noon of 10 June 2026, a running scene) and the JVM
// with the SDK stand-in for analytics and videos. The HUD is the main form
// of the scene; entering it builds the board. Every warning logged during a
// test fails it unless the test takes it with `takeWarnings`.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/RuntimeConfigManager.h"
#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/UIFormGame.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "rundata/RunDataManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/PackUISources.h"
#include "tests/support/PlayerDataFixture.h"

namespace hudtest {

namespace et = engine::testing;
using testsupport::challenge;
using testsupport::guide;
using testsupport::player;

inline kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// Pop-up forms the HUD opens by name; a name the pack has no form for gets a
// plain full-screen one.
const std::vector<std::string> kOpenedByName = {"free_hints", "hammer_vip", "gift_bt",
                                                "mrtz_guide", "option",     "video"};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        _previousSink = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& line) {
                std::lock_guard<std::mutex> lock(_mutex);
                if (level >= engine::LogLevel::Warn) _warnings.push_back(tag + ": " + line);
            });
        ASSERT_TRUE(testsupport::startTestJvm());
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "reset");
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
        world = std::make_unique<testsupport::PlayerDataWorld>();
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        _savedConfig = *config;
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        config->packedImage = true;  // the pack's clips load their packed pictures
        loadUI();
        if (HasFatalFailure()) return;
        kx::CorvanActionDataManager* actions = kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
        actions->clear();
        kx::CorvanActionCreater::init();
        ASSERT_TRUE(actions->initWithFile("gameaction.bin"));
        kx::SingletonT<kx::EditorDataManager>::getInstance()->initGameDataWithFile("gamedata.bin");
        kx::SingletonT<qor::RunDataManager>::getInstance()->initDatas();
        kx::SingletonT<qor::RuntimeConfigManager>::getInstance()->registerUI();
        ui()->setTouchLockCounter(0);
        ui()->initUISystem(world->scene);
        guide()->load();
        player()->load();
        guide()->skip();  // most tests play a completed guide
        engine::seedRandom(7);
    }

    void TearDown() override {
        hud = nullptr;
        ui()->resetSceneState();
        world.reset();
        kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->clear();
        ui()->clearUIData();
        engine::TextureCache::getInstance()->removeAllTextures();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = _savedConfig;
        engine::FileUtils::getInstance()->setSearchPaths(_savedRoots);
        engine::setLogSink(_previousSink);
        for (const std::string& w : _warnings) ADD_FAILURE() << "unexpected warning: " << w;
    }

    // The pack's forms and the stand-ins.
    static void loadUI() {
        testsupport::PackUISources pack;
        pack.read();
        if (HasFatalFailure()) return;
        auto& formAllocator = pack.forms.GetAllocator();
        auto& controlAllocator = pack.controls.GetAllocator();
        for (const std::string& name : kOpenedByName) {
            if (pack.layout(name)) continue;
            rapidjson::Document layout, records;
            layout.Parse(
                (R"({"name": ")" + name + R"(", "elements": [{"name": ")" + name +
                 R"(", "rect": [0, 0, 720, 1280]}, {"name": "box", "z": 0, "rect": [160, 500, 400, 280]}]})")
                    .c_str());
            records.Parse(
                (R"({"name": ")" + name + R"(", "controls": [{"element": "box", "type": "UIScale9SpriteBox",
                            "values": [-1, -1, "UI/panel.png", 8, 8, 8, 8, 0, 0, -1]}]})")
                    .c_str());
            pack.forms["forms"].PushBack(rapidjson::Value(layout, formAllocator), formAllocator);
            pack.controls["forms"].PushBack(rapidjson::Value(records, controlAllocator), controlAllocator);
        }
        const testsupport::Bytes layout =
            testsupport::built("uiform", testsupport::PackUISources::text(pack.forms));
        const testsupport::Bytes records =
            testsupport::built("uicontrol", testsupport::PackUISources::text(pack.controls));
        ui()->clearUIData();
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    }

    // The HUD as the scene's main form, entered (so with its board), then
    // one frame.
    qor::UIFormGame* enterHud() {
        ui()->runWithFormByName("battle", 0);
        hud = ui()->getFormByName<qor::UIFormGame*>("battle", 0);
        EXPECT_NE(hud, nullptr);
        et::step(1);
        return hud;
    }

    kx::UIBase* control(const std::string& name) const {
        kx::UIBase* found = hud ? hud->findChildByName("battle", name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    bool shown(const std::string& name) const {
        kx::UIBase* found = control(name);
        return found && found->isShownWithAncestors();
    }
    // A tap on the middle of a control, through the engine's dispatcher.
    void tap(const std::string& name) {
        kx::UIBase* found = control(name);
        if (!found) return;
        et::tap(found->getWorldPosition());
        et::step(1);
    }

    static std::string topPopUp() {
        kx::UIBase* top = ui()->getTopPopUpForm();
        return top ? top->getFormName() : "";
    }

    // The SDK stand-in's calls since the start (or the last clear).
    static int javaCallCount(const std::string& call) {
        const std::string all = engine::JniHelper::callStaticStringMethod(testsupport::kCorvan, "getCalls");
        int n = 0;
        size_t begin = 0;
        while (begin < all.size()) {
            size_t end = all.find('\n', begin);
            if (end == std::string::npos) end = all.size();
            n += all.compare(begin, end - begin, call) == 0 ? 1 : 0;
            begin = end + 1;
        }
        return n;
    }

    // Warnings logged since the last call (or the start), forgotten.
    std::vector<std::string> takeWarnings() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        out.swap(_warnings);
        return out;
    }

    std::unique_ptr<testsupport::PlayerDataWorld> world;
    qor::UIFormGame* hud = nullptr;

private:
    std::vector<std::string> _savedRoots;
    engine::LogSink _previousSink;
    std::mutex _mutex;
    std::vector<std::string> _warnings;
    kx::GlobleConfig _savedConfig;
};

}  // namespace hudtest
