/*
 * Checks that a node holds one component per name, that a component belongs to one node at a time,
 * and that the node frees it when it goes itself. LoggedComponent writes its calls into the
 * fixture's log, and weak pointers to a life token show when a component dies without keeping it
 * alive.
 */
#include "CoreFixture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/testing/FrameDriver.h"
#include "tests/support/LogCapture.h"

namespace core_test {
namespace {

using engine::Component;
using engine::Node;

// Writes its add and remove into a log, with the owner it had then.
class LoggedComponent : public Component {
public:
    // The log must not be null and must outlive the component: onAdd and onRemove write to it
    // unchecked, the latter even while the owning node is being destroyed.
    static LoggedComponent* create(const std::string& name, Log* log) {
        auto* c = new LoggedComponent();
        c->init();
        c->setName(name);
        c->_log = log;
        c->autorelease();
        return c;
    }
    void onAdd() override {
        _log->push_back(getName() + ".add " + (getOwner() ? getOwner()->getName() : "-"));
    }
    void onRemove() override {
        _log->push_back(getName() + ".remove " + (getOwner() ? getOwner()->getName() : "-"));
    }

private:
    Log* _log = nullptr;
};

TEST_F(CoreTest, ANodeHoldsOneComponentOfEachName) {
    testsupport::LogCapture logs;
    Node* n = Node::create();
    n->setName("n");
    n->retain();
    LoggedComponent* a = LoggedComponent::create("a", &log);
    EXPECT_TRUE(n->addComponent(a));
    EXPECT_EQ(a->getOwner(), n);
    EXPECT_EQ(n->getComponent("a"), a);
    EXPECT_EQ(n->getComponent("b"), nullptr);

    EXPECT_FALSE(n->addComponent(LoggedComponent::create("a", &log))) << "a second of the name";
    Node* other = Node::create();
    EXPECT_FALSE(other->addComponent(a)) << "it belongs to one node";
    EXPECT_FALSE(n->addComponent(nullptr));
    // One error for each refusal: the duplicate name, the component owned elsewhere and the null.
    EXPECT_EQ(logs.errors("addComponent"), 3) << logs.all();
    a->setName("renamed");
    EXPECT_EQ(a->getName(), "a") << "the name it is held by stays";
    EXPECT_EQ(n->getComponentCount(), 1u);

    EXPECT_TRUE(n->removeComponent("a"));
    EXPECT_FALSE(n->removeComponent("a"));
    EXPECT_EQ(a->getOwner(), nullptr);
    // The refused second "a" leaves no line, and onRemove still sees its owner, which is cleared
    // only afterwards.
    EXPECT_EQ(log, (Log{"a.add n", "a.remove n"}));
    n->release();
}

TEST_F(CoreTest, ComponentsLiveWithTheirNodeAndAreFreedWhenNoneTakesThem) {
    bool nodeGone = false;
    auto* n = Logged<Node>::create("n", &log, &nodeGone);
    n->retain();
    // Keeps just the weak token, so the pool has the only reference.
    std::weak_ptr<void> held = LoggedComponent::create("held", &log)->lifeToken();
    auto* kept = LoggedComponent::create("kept", &log);
    n->addComponent(kept);
    std::weak_ptr<void> keptAlive = kept->lifeToken();

    engine::AutoreleasePool::instance().clear();  // the end of the frame
    EXPECT_TRUE(held.expired()) << "taken by no node";
    EXPECT_FALSE(keptAlive.expired()) << "retained by its node";

    log.clear();
    n->release();
    EXPECT_TRUE(nodeGone);
    EXPECT_TRUE(keptAlive.expired());
    EXPECT_EQ(log, (Log{"kept.remove n"})) << "let go when the node goes";
}

}  // namespace
}  // namespace core_test
