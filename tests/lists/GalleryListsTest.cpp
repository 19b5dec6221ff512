// The sample pack's list gallery built from the pack's own files, played
// with real touches, and the list's scissor on the GL backend.
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

class GalleryListsTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        usePackUI(false);
        if (HasFatalFailure()) return;
    }
};

TEST_F(GalleryListsTest, TheFormHoldsAVerticalListAHorizontalOneAndAFlowPanelOfFive) {
    UIBase* form = open("gallery_lists");
    ASSERT_NE(form, nullptr);
    auto* vlist = find<UIListView>(form, "vlist");
    auto* hlist = find<UIListView>(form, "hlist");
    auto* flow = find<UIFlowLayoutPanel>(form, "flow");
    ASSERT_TRUE(vlist && hlist && flow);
    EXPECT_EQ(vlist->getCustomListView()->getItemCount(), 10);
    EXPECT_EQ(hlist->getCustomListView()->getItemCount(), 5);
    EXPECT_EQ(hlist->getCustomListView()->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    ASSERT_EQ(flow->getMembers().size(), 5u);
    for (int i = 1; i <= 10; ++i) {
        auto* item = find<kx::UIScale9SpriteBox>(form, "vitem" + std::to_string(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->getScale9Sprite(), nullptr);
        EXPECT_EQ(item->getParent(), vlist->getCustomListView()->getItem(i - 1));
    }
    // 180 + 220 + 160 fill the first row of 600 (with spacing 10), the 300
    // and 120 wide ones the second.
    EXPECT_EQ(flow->getMembers()[2]->getPositionY(), flow->getMembers()[0]->getPositionY());
    EXPECT_LT(flow->getMembers()[3]->getPositionY(), flow->getMembers()[0]->getPositionY());
    EXPECT_EQ(flow->getMembers()[4]->getPositionY(), flow->getMembers()[3]->getPositionY());
}

TEST_F(GalleryListsTest, TheVerticalListFollowsADragAndAFlingCoastsToAStop) {
    UIBase* form = open("gallery_lists");
    auto* vlist = find<UIListView>(form, "vlist");
    ASSERT_NE(vlist, nullptr);
    et::step(1);
    CustomListView* inner = vlist->getCustomListView();
    const float top = inner->getInnerContainerPosition().y;
    // The list covers design y 660..1160; a drag of 300 points over 20 frames
    // held still at its end moves it by 300 points.
    et::touchDown(Vec2(360, 700));
    for (int i = 1; i <= 20; ++i) {
        et::step(1);
        et::touchMove(Vec2(360, 700 + 15.0f * i));
    }
    EXPECT_NEAR(inner->getInnerContainerPosition().y, top + 300, 0.5f);
    et::step(10);
    et::touchUp(Vec2(360, 1000));
    et::step(2);
    EXPECT_NEAR(inner->getInnerContainerPosition().y, top + 300, 0.5f);

    vlist->jumpToTop();
    et::step(1);
    et::dragOverFrames(Vec2(360, 700), Vec2(360, 800), 4);
    const float released = inner->getInnerContainerPosition().y;
    EXPECT_TRUE(inner->isAutoScrolling());
    et::step(150);
    EXPECT_FALSE(inner->isAutoScrolling());
    const float rest = inner->getInnerContainerPosition().y;
    EXPECT_GT(rest, released);
    et::step(10);
    EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, rest);
}

TEST_F(GalleryListsTest, AListOfAThousandPoolItemsRefreshesEachIndexOnceAsItEnters) {
    UIBase* form = open("gallery_lists");
    auto* vlist = find<UIListView>(form, "vlist");
    ASSERT_NE(vlist, nullptr);
    PoolRecorder recorder;
    recorder.itemSize = Size(560, 100);
    vlist->setUseItemPoolMode(true, true, 4, 1000, recorder.creator(), recorder.refresher());
    // Down the whole list by drags held still, 300 points at a time. The
    // first one grows the cells to what the view needs at most (each growth
    // refills the view); from then on each index is refreshed once, when it
    // enters.
    auto dragUp = [] {
        et::touchDown(Vec2(360, 700));
        for (int i = 1; i <= 10; ++i) {
            et::step(1);
            et::touchMove(Vec2(360, 700 + 30.0f * i));
        }
        et::step(8);
        et::touchUp(Vec2(360, 1000));
        et::step(2);
    };
    dragUp();
    const int lastShown = shownIndexes(vlist).back();
    recorder.refreshed.clear();
    for (int k = 0; k < 40; ++k) dragUp();
    std::vector<int> counts(1000, 0);
    for (int i : recorder.refreshed) ++counts[static_cast<size_t>(i)];
    const int reached = shownIndexes(vlist).back();
    ASSERT_GT(reached, 100);
    for (int i = 0; i <= reached; ++i)
        EXPECT_EQ(counts[static_cast<size_t>(i)], i > lastShown ? 1 : 0) << "index " << i;
    EXPECT_LE(vlist->getPrototypeCount(), 7);
}

TEST_F(GalleryListsTest, ItemsAreCutByTheScissorAtTheViewsEdge) {
    if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
        GTEST_SKIP() << "no GL backend on this machine";
    start(720, 1280);  // design points are pixels
    const char* forms = R"([{"name": "px", "elements": [
        {"name": "px", "rect": [0, 0, 720, 1280]},
        {"name": "list", "z": 1, "rect": [100, 100, 200, 300]}]}])";
    const char* controls = R"([{"name": "px", "controls": [
        {"element": "list", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 1, 0, 0, 0, 0]}]}])";
    loadLists(forms, controls);
    UIBase* form = open("px");
    auto* list = find<UIListView>(form, "list");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 200, 200));
    list->forceDoLayout();
    list->jumpToTop();
    et::step(1);
    engine::Renderer renderer;
    renderer.setClearColor(engine::Color4F(0, 0, 0, 1));
    renderer.drawScene(scene);
    // The view spans x 100..300, y 880..1180; the second item reaches down to 780.
    const engine::Color4B red(255, 0, 0, 255), black(0, 0, 0, 255);
    EXPECT_EQ(renderer.readPixel(200, 1100), red);
    EXPECT_EQ(renderer.readPixel(200, 890), red);
    EXPECT_EQ(renderer.readPixel(200, 870), black);
    EXPECT_EQ(renderer.readPixel(200, 800), black);
    EXPECT_EQ(renderer.readPixel(90, 1000), black);
}

}  // namespace
}  // namespace lists_test
