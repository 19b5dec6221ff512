// Several fingers in one report, as the platform sends them.

#include "EventsFixture.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/testing/TouchInjector.h"

namespace events_test {
namespace {

using engine::Vec2;

// Adds nothing to the fixture; it just gives these tests a suite name of their own.
class TouchBatchTest : public EventsTest {};

// A batch must reach the all-at-once listener as a single call with its touches in the order
// reported, not as one call for each finger.
TEST_F(TouchBatchTest, AllFingersOfABatchArriveTogetherInTheirOrder) {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    std::vector<std::vector<Vec2>> began, ended;
    // Builds a callback that appends one list of points for each call. The outer size thus counts
    // calls and the inner size counts fingers. It stores a pointer to the target vector, which has
    // to outlive the listener's use.
    auto record = [](std::vector<std::vector<Vec2>>* into) {
        return [into](const std::vector<engine::Touch*>& touches, engine::Event*) {
            std::vector<Vec2> points;
            for (engine::Touch* t : touches) points.push_back(t->getLocation());
            into->push_back(points);
        };
    };
    listener->onTouchesBegan = record(&began);
    listener->onTouchesEnded = record(&ended);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    et::touches(et::TouchPhase::Down, {{3, Vec2(100, 200)}, {7, Vec2(300, 400)}});
    ASSERT_EQ(began.size(), 1u) << "one call for the batch";
    EXPECT_EQ(began[0], (std::vector<Vec2>{Vec2(100, 200), Vec2(300, 400)}))
        << "the first touch is the first finger";
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getActiveTouchCount(), 2u);

    // The same fingers by screen points: the default view maps them one to
    // one, y down.
    et::touchesAtScreen(et::TouchPhase::Up, {{7, Vec2(300, 1280 - 400)}, {3, Vec2(100, 1280 - 200)}});
    // Fatal, because the next check reads element 0. The fingers were lifted in the reverse order,
    // 7 before 3, so the points are reversed too.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], (std::vector<Vec2>{Vec2(300, 400), Vec2(100, 200)}));
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher()->getActiveTouchCount(), 0u);
}

}  // namespace
}  // namespace events_test
