#pragma once

// Tutorials over a real form: tutorial data written by the content builder,
// the real UI manager with a form of two push buttons in the main-form
// layer, a listener beneath everything that counts the touches the overlay
// lets through, the framework's teach types registered, and touches through
// the GL view in screen points. Frames are stepped; a step's frame count is
// the number of its updates so far.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/TeachStepElements.h"
#include "qorCore/ui/UIDefaultTeachType.h"
#include "qorCore/ui/UITeachLayerBase.h"
#include "qorCore/widgets/UIButton.h"
#include "tests/uicore/UICoreFixture.h"

namespace teach_test {

namespace et = engine::testing;
using engine::Rect;
using engine::Vec2;
using kx::TeachManager;
using kx::UIBase;
using kx::UIButton;
using kx::UITeachLayerBase;
using uicore_test::ui;

inline TeachManager* manager() { return kx::SingletonT<TeachManager>::getInstance(); }
inline kx::TeachDataManager* teachData() { return kx::SingletonT<kx::TeachDataManager>::getInstance(); }

// --- tutorial data ---------------------------------------------------------------

// The source types: 0 to 4 with the kinds of their value positions, 5 a
// probe type (one int) whose behaviour the tests register, 6 a type with no
// behaviour.
inline const char* kTeachTypes = R"([
  {"name": "tap", "elements": ["rect", "list", "int", "string", "float", "list", "list", "animation", "vec2",
     "list", "list", "int", "int", "list", "string", "rect", "string", "vec2", "vec2", "vec2", "float",
     "list", "list", "list"]},
  {"name": "drag", "elements": ["list", "list", "rect", "rect", "list", "int", "float", "string", "list",
     "list", "string", "list", "list", "animation", "list", "float", "vec2", "list", "list", "int", "int",
     "list", "string", "rect", "string", "vec2", "vec2", "vec2", "float", "list", "list"]},
  {"name": "pause", "elements": ["int", "list", "list"]},
  {"name": "maskAction", "elements": ["list"]},
  {"name": "maskFade", "elements": ["list"]},
  {"name": "probe", "elements": ["int"]},
  {"name": "none", "elements": []}])";

using Values = std::vector<std::string>;
using Changes = std::initializer_list<std::pair<int, std::string>>;

// The button "btn" is the tap target and drag source, "btn2" the drag target.
inline const char* kButtonRect = "[200, 500, 200, 100]";
inline const char* kButton2Rect = "[200, 900, 200, 100]";
inline const char* kShape = R"("UI/circle.png")";

// A lit tap target on "btn" at mask opacity 160, nothing else.
inline Values tapDefaults() {
    return {kButtonRect, "1",      "160",    kShape,   "0.5", "-1", "-1",    "[-1, -1]",
            "[0, 0]",    "-1",     "-1",     "0",      "0",   "0",  R"("")", "[0, 0, 0, 0]",
            R"("")",     "[0, 0]", "[0, 0]", "[0, 0]", "0",   "-1", "-1",    "0"};
}
// A drag from "btn" to "btn2", both lit, completing on reaching the target.
inline Values dragDefaults() {
    return {"0",      "0",      kButtonRect, kButton2Rect, "1",  "160",      "0.5",   kShape,
            "-1",     "-1",     kShape,      "-1",         "-1", "[-1, -1]", "0",     "0.5",
            "[0, 0]", "-1",     "-1",        "0",          "0",  "0",        R"("")", "[0, 0, 0, 0]",
            R"("")",  "[0, 0]", "[0, 0]",    "[0, 0]",     "0",  "-1",       "-1"};
}

inline std::string step(const char* type, Values values, Changes changes = {}) {
    for (const auto& change : changes) values.at(static_cast<size_t>(change.first)) = change.second;
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
    return std::string(R"({"type": ")") + type + R"(", "values": [)" + list + "]}";
}
inline std::string tap(Changes changes = {}) { return step("tap", tapDefaults(), changes); }
inline std::string drag(Changes changes = {}) { return step("drag", dragDefaults(), changes); }
inline std::string pause(int frames, int startAction = -1, int endAction = -1) {
    return step("pause", {std::to_string(frames), std::to_string(startAction), std::to_string(endAction)});
}
inline std::string maskAction(int action) { return step("maskAction", {std::to_string(action)}); }
inline std::string maskFade(int action) { return step("maskFade", {std::to_string(action)}); }
inline std::string probe(int value = 0) { return step("probe", {std::to_string(value)}); }
inline std::string none() { return R"({"type": "none"})"; }

inline const char* kControlType =
    R"({"name": "control", "elements": ["list", "int", "string", "float", "list",
    "list", "animation", "vec2", "list", "list", "int", "int", "list", "string", "rect", "vec2", "string",
    "animation", "vec2", "vec2", "vec2", "float", "list", "list", "list", "list", "string", "vec2", "string",
    "string"]})";

// The game's control-highlight type, and the fixture's types with it at 6
// (the type without behaviour moves to 7).
inline std::string controlTeachTypes() {
    std::string types = kTeachTypes;
    const std::string none = R"({"name": "none", "elements": []})";
    types.replace(types.find(none), none.size(), std::string(kControlType) + ", " + none);
    return types;
}

// Lights "btn" of "tf" at mask opacity 160, nothing else; a tap on it
// completes the step.
inline Values controlDefaults() {
    return {"1",     "160",      kShape,   "0.5",    "-1",      "-1",      "[-1, -1]",     "[0, 0]",
            "-1",    "-1",       "0",      "0",      "0",       R"("")",   "[0, 0, 0, 0]", "[0, 0]",
            R"("")", "[-1, -1]", "[0, 0]", "[0, 0]", "[0, 0]",  "0",       "-1",           "-1",
            "0",     "0",        R"("")",  "[0, 0]", R"("tf")", R"("btn")"};
}
inline std::string control(Changes changes = {}) { return step("control", controlDefaults(), changes); }

// Replaces the tutorial data with these teaches (each a list of steps) of
// the source types `types` (a JSON list).
inline void loadTeaches(const std::vector<std::vector<std::string>>& teaches,
                        const std::string& types = kTeachTypes) {
    std::string list;
    for (const auto& steps : teaches) {
        std::string s;
        for (const std::string& one : steps) s += (s.empty() ? "" : ", ") + one;
        list += (list.empty() ? "" : ", ") + std::string(R"({"steps": [)") + s + "]}";
    }
    const testsupport::Bytes bytes =
        testsupport::built("teach", std::string(R"({"types": )") + types + R"(, "teaches": [)" + list + "]}");
    teachData()->clear();
    kx::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(teachData()->initWithStream(stream, "teachData.bin"));
}

// --- the form -----------------------------------------------------------------------

// Control types 0 to 25 with three int slots; the button (1) and the list
// view (8) with their own.
inline std::string teachControlTypes() {
    std::string types;
    for (int id = 0; id < 26; ++id) {
        if (!types.empty()) types += ",";
        if (id == 1)
            types +=
                R"({"name": "T1", "slots": ["int", "int", "int", "int", "int", "int", "int", "int", "int",
                                                 "int", "int"]})";
        else if (id == 8)
            types += R"({"name": "List", "slots": ["int", "int", "int", "int", "int", "int", "float", "int",
                                                   "int", "int", "int", "int", "int"]})";
        else
            types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": ["int", "int", "int"]})";
    }
    return "[" + types + "]";
}

// "tf": two one-finger buttons that do not swallow; "tl": a list view; "tp":
// a pop-up of one such button.
inline const char* kForms = R"([
  {"name": "tf", "elements": [{"name": "tf", "rect": [0, 0, 720, 1280]},
    {"name": "btn", "rect": [200, 500, 200, 100], "ani1": [0, 1, -1]},
    {"name": "btn2", "rect": [200, 900, 200, 100], "ani1": [0, 1, -1]}]},
  {"name": "tp", "elements": [{"name": "tp", "rect": [0, 0, 720, 1280]},
    {"name": "pbtn", "rect": [400, 200, 160, 80], "ani1": [0, 1, -1]}]},
  {"name": "tl", "elements": [{"name": "tl", "rect": [0, 0, 720, 1280]},
    {"name": "list", "rect": [60, 200, 600, 400]}]}])";
// Button values: anchor, enter, out, press, release, touch mode, virtual
// button, click, swallow, press look, language.
inline const char* kControls = R"([
  {"name": "tf", "controls": [
    {"element": "btn", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0]},
    {"element": "btn2", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0]}]},
  {"name": "tp", "controls": [
    {"element": "pbtn", "type": "T1", "values": [0, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0]}]},
  {"name": "tl", "controls": [
    {"element": "list", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 0, 0, 0, 0, 0]}]}])";

// The screens the tests run on: the design itself, and a tall phone under
// the fixed-width policy, whose design height (1440) differs from the
// editor's (1280) and whose screen points are 1.5 design points.
struct Screen {
    const char* name;
    float width, height;
    bool fixedWidth;
};
inline void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }
inline const Screen kScreens[] = {{"design", 720, 1280, false}, {"tall", 1080, 2160, true}};

class TeachTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override { startOn(kScreens[0]); }

    void startOn(const Screen& screen) {
        start(screen.width, screen.height);
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        if (screen.fixedWidth) {
            view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
            config->designSize = view->getDesignResolutionSize();
            config->halfDesignSize =
                engine::Size(config->designSize.width / 2, config->designSize.height / 2);
        }
        // The pack's disc, frame and clips serve as pictures, with their packed images.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedSearch = files->getSearchPaths();
        files->addSearchPath(GAME_ASSETS_DIR);
        savedPacked = config->packedImage;
        config->packedImage = true;

        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        manager()->teachEndCallback = nullptr;
        kx::registerUIDefaultTeachType();
        registerProbe();

        const testsupport::Bytes layout = testsupport::built(
            "uiform", std::string(R"({"animations": ["item_box", "item_bomb"], "forms": )") + kForms + "}");
        const testsupport::Bytes records = testsupport::built(
            "uicontrol", R"({"types": )" + teachControlTypes() + R"(, "forms": )" + kControls + "}");
        ui()->clearUIData();
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));

        // The main form of layer 0, as a scene shows it (its buttons have no
        // enter actions).
        ui()->runWithFormByName("tf", 0);
        form = ui()->getFormByName<UIBase*>("tf", 0);
        ASSERT_NE(form, nullptr);
        button = dynamic_cast<UIButton*>(form->findChildByName("tf", "btn"));
        button2 = dynamic_cast<UIButton*>(form->findChildByName("tf", "btn2"));
        ASSERT_TRUE(button && button2);
        watch(button, "btn");
        watch(button2, "btn2");
        beneath = engine::EventListenerTouchOneByOne::create();
        beneath->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++below.began;
            return true;
        };
        beneath->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++below.moved; };
        beneath->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++below.ended; };
        beneath->onTouchCancelled = [this](engine::Touch*, engine::Event*) { ++below.cancelled; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(beneath, 1);
        et::step(1);
    }

    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(beneath);
        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        manager()->teachEndCallback = nullptr;
        teachData()->clear();
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->packedImage = savedPacked;
        engine::FileUtils::getInstance()->setSearchPaths(savedSearch);
        UICoreTest::TearDown();
    }

    void watch(UIButton* b, const std::string& name) {
        b->setTouchEnterCallback([this, name](UIBase*) { seen.push_back(name + " enter"); });
        b->setTouchEndCallback([this, name](UIBase*) { seen.push_back(name + " end"); });
        b->setTouchCancelCallback([this, name](UIBase*) { seen.push_back(name + " cancel"); });
        b->setTouchingCallback([this](UIBase*) { ++touching; });
    }

    // The probe type (5): records every event with its (teach, step); its
    // touches are claimed and swallowed.
    void registerProbe() {
        kx::TeachSourceTypeCallBackData probe;
        probe.onEnter_ = [this](UITeachLayerBase* layer, int t, int s) {
            layer->setSwallowTouches(true);
            events.push_back("enter " + std::to_string(t) + " " + std::to_string(s));
        };
        probe.onUpdateCallBack_ = [this](UITeachLayerBase* layer, int t, int s, float) {
            updates.push_back({t, s, layer->stepFrameCount, layer->frameCount});
        };
        probe.onTouchBeganCallBack_ = [this](UITeachLayerBase*, engine::Touch*, engine::Event*, int t,
                                             int s) {
            events.push_back("began " + std::to_string(t) + " " + std::to_string(s));
            return true;
        };
        probe.onTouchMovedCallBack_ = [this](UITeachLayerBase*, engine::Touch*, engine::Event*, int t,
                                             int s) {
            events.push_back("moved " + std::to_string(t) + " " + std::to_string(s));
        };
        probe.onTouchEndedCallBack_ = [this](UITeachLayerBase*, engine::Touch*, engine::Event*, int t,
                                             int s) {
            events.push_back("ended " + std::to_string(t) + " " + std::to_string(s));
        };
        manager()->registerTeachSourceTypeCallBack(5, std::move(probe));
    }

    UITeachLayerBase* overlay() { return manager()->getTeachLayer(); }
    // Steps until the running step has had `n` updates.
    void stepToFrame(int n) {
        for (int guard = 0; overlay() && overlay()->stepFrameCount < n && guard < 10000; ++guard) et::step(1);
        ASSERT_TRUE(overlay() != nullptr) << "no tutorial runs";
        ASSERT_EQ(overlay()->stepFrameCount, n);
    }
    // The scene centre of a view-space rect, as the teach types read it.
    static Vec2 centreOf(const Rect& viewRect) {
        const Rect r = kx::teachViewRectToScene(viewRect);
        return Vec2(r.getMidX(), r.getMidY());
    }
    Vec2 buttonCentre() const { return button->convertToWorldSpace(Vec2()); }
    Vec2 button2Centre() const { return button2->convertToWorldSpace(Vec2()); }
    // A scene point well away from both buttons.
    static Vec2 elsewhere() { return Vec2(600, 100); }

    engine::Node* decoration(int tag) {
        if (!overlay()) return nullptr;
        if (tag == UITeachLayerBase::kFirstShapeTag || tag == UITeachLayerBase::kSecondShapeTag)
            return overlay()->getStencil()->getChildByTag(tag);
        return overlay()->getChildByTag(tag);
    }
    engine::Node* mask() {
        return overlay() ? overlay()->getClippingNode()->getChildByTag(UITeachLayerBase::kMaskTag) : nullptr;
    }

    struct Counts {
        int began = 0, moved = 0, ended = 0, cancelled = 0;
    };
    struct Update {
        int teach, step, stepFrame, frame;
    };

    std::vector<std::string> savedSearch;
    bool savedPacked = false;
    UIBase* form = nullptr;
    UIButton* button = nullptr;   // block (200, 500, 200, 100)
    UIButton* button2 = nullptr;  // block (200, 900, 200, 100)
    engine::EventListenerTouchOneByOne* beneath = nullptr;
    Counts below;                     // what the listener beneath everything saw
    std::vector<std::string> seen;    // the buttons' callbacks
    int touching = 0;                 // the buttons' touching ticks
    std::vector<std::string> events;  // the probe's events
    std::vector<Update> updates;      // the probe's updates
};

}  // namespace teach_test
