// The gallery forms of controls and text played after the real boot: a
// preview scene shows them through the UI manager and real touches go
// through the GL view. A button's tap ends and runs its click action; a
// button in a list dragged 30 points moves with the list and cancels; the
// radio group keeps one member checked; the tab group creates a layer once;
// the dynamic tab bar answers a tap on a tab lying over its page list and a
// fling of the pages; the rich text's link reaches the URL opener; the edit
// box takes what is typed after a tap. Nothing of it, boot included, logs a
// warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/CustomListView.h"
#include "qorCore/widgets/ListenerComponent.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UIListView.h"
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "tests/support/PackBoot.h"

namespace {

namespace et = engine::testing;
using engine::Vec2;
using kx::UIBase;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// The centre of a block of the forms' layout (x, y from the top left, the
// 720 x 1280 design) as a design point (y up).
Vec2 centreOf(float x, float y, float w, float h) { return Vec2(x + w / 2, 1280 - (y + h / 2)); }

// The first node under `node`, protected children included, that carries a link.
engine::Node* findLink(engine::Node* node) {
    if (node->getComponent(kx::ListenerComponent::COMPONENT_NAME)) return node;
    for (engine::Node* child : node->getChildrenInDrawOrder()) {
        if (engine::Node* found = findLink(child)) return found;
    }
    return nullptr;
}

class ControlsFlow : public testsupport::PackBootTest {
protected:
    void SetUp() override {
        PackBootTest::SetUp();
        if (HasFatalFailure()) return;
        bootNineSteps();
        if (HasFatalFailure()) return;
        engine::Application::clearOpenedURLs();
    }

    void TearDown() override {
        ui()->initUISystem(nullptr);
        engine::Application::clearOpenedURLs();
        PackBootTest::TearDown();
    }

    // A scene of the framework's base class with the UI system in it and
    // `form` as its main form, running.
    UIBase* runPreviewScene(const std::string& form) {
        kx::BaseScene* scene = kx::BaseScene::create();
        ui()->initUISystem(scene);
        ui()->runWithFormByName(form, 0);
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
        et::advance(1.0f);  // the enter actions are over
        return ui()->getFormByName<UIBase*>(form, 0);
    }

    template <class T>
    T* control(UIBase* form, const char* name) {
        return dynamic_cast<T*>(form->findChildByName(form->getFormName(), name));
    }
};

TEST_F(ControlsFlow, ButtonsChecksAndTabsOfTheGalleryAnswerRealTouches) {
    UIBase* form = runPreviewScene("gallery_buttons");
    ASSERT_NE(form, nullptr);

    // A tap on the mode-0 button: its end callback, then its click action.
    auto* button = control<kx::UIButton>(form, "btn_mode0");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getClickActionID(), -1);
    int ends = 0;
    button->setTouchEndCallback([&ends](UIBase*) { ++ends; });
    ui()->setTouchLockCounter(0);
    et::tap(centreOf(40, 60, 200, 120));
    EXPECT_EQ(ends, 1);
    // The release action replaced every running action; the click action runs beside it.
    EXPECT_EQ(button->getNumberOfRunningActions(), 2u);
    et::advance(1.0f);

    // The radio group: a tap fires the tapped member's delegate only (the
    // member it unchecks stays silent; a checked member ignores taps), and
    // exactly one member stays checked.
    const char* names[] = {"radio_a", "radio_b", "radio_c"};
    const Vec2 centres[] = {centreOf(60, 250, 180, 120), centreOf(270, 250, 180, 120),
                            centreOf(480, 250, 180, 120)};
    kx::UICheckBox* radio[3] = {};
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        radio[i] = control<kx::UICheckBox>(form, names[i]);
        ASSERT_NE(radio[i], nullptr) << names[i];
        radio[i]->onCheckChanged += [&changes, i](UIBase*) { ++changes[i]; };
    }
    EXPECT_TRUE(radio[0]->isChecked());
    const struct {
        int tapped;
        std::vector<int> changes;  // delegate calls so far, per member
    } taps[] = {{1, {0, 1, 0}}, {2, {0, 1, 1}}, {2, {0, 1, 1}}, {0, {1, 1, 1}}};
    for (const auto& t : taps) {
        SCOPED_TRACE(names[t.tapped]);
        et::tap(centres[t.tapped]);
        et::advance(1.0f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radio[i]->isChecked(), i == t.tapped) << names[i];
        EXPECT_EQ(changes, t.changes);
    }

    // The tab group: a tap on the second tab creates its layer; back and
    // forth again reuses it.
    auto* tabs = control<kx::UIMultiLayerCheckBoxGroup>(form, "tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 0);
    EXPECT_EQ(tabs->getLayer(1), nullptr);  // made on its first show
    et::tap(centreOf(380, 430, 280, 100));
    et::advance(1.0f);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 1);
    UIBase* layerB = tabs->getLayer(1);
    ASSERT_NE(layerB, nullptr);
    EXPECT_EQ(layerB->getFormName(), "gallery_layer_b");
    et::tap(centreOf(60, 430, 280, 100));
    et::advance(1.0f);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 0);
    et::tap(centreOf(380, 430, 280, 100));
    et::advance(1.0f);
    EXPECT_EQ(tabs->getCurrentLayerIndex(), 1);
    EXPECT_EQ(tabs->getLayer(1), layerB);

    expectNoProblems();
}

// The tabs sample: four tabs in a bar 640 wide from x 40 (selected 256,
// others 128), tab 0 first; the page list (the design size, its pages
// beneath the bar) covers the bar from x 134, so a tap on tab 1 lands on
// both. The sample locks no tab.
TEST_F(ControlsFlow, TheDynamicTabBarAnswersATapOverItsPagesAndAFlingOfThem) {
    UIBase* form = runPreviewScene("gallery_tabs");
    ASSERT_NE(form, nullptr);
    auto* tabs = control<kx::UIDynamicCheckBoxGroup>(form, "tabs");
    ASSERT_NE(tabs, nullptr);
    kx::CustomListView* pages = tabs->getPageList();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getItemCount(), 4);
    ASSERT_NE(tabs->getHighlight(), nullptr);
    const Vec2 centre(0.5f, 0.5f);
    const auto centredItem = [&] {
        engine::ui::Widget* item = pages->getClosestItemToPositionInCurrentView(centre, centre);
        return item ? pages->getIndex(item) : -1;
    };
    // Whether the tab's page lies across the screen's middle.
    const auto pageInView = [&](int tab) {
        const UIBase* page = tabs->getPage(tab);
        const float left = page->convertToWorldSpace(Vec2::ZERO).x;
        const float right = page->convertToWorldSpace(Vec2(page->getContentSize().width, 0)).x;
        return left < 360 && right > 360;
    };
    std::vector<int> changed;
    tabs->tabChangedCallback = [&changed](int tab) { changed.push_back(tab); };
    EXPECT_EQ(tabs->getSelectedTab(), 0);
    EXPECT_EQ(centredItem(), 0);
    EXPECT_TRUE(pageInView(0));
    EXPECT_FALSE(pageInView(1));
    for (const auto* tab : tabs->getTabs()) ASSERT_NE(tab->label, nullptr);

    // Tab 1's middle (256 + 64 in the bar) is over the page list, which is
    // drawn beneath the bar: the tab takes the tap, its page scrolls in and
    // the highlight moves behind it.
    const Vec2 tab1 = centreOf(40 + 256, 80, 128, 120);
    ASSERT_TRUE(pages->getBoundingBox().containsPoint(pages->getParent()->convertToNodeSpace(tab1)));
    et::tap(tab1);
    et::step(1);
    EXPECT_EQ(tabs->getSelectedTab(), 1);
    et::advance(1.0f);
    EXPECT_EQ(centredItem(), 1);
    EXPECT_EQ(tabs->getShownPage(), 1);
    EXPECT_TRUE(pageInView(1));
    EXPECT_FALSE(pageInView(0));
    EXPECT_EQ(tabs->getHighlight()->getPosition(), tabs->getTabs()[1]->getPosition());
    EXPECT_FLOAT_EQ(tabs->getHighlight()->getPositionX(), 128 + 128);
    EXPECT_EQ(changed, std::vector<int>{1});

    // A fling to the left on the page's panel, below the bar: the highlight
    // follows the finger towards tab 2, the tab stays until the list is at
    // rest, then page 2 is centred (one page on) and tab 2 is selected.
    UIBase* panel = tabs->getPage(1)->findChildByName("gallery_tab_page_b", "panel");
    ASSERT_NE(panel, nullptr);
    const float y = panel->convertToWorldSpace(Vec2::ZERO).y;
    et::touchDown(Vec2(660, y));
    et::step(1);
    et::touchMove(Vec2(420, y));
    et::step(1);
    const float following = tabs->getHighlight()->getPositionX();
    EXPECT_GT(following, 256.0f);
    EXPECT_LT(following, 384.0f);  // tab 2's place once selected: 2 x 128 + 128
    et::touchMove(Vec2(160, y));
    et::touchUp(Vec2(160, y));
    et::step(1);
    EXPECT_EQ(tabs->getSelectedTab(), 1);  // still moving
    et::advance(1.5f);
    EXPECT_EQ(centredItem(), 2);
    EXPECT_EQ(pages->getInnerContainerPosition(), pages->getDestPositionByIndex(2, centre, centre));
    EXPECT_EQ(tabs->getSelectedTab(), 2);
    EXPECT_EQ(tabs->getShownPage(), 2);
    EXPECT_TRUE(pageInView(2));
    EXPECT_EQ(tabs->getHighlight()->getPosition(), tabs->getTabs()[2]->getPosition());
    EXPECT_EQ(changed, (std::vector<int>{1, 2}));

    expectNoProblems();
}

// No gallery form puts a button in a list: the pack's mode-0 button is built
// alone from its record and becomes the first item of the vertical list. The
// pack's buttons swallow their touches (slot 8), which keeps a list under
// them from ever seeing the drag; a list item lets them through.
TEST_F(ControlsFlow, AButtonInAListDraggedThirtyPointsCancelsWhileTheListMoves) {
    UIBase* form = runPreviewScene("gallery_lists");
    ASSERT_NE(form, nullptr);
    auto* list = control<kx::UIListView>(form, "vlist");
    ASSERT_NE(list, nullptr);
    auto* button = ui()->createUIControlByName<kx::UIButton*>("gallery_buttons", "btn_mode0", false);
    ASSERT_NE(button, nullptr);
    button->setSwallowTouches(false);
    list->insertCustomItem(button, 0);
    et::step(2);
    std::vector<std::string> seen;
    button->setTouchEnterCallback([&seen](UIBase*) { seen.push_back("enter"); });
    button->setTouchEndCallback([&seen](UIBase*) { seen.push_back("end"); });
    button->setTouchCancelCallback([&seen](UIBase*) { seen.push_back("cancel"); });
    ui()->setTouchLockCounter(0);

    // The button's looks are centred on its origin.
    const Vec2 centre = button->convertToWorldSpace(Vec2::ZERO);
    et::dragOverFrames(centre, centre + Vec2(0, 30), 6);
    const Vec2 moved = button->convertToWorldSpace(Vec2::ZERO);
    EXPECT_GT(moved.y - centre.y, 20.0f);  // the list carried the button with the finger
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "cancel"}));
    et::advance(1.0f);

    expectNoProblems();
}

TEST_F(ControlsFlow, TheRichTextsLinkOpensItsURLAndTheEditBoxTakesTypedText) {
    UIBase* form = runPreviewScene("gallery_text");
    ASSERT_NE(form, nullptr);

    // The link is laid out with the text before it is drawn.
    auto* rich = control<kx::UIRichTextSimple>(form, "rich");
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->getRichText(), nullptr);
    et::step(1);
    engine::Node* link = findLink(rich->getRichText());
    ASSERT_NE(link, nullptr);
    const engine::Size size = link->getContentSize();
    et::tap(link->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    EXPECT_EQ(engine::Application::getOpenedURLs(), std::vector<std::string>{"https://example.org/"});

    auto* name = control<kx::UIEditBox>(form, "name");
    ASSERT_NE(name, nullptr);
    engine::ui::EditBox* box = name->getEditBox();
    ASSERT_NE(box, nullptr);
    et::tap(centreOf(110, 740, 500, 80));
    et::step(1);
    box->insertText("Grace");
    EXPECT_EQ(box->getText(), "Grace");

    expectNoProblems();
}

}  // namespace
