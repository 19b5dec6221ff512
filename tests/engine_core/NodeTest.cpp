/*
 * Checks scene nodes: child order and lookup, transforms between node, parent and world, cascading
 * colour and opacity, and the enter, exit and cleanup calls with the schedules they pause, resume
 * or drop. A NodeTest case starts with a running scene and an empty log, so a node added under
 * stage() enters at once and the log holds only what the test caused. The table of transforms runs
 * as a parameterised suite without a stage. Nodes are created autoreleased, so a test that steps a
 * frame must retain a node or give it a living parent to use it afterwards.
 */
#include <cmath>

#include "CoreFixture.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"

namespace core_test {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::Vec3;
using engine::testing::step;

class NodeTest : public CoreTest {
protected:
    void SetUp() override {
        // Must come first: it resets the director and sets the view that the stage needs to run.
        CoreTest::SetUp();
        _stage = LoggedScene::create("stage", &log);
        runAndEnter(_stage);
        // Forgets the stage's own enter lines, so that expected logs start with the test's nodes.
        log.clear();
    }
    // A running scene to put nodes on stage.
    LoggedScene* stage() const { return _stage; }
    // Lists the names in stored order, which is how the tests see the sorting.
    static std::vector<std::string> names(const Node* parent) {
        std::vector<std::string> out;
        for (Node* c : parent->getChildren()) out.push_back(c->getName());
        return out;
    }
    static Node* named(const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setLocalZOrder(z);
        return n;
    }

private:
    // Not retained here: the director holds the running scene until the reset in TearDown.
    LoggedScene* _stage = nullptr;
};

// --- hierarchy -------------------------------------------------------------

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndReorderingGoesLastAmongEquals) {
    Node* p = Node::create();
    p->addChild(named("a"), 0);
    p->addChild(named("b"), -1);
    p->addChild(named("c"), 0);
    p->addChild(named("d"), 1);
    p->addChild(named("e"), 0);
    // a, c and e share z 0 and keep their order of arrival, between b at -1 and d at 1.
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "a", "c", "e", "d"}));

    // The z stays 0, but the call is no empty step: a moves behind c and e.
    p->reorderChild(p->getChildByName("a"), 0);
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
    // Changing the z on the child itself re-sorts it in its parent, just as reorderChild does.
    p->getChildByName("d")->setLocalZOrder(-2);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "c", "e", "a"}));
    // b comes up from -1 and counts as the latest arrival among the zeros.
    p->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "c", "e", "a", "b"}));
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenThenItselfThenTheRestAndSkipsHiddenSubtrees) {
    // Not put on stage; the test visits it by hand, so no frame adds draws of its own.
    auto* root = LoggedNode::create("root", &log);
    auto make = [&](const std::string& name, Node* parent, int z) {
        auto* n = LoggedNode::create(name, &log);
        n->logDraws = true;
        parent->addChild(n, z);
        return n;
    };
    root->logDraws = true;
    make("front", root, 2);
    make("back", root, -1);
    auto* hidden = make("hidden", root, 1);
    // Visible itself, and skipped only because its parent is hidden.
    make("hiddenChild", hidden, 0);
    make("middle", root, 0);
    hidden->setVisible(false);

    root->visit(nullptr, engine::Mat4(), 0);
    EXPECT_EQ(log, (Log{"back.draw", "root.draw", "middle.draw", "front.draw"}));
}

TEST_F(NodeTest, FindsChildrenByNameAndTag) {
    Node* root = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* deep = named("deep");
    deep->setTag(7);
    a->addChild(deep);
    root->addChild(a);
    // Here 0 is the z and 3 the tag.
    root->addChild(b, 0, 3);
    Node* lateDeep = named("deep");
    b->addChild(lateDeep);

    EXPECT_EQ(root->getChildByName("a"), a);
    EXPECT_EQ(root->getChildByName("deep"), nullptr) << "direct children only";
    EXPECT_EQ(root->findChildByName("deep"), deep) << "depth first: a's subtree before b's";
    EXPECT_EQ(root->getChildByTag(3), b);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->findChildByTag(7), deep);
    // A child of that name exists but is not a Scene, so the typed lookup gives null.
    EXPECT_EQ(root->getChildByName<engine::Scene>("a"), nullptr);
    EXPECT_EQ(root->getChildByName(""), nullptr);
    // Nodes without a tag are not found by asking for the invalid one.
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);

    root->removeChildByName("a");
    root->removeChildByTag(3);
    // Removing a name that no child has changes nothing.
    root->removeChildByName("absent");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddingANodeThatHasAParentOrIsAnAncestorIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a);  // a cycle
    Node* other = Node::create();
    other->addChild(b);  // b already has a parent
    a->addChild(nullptr);
    a->addChild(a);
    // The tree a > b > c must be just as it was before the four refused calls, and neither side of
    // a refused pair may have changed.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DestroyedParentDetachesItsChildren) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // The child now has the pool's reference and this one, and addChild brings the parent's. The
    // step takes the first and, as the parent dies, the third, which leaves 1.
    child->retain();
    parent->addChild(child);
    step();  // the pool lets go of both; only the child is held from outside
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);
    child->release();
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    bool destroyed = false;
    Node* n = Node::create();
    auto* obj = new Probe(&destroyed);
    n->setUserObject(obj);
    // Gives up the reference from new; the node's own is now the last one, so clearing the user
    // object destroys the probe.
    obj->release();
    EXPECT_FALSE(destroyed);
    n->setUserObject(nullptr);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, GetSceneWalksUpToTheScene) {
    Node* n = Node::create();
    // Without a scene above it the walk ends in null.
    EXPECT_EQ(n->getScene(), nullptr);
    Node* mid = Node::create();
    mid->addChild(n);
    stage()->addChild(mid);
    EXPECT_EQ(n->getScene(), stage());
}

// --- transforms ------------------------------------------------------------

struct TransformCase {
    // Also becomes the name of the generated test, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Applied after the content size is set to 100 x 50.
    std::function<void(Node*)> setup;
    // A point in the node's own space; the field below is the same point as its parent sees it.
    Vec2 nodePoint;
    Vec2 parentPoint;
};

// Built on CoreTest directly, so these nodes have no stage.
class NodeTransformTest : public CoreTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsNodePointsIntoTheParent) {
    const TransformCase& c = GetParam();
    Node* n = Node::create();
    // Half of this puts a centred anchor at (50, 25), which the table's numbers rely on.
    n->setContentSize(Size(100, 50));
    c.setup(n);
    Vec2 got = n->getNodeToParentTransform().transformPoint(c.nodePoint);
    EXPECT_NEAR(got.x, c.parentPoint.x, 1e-3) << c.name;
    EXPECT_NEAR(got.y, c.parentPoint.y, 1e-3) << c.name;
    // And back.
    Vec2 back = n->getParentToNodeTransform().transformPoint(c.parentPoint);
    // The way back needs an invertible transform, so a case must not scale by 0.
    EXPECT_NEAR(back.x, c.nodePoint.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.nodePoint.y, 1e-3) << c.name;
}

// A node point p lands at position + turned(scaled(p - anchor)), with the anchor in points. A node
// that ignores its anchor for the position has the anchor added once more at the end. Position and
// anchor are (0, 0) unless a case sets them.
INSTANTIATE_TEST_SUITE_P(
    Transforms, NodeTransformTest,
    ::testing::Values(
        TransformCase{"Position", [](Node* n) { n->setPosition(10, 20); }, {1, 2}, {11, 22}},
        TransformCase{"AnchorSitsOnThePosition",
                      [](Node* n) {
                          // (0, 0) - (50, 25) + (10, 20) = (-40, -5).
                          n->setAnchorPoint(Vec2(0.5f, 0.5f));
                          n->setPosition(10, 20);
                      },
                      {0, 0},
                      {-40, -5}},
        TransformCase{"IgnoredAnchorPutsTheOriginOnThePosition",
                      [](Node* n) {
                          n->setAnchorPoint(Vec2(0.5f, 0.5f));
                          n->setIgnoreAnchorPointForPosition(true);
                          n->setPosition(10, 20);
                      },
                      {0, 0},
                      {10, 20}},
        TransformCase{"ScaleAboutTheAnchor",
                      [](Node* n) {
                          // (100, 50) is (50, 25) from the anchor; doubled that is (100, 50), and
                          // the position adds nothing.
                          n->setAnchorPoint(Vec2(0.5f, 0.5f));
                          n->setScale(2);
                      },
                      {100, 50},
                      {100, 50}},
        TransformCase{"ScaleXAndYApart",
                      [](Node* n) {
                          n->setScaleX(2);
                          n->setScaleY(-1);
                      },
                      {10, 10},
                      {20, -10}},
        TransformCase{"PositiveRotationIsClockwise", [](Node* n) { n->setRotation(90); }, {10, 0}, {0, -10}},
        TransformCase{"RotationAboutTheAnchor",
                      [](Node* n) {
                          // (100, 50) is (50, 25) from the anchor; half a turn makes it (-50,
                          // -25), and adding (200, 300) gives (150, 275).
                          n->setAnchorPoint(Vec2(0.5f, 0.5f));
                          n->setPosition(200, 300);
                          n->setRotation(180);
                      },
                      {100, 50},
                      {150, 275}},
        TransformCase{"RotationWithIgnoredAnchorStillTurnsAboutTheAnchor",
                      [](Node* n) {
                          // (0, 0) is (-50, -25) from the anchor and turns to (50, 25); the
                          // ignored anchor adds (50, 25) again, giving (100, 50).
                          n->setAnchorPoint(Vec2(0.5f, 0.5f));
                          n->setIgnoreAnchorPointForPosition(true);
                          n->setRotation(180);
                      },
                      {0, 0},
                      {100, 50}},
        TransformCase{"SkewXShearsAlongX", [](Node* n) { n->setSkewX(45); }, {0, 10}, {10, 10}},
        TransformCase{"SkewYShearsAlongY", [](Node* n) { n->setSkewY(45); }, {10, 0}, {10, 10}},
        TransformCase{"RotationXFlipsYAtHalfATurn",
                      [](Node* n) { n->setRotation3D(Vec3(180, 0, 0)); },
                      {3, 10},
                      {3, -10}},
        TransformCase{"RotationYFlipsXAtHalfATurn",
                      [](Node* n) { n->setRotation3D(Vec3(0, 180, 0)); },
                      {3, 10},
                      {-3, 10}},
        TransformCase{"ScaleThenRotateThenMove",
                      [](Node* n) {
                          // (1, 0) doubles to (2, 0), turns counter-clockwise to (0, 2) and moves
                          // to (5, 7). Moving before turning would give another point.
                          n->setPosition(5, 5);
                          n->setScale(2);
                          n->setRotation(-90);
                      },
                      {1, 0},
                      {5, 7}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedParentsComposeIntoWorldSpaceAndBack) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    Node* leaf = Node::create();
    leaf->setContentSize(Size(20, 10));
    // The anchor lies at (10, 5) inside the leaf, so the AR conversions, which measure from it,
    // differ from the plain ones.
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(5, 0);
    inner->addChild(leaf);

    // leaf's anchor sits at inner (5, 0) -> turned clockwise to (0, -5) -> +
    // (10, 0) in outer -> doubled and moved: (120, 90).
    Vec2 w = leaf->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(w.x, 120, 1e-3);
    EXPECT_NEAR(w.y, 90, 1e-3);
    // The leaf's lower left corner: (-5, -5) in inner, turned to (-5, 5), moved to (5, 5) in
    // outer, and (110, 110) in the world.
    Vec2 origin = leaf->convertToWorldSpace(Vec2::ZERO);
    Vec2 back = leaf->convertToNodeSpace(origin);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    Vec2 ar = leaf->convertToNodeSpaceAR(w);
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);

    // A visit leaves the same world transform on the node.
    outer->visit(nullptr, engine::Mat4(), 0);
    // (10, 5) is the leaf's anchor in its own space, so it must land on the same world point as w.
    Vec2 viaVisit = leaf->getModelViewTransform().transformPoint(Vec2(10, 5));
    EXPECT_NEAR(viaVisit.x, 120, 1e-3);
    EXPECT_NEAR(viaVisit.y, 90, 1e-3);
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRectInTheParent) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 100);
    Rect box = n->getBoundingBox();
    // The centre is at (200, 100), so the corner is at 200 - 50 and 100 - 25.
    EXPECT_EQ(box, Rect(150, 75, 100, 50));
    n->setRotation(90);
    n->setScale(2);
    box = n->getBoundingBox();
    // The quarter turn swaps the sides to 50 x 100 and the scale makes them 100 x 200. Around the
    // unchanged centre (200, 100) the corner is then at (150, 0).
    EXPECT_NEAR(box.origin.x, 150, 1e-3);
    EXPECT_NEAR(box.origin.y, 0, 1e-3);
    EXPECT_NEAR(box.size.width, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
}

TEST_F(NodeTest, TransformFollowsLaterChanges) {
    Node* n = Node::create();
    n->setPosition(1, 1);
    // Reading the transform before changing the node again would expose a matrix that is cached
    // and not renewed.
    EXPECT_EQ(n->getNodeToParentTransform().transformPoint(Vec2()), Vec2(1, 1));
    n->setPosition(2, 3);
    EXPECT_EQ(n->getNodeToParentTransform().transformPoint(Vec2()), Vec2(2, 3));
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2(1, 1));
    // Position (2, 3) less the anchor at (10, 10).
    EXPECT_EQ(n->getNodeToParentTransform().transformPoint(Vec2()), Vec2(-8, -7));
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentsSize) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    // Set while there is no parent to measure against; it takes effect in addChild, as (200 * 0.5,
    // 100 * 0.25).
    child->setNormalizedPosition(Vec2(0.5f, 0.25f));
    parent->addChild(child);
    EXPECT_EQ(child->getPosition(), Vec2(100, 25));
    parent->setContentSize(Size(400, 400));
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));
    // A plain position ends the tie to the parent's size, so the resize that follows must not move
    // the child.
    child->setPosition(1, 1);
    parent->setContentSize(Size(10, 10));
    EXPECT_EQ(child->getPosition(), Vec2(1, 1));
}

// --- colour and opacity -----------------------------------------------------

TEST_F(NodeTest, OpacityCascadesOnlyFromCascadingParents) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);

    root->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "no cascade yet";
    // Switching the cascade on reaches the children at once, with no new setOpacity needed.
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";

    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255
    // Its own 255 times the child's displayed 64, not the child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added to a cascading parent takes its value";
    child->removeChild(late);

    root->setCascadeOpacityEnabled(false);
    // Back to the child's own value, which still flows on to the grandchild because the child
    // keeps cascading.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ColourCascadesChannelByChannel) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    // Own times parent's over 255 for each channel: 128 * 255, 255 * 128 and 255 * 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    root->removeChild(child, false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255)) << "off the parent nothing tints it";
}

TEST_F(NodeTest, SceneAndLayersCoverTheWindowAndLayerColorKeepsItsColour) {
    engine::Scene* s = engine::Scene::create();
    EXPECT_EQ(s->getContentSize(), Size(720, 1280));
    // Its origin, and not its anchor, therefore sits on its position.
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    engine::Layer* l = engine::Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(720, 1280));
    engine::LayerColor* c = engine::LayerColor::create(Color4B(10, 20, 30, 40));
    EXPECT_EQ(c->getContentSize(), Size(720, 1280));
    // The fourth channel of the given colour becomes the opacity, the other three the colour.
    EXPECT_EQ(c->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(c->getOpacity(), 40);
    engine::LayerColor* sized = engine::LayerColor::create(Color4B::WHITE, 30, 40);
    EXPECT_EQ(sized->getContentSize(), Size(30, 40));
}

// --- life cycle -------------------------------------------------------------

TEST_F(NodeTest, EnterAndExitReachTheSubtreeWithCallbacksLast) {
    auto* parent = LoggedNode::create("P", &log);
    auto* child = LoggedNode::create("C", &log);
    parent->addChild(child);
    parent->setOnEnterCallback([&] { log.push_back("P.enterCallback"); });
    child->setOnEnterCallback([&] { log.push_back("C.enterCallback"); });
    // Starts as true, so the check below also fails if the callback never runs.
    bool runningInExitCallback = true;
    parent->setOnExitCallback([&] {
        log.push_back("P.exitCallback");
        runningInExitCallback = parent->isRunning();
    });
    child->setOnExitCallback([&] { log.push_back("C.exitCallback"); });

    stage()->addChild(parent);
    // Enter goes down parent first and the callbacks come back up child first. enterDone is a
    // second pass that starts once the whole subtree has entered.
    EXPECT_EQ(
        log, (Log{"P.enter", "C.enter", "C.enterCallback", "P.enterCallback", "P.enterDone", "C.enterDone"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // Both nodes can still be used afterwards: no frame has been stepped, so the pool holds them.
    parent->removeFromParent();
    // Three passes over the subtree, each complete before the next one starts: exitStart, exit
    // with its callbacks child first, and cleanup.
    EXPECT_EQ(log, (Log{"P.exitStart", "C.exitStart", "P.exit", "C.exit", "C.exitCallback", "P.exitCallback",
                        "P.cleanup", "C.cleanup"}));
    // The node has already stopped running when its exit callback is called.
    EXPECT_FALSE(runningInExitCallback);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, ExitCallbackMayReplaceItself) {
    Node* n = Node::create();
    stage()->addChild(n);
    int calls = 0;
    n->setOnExitCallback([&] {
        ++calls;
        // Replaces the very function that is being run, so the node must not run its stored copy
        // in place: that one is destroyed here.
        n->setOnExitCallback(nullptr);
    });
    n->removeFromParent();
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, OffStageNodeIsPausedUntilItEnters) {
    auto* n = LoggedNode::create("n", &log);
    int updates = 0, timers = 0, steps = 0;
    n->onUpdate = [&](float) { ++updates; };
    // An update, a timer and an action are all registered before the node has ever entered.
    n->scheduleUpdate();
    n->schedule([&](float) { ++timers; }, "t");
    n->runAction(StepAction::create([&] { ++steps; }));
    n->retain();  // outlives the pool's drain while off stage
    step(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(steps, 0);
    // Paused, not dropped: the timer is still known by its key.
    EXPECT_TRUE(n->isScheduled("t"));

    stage()->addChild(n);
    step(2);
    // One call for each frame on stage; the three frames spent off stage are not made up for.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 2);
    EXPECT_EQ(steps, 2);
    n->release();
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsSchedulesForTheNextParent) {
    Node* n = Node::create();
    n->retain();
    int timers = 0;
    stage()->addChild(n);
    n->schedule([&](float) { ++timers; }, "t");
    step();
    EXPECT_EQ(timers, 1);

    // Without cleanup the node exits, which pauses its timer but leaves it scheduled. The test's
    // own reference keeps the node alive meanwhile.
    n->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(timers, 1) << "paused while off stage";
    EXPECT_TRUE(n->isScheduled("t"));

    Node* other = Node::create();
    stage()->addChild(other);
    // other is already running, so n enters here and its timer resumes for the next step.
    other->addChild(n);
    step();
    EXPECT_EQ(timers, 2) << "carries on under the new parent";

    n->removeFromParent();
    EXPECT_FALSE(n->isScheduled("t")) << "removal with cleanup unschedules";
    n->release();
}

TEST_F(NodeTest, CleanupIsRecursive) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    stage()->addChild(parent);
    child->schedule([](float) {}, "t");
    child->scheduleUpdate();
    // Called straight on the parent while both are on stage, so dropping the child's schedules is
    // due to cleanup alone and not to an exit.
    parent->cleanup();
    EXPECT_FALSE(child->isScheduled("t"));
    // The per-frame update has no key, so the scheduler is asked by target.
    EXPECT_FALSE(child->getScheduler()->isUpdateScheduled(child));
}

TEST_F(NodeTest, PauseAndResumeStopAndRestartTheNodesSchedules) {
    Node* n = Node::create();
    stage()->addChild(n);
    int timers = 0;
    n->schedule([&](float) { ++timers; }, "t");
    // The node stays on stage; only its schedules stop.
    n->pause();
    step(2);
    EXPECT_EQ(timers, 0);
    n->resume();
    step(2);
    // The two paused frames are lost, not caught up on.
    EXPECT_EQ(timers, 2);
}

TEST_F(NodeTest, ChildAddedToARunningNodeEntersAtOnce) {
    auto* n = LoggedNode::create("n", &log);
    stage()->addChild(n);
    EXPECT_TRUE(n->isRunning());
    // No frame is stepped: both calls are made within addChild.
    EXPECT_EQ(log, (Log{"n.enter", "n.enterDone"}));
}

TEST_F(NodeTest, ChildAddedByASiblingsEnterHandlerEntersToo) {
    Node* parent = Node::create();
    auto* first = LoggedNode::create("first", &log);
    parent->addChild(first);
    auto* late = LoggedNode::create("late", &log);
    // Adds to the parent's children while the parent is still entering them, so its walk must cope
    // with the list growing.
    first->setOnEnterCallback([&] { parent->addChild(late); });
    stage()->addChild(parent);
    EXPECT_TRUE(late->isRunning());
    // late enters exactly once, though both the adding and the parent's walk could reach it.
    EXPECT_EQ(log, (Log{"first.enter", "late.enter", "first.enterDone", "late.enterDone"}));
}

TEST_F(NodeTest, RemovingAllChildrenExitsEach) {
    stage()->addChild(LoggedNode::create("a", &log));
    stage()->addChild(LoggedNode::create("b", &log));
    log.clear();
    stage()->removeAllChildren();
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
    // Each child goes through all three calls before the next one starts, unlike a subtree that
    // leaves together.
    EXPECT_EQ(log, (Log{"a.exitStart", "a.exit", "a.cleanup", "b.exitStart", "b.exit", "b.cleanup"}));
}

}  // namespace
}  // namespace core_test
