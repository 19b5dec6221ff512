// The sample pack's forms, built from the pack's own files.
#include <set>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

using kx::UIScale9SpriteBox;

// Builds the sample pack's forms by name and checks that the boxes in them came out with the
// expected sizes, touch modes, action ids and dimming. SetUp switches the fixture to the pack's
// UI, and box() then looks an element up under its form's own name. Boxes refer to actions by id,
// and the last test scans the action library itself.
class SamplePackFormsTest : public UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        usePackUI(true);
        if (HasFatalFailure()) return;
    }
    UIScale9SpriteBox* box(UIBase* form, const char* element) {
        // The cast yields nullptr for a missing element and for one of another widget type alike,
        // so callers assert on the result before using it.
        return dynamic_cast<UIScale9SpriteBox*>(form->findChildByName(form->getFormName(), element));
    }
};

TEST_F(SamplePackFormsTest, MainFormHoldsItsBoxesAndNothingOfItsLayoutOnlyElement) {
    testsupport::LogCapture log;
    ui()->runWithFormByName("ui_main", 0);
    UIBase* form = ui()->getFormByName<UIBase*>("ui_main", 0);
    ASSERT_NE(form, nullptr);
    UIScale9SpriteBox* bg = box(form, "bg");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->getScale9Sprite(), nullptr);
    EXPECT_EQ(bg->getContentSize().width, 720);
    EXPECT_EQ(bg->getContentSize().height, 1280);
    UIScale9SpriteBox* panel = box(form, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBoxTouchMode(), UIScale9SpriteBox::kTouchTapArea);
    EXPECT_EQ(panel->getOutActionID(), 7);
    UIScale9SpriteBox* corner = box(form, "corner");
    ASSERT_NE(corner, nullptr);
    // The whole value is compared, so exactly these two flags must be set: 4 | 32 is 36.
    EXPECT_EQ(corner->getAlignFlags(), 4 | 32);
    EXPECT_FLOAT_EQ(corner->getPositionX(), 650);
    EXPECT_FLOAT_EQ(corner->getPositionY(), 60);
    EXPECT_EQ(form->findChildByName("ui_main", "layout_only"), nullptr);
    EXPECT_EQ(form->findChildByName("ui_main", "never"), nullptr);
    // The capture began before the form was built, so a warning raised during building counts
    // here.
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(SamplePackFormsTest, PopUpIsAModalDimmedBoxThatEntersAndClosesByItsActions) {
    UIBase* popup = ui()->popUpFormByName("ui_popup", false);
    ASSERT_NE(popup, nullptr);
    UIScale9SpriteBox* dim = box(popup, "dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getBoxTouchMode(), UIScale9SpriteBox::kTouchModal);
    EXPECT_EQ(dim->getEnterActionID(), 0);
    EXPECT_EQ(dim->getOutsideActionID(), 1);
    ASSERT_NE(dim->getDimLayer(), nullptr);
    // 0x99 is 153 of 255, which is 60 percent opaque.
    EXPECT_EQ(dim->getDimLayer()->getOpacity(), 0x99);
    ASSERT_NE(dim->getScale9Sprite(), nullptr);
    EXPECT_EQ(dim->getScale9Sprite()->getInsetLeft(), 8);
    // Action 1 shrinks, fades and closes its pop-up (type 47).
    const kx::ControlActionData* close = actions()->getControlActionData(1);
    ASSERT_NE(close, nullptr);
    // Fatal on purpose: children[1] below would be out of range with fewer than two children.
    ASSERT_EQ(close->root.children.size(), 2u);
    EXPECT_EQ(close->root.children[1].type, 47);
}

TEST_F(SamplePackFormsTest, MenuPanelEntersFromBelow) {
    UIBase* menu = ui()->createFormByName("ui_menu", false);
    ASSERT_NE(menu, nullptr);
    UIScale9SpriteBox* panel = box(menu, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getEnterActionID(), 6);
}

TEST_F(SamplePackFormsTest, TheLibraryHoldsAnActionOfEachFormType) {
    std::set<int> types;
    // An id without data is skipped. Only root types are collected, so a type found just among an
    // action's children, as 47 is in action 1, does not count.
    for (int id = 0; id < actions()->getGameActionCount(); ++id)
        if (const kx::ControlActionData* a = actions()->getControlActionData(id)) types.insert(a->root.type);
    for (int type : {46, 49, 54, 55, 58, 61}) EXPECT_TRUE(types.count(type)) << type;
}

}  // namespace
}  // namespace uicore_test
