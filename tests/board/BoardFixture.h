#pragma once

// A classic board built the way the HUD builds it, without GL: the player
// data world of the tests (its own settings file, a fixed clock, a running
// scene), the sample pack's pictures, skeletons and shapes, the JVM with the
// SDK stand-in for the analytics calls, a fixture "battle" form (with the
// guide's forms) built from UI data written by the content builder, and a
// layer made for that form and added to it. Every warning logged during a
// test fails it unless the test takes it with `takeWarnings`.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "playerdata/uiData.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"
#include "rundata/RunDataTables.h"
#include "tests/board/GuideFixture.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/PlayerDataFixture.h"

namespace boardtest {

namespace et = engine::testing;
using testsupport::player;

inline kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
inline GuideManager* guide() { return kx::SingletonT<GuideManager>::getInstance(); }

// The fixture "battle" form on a 720 x 1280 design: the holders "or14",
// "or15", "or16" centred at (130, 300), (360, 300), (590, 300), 200 x 200,
// and "or28" at (360, 100), 200 x 160; the board frame "tb8" 670 x 670 whose
// top edge is at y 1132 (so the first row's centres are at y 1100); the best
// and score labels "tb1" and "tb2"; the animation anchors "or24" and "or33";
// and "tb10", the flying points, a box holding its label.
inline const char* battleLayout() {
    return R"([{"name": "battle", "elements": [
        {"name": "battle", "rect": [0, 0, 720, 1280]},
        {"name": "tb8", "z": 1, "rect": [25, 148, 670, 670]},
        {"name": "or14", "z": 2, "rect": [30, 880, 200, 200]},
        {"name": "or15", "z": 2, "rect": [260, 880, 200, 200]},
        {"name": "or16", "z": 2, "rect": [490, 880, 200, 200]},
        {"name": "or28", "z": 2, "rect": [260, 1100, 200, 160]},
        {"name": "tb1", "z": 3, "rect": [480, 20, 200, 60]},
        {"name": "tb2", "z": 3, "rect": [260, 20, 200, 60]},
        {"name": "or24", "z": 3, "rect": [260, 500, 200, 100]},
        {"name": "or33", "z": 3, "rect": [260, 400, 200, 200]},
        {"name": "tb10", "z": 3, "rect": [0, 0, 120, 60]},
        {"name": "tb10t", "father": "tb10", "z": 1, "rect": [0, 0, 120, 60]}]}])";
}

// Control records: plain boxes, and labels in the pack's bitmap font that
// roll over 10 frames without a tick sound.
inline std::string battleControls() {
    const std::string box =
        R"("type": "UIScale9SpriteBox", "values": [-1, -1, "UI/panel.png", 0, 0, 0, 0, 0, 0, -1])";
    const std::string label =
        R"("type": "UILabelFNT", "values": [0, -1, -1, "0", "fonts/score.fnt", 40, 4294967295, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0.0, 0.0, 10, "", 3, 1.0, 0.1])";
    std::string controls;
    for (const char* name : {"tb8", "or14", "or15", "or16", "or28", "or24", "or33", "tb10"})
        controls +=
            std::string(controls.empty() ? "" : ",") + R"({"element": ")" + name + R"(", )" + box + "}";
    for (const char* name : {"tb1", "tb2", "tb10t"})
        controls += R"(, {"element": ")" + std::string(name) + R"(", )" + label + "}";
    return R"([{"name": "battle", "controls": [)" + controls + "]}]";
}

inline std::string controlTypes() {
    return R"([{"name": "UIAniBox", "slots": ["int", "int", "int", "uint", "int", "int", "int", "int", "int"]},
        {"name": "UIButton", "slots": ["int", "int", "int", "int", "int", "int", "int", "int", "int", "int", "int"]},
        {"name": "UILabelTTF", "slots": ["int", "int", "int", "string", "string", "int", "uint", "int", "int", "int",
            "uint", "int", "uint", "int", "int", "uint", "int", "int", "int", "int", "int", "int", "float", "float",
            "int", "int"]},
        {"name": "UILabelFNT", "slots": ["int", "int", "int", "string", "string", "int", "uint", "int", "int",
            "uint", "int", "int", "int", "int", "int", "int", "float", "float", "int", "string", "int", "float",
            "float"]},
        {"name": "T4", "slots": []}, {"name": "T5", "slots": []}, {"name": "T6", "slots": []},
        {"name": "T7", "slots": []}, {"name": "T8", "slots": []}, {"name": "T9", "slots": []},
        {"name": "T10", "slots": []}, {"name": "T11", "slots": []}, {"name": "T12", "slots": []},
        {"name": "T13", "slots": []}, {"name": "T14", "slots": []}, {"name": "T15", "slots": []},
        {"name": "T16", "slots": []}, {"name": "T17", "slots": []},
        {"name": "UIScale9SpriteBox", "slots": ["int", "int", "string", "float", "float", "float", "float",
            "uint", "int", "int"]}])";
}

class BoardTest : public ::testing::Test {
protected:
    static inline const std::vector<int> kBaseList = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                      9, 10, 17, 18, 19, 20, 21, 25};

    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        _previousSink = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& line) {
                std::lock_guard<std::mutex> lock(_mutex);
                if (level >= engine::LogLevel::Warn) _warnings.push_back(tag + ": " + line);
                _lines.push_back(line);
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
        kx::registerUIDefaultCreater();
        loadBattleForm();
        ui()->initUISystem(world->scene);
        player()->load();
        ASSERT_FALSE(player()->shapes.empty());
        useBaseList(kBaseList);
        guide()->skip();  // most tests play a completed guide
        engine::seedRandom(7);
    }

    void TearDown() override {
        form = nullptr;
        layer = nullptr;
        ui()->resetSceneState();
        world.reset();
        ui()->clearUIData();
        engine::TextureCache::getInstance()->removeAllTextures();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = _savedConfig;
        engine::FileUtils::getInstance()->setSearchPaths(_savedRoots);
        engine::setLogSink(_previousSink);
        for (const std::string& w : _warnings) ADD_FAILURE() << "unexpected warning: " << w;
    }

    static void loadBattleForm() {
        ui()->clearUIData();
        const testsupport::Bytes layout =
            testsupport::built("uiform", std::string(R"({"animations": [], "forms": )") +
                                             joinForms(battleLayout(), guideLayout()) + "}");
        const testsupport::Bytes records =
            testsupport::built("uicontrol", R"({"types": )" + controlTypes() + R"(, "forms": )" +
                                                joinForms(battleControls(), guideControls()) + "}");
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    }

    // The strategy table: one strategy whose first module's first list is
    // the base piece list.
    static void useBaseList(std::vector<int> ids) {
        qor::RunDataManager* runData = kx::SingletonT<qor::RunDataManager>::getInstance();
        runData->initDatas();
        qor::Strategy strategy;
        strategy.maxScore = 1 << 30;
        strategy.maxEmptyCells = 1000;
        qor::BlockModule module;
        module.firstIds = ids;
        module.secondIds = ids;
        module.thirdIds = ids;
        strategy.modules.push_back(module);
        runData->getTable<qor::RDStrategy>()->strategies = {strategy};
    }

    // A new start of the process on the same settings file: the player data
    // and the guide read back from it, the tables of SetUp again, and a new
    // HUD form for the next build.
    void restart() {
        world->file.reopen();
        testsupport::PlayerDataWorld::freshSingletons();
        guide()->load();
        player()->load();
        useBaseList(kBaseList);
        clearJavaCalls();
        form = nullptr;
    }

    // A guided first game over these stages, not completed.
    static void useGuide(std::vector<qor::GuideData> stages) {
        kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDGuideModel>()->guideDatas =
            std::move(stages);
        engine::SettingsStore::getInstance()->setBoolForKey(GuideManager::kCompletedKey, false);
        guide()->load();
    }

    // The HUD form on the scene and a board layer in it at z 1000, then one
    // frame.
    GameLayer* build() {
        if (!form) {
            form = ui()->createFormByName("battle", false);
            EXPECT_NE(form, nullptr);
            world->scene->addChild(form);
        }
        layer = GameLayer::create(form, false);
        EXPECT_NE(layer, nullptr);
        form->addChild(layer, 1000);
        et::step(1);
        return layer;
    }

    // The SDK stand-in's calls since the start (or the last clear), as
    // "name(arg,arg)".
    static std::vector<std::string> javaCalls() {
        std::vector<std::string> out;
        const std::string all = engine::JniHelper::callStaticStringMethod(testsupport::kCorvan, "getCalls");
        size_t begin = 0;
        while (begin < all.size()) {
            const size_t end = all.find('\n', begin);
            out.push_back(all.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        return out;
    }
    static int javaCallCount(const std::string& call) {
        int n = 0;
        for (const std::string& c : javaCalls()) n += c == call ? 1 : 0;
        return n;
    }
    static void clearJavaCalls() {
        engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "clearCalls");
    }

    // Warnings logged since the last call (or the start), forgotten.
    std::vector<std::string> takeWarnings() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        out.swap(_warnings);
        return out;
    }
    // Whether any line logged so far holds `part`.
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const std::string& l : _lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<testsupport::PlayerDataWorld> world;
    kx::UIBase* form = nullptr;
    GameLayer* layer = nullptr;

private:
    std::vector<std::string> _savedRoots;
    engine::LogSink _previousSink;
    std::mutex _mutex;
    std::vector<std::string> _warnings;
    std::vector<std::string> _lines;
    kx::GlobleConfig _savedConfig;
};

// The texture a picture of the pack loads as.
inline engine::Texture2D* texture(const std::string& file) {
    return engine::TextureCache::getInstance()->addImage(file);
}

}  // namespace boardtest
