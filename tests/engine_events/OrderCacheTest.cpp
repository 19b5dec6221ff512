// The dispatch order of scene-graph listeners is kept between events; every
// change of the draw order (z, arrival, the tree) must show in the next event.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "EventsFixture.h"

namespace events_test {
namespace {

using engine::Node;
using engine::Vec2;

// Any point would do for the order, since the recorders do not test whether a node lies under the
// finger.
const Vec2 kPoint(100, 200);

// Under the scene: `pa` holding `a`, then `b` (arrived later, so on top).
struct Tree {
    // Borrowed pointers, valid while the nodes stay in the tree or are retained by the change
    // itself.
    Node* scene;
    Node* pa;
    Node* a;
    Node* b;
};

// A change to the tree and the log expected from the next tap. Before the change the order is b,
// a; each row but the hidden node's expects it reversed, so a stale order would be caught.
struct OrderCase {
    const char* name;
    std::function<void(const Tree&)> change;
    Log after;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OrderFollowsTheDrawOrder : public EventsTest, public ::testing::WithParamInterface<OrderCase> {};

// The first tap makes the dispatcher work out an order that it could keep; the change then has to
// make that order invalid.
TEST_P(OrderFollowsTheDrawOrder, AfterAChangeBetweenEvents) {
    Node* pa = addNode();
    // Elements of a braced list are evaluated from left to right, so `a` is created before `b`,
    // and `b` arrives in the scene after `pa`.
    Tree t{scene, pa, addNode(pa), addNode()};
    // Both refuse the touch, so each tap logs just the began entries and neither listener hides it
    // from the other.
    onNode(t.a, "a", false);
    onNode(t.b, "b", false);
    et::tap(kPoint);
    // Fatal on purpose: if the starting order were wrong, the comparison after the change would
    // prove nothing.
    ASSERT_EQ(log, (Log{"b:began", "a:began"}));
    log.clear();
    GetParam().change(t);
    et::step(1);
    et::tap(kPoint);
    EXPECT_EQ(log, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrderFollowsTheDrawOrder,
    ::testing::Values(
        OrderCase{"LocalZ", [](const Tree& t) { t.b->setLocalZOrder(-1); }, {"a:began", "b:began"}},
        OrderCase{"ParentsLocalZ", [](const Tree& t) { t.pa->setLocalZOrder(1); }, {"a:began", "b:began"}},
        OrderCase{"GlobalZ", [](const Tree& t) { t.a->setGlobalZOrder(1); }, {"a:began", "b:began"}},
        OrderCase{"ArrivalByReorder",
                  [](const Tree& t) { t.scene->reorderChild(t.pa, 0); },
                  {"a:began", "b:began"}},
        OrderCase{"MovedUnderTheTopNode",
                  [](const Tree& t) {
                      // Taking the node from its parent may drop the last reference, so it is held
                      // until the new parent has it.
                      t.a->retain();
                      t.a->removeFromParentAndCleanup(false);
                      t.b->addChild(t.a);
                      t.a->release();
                  },
                  {"a:began", "b:began"}},
        OrderCase{"MovedBelowTheOther",
                  [](const Tree& t) {
                      // No listener changes: only the tree moves `b` below `a`.
                      t.b->retain();
                      // Without cleanup, since a cleanup would unregister the listener and `b`
                      // would be missing from the log.
                      t.b->removeFromParentAndCleanup(false);
                      t.pa->addChild(t.b, -1);
                      t.b->release();
                  },
                  {"a:began", "b:began"}},
        OrderCase{"HiddenNodeKeepsItsPlace",
                  [](const Tree& t) { t.b->setVisible(false); },
                  {"b:began", "a:began"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Here the set of listeners changes while the tree stays the same. The three taps give low, then
// high and low, then high alone.
TEST_F(EventsTest, OrderFollowsListenersAddedAndRemovedBetweenEvents) {
    Node* low = addNode();
    Node* high = addNode();
    auto* lowListener = onNode(low, "low", false);
    et::tap(kPoint);
    onNode(high, "high", false);
    et::tap(kPoint);
    dispatcher()->removeEventListener(lowListener);
    et::tap(kPoint);
    EXPECT_EQ(log, (Log{"low:began", "high:began", "low:began", "high:began"}));
}

}  // namespace
}  // namespace events_test
