// The table of default creators and the steps every widget's construction
// shares: bounded slot reads by pool kind and placement from block data.
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

class WidgetCreationTest : public UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        // Layout and controls are two separate sources joined by form and element name. Here item
        // and box each get a control record, while the element named after the form gets none.
        loadUI(R"([{"name": "w", "elements": [
                    {"name": "w", "rect": [0, 0, 720, 1280]},
                    {"name": "item", "z": 7, "rect": [40, 60, 100, 20], "hidden": 1},
                    {"name": "box", "rect": [0, 0, 10, 10]}]}])",
               R"([{"name": "w", "controls": [
                    {"element": "item", "type": "T5", "values": [3, -4, 150]},
                    {"element": "box", "type": "T18", "values": [1, 2, "pic.png", 1.5, -0.05]}]}])");
    }
};

TEST_F(WidgetCreationTest, TheTableHoldsEveryControlTypeIdInOrder) {
    const auto& table = kx::uiControlCreaterTable();
    ASSERT_EQ(table.size(), 24u);
    // A type id doubles as its position in the table, so an entry inserted in the middle shifts
    // every later one and fails here.
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, static_cast<int>(i));
        EXPECT_TRUE(static_cast<bool>(table[i].creater));
        EXPECT_TRUE(ui()->hasUIControlCreateFunc(static_cast<int>(i)));
    }
    EXPECT_FALSE(ui()->hasUIControlCreateFunc(24));
}

TEST_F(WidgetCreationTest, APlaceholderWidgetTakesNamesZOrderPlacementAndHiddenFlag) {
    const kx::UISourceControlData& record = ui()->getUISourceControlData("w", "item");
    // The placeholder's own creator: every control type id gets its class.
    UIBase* w = kx::makeUIControlCreater<UIBase>()("w", "item", record);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getFormName(), "w");
    EXPECT_EQ(w->getElementName(), "item");
    EXPECT_EQ(w->getUIZOrder(), 7);
    // The position is the centre of the rect with y turned upwards: x is 40 + 100 / 2 = 90, and y
    // is 1280 - (60 + 20 / 2) = 1210. The block rect checked below keeps its untouched left edge,
    // 40.
    EXPECT_FLOAT_EQ(w->getPositionX(), 90);
    EXPECT_FLOAT_EQ(w->getPositionY(), 1280 - 70);
    EXPECT_EQ(w->getSavedPosition(), w->getPosition());
    EXPECT_EQ(w->getContentSize().width, 100);
    EXPECT_EQ(w->getBlockRect().origin.x, 40);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->init());  // the creator's second init changes nothing
    EXPECT_FLOAT_EQ(w->getPositionX(), 90);
}

TEST_F(WidgetCreationTest, SlotsReadTheirPoolAndASlotPastTheRecordReadsThePoolDefault) {
    const kx::UISourceControlData& item = ui()->getUISourceControlData("w", "item");
    EXPECT_EQ(UIBase::readIntSlot(item, 0), 3);
    EXPECT_EQ(UIBase::readIntSlot(item, 1), -4);
    EXPECT_EQ(UIBase::readIntSlot(item, 2), 150);
    // item sets slots 0 to 2, so slot 3 is the first past its record and reads 0 instead of
    // failing.
    EXPECT_EQ(UIBase::readIntSlot(item, 3), 0);
    const kx::UISourceControlData& box = ui()->getUISourceControlData("w", "box");
    EXPECT_EQ(UIBase::readStringSlot(box, 2), "pic.png");
    EXPECT_FLOAT_EQ(UIBase::readFloatSlot(box, 3), 1.5f);
    EXPECT_FLOAT_EQ(UIBase::readFloatSlot(box, 4), -0.05f);
    // box has five values, so slot 5 is the nearest one outside and 1000 is far beyond.
    for (size_t slot : {5u, 7u, 9u, 1000u}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(UIBase::hasSlot(box, slot));
        EXPECT_EQ(UIBase::readIntSlot(box, slot), 0);
        EXPECT_EQ(UIBase::readUIntSlot(box, slot), 0u);
        EXPECT_EQ(UIBase::readFloatSlot(box, slot), 0.0f);
        EXPECT_EQ(UIBase::readStringSlot(box, slot), "");
    }
    // An unknown element still yields a record, marked by type -1 and without values, so even slot
    // 0 reads the default.
    const kx::UISourceControlData& missing = ui()->getUISourceControlData("w", "nothing");
    EXPECT_EQ(missing.type, -1);
    EXPECT_EQ(UIBase::readIntSlot(missing, 0), 0);
}

TEST_F(WidgetCreationTest, ALaterCreatorReplacesTheDefault) {
    int calls = 0;
    ui()->registerUIControlCreateFunc(
        5, [&](const std::string& f, const std::string& e, const kx::UISourceControlData& r) -> UIBase* {
            ++calls;
            return kx::makeUIControlCreater<UIBase>()(f, e, r);
        });
    UIBase* form = ui()->createFormByName("w", false);
    // Only item has type 5; box is type 18 and keeps its default creator, hence one call.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(form->findChildByName("w", "item"), nullptr);
    // The creator registered above refers to the local variable calls, so it has to be replaced
    // before this test returns.
    kx::registerUIDefaultCreater();
}

}  // namespace
}  // namespace uicore_test
