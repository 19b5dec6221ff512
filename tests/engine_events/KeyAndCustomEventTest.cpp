/*
 * Checks how key events and named custom events travel through the dispatcher that touches also
 * use. Each test registers listeners on the fixture's dispatcher, injects a key release or
 * dispatches a custom event, and compares what the callbacks recorded. Order follows priority:
 * negative fixed numbers, then scene-graph listeners, then positive fixed numbers. The last tests
 * switch the whole dispatcher off and on, and register a cloned listener in place of its original.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/runtime/EventCustom.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/runtime/EventListenerCustom.h"
#include "engine/runtime/EventListenerKeyboard.h"

namespace events_test {

using engine::Event;
using engine::EventCustom;
using engine::EventKeyboard;
using engine::EventListenerKeyboard;

// Both listeners hear the same release, the one on the scene first because a positive fixed
// priority comes after scene-graph listeners.
TEST_F(EventsTest, BackKeyReleaseReachesKeyboardListenersAsCode6) {
    std::vector<std::string> seen;
    auto* onScene = EventListenerKeyboard::create();
    onScene->onKeyReleased = [&seen](int code, Event* e) {
        EXPECT_EQ(e->getType(), Event::Type::KEYBOARD);
        seen.push_back("scene released " + std::to_string(code));
    };
    // Expected to stay silent: the injected event is a release, and an entry "pressed" would break
    // the comparison at the end.
    onScene->onKeyPressed = [&seen](int, Event*) { seen.push_back("pressed"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(onScene, scene);
    auto* late = EventListenerKeyboard::create();
    late->onKeyReleased = [&seen](int code, Event*) {
        seen.push_back("late released " + std::to_string(code));
    };
    dispatcher()->addEventListenerWithFixedPriority(late, 1);

    et::keyRelease(EventKeyboard::KEY_BACK);
    EXPECT_EQ(EventKeyboard::KEY_BACK, 6);
    EXPECT_EQ(seen, (std::vector<std::string>{"scene released 6", "late released 6"}));
}

// The second scene is created but never handed to the Director, so its listener is registered
// without being on stage. Registration alone must not be enough to hear keys.
TEST_F(EventsTest, KeyboardListenerOfAnOffStageSceneHearsNothing) {
    int calls = 0;
    auto* other = engine::Scene::create();
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&calls](int, Event*) { ++calls; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, other);
    et::keyRelease(EventKeyboard::KEY_BACK);
    EXPECT_EQ(calls, 0);
}

TEST_F(EventsTest, StopPropagationStopsKeyEvents) {
    std::vector<int> order;
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&order](int, Event* e) {
        order.push_back(1);
        e->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [&order](int, Event*) { order.push_back(2); };
    // Registered before the listener of priority -2, so the order seen comes from the priorities
    // and not from registration.
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    dispatcher()->addEventListenerWithFixedPriority(first, -2);
    et::keyRelease(EventKeyboard::KEY_BACK);
    EXPECT_EQ(order, (std::vector<int>{1}));
}

// A custom event is matched by name, so "other" stays silent during the first dispatch.
TEST_F(EventsTest, CustomEventsReachListenersOfTheirNameWithTheUserData) {
    std::vector<std::string> seen;
    int payload = 41;
    dispatcher()->addCustomEventListener("event_renderer_recreated", [&seen](Event* e) {
        // The callback gets the base type; the cast holds because this listener is called for
        // custom events alone.
        auto* custom = static_cast<EventCustom*>(e);
        seen.push_back(custom->getEventName() + " " +
                       std::to_string(*static_cast<int*>(custom->getUserData())));
    });
    dispatcher()->addCustomEventListener("other", [&seen](Event*) { seen.push_back("other"); });
    auto* onNode = engine::EventListenerCustom::create("event_renderer_recreated",
                                                       [&seen](EventCustom*) { seen.push_back("node"); });
    dispatcher()->addEventListenerWithSceneGraphPriority(onNode, addNode());

    // Passes the address of a local int as untyped user data. The callback must cast it back to
    // the same type, and the int must live until the dispatch is over.
    dispatcher()->dispatchCustomEvent("event_renderer_recreated", &payload);
    // Scene-graph priority sits before the custom listeners' fixed priority 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"node", "event_renderer_recreated 41"}));

    seen.clear();
    // Removal goes by name and takes both kinds of listener: the callback added through the
    // dispatcher and the EventListenerCustom bound to a node. The later dispatch of that name
    // therefore leaves no entry, while "other" still works.
    dispatcher()->removeCustomEventListeners("event_renderer_recreated");
    dispatcher()->dispatchCustomEvent("event_renderer_recreated", &payload);
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(seen, (std::vector<std::string>{"other"}));
}

TEST_F(EventsTest, CustomListenerMayRemoveItselfWhileCalled) {
    int calls = 0;
    // Declared before the registration because the callback captures it by reference and reads it
    // when called, by which time the assignment below has been made.
    engine::EventListener* self = nullptr;
    self = dispatcher()->addCustomEventListener("once", [&](Event*) {
        ++calls;
        dispatcher()->removeEventListener(self);
    });
    dispatcher()->dispatchCustomEvent("once");
    dispatcher()->dispatchCustomEvent("once");
    EXPECT_EQ(calls, 1);
}

// One listener for each kind of event, so that a switch that missed one path would show in the
// sum.
TEST_F(EventsTest, DisabledDispatcherDropsEveryKindOfEvent) {
    int touches = 0, keys = 0, customs = 0;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, which claims it.
    touch->onTouchBegan = [&touches](engine::Touch*, Event*) { return ++touches, true; };
    dispatcher()->addEventListenerWithFixedPriority(touch, 1);
    auto* key = EventListenerKeyboard::create();
    key->onKeyReleased = [&keys](int, Event*) { ++keys; };
    dispatcher()->addEventListenerWithFixedPriority(key, 1);
    dispatcher()->addCustomEventListener("c", [&customs](Event*) { ++customs; });

    dispatcher()->setEnabled(false);
    EXPECT_FALSE(dispatcher()->isEnabled());
    et::tap(engine::Vec2(10, 10));
    et::keyRelease(EventKeyboard::KEY_BACK);
    dispatcher()->dispatchCustomEvent("c");
    EXPECT_EQ(touches + keys + customs, 0);

    dispatcher()->setEnabled(true);
    // A tap is a touch down followed by an up. The count is raised in the began callback alone, so
    // one tap gives 1.
    et::tap(engine::Vec2(10, 10));
    et::keyRelease(EventKeyboard::KEY_BACK);
    dispatcher()->dispatchCustomEvent("c");
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(customs, 1);
}

// A clone takes over the callbacks and the swallow flag but not the registration, so it can be
// added to another node by itself.
TEST_F(EventsTest, ClonedListenerIsAnUnregisteredCopy) {
    auto* original = recorder("copy", true, true);
    dispatcher()->addEventListenerWithSceneGraphPriority(original, addNode());
    auto* copy = original->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    // With the original gone, each phase can be logged once only by the copy.
    dispatcher()->removeEventListener(original);
    dispatcher()->addEventListenerWithSceneGraphPriority(copy, addNode());
    et::tap(engine::Vec2(10, 10));
    EXPECT_EQ(log, (Log{"copy:began", "copy:ended"}));
}

}  // namespace events_test
