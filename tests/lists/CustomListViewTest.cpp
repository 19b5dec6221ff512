// The framework's list on top of the engine list: page-strip flings, the
// overshoot allowance, snapping on release and drag ownership between a
// strip and the lists on its pages, all with real touches.
#include <cmath>

#include "engine/ui/Layout.h"
#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;

// Positions are read from the inner container, which moves against the view: x is 0 on the first
// page, -720 on the second and -1440 on the third.
class CustomListViewTest : public ListsTest {
protected:
    // The page strip a tab group builds: 720 x 600 at (0, 300), five pages
    // of 720 x 600, a fling moving at most one page.
    CustomListView* pageStrip(int pages = 5) {
        CustomListView* strip = CustomListView::create();
        strip->setClippingEnabled(false);
        strip->setDirection(ScrollView::Direction::HORIZONTAL);
        strip->setScrollBarEnabled(false);
        strip->setScrollDuration(0.001f);
        // The touch must also reach the lists on the pages, since which of them scrolls is decided
        // from the direction of the drag.
        strip->setSwallowTouches(false);
        strip->setTouchEnabled(true);
        strip->setMagneticType(ListView::MagneticType::CENTER);
        strip->setContentSize(Size(720, 600));
        strip->setMagneticAllowedOutOfBoundary(true);
        strip->outOfBoundaryAllowance = 120;
        strip->setBounceEnabled(false);
        strip->magneticStepLimit = 1;
        // Three square roots make an eighth root, so the time grows very slowly with the speed:
        // 256 gives 2/7, about 0.29, and 65536 gives 4/7, about 0.57.
        strip->setAttenuatingAutoScrollTimeFunc(
            [](float v) { return std::sqrt(std::sqrt(std::sqrt(v))) / 7.0f; });
        strip->setPosition(Vec2(0, 300));
        for (int i = 0; i < pages; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(Size(720, 600));
            strip->pushBackCustomItem(page);
        }
        scene->addChild(strip, 10);
        // Places the pages now, so that a test may ask for item positions before any frame has
        // run.
        strip->doLayout();
        return strip;
    }
    static float x(const CustomListView* l) { return l->getInnerContainerPosition().x; }
    static float y(const CustomListView* l) { return l->getInnerContainerPosition().y; }
    // A hard fling: 500 points in three frames.
    static void fling(float fromX, float toX) {
        // The height of 600 lies inside the strip, which covers 300 to 900.
        et::dragOverFrames(Vec2(fromX, 600), Vec2(toX, 600), 3, 1);
        // Gives the scroll time to come to rest, so callers can read the final position.
        et::step(60);
    }
};

// The step limit holds in both directions, and each fling counts from the page on which the last
// one came to rest.
TEST_F(CustomListViewTest, AStepLimitOneStripFlungHardMovesExactlyOnePage) {
    CustomListView* strip = pageStrip();
    et::step(1);
    ASSERT_FLOAT_EQ(x(strip), 0);
    fling(600, 100);
    EXPECT_NEAR(x(strip), -720, 0.5f);
    fling(600, 100);
    EXPECT_NEAR(x(strip), -1440, 0.5f);
    fling(100, 600);
    EXPECT_NEAR(x(strip), -720, 0.5f);
    // The point is given in the inner container's coordinates: the middle of the view, 360, plus
    // the 720 already scrolled, which is the centre of page 1.
    EXPECT_EQ(strip->getClosestItemToPositionByTraverse(Vec2(360 + 720, 300), Vec2(0.5f, 0.5f)), 1);
    // Flung past the first page towards nothing: back on the first page.
    fling(100, 600);
    // This one starts on the first page. The allowance lets the strip be pulled beyond it, but it
    // may not stay there.
    fling(100, 600);
    EXPECT_NEAR(x(strip), 0, 0.5f);
}

TEST_F(CustomListViewTest, TheAllowanceLetsTheStripBePulledThatFarPastItsEnd) {
    struct Case {
        int allowance;
        float pull, expected;
    };
    // Pulling 100 with an allowance of 120 moves the strip by the full 100, pulling 200 stops at
    // 120, and with no allowance the strip does not move at all.
    const Case cases[] = {{120, 100, 100}, {120, 200, 120}, {0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.allowance) + " pulled " + std::to_string(c.pull));
        CustomListView* strip = pageStrip();
        // Replaces the 120 set by pageStrip, before the first touch.
        strip->outOfBoundaryAllowance = c.allowance;
        et::step(1);
        et::touchDown(Vec2(200, 600));
        for (int i = 1; i <= 10; ++i) {
            et::step(1);
            et::touchMove(Vec2(200 + c.pull * static_cast<float>(i) / 10, 600));
        }
        // Read while the finger is still down; once released, the strip snaps back.
        EXPECT_NEAR(x(strip), c.expected, 0.5f);
        // The finger rests before it lifts, so the release does not count as a fling.
        et::step(10);
        et::touchUp(Vec2(200 + c.pull, 600));
        et::step(30);
        EXPECT_NEAR(x(strip), 0, 0.5f);  // snapped back onto the first page
        // The next case puts a new strip in the same place, and the old one would take the same
        // touches.
        strip->removeFromParent();
    }
}

// Reaches the protected measure.
struct MeasuredList : CustomListView {
    // CustomListView::create would build the base type, so the usual steps are repeated for this
    // one. The list is autoreleased and never added to a parent, so it must not be used after the
    // pool is drained.
    static MeasuredList* make() {
        auto* l = new MeasuredList();
        l->init();
        l->autorelease();
        return l;
    }
    using CustomListView::getHowMuchOutOfBoundary;
};

// The measure is the correction that would bring the list back, so its sign is opposite to the
// overshoot.
TEST_F(CustomListViewTest, TheOutOfBoundsMeasureForgivesTheAllowanceAndNeverCountsVertically) {
    MeasuredList* l = MeasuredList::make();
    l->setDirection(ScrollView::Direction::BOTH);
    l->setContentSize(Size(720, 600));
    // With a view of 720 x 600 the inner container may lie between -2880 and 0 across, and between
    // -600 and 0 vertically.
    l->setInnerContainerSize(Size(3600, 1200));
    l->setInnerContainerPosition(Vec2(0, -600));  // top left
    l->outOfBoundaryAllowance = 120;
    // Moved to x = 100, which is within the allowance of 120.
    EXPECT_EQ(l->getHowMuchOutOfBoundary(Vec2(100, 0)), Vec2::ZERO);
    // At x = 150 the list is 30 beyond the allowance, hence -30. It is also 100 past its top,
    // which is not counted here.
    EXPECT_EQ(l->getHowMuchOutOfBoundary(Vec2(150, -100)), Vec2(-30, 0));
    // x = -3080 is 200 past the right end at -2880; less the allowance of 120, that leaves 80.
    EXPECT_EQ(l->getHowMuchOutOfBoundary(Vec2(-(2880 + 200), 0)), Vec2(80, 0));
    // Without an allowance both axes are measured in full, the vertical one included: 100 too far
    // right and 100 too low give (-100, 100).
    l->outOfBoundaryAllowance = 0;
    EXPECT_EQ(l->getHowMuchOutOfBoundary(Vec2(100, -100)), Vec2(-100, 100));
}

TEST_F(CustomListViewTest, AReleaseAtRestSnapsToTheItemNearestTheTypesAnchor) {
    struct Case {
        ListView::MagneticType type;
        float anchorY;  // of the view and of the item
    };
    // The anchor is the line that has to match in the view and in the row: upper edges for TOP,
    // lower edges for BOTTOM, middles for CENTER.
    const Case cases[] = {{ListView::MagneticType::TOP, 1},
                          {ListView::MagneticType::BOTTOM, 0},
                          {ListView::MagneticType::CENTER, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CustomListView* list = CustomListView::create();
        list->setContentSize(Size(600, 400));
        list->setPosition(Vec2(60, 400));
        list->setMagneticType(c.type);
        // Without inertia the list does not run on after the release, so what moves it then is the
        // snap.
        list->setInertiaScrollEnabled(false);
        for (int i = 0; i < 20; ++i) {
            Layout* row = Layout::create();
            row->setContentSize(Size(600, 100));
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
        list->doLayout();
        // Twenty rows of 100 in a view of 400 put the top at y = -1600. The drag below brings that
        // to about -1470, which leaves no row edge on the view's edge.
        list->jumpToTop();
        et::step(1);
        et::dragOverFrames(Vec2(360, 500), Vec2(360, 630), 10);  // 130 points: between rows
        et::step(60);
        // The view's anchor line in inner coordinates. For TOP with the list at -1500 this is 400
        // + 1500 = 1900.
        const float viewPoint = 400 * c.anchorY - y(list);
        const int index =
            list->getClosestItemToPositionByTraverse(Vec2(300, viewPoint), Vec2(0.5f, c.anchorY));
        ASSERT_GE(index, 0);
        const engine::ui::Widget* row = list->getItem(index);
        // The same line of the row: its position is where its own anchor point lies, so the
        // difference between the two anchors, times the row height of 100, is added.
        EXPECT_NEAR(row->getPositionY() + 100 * (c.anchorY - row->getAnchorPoint().y), viewPoint, 0.5f);
        list->removeFromParent();
    }
}

TEST_F(CustomListViewTest, AVerticalListOnAPageNeverScrollsWithItsStrip) {
    CustomListView* strip = pageStrip(3);
    CustomListView* rows = CustomListView::create();
    rows->setContentSize(Size(600, 400));
    rows->setPosition(Vec2(60, 100));  // on the first page: design (60..660, 400..800)
    for (int i = 0; i < 20; ++i) {
        Layout* row = Layout::create();
        row->setContentSize(Size(600, 80));
        rows->pushBackCustomItem(row);
    }
    strip->getItem(0)->addChild(rows);
    // The rows must be laid out before the jump, because the top depends on their total height: 20
    // x 80 = 1600 in a view of 400.
    rows->doLayout();
    rows->jumpToTop();
    et::step(1);
    const float top = y(rows);

    // Up first, then sideways: the rows own the drag.
    et::touchDown(Vec2(360, 500));
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(360, 500 + 20.0f * i));
    }
    // The finger now goes 300 points sideways and only 50 further up. Ownership was settled by the
    // first moves, so the strip must not take over.
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(360 - 60.0f * i, 600 + 10.0f * i));
    }
    // Shared by the lists as a static pointer: it names the list that owns the current drag and is
    // null again once the finger is up.
    EXPECT_EQ(CustomListView::scrollingListView_, rows);
    EXPECT_FLOAT_EQ(x(strip), 0);
    // The finger went up 150 points in total. Asking for 100 leaves room for the distance used up
    // before a touch counts as a drag.
    EXPECT_GT(y(rows), top + 100);
    et::step(10);
    et::touchUp(Vec2(60, 650));
    EXPECT_EQ(CustomListView::scrollingListView_, nullptr);
    et::step(60);
    EXPECT_FLOAT_EQ(x(strip), 0);

    // Sideways first, then up: the strip owns it and the rows stay.
    const float rested = y(rows);
    et::touchDown(Vec2(600, 500));
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(600 - 40.0f * i, 500));
    }
    for (int i = 1; i <= 5; ++i) {
        et::step(1);
        et::touchMove(Vec2(400, 500 + 30.0f * i));
    }
    EXPECT_EQ(CustomListView::scrollingListView_, strip);
    // 200 points were dragged to the left; as above, some of that may be used up before scrolling
    // starts.
    EXPECT_LT(x(strip), -150);
    EXPECT_FLOAT_EQ(y(rows), rested);
    et::touchUp(Vec2(400, 650));
    et::step(60);
    // Checked again after the release, since a list that kept some speed from the upward moves
    // would only start to run now.
    EXPECT_FLOAT_EQ(y(rows), rested);
}

TEST_F(CustomListViewTest, DestinationsOfItemsAreClampedIntoTheList) {
    CustomListView* strip = pageStrip(3);
    // The centre of page 1 is at 1080 and must come to the middle of the view at 360, so the
    // container goes to 360 - 1080 = -720.
    EXPECT_EQ(strip->getDestPositionByIndex(1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)), Vec2(-720, 0));
    // An index past the end gives the last page's destination, and a negative one below gives the
    // first page's.
    EXPECT_EQ(strip->getDestPositionByIndex(9, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)), Vec2(-1440, 0));
    EXPECT_EQ(strip->getDestPositionByIndex(-3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)), Vec2(0, 0));
    strip->startAutoScrollToDestination(Vec2(-1440, 0), 0.1f, false);
    et::step(10);
    EXPECT_NEAR(x(strip), -1440, 0.5f);
    CustomListView* empty = CustomListView::create();
    // With no items there is nothing to aim at: the destination is zero and the search answers -1,
    // so callers must check the index before using it.
    EXPECT_EQ(empty->getDestPositionByIndex(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)), Vec2::ZERO);
    EXPECT_EQ(empty->getClosestItemToPositionByTraverse(Vec2::ZERO, Vec2::ZERO), -1);
}

}  // namespace
}  // namespace lists_test
