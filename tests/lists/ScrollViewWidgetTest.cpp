// The framework's scroll view: children laid in lines inside the engine
// scroll view, the inner view kept out of its own children.
#include "qorCore/widgets/UIScrollView.h"
#include "tests/lists/ListsFixture.h"

namespace lists_test {
namespace {

using kx::UIScrollView;
using Direction = UIScrollView::Direction;

// Checks where the framework's scroll view places its children and which settings it hands to the
// engine view inside it. The tests build a widget through the fixture's helpers, add plain nodes
// of known size, and compare positions and inner container size with sums worked out by hand.
// Children go into the engine view's inner container, while the engine view is the widget's own
// single direct child. Layout follows each add or remove unless auto layout is off, when it waits
// for an explicit call.
class ScrollViewWidgetTest : public ListsTest {
protected:
    // The expected coordinates rest on the default size: x 150 is half of 300, and 50 is the least
    // height the inner container takes.
    UIScrollView* make(Direction direction, const Size& size = Size(300, 50)) {
        UIScrollView* v = UIScrollView::create(size, direction);
        scene->addChild(v);
        return v;
    }
    static engine::Node* child(float w, float h) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(Size(w, h));
        return n;
    }
};

// Each row's centre is the sum of the rows before it plus half its own height: 40 / 2 = 20, 40 +
// 60 / 2 = 70, 100 + 40 / 2 = 120. The heights add up to the inner height of 140.
TEST_F(ScrollViewWidgetTest, ThreeRowsOfFortySixtyFortyCentreAtTwentySeventyAndOneTwenty) {
    UIScrollView* v = make(Direction::VERTICAL);
    EXPECT_EQ(v->getPerLineCount(), 1);
    EXPECT_EQ(v->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(v->isInertiaScrollEnabled());
    EXPECT_TRUE(v->isBounceEnabled());
    EXPECT_FALSE(v->isSwallowTouches());
    engine::Node* a = child(100, 40);
    engine::Node* b = child(100, 60);
    engine::Node* c = child(100, 40);
    v->addChild(a);
    // Rows follow the order of the calls, not the z order: b has the highest z and still takes the
    // middle row.
    v->addChild(b, 3);
    v->addChild(c, 0, "c");
    EXPECT_EQ(a->getPosition(), Vec2(150, 20));
    EXPECT_EQ(b->getPosition(), Vec2(150, 70));
    EXPECT_EQ(c->getPosition(), Vec2(150, 120));
    EXPECT_EQ(v->getInnerContainerSize(), Size(300, 140));
    EXPECT_EQ(a->getParent(), v->getScrollView()->getInnerContainer());
    EXPECT_EQ(b->getLocalZOrder(), 3);
    EXPECT_EQ(c->getName(), "c");
}

// A spacing of 10 leaves 5 before the first row, between neighbours and after the last. The
// centres are 5 + 20 = 25, 45 + 5 + 30 = 80 and 110 + 5 + 20 = 135, and the height is 140 + 4 * 5
// = 160.
TEST_F(ScrollViewWidgetTest, SpacingPutsHalfAGapAroundEveryLine) {
    UIScrollView* v = make(Direction::VERTICAL);
    v->setSpacing(10);
    // Without this the first add would already place its node, and the check for an untouched
    // position would fail.
    v->setAutoLayout(false);
    engine::Node* nodes[] = {child(100, 40), child(100, 60), child(100, 40)};
    for (engine::Node* n : nodes) v->addChild(n);
    EXPECT_EQ(nodes[0]->getPosition(), Vec2::ZERO);  // no layout yet
    v->doLayout();
    EXPECT_EQ(nodes[0]->getPositionY(), 25);
    EXPECT_EQ(nodes[1]->getPositionY(), 80);
    EXPECT_EQ(nodes[2]->getPositionY(), 135);
    EXPECT_EQ(v->getInnerContainerSize().height, 160);
}

TEST_F(ScrollViewWidgetTest, AlignmentPlacesAShortLineAcrossTheDirection) {
    struct Case {
        Direction direction;
        int alignment;
        Vec2 position;  // of a 100 x 40 child in a view of 300 x 50
    };
    // In a vertical view alignment 0, 1, 2 moves the child left, centre, right: x is 50, 150 or
    // 300 - 50 = 250. In a horizontal view it goes from top to bottom: y is 50 - 20 = 30, then 25,
    // then 20.
    const Case cases[] = {
        {Direction::VERTICAL, 0, {50, 20}},   {Direction::VERTICAL, 1, {150, 20}},
        {Direction::VERTICAL, 2, {250, 20}},  {Direction::HORIZONTAL, 0, {50, 30}},
        {Direction::HORIZONTAL, 1, {50, 25}}, {Direction::HORIZONTAL, 2, {50, 20}},
        {Direction::BOTH, 0, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.direction)) + "/" + std::to_string(c.alignment));
        // A new view for each case keeps the child on the first line; in a shared view it would
        // land after the earlier ones.
        UIScrollView* v = make(c.direction);
        v->setAlignment(c.alignment);
        engine::Node* n = child(100, 40);
        v->addChild(n);
        EXPECT_EQ(n->getPosition(), c.position);
        EXPECT_EQ(v->getInnerContainerSize(), Size(300, 50));  // one line: the view is larger
    }
    // Columns advance rightward.
    UIScrollView* v = make(Direction::HORIZONTAL, Size(100, 50));
    engine::Node* a = child(40, 10);
    // The fraction is dropped before the centre is taken: 40 + 60 / 2 = 70, where 60.7 would give
    // 70.35. The total of 100 then just fits the view, so the inner container does not grow.
    engine::Node* b = child(60.7f, 10);
    v->addChild(a);
    v->addChild(b);
    EXPECT_EQ(a->getPositionX(), 20);
    EXPECT_EQ(b->getPositionX(), 70);  // thickness in whole points: 60
    EXPECT_EQ(v->getInnerContainerSize(), Size(100, 50));
}

TEST_F(ScrollViewWidgetTest, RemovingAChildReLaysTheOthersWithoutAGap) {
    UIScrollView* v = make(Direction::VERTICAL);
    engine::Node* a = child(100, 40);
    engine::Node* b = child(100, 60);
    engine::Node* c = child(100, 40);
    v->addChild(a);
    v->addChild(b);
    v->addChild(c);
    // c moves down from 120 to 40 + 20 = 60, and the inner height shrinks from 140 to 80, still
    // above the view's 50.
    v->removeChild(b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(a->getPositionY(), 20);
    EXPECT_EQ(c->getPositionY(), 60);
    EXPECT_EQ(v->getInnerContainerSize().height, 80);
    EXPECT_EQ(v->getScrollChildren(), (std::vector<engine::Node*>{a, c}));
}

TEST_F(ScrollViewWidgetTest, TheInnerViewIsNeverItsOwnChildAndSurvivesRemovingAll) {
    UIScrollView* v = make(Direction::VERTICAL);
    engine::ui::ScrollView* inner = v->getScrollView();
    ASSERT_EQ(v->getChildren().size(), 1u);
    EXPECT_EQ(v->getChildren().front(), inner);
    v->addChild(inner);  // already the widget's: nothing
    v->addChild(inner, 1, 2);
    EXPECT_EQ(inner->getParent(), v);
    EXPECT_TRUE(v->getScrollChildren().empty());
    v->removeChild(inner);  // not a scrolled child: kept
    EXPECT_EQ(inner->getParent(), v);

    v->addChild(child(100, 40));
    v->addChild(child(100, 40));
    v->removeAllChildren();
    EXPECT_TRUE(v->getScrollChildren().empty());
    EXPECT_EQ(inner->getParent(), v);
    EXPECT_EQ(v->getChildren().size(), 1u);
    // The layout starts afresh after the removal: y is 20, not the 100 that two leftover rows of
    // 40 would give.
    engine::Node* again = child(100, 40);
    v->addChild(again);
    EXPECT_EQ(again->getParent(), inner->getInnerContainer());
    EXPECT_EQ(again->getPositionY(), 20);
    et::step(2);
}

TEST_F(ScrollViewWidgetTest, SizeAndScrollSettingsReachTheInnerView) {
    UIScrollView* v = make(Direction::VERTICAL);
    v->setContentSize(Size(200, 80));
    EXPECT_EQ(v->getScrollView()->getContentSize(), Size(200, 80));
    v->setDirection(Direction::HORIZONTAL);
    EXPECT_EQ(v->getDirection(), Direction::HORIZONTAL);
    // Bounce, inertia and touch swallowing are set to the opposite of their defaults, so a setter
    // that did nothing would show.
    v->setBounceEnabled(false);
    v->setInertiaScrollEnabled(false);
    v->setScrollBarEnabled(true);
    v->setSwallowTouches(true);
    EXPECT_FALSE(v->getScrollView()->isBounceEnabled());
    EXPECT_FALSE(v->getScrollView()->isInertiaScrollEnabled());
    EXPECT_TRUE(v->isScrollBarEnabled());
    EXPECT_TRUE(v->getScrollView()->isSwallowTouches());
    v->setInnerContainerSize(Size(400, 80));
    // A 400 wide container in a 200 wide view can scroll from 0 to -200, so -50 lies within the
    // range.
    v->setInnerContainerPosition(Vec2(-50, 0));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(-50, 0));
}

}  // namespace
}  // namespace lists_test
