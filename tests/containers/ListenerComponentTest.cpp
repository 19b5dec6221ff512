// The listener component: a link tap must begin and end on the node, the
// touch goes on to others, an empty handler, a handler that lets the
// component go, and a component no node took.
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "qorCore/widgets/ListenerComponent.h"
#include "tests/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using kx::ListenerComponent;

// Drives the listener component with raw screen touches and watches two counters: the handler's
// own calls, and a swallowing listener on a lower node that shows whether the touch went on. SetUp
// places a 100 x 50 link node above that lower node. attach() gives the link a component, and
// press() sends one whole begin, move and end sequence through the view. The later tests take away
// the node, the component or its owner between presses, so the order of stepping and pressing
// matters in them.
class ListenerComponentTest : public ContainersTest {
protected:
    void SetUp() override {
        ContainersTest::SetUp();
        // Screen pixels unlike design points: 1.5 pixels a point.
        view->setFrameSize(1080, 1920);
        // 1080 / 720 and 1920 / 1280 are both 1.5, so the design area fills the frame with no bars
        // and one factor serves both axes.
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        link = engine::Node::create();
        link->setContentSize(engine::Size(100, 50));
        link->setPosition(engine::Vec2(200, 300));  // covers 200..300 x 300..350
        scene->addChild(link, 5);
        // A listener beneath that takes every touch.
        beneath = engine::Node::create();
        scene->addChild(beneath, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Since it swallows and sits at z 0 under the link's 5, its count rises only if nothing
        // above it kept the touch.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++beneathTouches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, beneath);
    }
    // The link is both the target handed to create() and the node that owns the component. The raw
    // pointer returned is good only while the link, or some other holder, keeps the component.
    ListenerComponent* attach(ListenerComponent::Handler handler) {
        ListenerComponent* c = ListenerComponent::create(link, "https://example.org/a", std::move(handler));
        EXPECT_TRUE(link->addComponent(c));
        return c;
    }
    // A finger down at one design point and up at another, in screen pixels.
    void press(const engine::Vec2& from, const engine::Vec2& to) {
        const intptr_t id = 1;
        // The handlers take screen pixels, so design points are converted first: x 250 becomes
        // pixel 375. A test that passed design points straight on would miss the link.
        engine::Vec2 a = view->designToScreen(from), b = view->designToScreen(to);
        view->handleTouchesBegin(1, &id, &a.x, &a.y);
        // The move uses the same id and the end point, so the release happens where the finger
        // already is, as with a real drag.
        view->handleTouchesMove(1, &id, &b.x, &b.y);
        view->handleTouchesEnd(1, &id, &b.x, &b.y);
    }

    engine::Node* link = nullptr;
    engine::Node* beneath = nullptr;
    int beneathTouches = 0;
};

TEST_F(ListenerComponentTest, ATapCountsOnlyWhenItBeginsAndEndsOnTheNodeAndOthersStillGetIt) {
    std::vector<std::string> opened;
    ListenerComponent* c = attach([&opened](const std::string& url) { opened.push_back(url); });
    EXPECT_EQ(c->getName(), ListenerComponent::COMPONENT_NAME);
    EXPECT_EQ(link->getComponent(ListenerComponent::COMPONENT_NAME), c);
    struct Row {
        const char* name;
        engine::Vec2 from, to;
        bool opens;
    };
    // The link covers x 200 to 300 and y 300 to 350. (250, 400) lies above it and (150, 320) to
    // its left, so each mixed row fails at just one end of the touch.
    const Row rows[] = {
        {"in, in", {250, 320}, {290, 340}, true},
        {"in, out", {250, 320}, {250, 400}, false},
        {"out, in", {150, 320}, {250, 320}, false},
        {"out, out", {10, 10}, {20, 20}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opened.clear();
        const int before = beneathTouches;
        press(row.from, row.to);
        // Comparing the whole list also catches a handler called twice or given another address.
        EXPECT_EQ(opened,
                  row.opens ? std::vector<std::string>{"https://example.org/a"} : std::vector<std::string>{});
        EXPECT_EQ(beneathTouches, before + 1);  // never swallowed
    }
}

TEST_F(ListenerComponentTest, ItListensWhetherTheNodeIsShownOrOnStage) {
    int taps = 0;
    attach([&taps](const std::string&) { ++taps; });
    link->setVisible(false);
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 1);
    // Removal from the scene drops the parent's reference; this one keeps the node for the presses
    // that follow.
    engine::RefPtr<engine::Node> keep(link);
    link->removeFromParent();
    press({250, 320}, {250, 320});  // the node's own space: from (0, 0), wherever it is
    press({20, 20}, {20, 20});
    // Just one of the two presses counts: (20, 20) lies within 100 x 50 from the origin, (250,
    // 320) does not.
    EXPECT_EQ(taps, 2);
}

TEST_F(ListenerComponentTest, AnEmptyHandlerDoesNothing) {
    attach(ListenerComponent::Handler());
    press({250, 320}, {250, 320});
    // The touch still reaches the lower listener, so a missing handler neither stops the event nor
    // breaks the dispatch.
    EXPECT_EQ(beneathTouches, 1);
}

TEST_F(ListenerComponentTest, TheHandlerMayLetTheComponentGo) {
    int taps = 0;
    ListenerComponent* c = attach([this, &taps](const std::string&) {
        ++taps;
        // This drops the link's hold while the component is still inside its own callback, so it
        // must not touch freed state once the handler returns.
        link->removeComponent(ListenerComponent::COMPONENT_NAME);
    });
    std::weak_ptr<void> alive = c->lifeToken();
    // Without this step the pool would still own the component, and its removal inside the handler
    // would not be the last release.
    et::step(1);  // the pool's hold of a new component ends
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(link->getComponentCount(), 0u);
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 1);
}

TEST_F(ListenerComponentTest, OneNoNodeTookIsGoneAndUnregisteredAfterTheFrame) {
    int taps = 0;
    ListenerComponent* c =
        ListenerComponent::create(link, "https://example.org/b", [&taps](const std::string&) { ++taps; });
    // A weak token sees the end of the component without prolonging it; the raw pointer must not
    // be used after the step below.
    std::weak_ptr<void> alive = c->lifeToken();
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 1);  // live from construction
    et::step(1);
    EXPECT_TRUE(alive.expired());
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 1);
}

TEST_F(ListenerComponentTest, AGoneTargetIsNeverTouched) {
    int taps = 0;
    // Here the component outlives its target: this reference carries it past the pool's release,
    // while nothing holds the link after its removal.
    engine::RefPtr<ListenerComponent> c(
        ListenerComponent::create(link, "https://example.org/c", [&taps](const std::string&) { ++taps; }));
    link->removeFromParent();
    et::step(1);
    // The target must read as null rather than as a stale address, because the press that follows
    // still reaches a live component.
    EXPECT_EQ(c->getTarget(), nullptr);
    press({250, 320}, {250, 320});
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace containers_test
