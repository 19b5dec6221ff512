/*
 * Builds lists on a running scene and checks where items land, how far the inner container moves
 * and which scroll events are reported. Most tests get a list from addList, which pushes tagged
 * items and forces a layout, then call the list's API or inject touches and step frames. Expected
 * positions are worked out by hand from the item size and margin, so changing addList's defaults
 * shifts them. The listener installed by addView appends to the shared `events`, which tests clear
 * just before an action they want to count. The last tests use a ListView subclass that reaches
 * past the list into ScrollView.
 */
#include <cmath>

#include "ScrollFixture.h"

namespace ui_test {
namespace {

using engine::Size;
using engine::ui::ListView;
using engine::ui::Widget;
using Dir = ScrollView::Direction;
using Ev = ScrollView::EventType;
using Gravity = ListView::Gravity;
using Magnetic = ListView::MagneticType;

// Tolerance in points for positions reached by float sums or by touches converted between screen
// and design space, where exact equality would be too strict.
constexpr float kEps = 1e-3f;

class ListTest : public ScrollTest {
protected:
    // A vertical list 300 x 300 at (100, 100) of `n` items 200 x 100 with a
    // margin of 10: the container is 100 n + 10 (n - 1) high, item i's top at
    // that height - 110 i.
    ListView* addList(int n, Dir direction = Dir::VERTICAL, const Size& item = Size(200, 100),
                      float margin = 10) {
        // The container starts as large as the view; layout then grows it along the direction when
        // the items need more room.
        ListView* l = addView<ListView>(direction, 300, 300, 300, 300);
        l->setItemsMargin(margin);
        for (int i = 0; i < n; ++i) l->pushBackCustomItem(makeItem(item, i));
        // Pushing alone does not place the items. Without this call the container's size and the
        // item boxes would be stale until a frame is stepped or a position question is asked.
        l->doLayout();
        return l;
    }

    static Widget* makeItem(const Size& size, int tag, const Vec2& anchor = Vec2(0.5f, 0.5f)) {
        Widget* w = Widget::create();
        w->setContentSize(size);
        w->setAnchorPoint(anchor);
        w->setTag(tag);
        return w;
    }

    // Reads the bounding box, not the position, because the position depends on the item's anchor
    // while the box does not. The result is in the inner container's space; add the container's y
    // to get a point in the view.
    static float centreY(const Widget* w) { return w->getBoundingBox().getMidY(); }
    static float centreX(const Widget* w) { return w->getBoundingBox().getMidX(); }
};

TEST_F(ListTest, ItemsLineUpWithTheMarginAndTheGravityAcross) {
    struct Case {
        Dir direction;
        Gravity gravity;
        // Worked from 80-point items in a 300-point view: 40 puts an item against the left or
        // bottom edge, 260 (300 - 40) against the right or top, and 150 is the middle.
        float across;  // the items' centre across the direction
    };
    const Case cases[] = {
        {Dir::VERTICAL, Gravity::LEFT, 40},
        {Dir::VERTICAL, Gravity::RIGHT, 260},
        {Dir::VERTICAL, Gravity::CENTER_HORIZONTAL, 150},
        {Dir::VERTICAL, Gravity::TOP, 150},  // the other axis's kind centres
        {Dir::HORIZONTAL, Gravity::TOP, 260},
        {Dir::HORIZONTAL, Gravity::BOTTOM, 40},
        {Dir::HORIZONTAL, Gravity::CENTER_VERTICAL, 150},
        {Dir::HORIZONTAL, Gravity::LEFT, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << ", gravity "
                                        << static_cast<int>(c.gravity));
        // The list starts empty so that the gravity is in force before the first item arrives and
        // the items can be given differing anchors.
        ListView* l = addList(0, c.direction);
        l->setGravity(c.gravity);
        // Items of other anchors land on the same boxes.
        l->pushBackCustomItem(makeItem(Size(80, 80), 0, Vec2(0, 0)));
        l->pushBackCustomItem(makeItem(Size(80, 80), 1, Vec2(1, 1)));
        l->pushBackCustomItem(makeItem(Size(80, 80), 2));
        l->pushBackCustomItem(makeItem(Size(80, 80), 3));
        l->doLayout();
        // 350 in all, 50 more than the view. In a vertical list the centres fall at 310, 220, 130
        // and 40, since item 0 is at the top and y grows upwards; a horizontal list counts up from
        // 40 instead.
        const float length = 4 * 80 + 3 * 10;
        for (int i = 0; i < 4; ++i) {
            Widget* item = l->getItem(i);
            if (c.direction == Dir::VERTICAL) {
                EXPECT_NEAR(centreY(item), length - 40 - 90 * i, kEps) << "item " << i;
                EXPECT_NEAR(centreX(item), c.across, kEps) << "item " << i;
            } else {
                EXPECT_NEAR(centreX(item), 40 + 90 * i, kEps) << "item " << i;
                EXPECT_NEAR(centreY(item), c.across, kEps) << "item " << i;
            }
        }
        const Size inner = l->getInnerContainerSize();
        EXPECT_FLOAT_EQ(c.direction == Dir::VERTICAL ? inner.height : inner.width, length);
        EXPECT_FLOAT_EQ(c.direction == Dir::VERTICAL ? inner.width : inner.height, 300);
        if (c.direction == Dir::VERTICAL) {
            EXPECT_NEAR(l->getInnerContainerPosition().y, 300 - length, kEps) << "the first item at the top";
        }
        // Takes this case's list off the scene so that the next one does not lie on top of it at
        // the same place.
        l->removeFromParent();
    }
}

TEST_F(ListTest, ShortListsFillTheViewFromTheTop) {
    // Two items need only 210 points, so the container keeps the view's 300 and the items hang
    // from its top: centres at 300 - 50 = 250 and 250 - 110 = 140.
    ListView* l = addList(2);
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 300);
    EXPECT_NEAR(centreY(l->getItem(0)), 250, kEps);
    EXPECT_NEAR(centreY(l->getItem(1)), 140, kEps);
    ListView* empty = addList(0);
    EXPECT_FLOAT_EQ(empty->getInnerContainerSize().height, 300);
    EXPECT_EQ(empty->getCenterItemInCurrentView(), nullptr);
}

TEST_F(ListTest, ItemsArePushedInsertedRemovedAndFound) {
    ListView* l = addList(0);
    // Reads the order through the tags, so a whole sequence of edits can be checked with one
    // comparison.
    auto tags = [&] {
        std::vector<int> t;
        for (Widget* w : l->getItems()) t.push_back(w->getTag());
        return t;
    };
    l->pushBackCustomItem(makeItem(Size(10, 10), 1));
    l->pushBackCustomItem(makeItem(Size(10, 10), 2));
    // From {1, 2} this gives {1, 3, 2}. The next index, -5, is taken as the front and 99 as the
    // end, so a bad index on insertion still adds the item.
    l->insertCustomItem(makeItem(Size(10, 10), 3), 1);
    l->insertCustomItem(makeItem(Size(10, 10), 4), -5);
    l->insertCustomItem(makeItem(Size(10, 10), 5), 99);
    l->addChild(makeItem(Size(10, 10), 6));  // a widget added as a child is an item
    EXPECT_EQ(tags(), (std::vector<int>{4, 1, 3, 2, 5, 6}));
    Widget* three = l->getItem(2);
    EXPECT_EQ(l->getIndex(three), 2);
    EXPECT_EQ(three->getParent(), l->getInnerContainer());
    EXPECT_EQ(l->getIndex(Widget::create()), -1);
    // With six items the valid indices are 0 to 5; one past either end gives null.
    EXPECT_EQ(l->getItem(6), nullptr);
    EXPECT_EQ(l->getItem(-1), nullptr);

    // Drops tag 3, then tag 6. Index 17 is out of range and changes nothing, unlike an insertion,
    // where such an index is clamped.
    l->removeItem(2);
    l->removeLastItem();
    l->removeItem(17);
    EXPECT_EQ(tags(), (std::vector<int>{4, 1, 2, 5}));
    l->getItem(0)->removeFromParent();  // behind the list's back
    // The list catches up with a child that left on its own when it lays out, so the item order is
    // compared after this call.
    l->doLayout();
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 5}));
    l->removeAllItems();
    EXPECT_EQ(l->getItemCount(), 0);
    EXPECT_EQ(l->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListTest, LayoutWaitsForTheNextDrawOrAQuestion) {
    ListView* l = addList(0);
    Widget* a = makeItem(Size(200, 100), 0);
    l->pushBackCustomItem(a);
    EXPECT_EQ(a->getPosition(), Vec2::ZERO) << "not laid out yet";
    et::step(1);
    EXPECT_NEAR(centreY(a), 250, kEps) << "laid out before the frame drew it";
    // The margin changes after a layout has already run, so the next question has to pick up both
    // the new margin and the new item.
    l->setItemsMargin(50);
    Widget* b = makeItem(Size(200, 100), 1);
    l->pushBackCustomItem(b);
    // With a margin of 50, b's centre is 300 - 100 - 50 - 50 = 100, exactly the point asked about,
    // while a's is 150 away. The answer depends on b having been placed first.
    EXPECT_EQ(l->getClosestItemToPosition(Vec2(150, 100), Vec2(0.5f, 0.5f)), b);
    EXPECT_NEAR(centreY(b), 100, kEps) << "a question lays out first";
}

TEST_F(ListTest, JumpsToAnItemPutItsAnchorOnTheViewsPoint) {
    struct Case {
        const char* name;
        int index;
        // Both are fractions, (0, 0) for bottom left and (1, 1) for top right: `inView` picks a
        // point of the view and `onItem` the point of the item to put there.
        Vec2 inView, onItem;
        bool allowedOut;
        float y;  // the container's after the jump
    };
    // Ten items: container 1090 high, y from -790 (top) to 0.
    const Case cases[] = {
        {"centre on centre", 3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), true, 150 - 710},
        {"top on top", 2, Vec2(0, 1), Vec2(0, 1), true, 300 - 870},
        {"the last at the bottom", 9, Vec2(0.5f, 0), Vec2(0.5f, 0), true, 0},
        {"the first centred, out of bounds", 0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), true, 150 - 1040},
        {"the first centred, kept in", 0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), false, -790},
        {"no such item", 10, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), true, -300},
        {"a negative index", -1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), true, -300},
    };
    // The container's y is the view point minus the item point. Item 0's centre is at 1040, so
    // centring it needs 150 - 1040 = -890, which lies 100 beyond the top limit of -790; only the
    // case that forbids leaving the bounds stops at the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListView* l = addList(10);
        l->setMagneticAllowedOutOfBoundary(c.allowedOut);
        // A start that matches none of the real targets, so that an index without an item shows up
        // as an unmoved container. Moving here may report events of its own, hence the clear
        // before the jump.
        l->setInnerContainerPosition(Vec2(0, -300));
        events.clear();
        l->jumpToItem(c.index, c.inView, c.onItem);
        EXPECT_NEAR(l->getInnerContainerPosition().y, c.y, kEps);
        EXPECT_FLOAT_EQ(l->getInnerContainerPosition().x, 0);
        EXPECT_EQ(count(Ev::CONTAINER_MOVED), c.y == -300 ? 0 : 1);
        l->removeFromParent();
    }
}

TEST_F(ListTest, ClosestItemsToAPointAndToTheCentre) {
    ListView* l = addList(10);
    l->jumpToItem(3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));  // container y -560
    EXPECT_EQ(l->getCenterItemInCurrentView(), l->getItem(3));
    // The view's top edge is at 300 + 560 = 860 in the container. Item 2's top at 870 is 10 away
    // and item 3's at 760 is 100 away. The next check asks the same with a point in view
    // coordinates instead of a fraction.
    EXPECT_EQ(l->getClosestItemToPositionInCurrentView(Vec2(0.5f, 1), Vec2(0.5f, 1)), l->getItem(2));
    EXPECT_EQ(l->getClosestItemToPosition(Vec2(150, 299), Vec2(0.5f, 1)), l->getItem(2));
    // Halfway between the centres of items 3 (710) and 4 (600): the first wins.
    EXPECT_EQ(l->getClosestItemToPosition(Vec2(150, 655 - 560), Vec2(0.5f, 0.5f)), l->getItem(3));
}

TEST_F(ListTest, ReleasedAtRestTheListSnapsByItsMagneticType) {
    struct Case {
        Magnetic type;
        float y;  // the container's once the snap is over
    };
    // From y -530 (item 3 centred at -560, then dragged up 30).
    const Case cases[] = {
        {Magnetic::NONE, -530},  {Magnetic::CENTER, -560}, {Magnetic::BOTH_END, -550}, {Magnetic::LEFT, -560},
        {Magnetic::RIGHT, -560}, {Magnetic::TOP, -570},    {Magnetic::BOTTOM, -550},
    };
    // At -530 the view shows container y 530 to 830. Its centre, 680, is nearest item 3's 710,
    // giving -560. Its top, 830, is nearest item 2's 870, giving -570. Its bottom, 530, is nearest
    // item 4's 550, giving -550. BOTH_END takes the shorter of the last two moves, 20 against 40.
    // LEFT and RIGHT do not apply to a vertical list and act like CENTER.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ListView* l = addList(10);
        l->setMagneticType(c.type);
        l->setMagneticAllowedOutOfBoundary(false);
        l->jumpToItem(3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        events.clear();
        et::drag(Vec2(250, 250), Vec2(250, 280));  // one frame: no speed
        EXPECT_NEAR(l->getInnerContainerPosition().y, -530, kEps);
        // The snap starts on release as an auto scroll, so the container is still at -530 here and
        // arrives only after the scroll duration has been stepped.
        EXPECT_EQ(l->isAutoScrolling(), c.type != Magnetic::NONE && c.y != -530);
        et::advance(l->getScrollDuration());
        EXPECT_NEAR(l->getInnerContainerPosition().y, c.y, kEps);
        EXPECT_FALSE(l->isAutoScrolling());
        EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), c.type == Magnetic::NONE ? 0 : 1);
        l->removeFromParent();
    }
}

TEST_F(ListTest, AMagneticFlingComesToRestOnAnItem) {
    ListView* l = addList(30);  // container 3290 high
    l->setMagneticType(Magnetic::CENTER);
    // 300 points in 10 frames at 60 frames a second is 1800 points a second, the speed used in the
    // sums below.
    et::dragOverFrames(Vec2(250, 150), Vec2(250, 450), 10, 1);
    ASSERT_TRUE(l->isAutoScrolling());
    const int frames = et::framesFor(1800.0f / ScrollView::kInertiaDeceleration);
    // Stops one frame short, to show that the snap changes the distance of the fling but not its
    // duration.
    et::step(frames - 1);
    EXPECT_TRUE(l->isAutoScrolling());
    et::step(1);
    EXPECT_FALSE(l->isAutoScrolling()) << "the fling's own time, lengthened or shortened to an item";
    // The view's centre is an item's centre.
    Widget* centre = l->getCenterItemInCurrentView();
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(centreY(centre) + l->getInnerContainerPosition().y, 150, kEps);
    // Comes to -2366, far inside the range of -2990 to 0, so the limits play no part. Items repeat
    // every 110 points, which puts the nearest centred position at most 55 away.
    const float plain = -2990 + 300 + 1800.0f * 0.9f / 5;  // where the fling alone would stop
    EXPECT_NEAR(l->getInnerContainerPosition().y, plain, 55) << "within half an item of it";
    EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), 1) << "no second snap after the fling";
}

TEST_F(ListTest, ScrollsToAnItemRunForTheirTimeAndReportTheEnd) {
    ListView* l = addList(10);
    l->setScrollDuration(0.5f);
    l->scrollToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Half a second is 30 frames; after 29 the scroll must still be running and the end not yet
    // reported.
    et::step(29);
    EXPECT_TRUE(l->isAutoScrolling());
    EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), 0);
    et::step(1);
    EXPECT_NEAR(l->getInnerContainerPosition().y, 150 - (1040 - 550), kEps);
    EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), 1);
    // Emptied so that the last entry read below can only come from the scroll with zero time.
    events.clear();
    l->scrollToItem(0, Vec2(0.5f, 1), Vec2(0.5f, 1), 0);
    EXPECT_NEAR(l->getInnerContainerPosition().y, -790, kEps);
    EXPECT_EQ(events.back(), 12) << "no time: at once";
}

TEST_F(ListTest, ADraggedButtonInAListLosesItsPress) {
    ListView* l = addList(0);
    Widget* button = makeItem(Size(200, 100), 0);
    // Lets the item take the press itself; the list has to claim the touch from it once the finger
    // has moved far enough.
    button->setTouchEnabled(true);
    l->pushBackCustomItem(button);
    for (int i = 1; i < 6; ++i) l->pushBackCustomItem(makeItem(Size(200, 100), i));
    l->doLayout();
    // The first item spans the view's top 100 points (view y 200..300),
    // design y 300..400.
    et::touchDown(Vec2(250, 350));
    EXPECT_TRUE(button->isHighlighted());
    et::step(1);
    et::touchMove(Vec2(250, 375));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(button->isTouchTakenOver());
    // Six items make a container of 650, resting at 300 - 650 = -350. The full 25 points of the
    // move are applied, giving -325.
    EXPECT_NEAR(l->getInnerContainerPosition().y, 300 - 650 + 25, kEps);
    et::touchUp(Vec2(250, 375));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A subclass the way a framework list extends the engine's: the plain
// scroll-view release and fling, and horizontal overshoot up to an
// allowance that does not count as out of bounds.
class PlainList : public ListView {
public:
    // addView calls T::create() and stores the result as a T*, so the subclass needs its own; the
    // inherited one would return a plain ListView*.
    static PlainList* create() {
        auto* l = new PlainList();
        l->init();
        l->autorelease();
        return l;
    }
    // How many points past either end still count as inside; at 0 the list's own bounds apply
    // unchanged.
    float allowance = 0;
    int releases = 0;

protected:
    // The qualified call skips ListView's override, so no magnetic snap starts even when a
    // magnetic type is set. The counter shows how often a touch gets here.
    void handleReleaseLogic(engine::Touch* touch) override {
        ++releases;
        ScrollView::handleReleaseLogic(touch);  // past the list's snap
    }
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& velocity) override {
        ScrollView::startAttenuatingAutoScroll(deltaMove, velocity);
    }
    Vec2 getHowMuchOutOfBoundary(const Vec2& addition) override {
        Vec2 out = ListView::getHowMuchOutOfBoundary(addition);
        if (allowance <= 0) return out;
        // With an allowance of 120, an excess of 80 becomes zero and one of -150 becomes -30,
        // keeping its sign. Any y excess is dropped too, so a positive allowance suits horizontal
        // lists only.
        if (std::fabs(out.x) <= allowance) return Vec2::ZERO;
        return Vec2(out.x > 0 ? out.x - allowance : out.x + allowance, 0);
    }
};

class ListSubclassTest : public ListTest {
protected:
    PlainList* addPlain(Dir direction) {
        PlainList* l = addView<PlainList>(direction, 300, 300, 300, 300);
        l->setItemsMargin(10);
        for (int i = 0; i < 10; ++i)
            l->pushBackCustomItem(makeItem(direction == Dir::VERTICAL ? Size(200, 100) : Size(100, 200), i));
        l->doLayout();
        return l;
    }
};

TEST_F(ListSubclassTest, TheBaseReleaseAndFlingStayCallablePastTheList) {
    PlainList* l = addPlain(Dir::VERTICAL);
    l->setMagneticType(Magnetic::CENTER);
    l->jumpToItem(3, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    et::drag(Vec2(250, 250), Vec2(250, 280));
    EXPECT_EQ(l->releases, 1) << "one release for one touch";
    EXPECT_FALSE(l->isAutoScrolling()) << "no snap: the plain release ran";
    // The container is at -530 now. The drag adds 150 and the fling 324, ending at -56, still
    // short of the limit at 0, so the bounds do not cut the fling off.
    const float before = l->getInnerContainerPosition().y;
    et::dragOverFrames(Vec2(250, 150), Vec2(250, 300), 5, 1);  // 1800 points a second
    et::advance(1);
    const float plain = before + 150 + 1800.0f * 0.9f / 5;
    EXPECT_NEAR(l->getInnerContainerPosition().y, plain, 0.01f) << "the plain fling, unsnapped";
}

TEST_F(ListSubclassTest, AnOutOfBoundsAllowanceLetsTheDragOvershootThatFar) {
    PlainList* l = addPlain(Dir::HORIZONTAL);  // x from 0 (left) to -790
    l->allowance = 120;
    et::drag(Vec2(150, 250), Vec2(350, 250), 8);  // 200 right, past the left end
    EXPECT_NEAR(l->getInnerContainerPosition().x, 120, kEps) << "up to the allowance, then stopped";
    // Waits half a second to show that nothing pulls the container back to 0 once the finger is
    // up.
    et::step(30);
    EXPECT_NEAR(l->getInnerContainerPosition().x, 120, kEps)
        << "inside the allowance nothing is out of bounds";
}

TEST_F(ListSubclassTest, AVerticalListInsideAHorizontalStripScrollsItsOwnWay) {
    // The strip's container is three views wide, so it can scroll between 0 and -600, and the list
    // fills its first third.
    ScrollView* strip = addView(Dir::HORIZONTAL, 300, 300, 900, 300);
    ListView* inner = ListView::create();
    inner->setContentSize(Size(300, 300));
    for (int i = 0; i < 10; ++i) inner->pushBackCustomItem(makeItem(Size(200, 100), i));
    strip->addChild(inner);
    inner->doLayout();
    const float innerTop = inner->getInnerContainerPosition().y;

    et::drag(Vec2(300, 250), Vec2(200, 250));  // sideways on the inner list
    EXPECT_NEAR(strip->getInnerContainerPosition().x, -100, kEps) << "handed on to the strip";
    EXPECT_NEAR(inner->getInnerContainerPosition().y, innerTop, kEps);
    // After the strip moved by -100 the list covers design x 0 to 300, so a touch at x 200 still
    // begins on it.
    et::drag(Vec2(200, 200), Vec2(200, 260));  // up on the inner list
    EXPECT_NEAR(inner->getInnerContainerPosition().y, innerTop + 60, kEps);
    EXPECT_NEAR(strip->getInnerContainerPosition().x, -100, kEps) << "the strip does not scroll up";
}

}  // namespace
}  // namespace ui_test
