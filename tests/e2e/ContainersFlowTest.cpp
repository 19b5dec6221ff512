// The sample pack's container gallery played through the library's real
// entry: after the boot's data steps a scene shows "gallery_lists" and
// "gallery_boxes" through the UI manager, and real touches reach them
// through the GL view on a frame of 1080 x 1920 (screen points unlike the
// 720 x 1280 design points): the vertical list follows a drag and coasts to
// a stop after a fling, a pool of 1,000 items refreshes each index once as it
// enters, the modal nine-slice box runs its action only for a tap outside,
// and the shrink group's toggle gathers and spreads its members. The whole
// run logs no warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/CustomListView.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIListView.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "qorCore/widgets/UIShrinkGroup.h"
#include "tests/support/PackBoot.h"

namespace {

namespace et = engine::testing;
using engine::Vec2;
using kx::UIBase;
using kx::UIListView;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// Design points (720 x 1280, y up) of the sample forms. The vertical list
// covers y 660..1160; the modal box x 380..680, y 330..480; the shrink
// toggle's block is centred at (110, 1220).
const Vec2 kInList(360, 700);
const Vec2 kInsideTheModal(530, 405);
const Vec2 kOutsideTheModal(710, 1270);
const Vec2 kShrinkToggle(110, 1220);

// The data indexes a pool list shows, ascending.
std::vector<int> shownIndexes(const UIListView* list) {
    std::vector<int> shown;
    for (const UIListView::ItemCell* cell : list->getShownCells()) shown.push_back(list->getCellIndex(cell));
    std::sort(shown.begin(), shown.end());
    return shown;
}

class ContainersFlow : public testsupport::PackBootTest {
protected:
    void SetUp() override {
        savedFrame = engine::GLView::defaultFrameSize();
        engine::GLView::setDefaultFrameSize(1080, 1920);
        PackBootTest::SetUp();
        if (HasFatalFailure()) return;
        bootNineSteps();
        if (HasFatalFailure()) return;
        const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
        ASSERT_EQ(frame, engine::Size(1080, 1920));
        // Same aspect: the design area stays 720 x 1280, a design point is
        // 1.5 screen points.
        ASSERT_EQ(engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize(),
                  engine::Size(720, 1280));
    }

    void TearDown() override {
        kx::CustomListView::scrollingListView_ = nullptr;
        ui()->initUISystem(nullptr);
        PackBootTest::TearDown();
        engine::GLView::setDefaultFrameSize(savedFrame.width, savedFrame.height);
    }

    // A scene of the framework's base class with the UI system in it and
    // `form` as its main form, running.
    UIBase* runPreviewScene(const std::string& form) {
        kx::BaseScene* scene = kx::BaseScene::create();
        ui()->initUISystem(scene);
        ui()->runWithFormByName(form, 0);
        engine::Director::getInstance()->replaceScene(scene);
        et::step(1);
        return ui()->getFormByName<UIBase*>(form, 0);
    }

    // The widget's block in design points.
    static engine::Rect worldBox(const engine::Node* w) {
        const Vec2 corner = w->convertToWorldSpace(Vec2(0, 0));
        return engine::Rect(corner.x, corner.y, w->getContentSize().width, w->getContentSize().height);
    }

    template <class T>
    static T* find(UIBase* form, const char* name) {
        return dynamic_cast<T*>(form->findChildByName(form->getFormName(), name));
    }

    // A drag up of 300 points in the list held still at its end, so the
    // release does not fling.
    static void dragUpHeld(int moves) {
        et::touchDown(kInList);
        for (int i = 1; i <= moves; ++i) {
            et::step(1);
            et::touchMove(kInList + Vec2(0, 300.0f * i / moves));
        }
        et::step(8);
        et::touchUp(kInList + Vec2(0, 300));
        et::step(2);
    }

    engine::Size savedFrame;
};

TEST_F(ContainersFlow, TheListGalleryScrollsPoolsAndFoldsItsShrinkGroup) {
    UIBase* form = runPreviewScene("gallery_lists");
    ASSERT_NE(form, nullptr);
    auto* vlist = find<UIListView>(form, "vlist");
    ASSERT_NE(vlist, nullptr);
    kx::CustomListView* inner = vlist->getCustomListView();
    et::step(1);
    ASSERT_TRUE(worldBox(inner).containsPoint(kInList));
    ASSERT_TRUE(worldBox(inner).containsPoint(kInList + Vec2(0, 300)));

    // A drag of 300 points over 20 frames moves the list with the finger.
    const float top = inner->getInnerContainerPosition().y;
    dragUpHeld(20);
    EXPECT_NEAR(inner->getInnerContainerPosition().y, top + 300, 0.5f);

    // A quick one flings: the list coasts on after the release and stops.
    vlist->jumpToTop();
    et::step(1);
    et::dragOverFrames(kInList, kInList + Vec2(0, 100), 4);
    const float released = inner->getInnerContainerPosition().y;
    EXPECT_TRUE(inner->isAutoScrolling());
    et::step(150);
    EXPECT_FALSE(inner->isAutoScrolling());
    const float rest = inner->getInnerContainerPosition().y;
    EXPECT_GT(rest, released);
    et::step(10);
    EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, rest);

    // The same list as a pool of 1,000 items over 4 prototype cells. The
    // first drag grows the cells to what the view needs; from then on each
    // index is refreshed once, when it enters the view.
    std::vector<int> refreshed;
    vlist->setUseItemPoolMode(
        true, true, 4, 1000,
        []() -> engine::Node* {
            UIBase* item = UIBase::create();
            item->setContentSize(engine::Size(560, 100));
            return item;
        },
        [&refreshed](engine::Node*, int32_t index) { refreshed.push_back(index); });
    dragUpHeld(10);
    ASSERT_FALSE(shownIndexes(vlist).empty());
    const int lastShown = shownIndexes(vlist).back();
    refreshed.clear();
    for (int k = 0; k < 40; ++k) dragUpHeld(10);
    std::vector<int> counts(1000, 0);
    for (int i : refreshed) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 1000);
        ++counts[static_cast<size_t>(i)];
    }
    const int reached = shownIndexes(vlist).back();
    ASSERT_GT(reached, 100);
    for (int i = 0; i <= reached; ++i)
        EXPECT_EQ(counts[static_cast<size_t>(i)], i > lastShown ? 1 : 0) << "index " << i;
    for (int i = reached + 1; i < 1000; ++i) EXPECT_EQ(counts[static_cast<size_t>(i)], 0) << "index " << i;

    // The shrink group: a tap on its toggle gathers the members shown, the
    // next one spreads them again.
    auto* group = find<kx::UIShrinkGroup>(form, "shrink");
    auto* toggle = find<kx::UICheckBox>(form, "shrink_toggle");
    ASSERT_TRUE(group && toggle);
    ASSERT_TRUE(worldBox(toggle).containsPoint(kShrinkToggle));
    ASSERT_TRUE(group->isReady());
    const char* names[] = {"shrink_a", "shrink_b", "shrink_c", "shrink_d"};
    std::vector<bool> shown;
    for (const char* name : names) shown.push_back(find<UIBase>(form, name)->isVisible());
    ASSERT_NE(std::count(shown.begin(), shown.end(), true), 0);
    const bool checked = toggle->isChecked();
    et::tap(kShrinkToggle);
    EXPECT_NE(toggle->isChecked(), checked);
    et::step(30);
    for (const char* name : names) EXPECT_FALSE(find<UIBase>(form, name)->isVisible()) << name;
    et::step(30);  // past the toggle's pause
    et::tap(kShrinkToggle);
    EXPECT_EQ(toggle->isChecked(), checked);
    et::step(30);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(find<UIBase>(form, names[i])->isVisible(), shown[i]) << names[i];

    expectNoProblems();
}

TEST_F(ContainersFlow, TheModalBoxOfTheBoxGalleryRunsItsActionOnlyForATapOutside) {
    UIBase* form = runPreviewScene("gallery_boxes");
    ASSERT_NE(form, nullptr);
    auto* modal = find<kx::UIScale9SpriteBox>(form, "nine_modal");
    ASSERT_NE(modal, nullptr);
    ASSERT_EQ(modal->getBoxTouchMode(), kx::UIScale9SpriteBox::kTouchModal);
    ASSERT_TRUE(worldBox(modal).containsPoint(kInsideTheModal));
    ASSERT_FALSE(worldBox(modal).containsPoint(kOutsideTheModal));
    et::step(30);  // enter actions over
    modal->stopAllActions();
    ASSERT_EQ(modal->getNumberOfRunningActions(), 0u);

    et::tap(kInsideTheModal);
    et::step(1);
    EXPECT_EQ(modal->getNumberOfRunningActions(), 0u);

    et::tap(kOutsideTheModal);
    EXPECT_EQ(modal->getNumberOfRunningActions(), 1u);

    expectNoProblems();
}

}  // namespace
