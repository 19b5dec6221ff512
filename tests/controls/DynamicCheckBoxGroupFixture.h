#pragma once

// The dynamic tab bar's fixture: picture files of known widths and forms of
// one group built from a slot table with a few values changed.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"
#include "tests/controls/AniBoxFixture.h"

namespace controls_test {

using kx::UIDynamicCheckBoxGroup;
inline constexpr int kTag = UIDynamicCheckBoxGroup::kSwitchActionTag;

// The slot values of a group: four tabs, tab 1 selected, 40 %, pictures
// n.png (100 wide), s.png (160), l.png (50), highlight h.png (40), three
// titles built from the label record "labels|title", icon offsets for three
// tabs, half-second linear moves (ease -1).
inline std::string values(const std::map<int, std::string>& changes = {}) {
    std::vector<std::string> v = {"-1",
                                  "-1",
                                  "4",
                                  R"("n.png")",
                                  R"("s.png")",
                                  "1",
                                  "40",
                                  R"("0|1|0|0|1|0|0|1|0")",
                                  "0",
                                  "0",
                                  "0",
                                  "10",
                                  "0.5",
                                  "-1",
                                  R"("Home|Shop|Bag")",
                                  R"("labels|title")",
                                  "0",
                                  "-20",
                                  "0",
                                  "0.5",
                                  "-1",
                                  R"("empty")",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "-1",
                                  R"("l.png")",
                                  R"("empty")",
                                  "0",
                                  "-10",
                                  R"("h.png")",
                                  "-1",
                                  R"("")"};
    for (const auto& [slot, value] : changes) v[slot] = value;
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return "[" + out + "]";
}

// A form that is never shown, holding the records tab titles are built
// from: "title" (DejaVu Sans 20, white, text "Tab") and "badfont" (a font
// file that does not exist).
inline constexpr const char* kLabelsLayout =
    R"({"name": "labels", "elements": [{"name": "labels", "rect": [0, 0, 720, 1280]},
        {"name": "title", "rect": [0, 0, 100, 40]}, {"name": "badfont", "rect": [0, 0, 100, 40]}]})";
inline constexpr const char* kLabelsControls = R"({"name": "labels", "controls": [
    {"element": "title", "type": "T2", "values": [0, -1, -1, "Tab", "fonts/DejaVuSans.ttf", 20, 4294967295,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0]},
    {"element": "badfont", "type": "T2", "values": [0, -1, -1, "Tab", "fonts/missing.ttf", 20, 4294967295,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0]}]})";

class DynamicCheckBoxGroupTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The pack's fonts, behind the test's own files.
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        root.write("n.png", content::encodePng(std::vector<unsigned char>(100 * 4 * 4, 255), 100, 4));
        root.write("s.png", content::encodePng(std::vector<unsigned char>(160 * 4 * 4, 255), 160, 4));
        root.write("l.png", content::encodePng(std::vector<unsigned char>(50 * 4 * 4, 255), 50, 4));
        root.write("h.png", content::encodePng(std::vector<unsigned char>(40 * 4 * 4, 255), 40, 4));
    }

    // One form "f" holding one group "g" of that block and those values.
    UIDynamicCheckBoxGroup* build(const std::map<int, std::string>& changes, const std::string& rect,
                                  const std::string& blockExtra = "") {
        load(R"([{"name": "f", "elements": [{"name": "f", "rect": [0, 0, 720, 1280]},
                 {"name": "g", "rect": )" +
                 rect + R"(, "ani1": [0, 0, -1])" + blockExtra + R"(}]}, )" + kLabelsLayout + "]",
             R"([{"name": "f", "controls": [{"element": "g", "type": "T23", "values": )" + values(changes) +
                 "}]}, " + kLabelsControls + "]");
        form = show("f");
        return form ? dynamic_cast<UIDynamicCheckBoxGroup*>(form->findChildByName("f", "g")) : nullptr;
    }
    // The touch group: (10, 600, 700, 100): selected width 280, normal 140.
    UIDynamicCheckBoxGroup* buildTouch(const std::map<int, std::string>& changes = {}) {
        return build(changes, "[10, 600, 700, 100]");
    }
    // Design point of a tab-row x on the touch group's row.
    static engine::Vec2 row(float x) { return at(10 + x, 650); }
    static std::vector<float> centres(const UIDynamicCheckBoxGroup* g) {
        std::vector<float> out;
        for (const auto* tab : g->getTabs()) out.push_back(tab->getPositionX());
        return out;
    }

    // Page forms "pa", "pb", "pc" (and the group's form) in one load.
    UIDynamicCheckBoxGroup* buildPaged(const std::map<int, std::string>& changes) {
        std::string forms = R"([{"name": "f", "elements": [{"name": "f", "rect": [0, 0, 720, 1280]},
                 {"name": "g", "rect": [10, 600, 700, 100], "ani1": [0, 0, -1]}]})";
        std::string controls = R"([{"name": "f", "controls": [{"element": "g", "type": "T23", "values": )" +
                               values(changes) + "}]}";
        for (const char* page : {"pa", "pb", "pc"}) {
            forms += std::string(R"(, {"name": ")") + page + R"(", "elements": [{"name": ")" + page +
                     R"(", "rect": [0, 0, 720, 1280]}, {"name": "panel", "rect": [0, 700, 720, 300]}]})";
            controls += std::string(R"(, {"name": ")") + page + R"(", "controls": [{"element": "panel", )" +
                        R"("type": "T0", "values": [0, -1, -1, 0, 0, -1, 0, 0, 0]}]})";
        }
        load(forms + ", " + kLabelsLayout + "]", controls + ", " + kLabelsControls + "]");
        form = show("f");
        return form ? dynamic_cast<UIDynamicCheckBoxGroup*>(form->findChildByName("f", "g")) : nullptr;
    }

    UIBase* form = nullptr;
};

}  // namespace controls_test
