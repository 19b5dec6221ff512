#pragma once

// Controls built from UI data that the content builder writes, on a screen
// unlike the design (a 540 x 1200 frame showing the 720 x 1280 design whole:
// scale 0.75, 120 pixels of border above and below), touched through the GL
// view in screen points.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/runtime/GLView.h"
#include "tests/uicore/UICoreFixture.h"

namespace controls_test {

using namespace uicore_test;
using engine::Vec2;

// The slot kinds of the control types these tests build, by id; the other
// ids of the catalogue (0 to 25) carry three int slots; 24 is the plain
// container of the fixture.
inline std::string controlCatalogue() {
    const std::string ints10 = R"(["int", "int", "int", "int", "int", "int", "int", "int", "int", "int"])";
    const std::string ints11 =
        R"(["int", "int", "int", "int", "int", "int", "int", "int", "int", "int", "int"])";
    std::string types;
    for (int id = 0; id < 26; ++id) {
        std::string slots = R"(["int", "int", "int"])";
        if (id == 1) slots = ints11;
        if (id == 5) slots = ints10;
        if (id == 10) slots = R"(["int", "int", "int", "int"])";
        if (id == 11) slots = R"(["int", "int", "int", "string", "uint", "string", "string", "int", "int"])";
        if (id == 14)
            slots = R"(["int", "int", "int", "int", "float", "float", "float", "float", "float", "float",
                        "float", "float", "float", "float", "float", "float"])";
        if (!types.empty()) types += ",";
        types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": )" + slots + "}";
    }
    return "[" + types + "]";
}

class ControlsTouchTest : public UICoreTest {
protected:
    static constexpr float kScale = 0.75f;    // screen pixels per design point
    static constexpr float kBorder = 120.0f;  // pixels above the design area

    void SetUp() override {
        start(540, 1200);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        // The sample pack's clips serve as looks, with their packed pictures.
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedPacked = config->packedImage;
        config->packedImage = true;
        // Type 24 is a plain container placed from its block (no default
        // creator has that id).
        ui()->registerUIControlCreateFunc(kPlainType, kx::makeUIControlCreater<UIBase>());
    }
    void TearDown() override {
        ui()->registerUIControlCreateFunc(kPlainType, nullptr);
        kx::SingletonT<kx::GlobleConfig>::getInstance()->packedImage = savedPacked;
        UICoreTest::TearDown();
    }
    bool savedPacked = false;
    static constexpr int kPlainType = 24;

    // Loads a layout and its records (the catalogue above).
    void load(const std::string& forms, const std::string& controls,
              const std::string& animations = R"(["item_box", "item_bomb", "item_hammer"])") {
        ui()->clearUIData();
        const testsupport::Bytes layout =
            testsupport::built("uiform", R"({"animations": )" + animations + R"(, "forms": )" + forms + "}");
        const testsupport::Bytes records = testsupport::built(
            "uicontrol", R"({"types": )" + controlCatalogue() + R"(, "forms": )" + controls + "}");
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    }

    // Builds the form into the pop-up layer.
    UIBase* show(const std::string& name) {
        UIBase* form = ui()->createFormByName(name, false);
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }

    // Where a design point (y up) is on the screen (pixels, y down).
    static Vec2 screen(const Vec2& design) {
        return Vec2(design.x * kScale, kBorder + (1280 - design.y) * kScale);
    }

    // One batch of fingers, as the platform delivers them.
    struct Finger {
        int id;
        Vec2 design;
    };
    enum class Phase { Down, Move, Up, Cancel };
    void batch(Phase phase, const std::vector<Finger>& fingers) {
        std::vector<intptr_t> ids;
        std::vector<float> xs, ys;
        for (const Finger& f : fingers) {
            const Vec2 s = screen(f.design);
            ids.push_back(f.id);
            xs.push_back(s.x);
            ys.push_back(s.y);
        }
        const int n = static_cast<int>(fingers.size());
        switch (phase) {
            case Phase::Down:
                view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data());
                break;
            case Phase::Move:
                view->handleTouchesMove(n, ids.data(), xs.data(), ys.data());
                break;
            case Phase::Up:
                view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data());
                break;
            case Phase::Cancel:
                view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data());
                break;
        }
    }
    void down(const Vec2& p, int finger = 0) { batch(Phase::Down, {{finger, p}}); }
    void move(const Vec2& p, int finger = 0) { batch(Phase::Move, {{finger, p}}); }
    void up(const Vec2& p, int finger = 0) { batch(Phase::Up, {{finger, p}}); }
    void cancel(const Vec2& p, int finger = 0) { batch(Phase::Cancel, {{finger, p}}); }
    void tap(const Vec2& p, int finger = 0) {
        down(p, finger);
        up(p, finger);
    }
};

}  // namespace controls_test
