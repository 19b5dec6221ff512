/*
 * Checks motion paths: how a path is turned into an action on a node, how it loops, repeats and
 * eases, which events it fires, and how the editor's text form is parsed. Most cases write paths
 * as JSON with path, load them through loadPaths, start one with runPathToNode and let time pass
 * with advance or step. The running action is found by kPathActionTag, so its absence means that
 * the path never started or has ended. The last test parses text directly and needs no fixture.
 */
#include <vector>

#include "RuntimeTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTransform.h"
#include "qorCore/particle/ParticlePathAction.h"

namespace {

using namespace particle_test;
using engine::Vec2;
using engine::Vec3;
using engine::testing::step;

// A path of one straight segment of `duration` s moving by (10, 0, 0).
std::string path(const std::string& name, const std::string& options, double duration = 0.1,
                 const std::string& segment = "") {
    // options and segment are raw JSON fields without a leading comma; the comma is added here
    // only when they are not empty, which keeps the text valid in both cases.
    return "{\"name\": \"" + name + "\"" + (options.empty() ? "" : ", " + options) +
           ", \"segments\": [{\"kind\": 0, \"duration\": " + std::to_string(duration) +
           ", \"end\": [10, 0, 0]" + (segment.empty() ? "" : ", " + segment) + "}]}";
}

class PathTest : public RuntimeTest {
protected:
    // groups comes second because most cases need paths alone; it is the first argument of file.
    static void loadPaths(const std::string& paths, const std::string& groups = "") {
        load(file(groups, "\"paths\": [" + paths + "]"));
    }
    // A particle node on stage with its start at (100, 100, 0).
    kx::ParticleNode* node() {
        kx::ParticleNode* n = kx::ParticleNode::create();
        n->setStartPosition(Vec3(100, 100, 0));
        scene->addChild(n);
        return n;
    }
    static kx::ExtendParticleDataManager* m() { return extendManager(); }
};

TEST_F(PathTest, TheStartIsDrawnAroundTheStartPositionWithTheEnginesRandom) {
    loadPaths(path("p", "\"offset\": [10, 20, 0], \"spread\": [4, 6, 2], \"repeat\": 1"));
    kx::ParticleNode* n = node();
    // The three numbers are drawn ahead and the engine is seeded again, so runPathToNode meets the
    // same ones. This also fixes the order of its draws: x, then y, then z, with nothing drawn
    // before them.
    engine::seedRandom(5);
    const float rx = engine::random01(), ry = engine::random01(), rz = engine::random01();
    engine::seedRandom(5);
    m()->runPathToNode("p", n);
    // Start 100 plus offset 10 gives 110, and the random number in 0 to 1 is stretched to -1 to 1
    // times the spread. For rx = 0.75 the node starts at 110 + 4 * 0.5 = 112.
    EXPECT_FLOAT_EQ(n->getPosition().x, 110 + 4 * (2 * rx - 1));
    EXPECT_FLOAT_EQ(n->getPosition().y, 120 + 6 * (2 * ry - 1));
    EXPECT_FLOAT_EQ(n->getPositionZ(), 2 * (2 * rz - 1));
    ASSERT_NE(n->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag), nullptr);
    const float x0 = n->getPosition().x;
    // Twice the path's 0.1 s, so the single round is over and its action has been taken off the
    // node.
    engine::testing::advance(0.2f);
    EXPECT_NEAR(n->getPosition().x, x0 + 10, 1e-3f);
    EXPECT_EQ(n->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag), nullptr) << "played once";
}

TEST_F(PathTest, ALoopingPathRepeatsItsActionOrRebuildsEachCycle) {
    loadPaths(path("same", "\"loop\": true, \"spread\": [50, 50, 0]") + "," +
              path("new", "\"loop\": true, \"rebuild\": true, \"spread\": [50, 50, 0]"));
    kx::ParticleNode* same = node();
    kx::ParticleNode* rebuilt = node();
    m()->runPathToNode("same", same);
    m()->runPathToNode("new", rebuilt);
    const Vec2 sameStart = same->getPosition(), newStart = rebuilt->getPosition();
    // Five cycles of 0.1 s.
    engine::testing::advance(0.5f);
    // Without rebuilding the moves add up from the one start; with it every
    // cycle begins at a new random start.
    EXPECT_NEAR(same->getPosition().y, sameStart.y, 1e-3f);
    // Five moves of 10 add up to about 50; the bound of 40 leaves room for a cycle not yet
    // finished.
    EXPECT_GT(same->getPosition().x - sameStart.x, 40);
    // A cycle starts at most 50 from 100 and moves at most 10 further, so 60 is the limit however
    // many cycles have run.
    EXPECT_LT(std::abs(rebuilt->getPosition().x - 100), 61);
    EXPECT_NE(rebuilt->getPosition().y, newStart.y);
    EXPECT_NE(rebuilt->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag), nullptr);
}

TEST_F(PathTest, RoundsBelowOneOrABadEaseMoveNothing) {
    struct Case {
        const char* options;
        bool moves;
    };
    // The ease here belongs to the whole path. A number that createEaseAction refuses, such as 40
    // or -1, leaves no action to run, just as a repeat below one does.
    const Case cases[] = {
        {"\"repeat\": 2", true},
        {"\"repeat\": 0", false},
        {"\"repeat\": -3", false},
        {"\"repeat\": 2, \"rebuild\": true", true},
        {"\"repeat\": 2, \"rebuild\": true, \"ease\": 40", false},
        {"\"repeat\": 2, \"ease\": -1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        loadPaths(path("p", c.options));
        kx::ParticleNode* n = node();
        m()->runPathToNode("p", n);
        // Looked at before time passes, since a finished action is gone too and would look like
        // one that never started.
        EXPECT_EQ(n->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag) != nullptr, c.moves);
        const float x0 = n->getPosition().x;
        engine::testing::advance(0.5f);
        // Two rounds of 10 make 20, and their 0.2 s fit well within the 0.5 s.
        EXPECT_NEAR(n->getPosition().x - x0, c.moves ? 20 : 0, 1e-3f);
        n->removeFromParent();
        extendManager()->clear();
    }
}

TEST_F(PathTest, EditorEaseTypesMapOntoTheEnginesCurves) {
    using engine::EaseType;
    struct Case {
        int type;
        EaseType curve;
    };
    const Case cases[] = {
        {1, EaseType::BackIn},          {2, EaseType::BackInOut},       {3, EaseType::BackOut},
        {6, EaseType::BounceOut},       {11, EaseType::CubicInOut},     {13, EaseType::ElasticIn},
        {18, EaseType::ExponentialOut}, {20, EaseType::QuadraticInOut}, {24, EaseType::QuarticOut},
        {25, EaseType::QuinticIn},      {30, EaseType::SineOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The cast gives null when the result is not an easing wrapper, so the next line catches a
        // type that was passed through unwrapped.
        auto* eased = dynamic_cast<engine::ActionEase*>(
            kx::createEaseAction(c.type, engine::MoveBy::create(1, Vec2(1, 1))));
        ASSERT_NE(eased, nullptr);
        EXPECT_EQ(eased->getType(), c.curve);
        // The period is the same for curves that are not elastic as well.
        EXPECT_FLOAT_EQ(eased->getPeriod(), 0.3f);
    }
    engine::ActionInterval* move = engine::MoveBy::create(1, Vec2(1, 1));
    // Type 0 hands back the very same action with no wrapper. The accepted numbers end at 30, so
    // -1 and 31 are the first ones outside on either side.
    EXPECT_EQ(kx::createEaseAction(0, move), move);
    EXPECT_EQ(kx::createEaseAction(-1, move), nullptr);
    EXPECT_EQ(kx::createEaseAction(31, move), nullptr);
    EXPECT_EQ(kx::createEaseAction(1, nullptr), nullptr);
}

TEST_F(PathTest, SegmentsWithoutAMoveAddNothingAndSpreadDurationsStopAtZero) {
    LogCapture log;
    loadPaths(
        "{\"name\": \"odd\", \"segments\": [{\"kind\": 7, \"duration\": 1}, {\"kind\": 0, \"duration\": 0.5, "
        "\"end\": [10, 0, 0]}]}, "
        "{\"name\": \"none\", \"segments\": [{\"kind\": 4, \"duration\": 1}]}, "
        "{\"name\": \"wide\", \"loop\": true, \"rebuild\": true, \"segments\": [{\"kind\": 0, \"duration\": "
        "0.1, "
        "\"durationSpread\": 5, \"end\": [1, 0, 0]}]}");
    kx::ParticleNode* n = node();
    engine::ActionInterval* odd = m()->getPathAction("odd", n);
    ASSERT_NE(odd, nullptr);
    // The first segment asks for 1 s but is of a kind that gives no move, so it adds no time
    // either: 0.5, not 1.5.
    EXPECT_FLOAT_EQ(odd->getDuration(), 0.5f);
    // With no move left, the result is null rather than an empty action, the same as for an
    // unknown name.
    EXPECT_EQ(m()->getPathAction("none", n), nullptr);
    EXPECT_EQ(m()->getPathAction("unknown", n), nullptr);
    // A spread of 5 around 0.1 s can take a duration far below zero. The draw is random, so fifty
    // tries make it very likely that the stop at zero is met.
    for (int i = 0; i < 50; ++i) {
        engine::ActionInterval* wide = m()->getPathAction("wide", n);
        ASSERT_NE(wide, nullptr);
        EXPECT_GE(wide->getDuration(), 0.0f);
    }
    // Here the rebuilt cycles may have no length at all; the run has to end and log no warning.
    m()->runPathToNode("wide", n);
    engine::testing::advance(1.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0);
}

TEST_F(PathTest, ALoopingPathOfNoLengthRunsOnceAFrame) {
    // Each run of the segment fires an event of a type of our own.
    const std::string tick = "\"events\": [{\"type\": 9}]";
    // A duration of 0 would let an endless loop turn without end inside one update; the count of
    // ticks shows that it advances once a frame instead.
    loadPaths(path("repeat", "\"loop\": true", 0, tick) + "," +
              path("rebuild", "\"loop\": true, \"rebuild\": true", 0, tick));
    for (const char* name : {"repeat", "rebuild"}) {
        SCOPED_TRACE(name);
        int ticks = 0;
        // The handler refers to the local ticks, so the node must leave the stage before this
        // round of the loop ends.
        m()->setEventHandler(9, [&](int, const std::string&, int, float, const std::string&, engine::Node*,
                                    engine::Node*, const Vec2&) { ++ticks; });
        kx::ParticleNode* n = node();
        m()->runPathToNode(name, n);
        step(5);
        // Five frames give about five ticks, with one either way allowed for the first and last
        // frame.
        EXPECT_GE(ticks, 4);
        EXPECT_LE(ticks, 6);
        n->removeFromParent();
    }
}

TEST_F(PathTest, AnEmittersRecordPathOnlyPlacesItsParameterSetsPathMovesIt) {
    loadPaths(path("away", "\"loop\": true, \"offset\": [5, 7, 0]") + "," + path("drift", "\"loop\": true"),
              group("g", layer("l", emitter("still", "\"total\": 1", timelines({held("Life", 1)}), "",
                                            "\"x\": 1, \"y\": 2, \"path\": \"away\"") +
                                        "," +
                                        emitter("moving", "\"total\": 1, \"motionPath\": \"drift\"",
                                                timelines({held("Life", 1)})))));
    kx::ParticleGroup* g = play("g");
    kx::ParticleLayer* l = g->getParticleLayer("l");
    ParticleSystemQuadExtend* still = l->getParticleSystem("still");
    ParticleSystemQuadExtend* moving = l->getParticleSystem("moving");
    // The record's own place (1, 2) plus the path's offset (5, 7). The path loops, yet no action
    // is started, and the emitter is still there 0.3 s later.
    EXPECT_EQ(still->getPosition(), Vec2(6, 9));
    EXPECT_EQ(still->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag), nullptr);
    ASSERT_NE(moving->getActionByTag(kx::ExtendParticleDataManager::kPathActionTag), nullptr);
    engine::testing::advance(0.3f);
    EXPECT_EQ(still->getPosition(), Vec2(6, 9));
    // Three cycles of 10 come to about 30, and more than 20 allows for one not yet finished.
    EXPECT_GT(moving->getPosition().x, 20);
}

TEST(PathTextTest, TheEditorsTextFormReplacesTheSegments) {
    // 47 fields, then the events: a curve eased 10 with a relative rotation
    // and a skew; then a segment of too few fields; then a straight move
    // whose events do not come in fives.
    const std::string curve =
        "1&1.5&0.25&10&10&20&0&1&2&0&1&1&0&0&0&0&2&2&0&0&0&0&1&1&3&90&0&0&5&0&0&0&0&0&1&1&1&0&0&0&0&1&2&5&6&"
        "0.5&0.5&"
        "1#boom#7#2.5#s.mp3#0##0#0#tick.mp3";
    const std::string moveWithOddEvents =
        "0&1&0&0&3&4&5&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&0&"
        "0&0&0&0&0&0&0&0&0&0&0&0&1#a#2";
    kx::PathData path;
    // Three empty segments stand in the list beforehand; the count of two afterwards shows that
    // parsing replaces the list instead of adding to it.
    path.points.resize(3);
    // Segments are parted by |, fields by & and the parts of events by #. The middle segment has
    // three fields and is dropped without stopping the parse.
    path.parseStringToPathPointData(curve + "|0&1&2|" + moveWithOddEvents);
    ASSERT_EQ(path.points.size(), 2u);
    const kx::PathPointData& a = path.points[0];
    EXPECT_EQ(a.kind, 1);
    EXPECT_FLOAT_EQ(a.duration, 1.5f);
    EXPECT_FLOAT_EQ(a.durationSpread, 0.25f);
    EXPECT_EQ(a.moveEaseType, 10);
    EXPECT_EQ(a.endPoint, Vec3(10, 20, 0));
    EXPECT_EQ(a.endSpread, Vec3(1, 2, 0));
    EXPECT_EQ(a.control1, Vec3(1, 1, 0));
    EXPECT_EQ(a.control2, Vec3(2, 2, 0));
    EXPECT_TRUE(a.rotation.isRelative);
    // Of the two flags before an ease type the first is isRelative and the second isEnabled. The
    // rotation has both set; the skew has 0 and 1, which tells them apart.
    EXPECT_TRUE(a.rotation.isEnabled);
    EXPECT_EQ(a.rotation.easeType, 3);
    EXPECT_EQ(a.rotation.value, Vec3(90, 0, 0));
    EXPECT_EQ(a.rotation.spread, Vec3(5, 0, 0));
    EXPECT_FALSE(a.scale.isEnabled);
    EXPECT_EQ(a.scale.value, Vec3(1, 1, 1));
    EXPECT_TRUE(a.skew.isEnabled);
    EXPECT_EQ(a.skew.easeType, 2);
    EXPECT_EQ(a.skew.value, Vec2(5, 6));
    EXPECT_EQ(a.skew.spread, Vec2(0.5f, 0.5f));
    // Ten parts make two events of five. The empty group name between the two # signs counts as a
    // part; if it were lost, nine would remain and the fives would not come out.
    ASSERT_EQ(a.events.size(), 2u);
    EXPECT_EQ(a.events[0].type, 1);
    EXPECT_EQ(a.events[0].groupName, "boom");
    EXPECT_EQ(a.events[0].intValue, 7);
    EXPECT_FLOAT_EQ(a.events[0].floatValue, 2.5f);
    EXPECT_EQ(a.events[0].soundName, "s.mp3");
    EXPECT_EQ(a.events[1].soundName, "tick.mp3");
    // Three event parts are no full five, so the events are left out while the segment itself
    // stays.
    EXPECT_EQ(path.points[1].endPoint, Vec3(3, 4, 5));
    EXPECT_TRUE(path.points[1].events.empty());
}

}  // namespace
