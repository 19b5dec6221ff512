// Item-pool mode of the list view: geometry and visible ranges, the
// per-frame filling and recycling of cells, count changes, jumps and scrolls.
#include <cmath>

#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

const char* kForms = R"([{"name": "pool", "elements": [
    {"name": "pool", "rect": [0, 0, 720, 1280]},
    {"name": "tall", "z": 1, "rect": [100, 100, 200, 480]},
    {"name": "short", "z": 2, "rect": [400, 100, 200, 50]},
    {"name": "flat", "z": 3, "rect": [400, 400, 200, 0]}]}])";
const char* kControls = R"([{"name": "pool", "controls": [
    {"element": "tall", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 1, 0, 0, 0, 0]},
    {"element": "short", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 1, 0, 0, 0, 0]},
    {"element": "flat", "type": "List", "values": [0, -1, -1, 1, 0, 2, 0.0, 1, 0, 0, 0, 0]}]}])";

class PoolModeTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        loadLists(kForms, kControls);
        form = open("pool");
        ASSERT_NE(form, nullptr);
    }
    UIListView* list(const char* name) { return find<UIListView>(form, name); }
    // Pool mode on, starting without cells, `cells` prototypes, no spares.
    UIListView* pool(const char* name, int n, int cells = 4, float margin = 0) {
        UIListView* l = list(name);
        l->getCustomListView()->setItemsMargin(margin);
        l->setUseItemPoolMode(true, true, cells, n, recorder.creator(), recorder.refresher());
        return l;
    }
    // Scrolls the container `offset` points down from the top.
    static void scrollFromTop(UIListView* l, float offset) {
        const float view = l->getCustomListView()->getContentSize().height;
        l->getCustomListView()->setInnerContainerPosition(Vec2(0, view - l->getLengthOfListview() + offset));
    }
    UIBase* form = nullptr;
    PoolRecorder recorder;
};

struct GeometryCase {
    int n;
    float itemHeight, margin;
    const char* list;  // tall: 480 high, short: 50 high
    float offset;      // scrolled from the top
    float length;      // the container's
    int first, last;
};

TEST_F(PoolModeTest, GeometryAndVisibleRangeMatchTheSlotsUnderTheView) {
    const GeometryCase cases[] = {
        {100, 80, 0, "tall", 0, 8000, 0, 5},   {100, 80, 10, "tall", 0, 8990, 0, 5},
        {100, 80, 0, "tall", 40, 8000, 0, 6},  {100, 80, 0, "tall", 80, 8000, 1, 6},
        {100, 80, 10, "tall", 85, 8990, 0, 6}, {100, 80, 0, "tall", 7520, 8000, 94, 99},
        {3, 80, 0, "tall", 0, 480, 0, 2},  // shorter than the view: all shown, 0 at the top
        {1, 80, 0, "tall", 0, 480, 0, 0},      {6, 80, 0, "tall", 0, 480, 0, 5},  // exactly the view
        {100, 80, 0, "short", 0, 8000, 0, 0},  // a view shorter than one item
        {100, 80, 0, "short", 40, 8000, 0, 1}, {100, 80, 0, "short", 100, 8000, 1, 1},
        {10, 0, 0, "tall", 0, 480, 0, 0},  // items without length: index 0 only
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " n=" + std::to_string(c.n) +
                     " s=" + std::to_string(c.itemHeight) + " m=" + std::to_string(c.margin) +
                     " offset=" + std::to_string(c.offset));
        recorder.itemSize = Size(200, c.itemHeight);
        UIListView* l = pool(c.list, c.n, 4, c.margin);
        scrollFromTop(l, c.offset);
        EXPECT_FLOAT_EQ(l->getLengthOfListview(), c.length);
        EXPECT_FLOAT_EQ(l->getItemContainerPosXorYByIndex(0), c.length - (c.itemHeight + c.margin));
        EXPECT_EQ(l->getCurMinAndMaxIndex(), std::make_pair(c.first, c.last));
        et::step(12);
        EXPECT_EQ(shownIndexes(l), range(c.first, c.last));
        // Never more cells than the range needs (a short view once grew up to N).
        EXPECT_LE(l->getPrototypeCount(), std::max(4, c.last - c.first + 1));
        for (const UIListView::ItemCell* cell : l->getShownCells()) {
            const int index = l->getCellIndex(cell);
            EXPECT_FLOAT_EQ(cell->getPositionY(), l->getItemContainerPosXorYByIndex(index));
            EXPECT_EQ(l->getItemIndexByContainerPos(cell->getPosition()), index);
        }
    }
}

TEST_F(PoolModeTest, IndexOfACellPositionAllowsATenthOfAPoint) {
    UIListView* l = pool("tall", 100);
    const float p = l->getItemContainerPosXorYByIndex(7);
    EXPECT_EQ(l->getItemIndexByContainerPos(Vec2(0, p)), 7);
    EXPECT_EQ(l->getItemIndexByContainerPos(Vec2(0, p + 0.09f)), 7);
    EXPECT_EQ(l->getItemIndexByContainerPos(Vec2(0, p + 0.5f)), -1);
    EXPECT_EQ(l->getItemIndexByContainerPos(Vec2(0, l->getLengthOfListview() + 100)), -1);
}

TEST_F(PoolModeTest, NoItemsShowsNoCellAndKeepsTheViewLength) {
    UIListView* l = pool("tall", 0);
    et::step(5);
    EXPECT_TRUE(l->getShownCells().empty());
    EXPECT_TRUE(recorder.refreshed.empty());
    EXPECT_FLOAT_EQ(l->getLengthOfListview(), 480);
    EXPECT_EQ(l->getPrototypeCount(), 4);
    // Nothing to jump to or measure: no division by zero.
    const Vec2 before = l->getCustomListView()->getInnerContainerPosition();
    l->jumpToItem(3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_EQ(l->getCustomListView()->getInnerContainerPosition(), before);
    EXPECT_EQ(l->getCurrentScrollPercent(), 0);
}

TEST_F(PoolModeTest, ScrollPercentIsZeroWhenTheContentFitsAndRunsTopToBottomOtherwise) {
    UIListView* fits = pool("tall", 3);
    EXPECT_EQ(fits->getCurrentScrollPercent(), 0);
    UIListView* l = pool("short", 100);
    EXPECT_FLOAT_EQ(l->getCurrentScrollPercent(), 0);
    scrollFromTop(l, (8000 - 50) / 4.0f);
    EXPECT_NEAR(l->getCurrentScrollPercent(), 25, 1e-3);
    scrollFromTop(l, 8000 - 50);
    EXPECT_FLOAT_EQ(l->getCurrentScrollPercent(), 100);
    // The view of 0 points scrolls nothing either.
    UIListView* flat = pool("flat", 0);
    EXPECT_EQ(flat->getCurrentScrollPercent(), 0);
}

TEST_F(PoolModeTest, ScrollToItemOfASingleItemInAnyDirectionScrollsToTheStart) {
    UIListView* l = pool("tall", 1);
    l->getCustomListView()->setDirection(engine::ui::ScrollView::Direction::BOTH);
    l->scrollToItem(0, 0.2f, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    et::step(20);
    const Vec2 c = l->getCustomListView()->getInnerContainerPosition();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    EXPECT_FLOAT_EQ(c.y, 0);  // the container is the view's size: the top is 0
}

TEST_F(PoolModeTest, JumpAndScrollToAnItemOfThePool) {
    UIListView* l = pool("tall", 100);
    l->jumpToItem(49, Vec2::ZERO, Vec2::ZERO);
    EXPECT_NEAR(l->getCurrentScrollPercent(), 50, 1e-3);
    // Index 10's top edge to the view's top (the item anchor counts from the top).
    l->scrollToItem(10, 0.25f, Vec2(0, 1), Vec2(0, 0));
    et::step(30);
    const float top =
        l->getCustomListView()->getInnerContainerPosition().y + l->getItemContainerPosXorYByIndex(10) + 80;
    EXPECT_NEAR(top, 480, 1e-2);
    et::step(2);
    EXPECT_EQ(shownIndexes(l).front(), 10);
}

// A trace of frames: what each frame made, showed and refreshed.
TEST_F(PoolModeTest, CellsGrowOneAFrameThenOnlyRecycleRefreshingEachEnteringIndexOnce) {
    UIListView* l = pool("tall", 100);
    EXPECT_EQ(l->getPrototypeCount(), 4);
    EXPECT_EQ(recorder.made, 4);
    EXPECT_TRUE(l->getShownCells().empty());

    // At the top six indexes are in view: two frames each add a cell and
    // show nothing, the third fills all six.
    et::step(1);
    EXPECT_EQ(l->getPrototypeCount(), 5);
    EXPECT_TRUE(l->getShownCells().empty());
    et::step(1);
    EXPECT_EQ(l->getPrototypeCount(), 6);
    EXPECT_TRUE(l->getShownCells().empty());
    et::step(1);
    EXPECT_EQ(l->getPrototypeCount(), 6);
    EXPECT_EQ(shownIndexes(l), range(0, 5));
    EXPECT_EQ(recorder.refreshed, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    recorder.refreshed.clear();
    et::step(3);
    EXPECT_TRUE(recorder.refreshed.empty());  // nothing moved, nothing refreshed

    // Half an item down, seven are in view: one more cell, then a refill.
    scrollFromTop(l, 40);
    et::step(1);
    EXPECT_EQ(l->getPrototypeCount(), 7);
    EXPECT_TRUE(l->getShownCells().empty());
    et::step(1);
    EXPECT_EQ(shownIndexes(l), range(0, 6));
    EXPECT_EQ(recorder.refreshed.size(), 7u);
    recorder.refreshed.clear();

    // From now on cells only recycle: half an item a frame, alternately
    // one index leaving and one entering.
    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        scrollFromTop(l, 40 + 40.0f * k);
        et::step(1);
        const int first = (40 + 40 * k) / 80;
        const int last = (k % 2 == 0) ? first + 6 : first + 5;
        EXPECT_EQ(shownIndexes(l), range(first, last));
        if (k % 2 == 0)
            EXPECT_EQ(recorder.refreshed, std::vector<int>{last});
        else
            EXPECT_TRUE(recorder.refreshed.empty());
        recorder.refreshed.clear();
    }
    EXPECT_EQ(l->getPrototypeCount(), 7);
    EXPECT_EQ(recorder.made, 7);
    // The items map names the item of each shown index.
    for (const UIListView::ItemCell* cell : l->getShownCells())
        EXPECT_EQ(l->getIndexItems().at(l->getCellIndex(cell)), cell->getChildren().front());
}

TEST_F(PoolModeTest, ACountChangeKeepsTheShareScrolledFromTheTop) {
    struct Case {
        int from, to;
        float share;  // scrolled from the top before, of what could scroll
        float shareAfter;
    };
    const Case cases[] = {
        {3, 100, 0, 0},                             // fitted its view: stays at the top when it grows
        {100, 10, 0, 0},                            // at the top and shrinking
        {100, 50, 1, 1},                            // at the end stays at the end
        {100, 200, 0.5f, 0.5f}, {100, 3, 0.7f, 0},  // now fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " at " +
                     std::to_string(c.share));
        UIListView* l = pool("tall", c.from);
        et::step(4);
        scrollFromTop(l, c.share * (l->getLengthOfListview() - 480));
        et::step(2);
        recorder.refreshed.clear();
        l->setItemPoolAllShowCount(c.to);
        l->forceRefreshInPoolMode();
        et::step(1);  // resized: the frame shows nothing
        const float length = std::max(480.0f, 80.0f * c.to);
        EXPECT_FLOAT_EQ(l->getLengthOfListview(), length);
        EXPECT_TRUE(l->getShownCells().empty());
        et::step(3);
        const float fromTop = l->getCustomListView()->getInnerContainerPosition().y + length - 480;
        EXPECT_NEAR(fromTop, c.shareAfter * (length - 480), 1e-2);
        const int first = static_cast<int>(fromTop / 80 + 1e-3f);
        EXPECT_EQ(shownIndexes(l).front(), first);
        EXPECT_FALSE(recorder.refreshed.empty());  // every visible index filled anew
    }
}

TEST_F(PoolModeTest, ACountChangeOnAViewOfNoHeightDividesByNothing) {
    UIListView* l = pool("flat", 0);
    l->setItemPoolAllShowCount(10);
    et::step(3);
    const Vec2 c = l->getCustomListView()->getInnerContainerPosition();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    EXPECT_FLOAT_EQ(c.y + l->getLengthOfListview(), 0);  // its top at the view's top
}

TEST_F(PoolModeTest, AForcedRefreshAfterAShorterCountRefillsEveryVisibleIndexNextFrame) {
    UIListView* l = pool("tall", 100);
    et::step(4);
    recorder.refreshed.clear();
    l->setItemPoolAllShowCount(4);
    l->forceRefreshInPoolMode();
    EXPECT_TRUE(l->getShownCells().empty());
    et::step(2);
    EXPECT_EQ(shownIndexes(l), range(0, 3));
    EXPECT_EQ(recorder.refreshed, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(PoolModeTest, SpareCellsAreUsedBeforeNewOnes) {
    UIListView* l = list("tall");
    l->setUseItemPoolMode(true, true, 0, 100, recorder.creator(), recorder.refresher(), 0);
    // Without a known item size no spare can be made.
    l->preAddLayoutItemsCount(3);
    EXPECT_TRUE(l->getCells().empty());
    et::step(1);  // the first cell
    ASSERT_EQ(l->getCells().size(), 1u);
    l->preAddLayoutItemsCount(3);
    EXPECT_EQ(l->getCells().size(), 4u);
    et::step(3);
    EXPECT_EQ(l->getCells().size(), 4u);  // the spares took the items
    EXPECT_EQ(l->getPrototypeCount(), 4);
}

TEST_F(PoolModeTest, PoolModeWithoutACreatorMakesNothingAndDoesNotCrash) {
    UIListView* l = list("tall");
    l->setUseItemPoolMode(true, false, 4, 100, nullptr, nullptr);
    et::step(3);
    EXPECT_TRUE(l->getCells().empty());
    EXPECT_TRUE(l->getShownCells().empty());
}

TEST_F(PoolModeTest, ACreatorThatGivesNothingLeavesTheCellsItMadeShowing) {
    UIListView* l = list("tall");
    int calls = 0;
    auto create = [this, &calls]() -> engine::Node* { return ++calls <= 2 ? recorder.creator()() : nullptr; };
    l->setUseItemPoolMode(true, true, 4, 100, create, recorder.refresher());
    EXPECT_EQ(l->getPrototypeCount(), 2);
    et::step(3);
    EXPECT_EQ(shownIndexes(l), (std::vector<int>{4, 5}));  // filled from the highest index down
}

}  // namespace
}  // namespace lists_test
