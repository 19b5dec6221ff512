#pragma once

// The fixture forms of the guided first game, laid out like the sample
// pack's over the fixture "battle" form: the overlay "guide" and the pop-up
// "guidetips" that ends the guide.
#include <string>

namespace boardtest {

// "or1" the tile background behind the texts "tb1" and "tb2", "or6" beside
// them; the hole places "or8" (the board frame), "or9" (the holders' strip)
// and "or11" (holder 2), hidden; the button "bt2" (hidden) and the skip
// button "bt1", both 120 x 120 / 160 x 70 boxes at the bottom.
inline const char* guideLayout() {
    return R"([{"name": "guide", "elements": [
        {"name": "guide", "rect": [0, 0, 720, 1280]},
        {"name": "or1", "z": 0, "rect": [20, 14, 680, 126]},
        {"name": "or6", "z": 1, "rect": [34, 38, 52, 52]},
        {"name": "tb1", "z": 2, "rect": [96, 22, 584, 62]},
        {"name": "tb2", "z": 2, "rect": [96, 86, 584, 46]},
        {"name": "or8", "z": 0, "hidden": 1, "rect": [25, 148, 670, 670]},
        {"name": "or9", "z": 0, "hidden": 1, "rect": [20, 870, 680, 220]},
        {"name": "or11", "z": 0, "hidden": 1, "rect": [490, 880, 200, 200]},
        {"name": "bt2", "z": 3, "hidden": 1, "rect": [40, 1120, 120, 120]},
        {"name": "bt1", "z": 3, "rect": [540, 1190, 160, 70]}]},
      {"name": "guidetips", "elements": [
        {"name": "guidetips", "rect": [0, 0, 720, 1280]},
        {"name": "panel", "z": 0, "rect": [110, 440, 500, 400]},
        {"name": "bt1", "father": "panel", "z": 1, "rect": [210, 720, 300, 80]}]}])";
}

inline std::string guideControls() {
    const std::string box =
        R"("type": "UIScale9SpriteBox", "values": [-1, -1, "UI/panel.png", 0, 0, 0, 0, 0, 0, -1])";
    const std::string label =
        R"("type": "UILabelTTF", "values": [0, -1, -1, "", "fonts/DejaVuSans.ttf", 28, 4294967295, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0.0, 0.0, 0, 1])";
    const std::string button = R"("type": "UIButton", "values": [0, -1, -1, 2, 3, 0, -1, -1, 1, 0, 0])";
    std::string controls;
    for (const char* name : {"or1", "or6", "or8", "or9", "or11"})
        controls +=
            std::string(controls.empty() ? "" : ", ") + R"({"element": ")" + name + R"(", )" + box + "}";
    for (const char* name : {"tb1", "tb2"})
        controls += R"(, {"element": ")" + std::string(name) + R"(", )" + label + "}";
    for (const char* name : {"bt1", "bt2"})
        controls += R"(, {"element": ")" + std::string(name) + R"(", )" + button + "}";
    return R"([{"name": "guide", "controls": [)" + controls + R"(]}, {"name": "guidetips", "controls": [
        {"element": "panel", )" +
           box + R"(}, {"element": "bt1", )" + button + "}]}]";
}

// Two JSON arrays of forms as one.
inline std::string joinForms(const std::string& a, const std::string& b) {
    return a.substr(0, a.rfind(']')) + ", " + b.substr(b.find('[') + 1);
}

}  // namespace boardtest
