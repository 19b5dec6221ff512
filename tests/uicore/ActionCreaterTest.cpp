// The action creators of types 0 to 42: the engine's interval actions,
// compositions and eases built from editor records, run on real nodes.
#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/ActionCreaterFixture.h"

namespace uicore_test {
namespace {

using engine::Color3B;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The ids asked run past both ends of the 0 to 62 type table, so -1 and 63 to 70 must answer false
// without any bounds check by the caller. Inside the table, 59 and 62 are the two gaps, while 60
// and 61 lie past the first gap and are registered.
TEST_F(ActionCreaterTest, InitRegistersEveryTypeButFiftyNineAndThoseAboveSixtyOne) {
    actions()->clear();
    kx::CorvanActionCreater::init();
    for (int id = -1; id <= 70; ++id)
        EXPECT_EQ(actions()->hasActionCreaterFunc(id), (id >= 0 && id <= 58) || id == 60 || id == 61) << id;
}

// A camera stand-in for the orbit: looks at a point and lets the action move its eye.
class OrbitProbe : public Node, public engine::OrbitTarget {
public:
    // Two-step creation as for the engine's own nodes: after autorelease the probe lives on only
    // if something retains it, which the test does by adding it to the scene.
    static OrbitProbe* create() {
        auto* c = new OrbitProbe();
        c->init();
        c->autorelease();
        return c;
    }
    // Three different coordinates, so a swapped axis or a centre left out of the sum shows up in
    // the eye. The final check passes the same point to eyeAt, and the two must stay equal.
    Vec3 getOrbitCenter() const override { return Vec3(1, 2, 3); }
    void setOrbitEye(const Vec3& e) override { eye = e; }
    // Holds the last eye the action wrote; the test reads it once the action's time is over.
    Vec3 eye;
};

// One row of the table below. A row's index is also its record id and the index of its node, so
// rows can be added or moved freely without renumbering.
struct IntervalCase {
    const char* name;
    int type;
    // A JSON array pasted unchanged into the record. Its entries must follow the parameter kinds
    // the type table gives for this type, such as a duration and then a point for type 4.
    const char* params;
    std::function<void(Node*)> prepare;  // before the run; the node starts at (10, 20)
    std::function<void(Node*)> check;    // once the 0.5 s have passed
};

// All rows are loaded as one library and run side by side, each on its own node. The steps are
// sixtieths of a second, so the two halves of 15 steps add up to the 0.5 s every row uses as its
// duration; a row with another duration would fail the check for finished actions.
TEST_F(ActionCreaterTest, IntervalTypesBuildTheirEngineActionFromTheRecordsParameters) {
    const auto none = [](Node*) {};
    const std::vector<IntervalCase> cases = {
        {"move to", 4, "[0.5, [100, 50]]", none, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"move by", 5, "[0.5, [5, -5]]", none, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 15)); }},
        {"scale to", 6, "[0.5, 2, 3]", none,
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"scale by", 7, "[0.5, 2, 0.5]", [](Node* n) { n->setScale(1.5f); },
         [](Node* n) {
             // From the prepared 1.5 the factors give 1.5 * 2 = 3 and 1.5 * 0.5 = 0.75. Starting
             // away from 1 tells a relative scale from an absolute one, which would end at 2 and
             // 0.5.
             EXPECT_FLOAT_EQ(n->getScaleX(), 3);
             EXPECT_FLOAT_EQ(n->getScaleY(), 0.75f);
         }},
        {"rotate to", 8, "[0.5, [10, 20, 30]]", none,
         [](Node* n) { EXPECT_EQ(n->getRotation3D(), Vec3(10, 20, 30)); }},
        {"rotate by", 9, "[0.5, [0, 0, 45]]", [](Node* n) { n->setRotation3D(Vec3(0, 0, 10)); },
         [](Node* n) { EXPECT_NEAR(n->getRotation3D().z, 55, 1e-4); }},
        {"skew to", 10, "[0.5, 10, 20]", none,
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getSkewX(), 10);
             EXPECT_FLOAT_EQ(n->getSkewY(), 20);
         }},
        {"skew by", 11, "[0.5, 5, 5]",
         [](Node* n) {
             // Unequal starting skews let the equal deltas of 5 end at 6 and 7, so exchanged axes
             // would be noticed.
             n->setSkewX(1);
             n->setSkewY(2);
         },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getSkewX(), 6);
             EXPECT_FLOAT_EQ(n->getSkewY(), 7);
         }},
        {"jump to", 12, "[0.5, [50, 60], 30, 2]", none,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 60)); }},
        {"jump by", 13, "[0.5, [10, 0], 30, 2]", none,
         [](Node* n) {
             // The offset [10, 0] moves x from 10 to 20. The two arcs of height 30 must both have
             // landed by the end, which puts y back at 20.
             EXPECT_NEAR(n->getPosition().x, 20, 1e-3);
             EXPECT_NEAR(n->getPosition().y, 20, 1e-3);
         }},
        {"bezier to", 14, "[0.5, [0, 100], [100, 100], [100, 0]]", none,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"bezier by", 15, "[0.5, [0, 10], [10, 10], [10, 0]]", none,
         [](Node* n) {
             // The points are offsets from the start at (10, 20). At the end only the last one,
             // [10, 0], still counts and gives (20, 20); the first two merely bend the way there.
             EXPECT_NEAR(n->getPosition().x, 20, 1e-3);
             EXPECT_NEAR(n->getPosition().y, 20, 1e-3);
         }},
        {"fade in", 16, "[0.5]", [](Node* n) { n->setOpacity(0); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", 17, "[0.5]", none, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        // Only the low 8 bits of the opacity and of each channel count.
        {"fade to", 18, "[0.5, 384]", none, [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
        {"tint to", 19, "[0.5, 511, 256, 64]", none,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 64)); }},
        // The deltas are the low 16 bits, signed: 65541 is +5, 65535 is -1.
        {"tint by", 20, "[0.5, -100, 65541, 65535]", [](Node* n) { n->setColor(Color3B(200, 100, 50)); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 105, 49)); }},
        {"blink", 21, "[0.5, 3]", none, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"delay", 22, "[0.5]", none, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
    };
    // The loop index becomes the record id, which is what lets run() below be called with i.
    std::string list;
    for (size_t i = 0; i < cases.size(); ++i)
        list += (i ? ", " : "") + std::string(R"({"id": )") + std::to_string(i) + R"(, "tree": {"type": )" +
                std::to_string(cases[i].type) + R"(, "params": )" + cases[i].params + "}}";
    // The orbit gets its own record because its target has to be an OrbitTarget, which the plain
    // nodes of the table are not. Id 99 lies well clear of the ids taken from the row indices.
    load("[" + list + R"(, {"id": 99, "tree": {"type": 23, "params": [0.5, 10, 5, 0, 90, 0, 0]}}])");

    std::vector<Node*> nodes;
    for (size_t i = 0; i < cases.size(); ++i) {
        Node* node = addNode();
        // Has to come before run(): the relative types start from the values the node holds when
        // the action begins, so a later change would not be part of their result.
        cases[i].prepare(node);
        // An ASSERT rather than an EXPECT, because a null action makes the checks after the steps
        // pointless for that row.
        ASSERT_NE(run(node, static_cast<int>(i)), nullptr) << cases[i].name;
        nodes.push_back(node);
    }
    OrbitProbe* camera = OrbitProbe::create();
    scene->addChild(camera);
    ASSERT_NE(run(camera, 99), nullptr);

    et::step(15);  // half way: the blink has hidden its node at least once by now
    et::step(15);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].check(nodes[i]);
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u) << "done after its 0.5 s";
    }
    // The parameters after the duration are pairs of a start and a change: radius 10 + 5 = 15,
    // first angle 0 + 90 = 90, second angle 0 + 0 = 0. The finished action must have left the eye
    // exactly there.
    const Vec3 eye = engine::OrbitCamera::eyeAt(Vec3(1, 2, 3), 15, 90, 0);
    EXPECT_NEAR(camera->eye.x, eye.x, 1e-3);
    EXPECT_NEAR(camera->eye.y, eye.y, 1e-3);
    EXPECT_NEAR(camera->eye.z, eye.z, 1e-3);
}

// End states cannot tell a blink or a closed jump from an action that does nothing, so this test
// looks part way through. Two blinks in 1.0 s take 0.5 s each, hidden for the first 0.25 s and
// visible for the second. The jump has no offset, so its y comes from the arc alone: 20 + 30 = 50
// at the middle.
TEST_F(ActionCreaterTest, BlinkAndJumpMoveOnTheWay) {
    load(R"([{"id": 0, "tree": {"type": 21, "params": [1.0, 2]}},
             {"id": 1, "tree": {"type": 13, "params": [1.0, [0, 0], 30, 1]}}])");
    Node* blink = addNode();
    Node* jump = addNode();
    run(blink, 0);
    run(jump, 1);
    et::step(12);  // 0.2 s: the first half of the first blink
    EXPECT_FALSE(blink->isVisible());
    et::step(12);  // 0.4 s: its second half
    EXPECT_TRUE(blink->isVisible());
    et::step(6);  // 0.5 s: the top of the one jump
    EXPECT_NEAR(jump->getPosition().y, 50, 1e-3);
}

TEST_F(ActionCreaterTest, SequenceRunsTheChildrenThatBuiltInOrderAndSpawnRunsThemTogether) {
    // The middle child's type has no creator: the sequence keeps the other two.
    load(R"([{"id": 0, "tree": {"type": 0, "children": [
                 {"type": 5, "params": [0.5, [10, 0]]}, {"type": 62},
                 {"type": 5, "params": [0.5, [0, 10]]}]}},
             {"id": 1, "tree": {"type": 1, "children": [
                 {"type": 5, "params": [0.5, [10, 0]]}, {"type": 6, "params": [1.0, 2, 2]}]}}])");
    Node* sequence = addNode();
    Node* spawn = addNode();
    run(sequence, 0);
    run(spawn, 1);
    // After 0.5 s the sequence has finished its first move and not yet begun to show its second,
    // so y is still 20. The spawn has finished its move too, while its one-second scale is half
    // way from 1 to 2, near 1.5.
    et::step(30);
    EXPECT_EQ(sequence->getPosition(), Vec2(20, 20));
    EXPECT_EQ(spawn->getPosition(), Vec2(20, 20));
    EXPECT_GT(spawn->getScaleX(), 1.4f);
    et::step(30);
    // The second half adds the [0, 10] of the last child, which shows that the dropped middle
    // child neither ended the sequence nor took up time.
    EXPECT_EQ(sequence->getPosition(), Vec2(20, 30));
    EXPECT_FLOAT_EQ(spawn->getScaleX(), 2);
    EXPECT_EQ(sequence->getNumberOfRunningActions() + spawn->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionCreaterTest, RepeatsRunTheirFirstChildForeverOrNTimes) {
    // The callback captures the fixture and appends to its calls vector, so it must not outlive
    // the test; TearDown sets it back to null.
    listen();
    load(R"([{"id": 0, "tree": {"type": 2, "children": [{"type": 5, "params": [0.1, [1, 0]]},
                                                          {"type": 5, "params": [0.1, [0, 50]]}]}},
             {"id": 1, "tree": {"type": 3, "params": [3], "children": [{"type": 5, "params": [0.1, [1, 0]]}]}},
             {"id": 2, "tree": {"type": 3, "params": [3], "children": [{"type": 43, "params": [4]}]}}])");
    Node* forever = addNode();
    Node* thrice = addNode();
    run(forever, 0);
    run(thrice, 1);
    run(addNode(), 2);
    // One second holds ten rounds of the 0.1 s move, so the endless repeat goes from x = 10 to 20.
    // The counted one stops after three rounds at 13 and stays there for the remaining time.
    et::step(60);
    EXPECT_NEAR(forever->getPosition().x, 20, 1e-3);
    EXPECT_EQ(forever->getPosition().y, 20) << "only the first child repeats";
    EXPECT_EQ(forever->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(thrice->getPosition().x, 13, 1e-3);
    EXPECT_EQ(thrice->getNumberOfRunningActions(), 0u);
    // A counted repeat of an instant child makes its call that many times.
    EXPECT_EQ(calls, (std::vector<int>{4, 4, 4}));
}

TEST_F(ActionCreaterTest, EaseTypesFollowTheEnginesCurvesOverTheirFirstChild) {
    // The order is the contract: entry i belongs to type 28 + i, so type 28 is BounceIn, 34 is
    // ElasticIn and 42 is SineInOut. Moving an entry would compare a type with the wrong curve.
    const engine::EaseType curves[] = {
        engine::EaseType::BounceIn,      engine::EaseType::BounceOut,      engine::EaseType::BounceInOut,
        engine::EaseType::BackIn,        engine::EaseType::BackOut,        engine::EaseType::BackInOut,
        engine::EaseType::ElasticIn,     engine::EaseType::ElasticOut,     engine::EaseType::ElasticInOut,
        engine::EaseType::ExponentialIn, engine::EaseType::ExponentialOut, engine::EaseType::ExponentialInOut,
        engine::EaseType::SineIn,        engine::EaseType::SineOut,        engine::EaseType::SineInOut};
    std::string list;
    for (int type = 28; type <= 42; ++type)
        list += (type > 28 ? ", " : "") + std::string(R"({"id": )") + std::to_string(type - 28) +
                R"(, "tree": {"type": )" + std::to_string(type) +
                R"(, "children": [{"type": 4, "params": [1.0, [100, 0]]}]}})";
    load("[" + list + "]");
    std::vector<Node*> nodes;
    // Plain pointers to actions owned elsewhere. They are read after 12 steps, while the
    // one-second actions still run; the last loop looks at the nodes alone.
    std::vector<engine::ActionEase*> running;
    for (int i = 0; i < 15; ++i) {
        // A start at 0 and a target of 100 make x equal to 100 times the eased progress, so the
        // curve can be read straight from the position.
        nodes.push_back(addNode(Vec2(0, 0)));
        running.push_back(dynamic_cast<engine::ActionEase*>(run(nodes.back(), i)));
        ASSERT_NE(running.back(), nullptr) << 28 + i;
    }
    et::step(12);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(28 + i);
        EXPECT_EQ(running[i]->getType(), curves[i]);
        EXPECT_FLOAT_EQ(running[i]->getPeriod(), 0.3f);
        // The elapsed time can stand in for the progress only because the eased move lasts 1.0 s.
        // Taking it from the action itself keeps the check independent of how the first step is
        // counted.
        const float expected = 100.0f * engine::ease::apply(curves[i], running[i]->getElapsed(), 0.3f);
        EXPECT_NEAR(nodes[i]->getPosition().x, expected, 1e-2);
    }
    // 12 + 48 steps make up the full second. Curves that overshoot or bounce on the way must still
    // land exactly on the target.
    et::step(48);
    for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(nodes[i]->getPosition().x, 100) << 28 + i;
}

TEST_F(ActionCreaterTest, SplinesSkipPaddedPointsAndBuildNothingWithoutAny) {
    const std::string pad = R"([-1, -1])";
    // Fills a record up to its full number of point slots, using padding for the slots not given.
    // Each point brings its own leading comma, so the result can directly follow the duration or
    // the tension; with no points given, all slots are padding.
    auto points = [&](const std::vector<std::string>& given, size_t slots) {
        std::string out;
        for (size_t i = 0; i < slots; ++i) out += ", " + (i < given.size() ? given[i] : pad);
        return out;
    };
    // Slots 1 and 3 hold the points; a slot with only one coordinate at -1
    // is padding too.
    load(R"([{"id": 0, "tree": {"type": 24, "params": [1.0, 0.5)" +
         points({"[30, 40]", "[-1, 5]", "[90, 40]", "[5, -1]"}, 10) + R"(]}},
             {"id": 1, "tree": {"type": 25, "params": [1.0, 0)" +
         points({"[0, 0]", pad, "[10, 0]"}, 10) + R"(]}},
             {"id": 2, "tree": {"type": 26, "params": [1.0)" +
         points({"[0, 0]", "[50, 0]", "[50, 50]"}, 10) + R"(]}},
             {"id": 3, "tree": {"type": 27, "params": [1.0)" +
         points({"[0, 0]", "[0, 10]"}, 10) + R"(]}},
             {"id": 4, "tree": {"type": 24, "params": [1.0, 0.5)" +
         points({}, 10) + R"(]}},
             {"id": 5, "tree": {"type": 27, "params": [1.0)" +
         points({}, 10) + R"(]}}])");
    // The points are read from the built action before any node runs it, so this checks the
    // filtering of slots separately from the motion.
    auto* to = dynamic_cast<engine::CardinalSplineTo*>(actions()->getGameActionBy(0));
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->getPoints(), (std::vector<Vec2>{Vec2(30, 40), Vec2(90, 40)}));
    EXPECT_FLOAT_EQ(to->getTension(), 0.5f);
    EXPECT_EQ(actions()->getGameActionBy(4), nullptr);
    EXPECT_EQ(actions()->getGameActionBy(5), nullptr);

    Node* through = addNode();
    Node* by = addNode();
    Node* rom = addNode();
    Node* romBy = addNode();
    run(through, 0);
    run(by, 1);
    run(rom, 2);
    run(romBy, 3);
    // Half way, x must lie strictly between the two points. Had a skipped slot such as [-1, 5]
    // been kept, the curve would have left y = 40.
    et::step(30);
    EXPECT_NEAR(through->getPosition().y, 40, 1e-3) << "a straight path through the two points";
    EXPECT_GT(through->getPosition().x, 30);
    EXPECT_LT(through->getPosition().x, 90);
    et::step(30);
    EXPECT_EQ(through->getPosition(), Vec2(90, 40));
    // The relative splines add their last point to the start at (10, 20): [10, 0] gives (20, 20),
    // although a padded slot stands between its two points, and [0, 10] gives (10, 30).
    EXPECT_NEAR(by->getPosition().x, 20, 1e-3);
    EXPECT_NEAR(by->getPosition().y, 20, 1e-3);
    EXPECT_EQ(rom->getPosition(), Vec2(50, 50));
    EXPECT_NEAR(romBy->getPosition().x, 10, 1e-3);
    EXPECT_NEAR(romBy->getPosition().y, 30, 1e-3);
}

TEST_F(ActionCreaterTest, RecordsTheEditorNeverWritesBuildNothing) {
    // Declared ahead of load(), so a message counts whether it is logged while the library is read
    // or when an action is asked for.
    testsupport::LogCapture log;
    load(R"([
        {"id": 0, "tree": {"type": 4, "params": [0.5]}},
        {"id": 1, "tree": {"type": 58, "params": [1, "pop", "box"]}},
        {"id": 2, "tree": {"type": 26, "params": [1.0, [1, 1], [2, 2]]}},
        {"id": 3, "tree": {"type": 2}},
        {"id": 4, "tree": {"type": 3, "params": [2]}},
        {"id": 5, "tree": {"type": 28}},
        {"id": 6, "tree": {"type": 42, "children": [{"type": 62}]}},
        {"id": 7, "tree": {"type": 2, "children": [{"type": 50}]}},
        {"id": 8, "tree": {"type": 35, "children": [{"type": 43, "params": [1]}]}},
        {"id": 9, "tree": {"type": 3, "children": [{"type": 22, "params": [0.1]}]}},
        {"id": 10, "tree": {"type": 59}},
        {"id": 11, "tree": {"type": 62}},
        {"id": 12, "tree": {"type": 0, "children": [{"type": 59}, {"type": 22, "params": [0.1]}]}}])");
    // Entry i explains record i, so both lists must be changed together. Record 12 has no entry
    // because it does build and is checked after the loop.
    const char* why[] = {"fewer parameters than a move reads",
                         "three of type 58's four parameters",
                         "a spline missing its last point slots",
                         "repeat forever without child",
                         "a counted repeat without child",
                         "an ease without child",
                         "an ease whose child built nothing",
                         "repeat forever over an instant child",
                         "an ease over an instant child",
                         "a counted repeat without its count",
                         "type 59",
                         "a type above 61"};
    for (int id = 0; id < 12; ++id) {
        EXPECT_EQ(actions()->getGameActionBy(id), nullptr) << why[id];
        Node* node = addNode();
        // Running is tried as well as fetching: a record that cannot be built must give null on
        // both ways and leave the caller with no action to hold.
        EXPECT_EQ(run(node, id), nullptr) << why[id];
    }
    EXPECT_TRUE(log.contains("not built"));
    // A sequence keeps the children that built.
    auto* sequence = dynamic_cast<engine::Sequence*>(actions()->getGameActionBy(12));
    ASSERT_NE(sequence, nullptr);
    // The type 59 child is dropped and the delay remains. With a single child left, the result is
    // still a Sequence and not the bare child.
    EXPECT_EQ(sequence->getActions().size(), 1u);
}

TEST_F(ActionCreaterTest, EveryGameActionOfTheSamplePackBuilds) {
    const std::vector<std::string> roots = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
    actions()->clear();
    const bool loaded = actions()->initWithFile("gameaction.bin");
    // Restored before the ASSERT below, which leaves the test at once on failure; otherwise a
    // missing pack would leave the changed search paths to the tests that follow.
    engine::FileUtils::getInstance()->setSearchPaths(roots);
    ASSERT_TRUE(loaded);
    kx::CorvanActionCreater::init();
    // Begins after loading, so the count of warnings at the end covers the building of the actions
    // and nothing logged earlier.
    testsupport::LogCapture log;
    int trees = 0;
    for (int id = 0; id < actions()->getGameActionCount(); ++id) {
        // A negative root type marks an id without a tree. Such ids are passed over, since there
        // is nothing to build for them.
        if (actions()->getControlActionData(id)->root.type < 0) continue;
        ++trees;
        EXPECT_NE(actions()->getGameActionBy(id), nullptr) << id;
    }
    // Without this a pack holding no trees would pass, as the loop would have checked nothing.
    EXPECT_GT(trees, 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace uicore_test
