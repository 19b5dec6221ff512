#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/testing/TempFiles.h"
#include "tests/support/BuiltContent.h"
#include "tests/uicore/UICoreFixture.h"

namespace containers_test {

using namespace uicore_test;

// The control types of the test data: ids 0 to 23 with the slot kinds of
// the boxes and bars their classes read (the others three ints), so the
// content builder puts each value in the pool its widget reads it from.
inline std::string boxTypes() {
    auto kinds = [](int id) -> std::string {
        switch (id) {
            case 4:
                return R"(["int", "int", "int", "string", "int", "uint", "int", "int", "int", "int", "string",
                           "uint", "int", "int", "int", "float", "float", "int"])";
            case 17:
                return R"(["int", "int", "float", "string", "int", "int"])";
            case 18:
                return R"(["int", "int", "string", "float", "float", "float", "float", "uint", "int", "int"])";
            case 19:
                return R"(["int", "string", "int", "int", "int", "int"])";
            case 20:
                return R"(["float", "uint", "int", "int", "string", "int"])";
            case 21:
                return R"(["int", "int", "int", "float"])";
            case 22:
                return R"(["int", "int", "string", "int", "int", "uint"])";
            default:
                return R"(["int", "int", "int"])";
        }
    };
    std::string types;
    for (int id = 0; id < 24; ++id) {
        if (!types.empty()) types += ",";
        types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": )" + kinds(id) + "}";
    }
    return "[" + types + "]";
}

// Loads a layout and its records (the "forms" arrays of the two sources).
inline void loadBoxes(const std::string& forms, const std::string& controls) {
    ui()->clearUIData();
    const testsupport::Bytes layout =
        testsupport::built("uiform", R"({"animations": ["ani_a"], "forms": )" + forms + "}");
    const testsupport::Bytes records =
        testsupport::built("uicontrol", R"({"types": )" + boxTypes() + R"(, "forms": )" + controls + "}");
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
}

// A w x h picture of one colour with optional painted rectangles (the
// content builder's picture source), as PNG bytes.
inline testsupport::Bytes picture(int w, int h, const std::string& fill, const std::string& rects = "[]") {
    return testsupport::built("png", R"({"width": )" + std::to_string(w) + R"(, "height": )" +
                                         std::to_string(h) + R"(, "fill": )" + fill + R"(, "rects": )" +
                                         rects + "}");
}

// A disc of `d` pixels across, opaque white on transparent, one rectangle
// per row.
inline testsupport::Bytes disc(int d) {
    std::string rows;
    const float r = d / 2.0f;
    for (int y = 0; y < d; ++y) {
        const float dy = y + 0.5f - r;
        const float half = dy * dy < r * r ? std::sqrt(r * r - dy * dy) : 0.0f;
        const int x0 = static_cast<int>(r - half + 0.5f), x1 = static_cast<int>(r + half + 0.5f);
        if (x1 <= x0) continue;
        if (!rows.empty()) rows += ",";
        rows += R"({"rect": [)" + std::to_string(x0) + ", " + std::to_string(y) + ", " +
                std::to_string(x1 - x0) + R"(, 1], "color": [255, 255, 255, 255]})";
    }
    return picture(d, d, "[0, 0, 0, 0]", "[" + rows + "]");
}

// The UI core's running scene with the box types and a temporary asset root.
class ContainersTest : public UICoreTest {
protected:
    void SetUp() override { UICoreTest::SetUp(); }
    // A form built and shown in the pop-up layer.
    UIBase* show(const std::string& name) {
        UIBase* form = ui()->createFormByName(name, false);
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }
    template <class T>
    T* widget(UIBase* form, const std::string& name) {
        return form ? dynamic_cast<T*>(form->findChildByName(form->getFormName(), name)) : nullptr;
    }

    engine::testing::TempAssetRoot root;
};

}  // namespace containers_test
