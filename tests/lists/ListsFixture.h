#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qorCore/widgets/CustomListView.h"
#include "qorCore/widgets/UIFlowLayoutPanel.h"
#include "qorCore/widgets/UIListView.h"
#include "tests/uicore/UICoreFixture.h"

namespace lists_test {

namespace et = engine::testing;
using engine::Size;
using engine::Vec2;
using kx::CustomListView;
using kx::UIBase;
using kx::UIFlowLayoutPanel;
using kx::UIListView;
using uicore_test::ui;

// The control types of the tests: the list view (8) and the flow panel (15)
// with their own slots, and a type (24) the fixture builds as a plain
// widget: the designer's items.
inline std::string listControlTypes() {
    std::string types;
    for (int id = 0; id < 25; ++id) {
        if (!types.empty()) types += ",";
        if (id == 8)
            types += R"({"name": "List", "slots": ["int", "int", "int", "int", "int", "int", "float", "int",
                                                   "int", "int", "int", "int", "int"]})";
        else if (id == 15)
            types += R"({"name": "Flow", "slots": ["int", "int", "float", "float", "int", "int", "int"]})";
        else if (id == 24)
            types += R"({"name": "Item", "slots": ["int"]})";
        else
            types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": ["int", "int", "int"]})";
    }
    return "[" + types + "]";
}

inline void loadLists(const std::string& forms, const std::string& controls) {
    ui()->clearUIData();
    const testsupport::Bytes layout =
        testsupport::built("uiform", R"({"animations": [], "forms": )" + forms + "}");
    const testsupport::Bytes records = testsupport::built(
        "uicontrol", R"({"types": )" + listControlTypes() + R"(, "forms": )" + controls + "}");
    kx::InputStream a(layout.data(), layout.size());
    ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
    kx::InputStream b(records.data(), records.size());
    ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
}

// The UI core's scene on a 900 x 1200 frame showing the 720 x 1280 design
// area (show-all), so every touch is converted from screen points.
class ListsTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        start(900, 1200);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        // The designer's items: plain widgets placed from their blocks.
        ui()->registerUIControlCreateFunc(24, kx::makeUIControlCreater<UIBase>());
    }
    void TearDown() override {
        CustomListView::scrollingListView_ = nullptr;
        uicore_test::UICoreTest::TearDown();
    }

    // Builds the form and puts it on stage in the pop-up layer.
    UIBase* open(const std::string& name) {
        UIBase* form = ui()->createFormByName(name, false);
        EXPECT_NE(form, nullptr);
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }
    template <class T>
    T* find(UIBase* form, const std::string& element) {
        return form ? dynamic_cast<T*>(form->findChildByName(form->getFormName(), element)) : nullptr;
    }

    // A plain widget of w x h.
    static UIBase* widget(float w, float h) {
        UIBase* b = UIBase::create();
        b->setContentSize(Size(w, h));
        return b;
    }
};

// Pool-mode bookkeeping of a list: the items made and every refresh.
struct PoolRecorder {
    Size itemSize{200, 80};
    int made = 0;
    std::vector<int> refreshed;  // data indexes, in call order

    UIListView::ItemCreateFunc creator() {
        return [this]() -> engine::Node* {
            ++made;
            UIBase* item = UIBase::create();
            item->setContentSize(itemSize);
            return item;
        };
    }
    UIListView::ItemRefreshFunc refresher() {
        return [this](engine::Node*, int32_t index) { refreshed.push_back(index); };
    }
};

// The data indexes shown by a pool list, ascending.
inline std::vector<int> shownIndexes(const UIListView* list) {
    std::vector<int> shown;
    for (const UIListView::ItemCell* cell : list->getShownCells()) shown.push_back(list->getCellIndex(cell));
    std::sort(shown.begin(), shown.end());
    return shown;
}

inline std::vector<int> range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

}  // namespace lists_test
