#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "tests/support/BuiltContent.h"

namespace uicore_test {

namespace et = engine::testing;
using kx::UIBase;
using kx::UIManager;

inline UIManager* ui() { return kx::SingletonT<UIManager>::getInstance(); }
inline kx::CorvanActionDataManager* actions() {
    return kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
}

// The control-type catalogue of the test data: ids 0 to 25, three int slots
// each (24 and 25 have no creator), with the nine-slice box's own slots at 18.
inline std::string controlTypes() {
    std::string types;
    for (int id = 0; id < 26; ++id) {
        if (!types.empty()) types += ",";
        if (id == 18)
            types += R"({"name": "T18", "slots": ["int", "int", "string", "float", "float", "float", "float",
                                                  "uint", "int", "int"]})";
        else
            types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": ["int", "int", "int"]})";
    }
    return "[" + types + "]";
}

// Loads UI data written by the content builder into the UI manager (which
// is emptied first). `forms` is the "forms" array of the layout source,
// `controls` that of the control source.
inline void loadUI(const std::string& forms, const std::string& controls,
                   const std::string& animations = R"(["ani_a", "ani_b"])") {
    ui()->clearUIData();
    const testsupport::Bytes layout =
        testsupport::built("uiform", R"({"animations": )" + animations + R"(, "forms": )" + forms + "}");
    const testsupport::Bytes records =
        testsupport::built("uicontrol", R"({"types": )" + controlTypes() + R"(, "forms": )" + controls + "}");
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
}

// Game actions for the tests: type 0 is a delay of its one float, type 1 a
// sequence of its children. Action 0 lasts 1 s, action 1 0.5 s, action 2 is
// a sequence of nothing (it builds nothing).
inline void loadActions() {
    actions()->clear();
    const testsupport::Bytes bytes = testsupport::built("gameaction", R"({
        "types": [{"name": "delay", "kinds": [3]}, {"name": "seq", "kinds": []}],
        "actions": [{"id": 0, "tree": {"type": "delay", "params": [1.0]}},
                    {"id": 1, "tree": {"type": "delay", "params": [0.5]}},
                    {"id": 2, "tree": {"type": "seq"}}]})");
    kx::InputStream s(bytes.data(), bytes.size());
    ASSERT_TRUE(actions()->initWithStream(s, "gameaction.bin"));
    actions()->registActionCreaterFunc(
        0, [](const kx::ActionData& r, const std::vector<engine::FiniteTimeAction*>&) {
            return static_cast<engine::FiniteTimeAction*>(
                engine::DelayTime::create(actions()->getFloatDataByFindIndex(r.params.at(0))));
        });
    actions()->registActionCreaterFunc(
        1, [](const kx::ActionData&, const std::vector<engine::FiniteTimeAction*>&) {
            return static_cast<engine::FiniteTimeAction*>(nullptr);
        });
}

// A fresh director with a `w` x `h` view (design size = frame size unless
// the test sets a policy), the global design size 720 x 1280, a running
// scene with the UI system in it, the test actions and the default widget
// creators.
class UICoreTest : public ::testing::Test {
protected:
    void SetUp() override { start(720, 1280); }

    void start(float w, float h) {
        engine::Director::reset();
        auto* director = engine::Director::getInstance();
        view = engine::GLView::createWithRect("uicore", engine::Rect(0, 0, w, h));
        director->setOpenGLView(view);
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        ui()->setTouchLockCounter(0);
        ui()->setMaxVisiblePopUps(-1);
        kx::registerUIDefaultCreater();
        loadActions();
        scene = engine::Scene::create();
        ui()->initUISystem(scene);
        director->runWithScene(scene);
        et::step(1);
    }

    void TearDown() override {
        ui()->resetSceneState();
        engine::Director::reset();
        ui()->clearRefreshRegistries();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        actions()->clear();
        ui()->clearUIData();
        if (!savedRoots.empty()) engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
    }

    // Reads the sample pack's UI pair from the built asset folder in place of
    // the test's own, the folder as the one search root (given back in
    // TearDown); with `withActions` the pack's game actions too.
    void usePackUI(bool withActions) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (savedRoots.empty()) savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        ui()->clearUIData();
        ASSERT_TRUE(ui()->initUIDataWithFile("UI/uiform.bin"));
        ASSERT_TRUE(ui()->initUIControlDataWithFile("UI/uicontrol.bin"));
        if (withActions) {
            actions()->clear();
            ASSERT_TRUE(actions()->initWithFile("gameaction.bin"));
        }
    }

    std::vector<std::string> savedRoots;  // empty unless usePackUI changed them
    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace uicore_test
