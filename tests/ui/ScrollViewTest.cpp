/*
 * Drives a scroll view through simulated touches and stepped frames, and compares where its
 * container ends up with positions worked out by hand. A test builds a view with addView, puts the
 * container at a known place, acts, and then reads the position and the reports. The events list
 * holds the reported event codes in order, so tests clear it just before the step they check. In
 * bounds the container's x and y are zero or negative, and moving the finger up raises y. Looping
 * tests remove their view after each pass, so the next one starts alone.
 */
#include <cmath>

#include "ScrollFixture.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Layer.h"

namespace ui_test {
namespace {

using Dir = ScrollView::Direction;
using Ev = ScrollView::EventType;
using engine::Size;

constexpr float kEps = 1e-3f;

// Copies both arguments into locals, so each expression runs once although it is read twice. The
// do/while wrapper makes the macro a single statement, which the unbraced if bodies in the percent
// test rely on.
#define EXPECT_VEC_NEAR(actual, expected)          \
    do {                                           \
        const Vec2 a_ = (actual), e_ = (expected); \
        EXPECT_NEAR(a_.x, e_.x, kEps) << "x";      \
        EXPECT_NEAR(a_.y, e_.y, kEps) << "y";      \
    } while (0)

// The view in these tests: 300 x 400 at (100, 100), so it spans design x
// 100..400 and y 100..500.
const Vec2 kInside(250, 300);

// The top edge, y plus height, stays put, and y is then clamped between view height minus
// container height and 0. From y -300 and height 1000 the top is at 700: growing to 1200 gives 700
// - 1200 = -500, while shrinking to 500 gives 200, which is clamped to 0.
TEST_F(ScrollTest, ResizingTheContainerKeepsItsTopLeftCornerAndStaysInBounds) {
    struct Case {
        const char* name;
        float startY;  // container y before
        float newHeight;
        // A height below the view's is raised to it: asking for 100 gives 400, which leaves 0 as
        // the only y in bounds.
        float height, y;  // after
    };
    // View 400 high, container 1000 (its y runs from -600, the top, to 0).
    const Case cases[] = {
        {"at the top, grown", -600, 1200, 1200, -800},
        {"in the middle, grown", -300, 1200, 1200, -500},
        {"in the middle, shrunk past the bottom", -300, 500, 500, 0},
        {"shrunk below the view", -300, 100, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
        EXPECT_VEC_NEAR(v->getInnerContainerPosition(), Vec2(0, -600));  // a new view shows the top
        v->setInnerContainerPosition(Vec2(0, c.startY));
        v->setInnerContainerSize(Size(300, c.newHeight));
        EXPECT_FLOAT_EQ(v->getInnerContainerSize().height, c.height);
        EXPECT_NEAR(v->getInnerContainerPosition().y, c.y, kEps);
        v->removeFromParent();
    }
}

// Vertically 0 percent is the top and y is -600 + 6 * percent, so 25 gives -450. Horizontally x is
// -6 * percent, so 50 gives -300. A percent above 100 counts as 100.
TEST_F(ScrollTest, PercentJumpsPlaceTheContainerAndReportEachMove) {
    struct Case {
        Dir direction;
        float percent;
        // Only the component along the direction is compared; the other axis must keep its -10.
        Vec2 expected;
    };
    // Container 900 x 1000 in a 300 x 400 view: x runs 0..-600, y -600..0.
    const Case cases[] = {
        {Dir::VERTICAL, 0, Vec2(0, -600)},        {Dir::VERTICAL, 25, Vec2(0, -450)},
        {Dir::VERTICAL, 100, Vec2(0, 0)},         {Dir::VERTICAL, 150, Vec2(0, 0)},
        {Dir::HORIZONTAL, 0, Vec2(0, -600)},      {Dir::HORIZONTAL, 50, Vec2(-300, -600)},
        {Dir::HORIZONTAL, 100, Vec2(-600, -600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "direction " << static_cast<int>(c.direction) << " at " << c.percent);
        ScrollView* v = addView(c.direction, 300, 400, 900, 1000);
        // In bounds on both axes and different from every target in the table, so each jump has to
        // move the container.
        v->setInnerContainerPosition(Vec2(-10, -10));
        events.clear();
        if (c.direction == Dir::VERTICAL)
            v->jumpToPercentVertical(c.percent);
        else
            v->jumpToPercentHorizontal(c.percent);
        if (c.direction == Dir::VERTICAL)
            EXPECT_VEC_NEAR(v->getInnerContainerPosition(), Vec2(-10, c.expected.y));
        if (c.direction == Dir::HORIZONTAL)
            EXPECT_VEC_NEAR(v->getInnerContainerPosition(), Vec2(c.expected.x, -10));
        EXPECT_EQ(events, std::vector<int>{9}) << "a jump reports the move once";
        events.clear();
        if (c.direction == Dir::VERTICAL)
            v->jumpToPercentVertical(c.percent);
        else
            v->jumpToPercentHorizontal(c.percent);
        EXPECT_TRUE(events.empty()) << "a jump that moves nothing reports nothing";
        v->removeFromParent();
    }
}

// At 60 frames a second, 15 frames are half of a 0.5 second scroll. Linear has then done half of
// -200 and stands at -400. Attenuated follows 1 - (1 - t)^5, so at t = 0.5 it has done 0.96875 of
// the way and stands at -493.75.
TEST_F(ScrollTest, AutoScrollRunsOverFramesAndReportsItsEnd) {
    struct Case {
        const char* name;
        Vec2 delta;
        float seconds;
        bool attenuated;
        // Finished scrolls get one frame more than their exact 30 or 15, which leaves room for
        // rounding in the summed frame times.
        int frames;      // stepped before looking
        float fraction;  // of the delta done by then
    };
    const Case cases[] = {
        {"linear, halfway", Vec2(0, -200), 0.5f, false, 15, 0.5f},
        {"attenuated, halfway", Vec2(0, -200), 0.5f, true, 15, 1 - std::pow(0.5f, 5)},
        {"linear, done", Vec2(0, -200), 0.5f, false, 31, 1},
        {"across the direction ignored", Vec2(80, 100), 0.25f, false, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
        v->setInnerContainerPosition(Vec2(0, -300));
        events.clear();
        v->startAutoScroll(c.delta, c.seconds, c.attenuated);
        EXPECT_TRUE(events.empty()) << "nothing moves before the next frame";
        et::step(c.frames);
        EXPECT_NEAR(v->getInnerContainerPosition().y, -300 + c.delta.y * c.fraction, 0.05f);
        // A vertical view drops the sideways part of the delta: in the last case the 80 across
        // does nothing, while the 100 up still takes y from -300 to -200.
        EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, 0);
        // The fraction is a constant from the table, so comparing it with 1 exactly works. It
        // marks a finished scroll, which must have stopped and reported its end once.
        EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), c.fraction == 1 ? 1 : 0);
        EXPECT_EQ(v->isAutoScrolling(), c.fraction != 1);
        v->removeFromParent();
    }
}

// Zero or negative time does not wait for a frame: the container is at its target and the reports
// are made by the time the call returns, the move first and the end last.
TEST_F(ScrollTest, AutoScrollOfNoTimeEndsAtOnceAndReportsIt) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        ScrollView* v = addView(Dir::HORIZONTAL, 300, 400, 900, 400);
        events.clear();
        v->startAutoScroll(Vec2(-120, 0), seconds, true);
        EXPECT_VEC_NEAR(v->getInnerContainerPosition(), Vec2(-120, 0));
        EXPECT_EQ(events, (std::vector<int>{9, 4, 12}));
        EXPECT_FALSE(v->isAutoScrolling());
        events.clear();
        v->startAutoScroll(Vec2::ZERO, 0, false);
        EXPECT_EQ(events, std::vector<int>{12}) << "a scroll of no length still ends";
        v->removeFromParent();
    }
}

TEST_F(ScrollTest, ADragMovesTheContainerAlongTheDirectionOnly) {
    struct Case {
        Dir direction;
        Vec2 moved;
    };
    const Case cases[] = {
        {Dir::NONE, Vec2(0, 0)},
        {Dir::VERTICAL, Vec2(0, -30)},
        {Dir::HORIZONTAL, Vec2(-20, 0)},
        {Dir::BOTH, Vec2(-20, -30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        ScrollView* v = addView(c.direction, 300, 400, 600, 1000);
        // Halfway for this container is (-150, -300), far enough from the bounds that a 20 by 30
        // drag cannot be clamped. The start is read back, so the checks rest on the displacement
        // alone.
        v->jumpToPercentBothDirection(Vec2(50, 50));
        const Vec2 start = v->getInnerContainerPosition();
        events.clear();
        // One frame: no speed, so no inertia afterwards.
        et::drag(kInside, kInside + Vec2(-20, -30));
        EXPECT_VEC_NEAR(v->getInnerContainerPosition() - start, c.moved);
        if (c.direction == Dir::NONE) {
            EXPECT_TRUE(events.empty());
        } else {
            // Stops the test when nothing was reported, because front() and back() must not be
            // called on an empty vector.
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.front(), 10);
            EXPECT_EQ(events.back(), 11);
            EXPECT_EQ(count(Ev::CONTAINER_MOVED), 4);  // one a move
        }
        et::step(20);
        SCOPED_TRACE("no speed, no inertia");
        EXPECT_VEC_NEAR(v->getInnerContainerPosition() - start, c.moved);
        v->removeFromParent();
    }
}

// At the top y is at its lowest, -600, so a downward pull of 100 goes straight past the bound.
// With bounce on, that distance counts half, giving -650, and a timed scroll brings the container
// back. With bounce off it is held at -600.
TEST_F(ScrollTest, PastABoundTheDragStopsOrStretchesAndBouncesBack) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);  // at the top: y -600
        v->setBounceEnabled(bounce);
        events.clear();
        et::drag(kInside, kInside + Vec2(0, -100));  // content pulled down past its top
        EXPECT_NEAR(v->getInnerContainerPosition().y, bounce ? -650 : -600, kEps);
        EXPECT_EQ(count(Ev::BOUNCE_TOP), bounce ? 1 : 0);
        et::advance(ScrollView::kBounceBackSeconds);
        EXPECT_NEAR(v->getInnerContainerPosition().y, -600, kEps);
        EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), bounce ? 1 : 0);
        EXPECT_EQ(count(Ev::SCROLLING_ENDED), bounce ? 1 : 0) << "at rest once the bounce is over";
        v->removeFromParent();
    }
}

// The release turns the finger's speed into an attenuated scroll. The curve 1 - (1 - t)^5 starts
// with slope 5, so a scroll of length d over T seconds leaves at 5 * d / T. For that to be 1800
// points a second, d must be 1800 * T / 5, and T is the speed over kInertiaDeceleration.
TEST_F(ScrollTest, AFlingCoastsAtTheSpeedOfTheMovesAndSlowsToAStop) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 3000);  // y -2600 at the top
    // 30 points a frame for 10 frames: 1800 points a second.
    et::dragOverFrames(Vec2(250, 150), Vec2(250, 450), 10, 1);
    EXPECT_NEAR(v->getInnerContainerPosition().y, -2300, kEps);
    ASSERT_TRUE(v->isAutoScrolling());
    const float seconds = 1800.0f / ScrollView::kInertiaDeceleration;
    const float travel = 1800.0f * seconds / 5;
    float last = v->getInnerContainerPosition().y;
    float lastStep = 1e9f;
    int frames = 0;
    // The cap keeps a coast that fails to stop from hanging the test.
    while (v->isAutoScrolling() && frames < 200) {
        et::step(1);
        ++frames;
        const float stepMoved = v->getInnerContainerPosition().y - last;
        last = v->getInnerContainerPosition().y;
        if (frames == 1) {
            // One frame at 1800 points a second is 30 points; the tolerance covers the slowing
            // within that frame.
            EXPECT_NEAR(stepMoved, 1800.0f / 60, 1.5f) << "it leaves at the finger's speed";
        }
        EXPECT_LE(stepMoved, lastStep + kEps) << "frame " << frames << ": it only slows";
        lastStep = stepMoved;
    }
    EXPECT_EQ(frames, et::framesFor(seconds));
    EXPECT_NEAR(v->getInnerContainerPosition().y, -2300 + travel, 0.01f);
    EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), 1);
    EXPECT_EQ(events.back(), 11) << "at rest after the coast";
}

// Each case makes the same ten 30 point moves, ending at -2600 + 300 = -2300, but takes away one
// thing a fling needs: time between the moves, movement just before lifting, or the inertia
// setting.
TEST_F(ScrollTest, NoFlingWithoutSpeedOrInertia) {
    struct Case {
        const char* name;
        bool inertia;
        int framesPerMove;
        int heldFrames;  // still before lifting
    };
    const Case cases[] = {
        {"moves within one frame", true, 0, 0},
        {"held still before lifting", true, 1, 7},
        {"inertia off", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 3000);
        v->setInertiaScrollEnabled(c.inertia);
        et::touchDown(Vec2(250, 150));
        for (int i = 1; i <= 10; ++i) {
            et::step(c.framesPerMove);
            et::touchMove(Vec2(250, 150 + 30.0f * i));
        }
        et::step(c.heldFrames);
        et::touchUp(Vec2(250, 450));
        EXPECT_FALSE(v->isAutoScrolling());
        et::step(10);
        EXPECT_NEAR(v->getInnerContainerPosition().y, -2300, kEps);
        v->removeFromParent();
    }
}

// The drag itself ends at -50, still in bounds, so reaching 0 is left to the fling. With bounce
// the way back is a second timed scroll, hence two AUTOSCROLL_ENDED reports, but the view comes to
// rest once and reports SCROLLING_ENDED once.
TEST_F(ScrollTest, AFlingAgainstABoundStopsThereOrBouncesBack) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
        v->setBounceEnabled(bounce);
        v->setInnerContainerPosition(Vec2(0, -350));
        events.clear();
        et::dragOverFrames(Vec2(250, 150), Vec2(250, 450), 10, 1);  // up 300, then far past y 0
        et::advance(3);
        EXPECT_NEAR(v->getInnerContainerPosition().y, 0, kEps);
        EXPECT_FALSE(v->isAutoScrolling());
        EXPECT_EQ(count(Ev::SCROLL_TO_BOTTOM), 1);
        EXPECT_EQ(count(Ev::BOUNCE_BOTTOM), bounce ? 1 : 0);
        EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), bounce ? 2 : 1) << "the fling, then the bounce back";
        EXPECT_EQ(count(Ev::SCROLLING_ENDED), 1);
        v->removeFromParent();
    }
}

// A swallowing child widget in the container, as a button in a list is.
engine::ui::Widget* addButton(ScrollView* v, const Vec2& at) {
    auto* b = engine::ui::Widget::create();
    b->setContentSize(Size(200, 100));
    b->setTouchEnabled(true);
    b->setPosition(at);
    // The view passes the button on to its inner container, so the position is in container
    // coordinates and the button moves along when the view scrolls.
    v->addChild(b);
    return b;
}

// A press on the child stays the child's until the finger has moved past a small offset; then the
// view takes the touch over and scrolls. The button is off for the rest of that touch but still
// gets its ENDED.
TEST_F(ScrollTest, AChildHandsItsDragToTheViewPastTheFocusOffset) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
    v->setInnerContainerPosition(Vec2(0, -300));
    // Centre at container (150, 500): design (250, 300), as the view sits.
    engine::ui::Widget* b = addButton(v, Vec2(150, 500));
    std::vector<engine::ui::Widget::TouchEventType> phases;
    b->addTouchEventListener(
        [&](engine::Ref*, engine::ui::Widget::TouchEventType t) { phases.push_back(t); });

    et::touchDown(kInside);
    et::touchMove(kInside + Vec2(0, 3));
    EXPECT_NEAR(v->getInnerContainerPosition().y, -300, kEps) << "within the offset nothing scrolls";
    EXPECT_TRUE(b->isHighlighted());
    // The distance counts from the press and not from the last move, so y becomes -300 + 30 =
    // -270, where counting from the earlier 3 would give -273.
    et::touchMove(kInside + Vec2(0, 30));
    EXPECT_NEAR(v->getInnerContainerPosition().y, -270, kEps) << "the whole way from the press";
    EXPECT_TRUE(b->isTouchTakenOver());
    EXPECT_FALSE(b->isHighlighted());
    et::touchMove(kInside + Vec2(0, 10));  // back onto the button: it stays off
    EXPECT_FALSE(b->isHighlighted());
    // The finger went back 20, from -270 to -290. If the move were applied both through the child
    // and by the view itself, y would be -310.
    EXPECT_NEAR(v->getInnerContainerPosition().y, -290, kEps) << "each move handled once";
    et::touchUp(kInside + Vec2(0, 10));
    EXPECT_EQ(phases.back(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(v->isScrolling());

    et::tap(kInside);
    EXPECT_FALSE(b->isTouchTakenOver()) << "the next touch is the button's again";
}

// The drag is interrupted before the finger lifts, once by taking the child away and once by
// taking the view off the stage. What is left of it must neither start a coast nor block the next
// drag.
TEST_F(ScrollTest, ADragCutShortUnseenGivesWayToTheNext) {
    for (bool viewLeaves : {false, true}) {
        SCOPED_TRACE(viewLeaves ? "the view left the stage" : "the child went away");
        ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
        v->setInnerContainerPosition(Vec2(0, -300));
        engine::ui::Widget* b = addButton(v, Vec2(150, 500));
        et::touchDown(kInside);
        et::touchMove(kInside + Vec2(0, 30));
        ASSERT_TRUE(v->isScrolling());
        if (viewLeaves) {
            // Removing the view gives up its parent's reference, so this one keeps it alive until
            // the scene holds it again. The release may only follow after that.
            v->retain();
            v->removeFromParent();
            scene->addChild(v);
            v->release();
        } else {
            b->removeFromParent();
        }
        et::touchUp(kInside + Vec2(0, 30));
        EXPECT_FALSE(v->isAutoScrolling());
        const float y = v->getInnerContainerPosition().y;
        et::drag(kInside, kInside + Vec2(0, 20));
        EXPECT_NEAR(v->getInnerContainerPosition().y, y + 20, kEps);
        v->removeFromParent();
    }
}

TEST_F(ScrollTest, ADisabledViewTakesNoHandedOnDrag) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
    v->setInnerContainerPosition(Vec2(0, -300));
    engine::ui::Widget* b = addButton(v, Vec2(150, 500));
    v->setTouchEnabled(false);
    // The drag starts on the button and goes far past the offset, so only the view's disabled
    // touch keeps it from being handed on.
    et::drag(kInside, kInside + Vec2(0, 60));
    EXPECT_NEAR(v->getInnerContainerPosition().y, -300, kEps);
    EXPECT_FALSE(b->isTouchTakenOver());
}

// Both widgets lie under kInside, and the one behind counts the presses that get past the view.
TEST_F(ScrollTest, TheViewClaimsInsideItselfAndSwallowsUnlessToldNot) {
    // A widget under the whole screen, drawn below the view.
    auto* back = engine::ui::Widget::create();
    back->setContentSize(Size(720, 1280));
    back->setAnchorPoint(Vec2::ZERO);
    back->setTouchEnabled(true);
    back->setSwallowTouches(false);
    scene->addChild(back, -1);
    int backTouches = 0;
    back->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType t) {
        if (t == engine::ui::Widget::TouchEventType::BEGAN) ++backTouches;
    });
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);

    et::tap(kInside);
    EXPECT_EQ(backTouches, 0) << "swallowed inside the view";
    et::tap(Vec2(50, 50));
    EXPECT_EQ(backTouches, 1) << "outside the view it is not the view's";
    v->setSwallowTouches(false);
    et::tap(kInside);
    EXPECT_EQ(backTouches, 2);
}

// The moves fall within one frame, so there is no speed, no coast, and the end of scrolling is the
// only report. The container stays at -300 + 40 = -260, and the next drag of 20 brings it to -240.
TEST_F(ScrollTest, ACancelEndsTheDragAsAReleaseDoes) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
    v->setInnerContainerPosition(Vec2(0, -300));
    et::touchDown(kInside);
    et::touchMove(kInside + Vec2(0, 40));
    ASSERT_TRUE(v->isScrolling());
    events.clear();
    et::touchCancel(kInside + Vec2(0, 40));
    EXPECT_FALSE(v->isScrolling());
    EXPECT_EQ(events, std::vector<int>{11});
    et::drag(kInside, kInside + Vec2(0, 20));
    EXPECT_NEAR(v->getInnerContainerPosition().y, -240, kEps) << "the next drag is taken";
}

// The view's addChild passes children on to the inner container, with the container itself as the
// exception, since it cannot be its own child. removeAllChildren empties the container but leaves
// it attached.
TEST_F(ScrollTest, ChildrenGoIntoTheInnerContainerWhichStays) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
    auto* n = engine::Node::create();
    v->addChild(n);
    EXPECT_EQ(n->getParent(), v->getInnerContainer());
    v->addChild(v->getInnerContainer());
    EXPECT_EQ(v->getInnerContainer()->getParent(), v) << "the container is not routed into itself";
    v->removeAllChildren();
    EXPECT_EQ(v->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(v->getInnerContainer()->getParent(), v);
}

// The bar's length is the visible share of the track: 392 * 400 / 1000 = 156.8. The other 0.6,
// 235.2 points, is how far it can travel. At the top it spans 239.2 to 396, which is 4 short of
// the view's upper edge, and at the bottom it starts at 4.
TEST_F(ScrollTest, TheScrollBarShowsTheViewsShareAndFollowsTheContainer) {
    ScrollView* v = addView(Dir::VERTICAL, 300, 400, 300, 1000);
    EXPECT_EQ(v->getVerticalScrollBar(), nullptr);
    v->setScrollBarEnabled(true);
    engine::LayerColor* bar = v->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(v->getHorizontalScrollBar(), nullptr) << "a vertical view has one bar";
    const float track = 400 - 2 * 4;
    EXPECT_NEAR(bar->getContentSize().height, track * 0.4f, kEps);
    EXPECT_NEAR(bar->getPositionX(), 300 - 4 - 4, kEps);
    EXPECT_NEAR(bar->getPositionY(), 4 + track * 0.6f, kEps) << "at the top";
    v->jumpToBottom();
    EXPECT_NEAR(bar->getPositionY(), 4, kEps);
    EXPECT_TRUE(std::find(v->getChildren().begin(), v->getChildren().end(), bar) == v->getChildren().end())
        << "the bar is not one of the children";
}

}  // namespace
}  // namespace ui_test
