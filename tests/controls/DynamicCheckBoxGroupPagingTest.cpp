// The dynamic tab bar's pages in their page list: the tab and item maps
// with a locked tab, its unlock and lock again, a tap scrolling to its page,
// a page coming to rest selecting its tab, the highlight following a drag
// (halfway, and not past the ends), a real fling moving one page, a group
// without pages, and layer mode (pages built on first use, swapped, and
// taken out of the skip-enter set when the group leaves the stage).
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "qorCore/widgets/CustomListView.h"
#include "tests/controls/DynamicCheckBoxGroupFixture.h"
#include "tests/support/LogCapture.h"

namespace controls_test {
namespace {

using Ints = std::vector<int32_t>;
const engine::Vec2 kCentre(0.5f, 0.5f);

class DynamicCheckBoxGroupPagingTest : public DynamicCheckBoxGroupTest {
protected:
    // Three tabs over the pages pa, pb, pc; tab 0 selected. The pages lie
    // beneath the bar (page z -1): the list covers the bar, and its items
    // take the touches of whatever they are drawn over.
    UIDynamicCheckBoxGroup* paged(const std::map<int, std::string>& changes = {}) {
        std::map<int, std::string> all = {{2, "3"}, {5, "0"}, {21, R"("pa|pb|pc")"}, {23, "-1"}};
        for (const auto& [slot, value] : changes) all[slot] = value;
        UIDynamicCheckBoxGroup* g = buildPaged(all);
        if (g) et::step(1);
        return g;
    }
    static int centredItem(UIDynamicCheckBoxGroup* g) {
        engine::ui::Widget* item = g->getPageList()->getClosestItemToPositionInCurrentView(kCentre, kCentre);
        return item ? g->getPageList()->getIndex(item) : -1;
    }
    // A design point on the page list (from y 400 up) below the tab bar.
    static engine::Vec2 onPages(float x) { return engine::Vec2(x, 480); }
};

TEST_F(DynamicCheckBoxGroupPagingTest, ALockedTabHasNoItemUntilItIsUnlocked) {
    UIDynamicCheckBoxGroup* g = paged({{28, R"("1")"}});
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getPageList(), nullptr);
    EXPECT_EQ(g->getPageList()->getItemCount(), 2);
    EXPECT_EQ(g->getItemToTab(), (Ints{0, 2}));
    EXPECT_EQ(g->getTabToItem(), (Ints{0, -1, 1}));
    for (int tab = 0; tab < 3; ++tab) EXPECT_NE(g->getPage(tab), nullptr) << tab;

    g->removeControlUnOpen(1);
    EXPECT_EQ(g->getItemToTab(), (Ints{0, 1, 2}));
    EXPECT_EQ(g->getTabToItem(), (Ints{0, 1, 2}));
    engine::Node* item = g->getPageList()->getItem(1);
    EXPECT_EQ(item->getChildByTag(UIDynamicCheckBoxGroup::kPageTag), g->getPage(1));
    EXPECT_EQ(item->getLocalZOrder(), 1);
    et::step(2);

    // Locked again: its item goes, the retained page leaves it, and a
    // second unlock puts it into a fresh item once more.
    g->setControlUnOpen(1);
    EXPECT_EQ(g->getTabToItem(), (Ints{0, -1, 1}));
    ASSERT_NE(g->getPage(1), nullptr);
    EXPECT_EQ(g->getPage(1)->getParent(), nullptr);
    et::step(2);
    g->removeControlUnOpen(1);
    EXPECT_EQ(g->getTabToItem(), (Ints{0, 1, 2}));
    EXPECT_EQ(g->getPageList()->getItem(1)->getChildByTag(UIDynamicCheckBoxGroup::kPageTag), g->getPage(1));
    et::step(2);
}

TEST_F(DynamicCheckBoxGroupPagingTest, ATapOnATabScrollsToItsPage) {
    UIDynamicCheckBoxGroup* g = paged();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getShownPage(), 0);
    EXPECT_EQ(centredItem(g), 0);
    // Tab 2 of three in the 700-wide bar: selected 280, normal 210; its
    // centre is at 280 + 210 + 105.
    et::tap(row(595));
    et::step(1);
    EXPECT_EQ(g->getSelectedTab(), 2);
    EXPECT_EQ(g->getShownPage(), 2);
    et::advance(0.3f);
    EXPECT_EQ(centredItem(g), 2);
    EXPECT_EQ(g->getPageList()->getInnerContainerPosition(),
              g->getPageList()->getDestPositionByIndex(2, kCentre, kCentre));
    // The highlight's own move brings it behind the tab; the list's scroll
    // under way does not push it off.
    et::advance(0.3f);
    EXPECT_EQ(g->getHighlight()->getPosition(), g->getTabs()[2]->getPosition());
}

TEST_F(DynamicCheckBoxGroupPagingTest, APageComingToRestSelectsItsTab) {
    UIDynamicCheckBoxGroup* g = paged();
    ASSERT_NE(g, nullptr);
    std::vector<int> changed;
    g->tabChangedCallback = [&](int tab) { changed.push_back(tab); };
    g->getPageList()->scrollToItem(1, kCentre, kCentre, 0.1f);
    et::advance(0.2f);
    EXPECT_EQ(g->getSelectedTab(), 1);
    et::step(1);
    EXPECT_EQ(changed, std::vector<int>{1});
}

TEST_F(DynamicCheckBoxGroupPagingTest, TheHighlightFollowsADragButNotPastTheEnds) {
    UIDynamicCheckBoxGroup* g = paged({{5, "1"}});
    ASSERT_NE(g, nullptr);
    kx::CustomListView* list = g->getPageList();
    // Selected 280, normal 210: tab 1's selected centre 350, tab 2's 560.
    const engine::Vec2 d1 = list->getDestPositionByIndex(1, kCentre, kCentre);
    const engine::Vec2 d2 = list->getDestPositionByIndex(2, kCentre, kCentre);
    list->setInnerContainerPosition((d1 + d2) / 2);
    EXPECT_FLOAT_EQ(g->getHighlight()->getPositionX(), 455);

    // Past the last page there is no neighbour: the highlight stays.
    g->setCurLayerIndex(2);
    et::step(1);
    et::advance(0.6f);
    const float resting = g->getHighlight()->getPositionX();
    list->setInnerContainerPosition(d2 - engine::Vec2(100, 0));
    EXPECT_FLOAT_EQ(g->getHighlight()->getPositionX(), resting);
    // And before the first.
    g->setCurLayerIndex(0);
    et::step(1);
    et::advance(0.6f);
    const float first = g->getHighlight()->getPositionX();
    const engine::Vec2 d0 = list->getDestPositionByIndex(0, kCentre, kCentre);
    list->setInnerContainerPosition(d0 + engine::Vec2(100, 0));
    EXPECT_FLOAT_EQ(g->getHighlight()->getPositionX(), first);
}

TEST_F(DynamicCheckBoxGroupPagingTest, AFlingMovesOnePageAndSelectsItsTab) {
    UIDynamicCheckBoxGroup* g = paged();
    ASSERT_NE(g, nullptr);
    // A swipe of 680 points to the left in two frames: fast enough for a
    // plain fling to run past page 2.
    et::dragOverFrames(onPages(700), onPages(20), 2, 1);
    et::advance(1.5f);
    EXPECT_EQ(centredItem(g), 1);
    EXPECT_EQ(g->getPageList()->getInnerContainerPosition(),
              g->getPageList()->getDestPositionByIndex(1, kCentre, kCentre));
    EXPECT_EQ(g->getSelectedTab(), 1);
}

TEST_F(DynamicCheckBoxGroupPagingTest, WithoutPagesTheListIsEmptyAndNoPageIsShown) {
    UIDynamicCheckBoxGroup* g = paged({{21, R"("empty")"}});
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getPageList(), nullptr);
    EXPECT_EQ(g->getPageList()->getItemCount(), 0);
    et::tap(row(595));
    et::step(2);
    EXPECT_EQ(g->getSelectedTab(), 2);
    EXPECT_EQ(g->getShownPage(), -1);
}

TEST_F(DynamicCheckBoxGroupPagingTest, LayerModeBuildsEachPageOnceAndSwapsThem) {
    UIDynamicCheckBoxGroup::bTouchScroll = false;
    UIDynamicCheckBoxGroup* g = paged({{22, "1"}, {23, "5"}});
    UIDynamicCheckBoxGroup::bTouchScroll = true;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getPageList(), nullptr);
    UIBase* first = g->getPage(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g->getPage(1), nullptr);
    EXPECT_EQ(first->getParent(), g);
    EXPECT_EQ(first->getLocalZOrder(), 5);

    et::tap(row(385));  // tab 1: 280 + 105
    et::step(1);
    UIBase* second = g->getPage(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g->getShownPage(), 1);
    EXPECT_EQ(first->getLocalZOrder(), 5 - 1000);  // slot 22 = 1: sent behind
    EXPECT_EQ(second->getLocalZOrder(), 5);
    EXPECT_TRUE(ui()->isSkipEnterActionElement("pa", first->getElementName()));
    EXPECT_FALSE(ui()->isSkipEnterActionElement("pb", second->getElementName()));

    et::advance(0.6f);
    et::tap(row(140));  // back to tab 0: the same page again
    et::step(1);
    EXPECT_EQ(g->getPage(0), first);
    EXPECT_EQ(g->getShownPage(), 0);
    EXPECT_TRUE(ui()->isSkipEnterActionElement("pb", second->getElementName()));

    // Leaving the stage takes every page out of the skip-enter set (the
    // pages go with the group).
    const std::string firstName = first->getElementName(), secondName = second->getElementName();
    form->removeFromParent();
    EXPECT_FALSE(ui()->isSkipEnterActionElement("pa", firstName));
    EXPECT_FALSE(ui()->isSkipEnterActionElement("pb", secondName));
}

TEST_F(DynamicCheckBoxGroupPagingTest, APageNamingItsOwnFormIsNotBuilt) {
    // Each mode: the group's own form as page 0 would build groups without
    // end; it is skipped with one line, the other pages are built.
    for (bool touchScroll : {true, false}) {
        SCOPED_TRACE(touchScroll);
        testsupport::LogCapture log;
        UIDynamicCheckBoxGroup::bTouchScroll = touchScroll;
        UIDynamicCheckBoxGroup* g = paged({{21, R"("f|pb|pc")"}});
        UIDynamicCheckBoxGroup::bTouchScroll = true;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getPage(0), nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Warn), 1) << log.all();
        if (touchScroll) {
            EXPECT_NE(g->getPage(1), nullptr);
            EXPECT_EQ(g->getTabToItem(), (Ints{-1, 0, 1}));
        }
        form->removeFromParent();
    }
}

}  // namespace
}  // namespace controls_test
