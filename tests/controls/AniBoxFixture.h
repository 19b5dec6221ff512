#pragma once

// A UI fixture for the animation box and the widgets built on it: a 360 x 640
// frame showing the 720 x 1280 design (touches go in as screen points through
// the GL view), the UI system on a running scene, the test game actions, the
// default creators, and two hand-made clips in a temp asset root: "walk"
// (class 0) and "idle" (class 1). The UI animation table names them as ids 0
// and 1; id 2 names "ghost", a stem with no files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/uicore/UICoreFixture.h"
#include "tools/content/PngEncoder.h"

namespace controls_test {

namespace et = engine::testing;
using kx::UIBase;
using kx::UIManager;
using uicore_test::actions;
using uicore_test::ui;

// Frames: 0-3 one 8 x 8 piece each. "walk" action 0 runs frames 0-3, two
// ticks each; action 1 holds frame 0 for two ticks. "idle" action 0 runs
// frames 0 and 1, two ticks each.
inline const char* kWalkClip = R"({
  "images": [{"name": "a.png"}],
  "pieces": [{"image": 0, "rect": [0, 0, 8, 8]}],
  "frames": [
    {"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": -4, "y": -4}]},
    {"collision": 1, "attack": 0, "elements": [{"piece": 0, "x": -4, "y": -4}]},
    {"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": -4, "y": -4}]},
    {"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": -4, "y": -4}]}
  ],
  "actions": [
    {"sequences": [{"duration": 2, "frame": 0}, {"duration": 2, "frame": 1},
                   {"duration": 2, "frame": 2}, {"duration": 2, "frame": 3}]},
    {"sequences": [{"duration": 2, "frame": 0}]}
  ],
  "collisionBoxes": [[-20, -10, 20, 10], [0, 0, 0, 0]],
  "attackBoxes": [[0, 0, 0, 0]]
})";
inline const char* kIdleClip = R"({
  "images": [{"name": "a.png"}],
  "pieces": [{"image": 0, "rect": [0, 0, 8, 8]}],
  "frames": [{"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": 0, "y": 0}]},
             {"collision": 0, "attack": 0, "elements": [{"piece": 0, "x": 0, "y": 0}]}],
  "actions": [{"sequences": [{"duration": 2, "frame": 0}, {"duration": 2, "frame": 1}]}],
  "collisionBoxes": [[0, 0, 0, 0]],
  "attackBoxes": [[0, 0, 0, 0]]
})";

// The control-type catalogue with the slot kinds of the animation box and
// the widgets on it (0, 1, 5, 6, 7, 9), the TrueType label's at 2, the list
// view's at 8, the nine-slice box's at 18, the dynamic group's at 23, three
// int slots for the rest; 24 and 25 have no creator.
inline std::string controlTypes() {
    std::vector<std::string> slots(26, R"(["int", "int", "int"])");
    slots[0] = R"(["int", "int", "int", "uint", "int", "int", "int", "int", "int"])";
    slots[1] = R"(["int", "int", "int", "int", "int", "int", "int", "int", "int", "int", "int"])";
    slots[2] = R"(["int", "int", "int", "string", "string", "int", "uint", "int", "int", "int", "uint", "int",
                    "uint", "int", "int", "uint", "int", "int", "int", "int", "int", "int", "float", "float",
                    "int", "int"])";
    slots[5] = R"(["int", "int", "int", "int", "int", "int", "int", "int", "int", "int"])";
    slots[6] = R"(["int", "int", "int", "string"])";
    slots[7] = R"(["int", "int", "int", "string", "string", "int", "int"])";
    slots[8] =
        R"(["int", "int", "int", "int", "int", "int", "float", "int", "int", "int", "int", "int", "int"])";
    slots[9] =
        R"(["int", "int", "int", "int", "int", "int", "int", "int", "int", "string", "int", "uint", "int"])";
    slots[18] = R"(["int", "int", "string", "float", "float", "float", "float", "uint", "int", "int"])";
    slots[23] =
        R"(["int", "int", "int", "string", "string", "int", "int", "string", "float", "float", "float",
                    "float", "float", "int", "string", "string", "float", "float", "int", "float", "int",
                    "string", "int", "int", "int", "int", "int", "string", "string", "float", "float",
                    "string", "int", "string"])";
    std::string types;
    for (size_t id = 0; id < slots.size(); ++id)
        types += (id ? "," : "") + std::string(R"({"name": "T)") + std::to_string(id) + R"(", "slots": )" +
                 slots[id] + "}";
    return "[" + types + "]";
}

class ControlsTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        start(360, 640);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedPacked = config->packedImage;
        config->packedImage = false;
        std::vector<unsigned char> rgba(8 * 8 * 4, 255);
        root.write("vfs/a.png", content::encodePng(rgba, 8, 8));
        root.write("ANIMATION/walk.actor", testsupport::built("clip", kWalkClip));
        root.write("ANIMATION/idle.actor", testsupport::built("clip", kIdleClip));
        const testsupport::Bytes classes =
            testsupport::built("sceneconfig", R"({"classes": [{"stem": "walk"}, {"stem": "idle"}]})");
        kx::InputStream stream(classes.data(), classes.size());
        ASSERT_TRUE(sceneData()->initWithStream(stream, "scene.config"));
    }
    void TearDown() override {
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        ui()->setScreenFactors(engine::Vec2(1, 1));
        UICoreTest::TearDown();
        kx::SingletonT<kx::EditorDataManager>::getInstance()->clearAnimationCaches();
        sceneData()->clear();
    }
    static kx::SceneCommonDataManager* sceneData() {
        return kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
    }

    // Loads the forms and control records (the "forms" arrays of the layout
    // and control sources) with the fixture's catalogue and animation table.
    void load(const std::string& forms, const std::string& controls) {
        ui()->clearUIData();
        const testsupport::Bytes layout = testsupport::built(
            "uiform", R"({"animations": ["walk", "idle", "ghost"], "forms": )" + forms + "}");
        const testsupport::Bytes records = testsupport::built(
            "uicontrol", R"({"types": )" + controlTypes() + R"(, "forms": )" + controls + "}");
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    }
    // Builds the form on the pop-up layer.
    UIBase* show(const std::string& name) {
        UIBase* form = ui()->createFormByName(name, false);
        EXPECT_NE(form, nullptr) << name;
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }
    // A real listener drawn beneath the UI that takes every touch.
    void listenBeneath() {
        beneath = engine::Node::create();
        scene->addChild(beneath, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++beneathTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, beneath);
    }
    // Design point of the block point (x, y) (editor units, top-left origin).
    static engine::Vec2 at(float x, float y) { return engine::Vec2(x, 1280 - y); }

    engine::testing::TempAssetRoot root;
    bool savedPacked = false;
    engine::Node* beneath = nullptr;
    int beneathTouches = 0;
};

}  // namespace controls_test
