/*
 * Loads small action libraries, written as hex text or made by the builder, into the shared
 * CorvanActionDataManager and checks what it decodes, builds and runs. Loading turns the bytes
 * into trees of records whose parameters are indexes into pools of values. Creators registered by
 * type id then turn a tree into an engine action, which the manager keeps as a prototype and
 * copies for a run. A test that needs a built action therefore loads first, registers the
 * creators, and then runs the action on a node of the live scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AnimTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"

namespace {

using animtest::Bytes;
using animtest::hex;
using animtest::str;
using engine::Vec2;
using engine::Vec3;
using kx::CorvanActionDataManager;

// Three action types, four game actions, written by hand from the format.
//   type 0 "seq": no parameters; type 1 "move": float, Vec2;
//   type 2 "mix": int32, int16, Vec2 in hundredths, Vec3, string.
//   action 0: initial data and a tree seq(move(0.5, (100, -10)), <no action>)
//   action 1: nothing; action 2: a mix record with one parameter more than
//   its type declares; action 3: initial data only.
Bytes handWrittenLibrary() {
    // Type ids and the counts of types, kinds, actions, parameters and children are int16. Initial
    // data is a flag byte, then position, scale in hundredths (0x96 = 150 gives 1.5), three int16
    // angles and the colour with alpha first. The int16 after it says whether a tree follows. A
    // record is its type, parameter count, parameters and child count, except that ffff (-1) ends
    // at once. The float of the move is in hundredths too: 0x32 = 50 gives 0.5.
    return hex("0003 |" + str("seq") + "0000 |" + str("move") + "0002 0003 0004 |" + str("mix") +
               "0005 0001 0002 0005 0006 0007 |"
               "0004 |"
               "01 0000000a fffffffb 00000096 00000032 0000 0000 005a 80ff0000 | 0001"
               "   0000 0000 0002 | 0001 0002 00000032 00000064 fffffff6 0000 | ffff |"
               "00 0000 |"
               "00 0001 | 0002 0006 00000007 0007 00000064 000000c8 00000001 00000002 00000003 " +
               str("hi") +
               "0000 |"
               "01 00000003 00000004 00000064 00000064 0000 0000 0000 ffffffff 0000");
}

// The instance outlives a single test, so whatever one test loads or registers would reach the
// next one without the clear() calls of the fixture.
CorvanActionDataManager* manager() { return kx::SingletonT<CorvanActionDataManager>::getInstance(); }

// Reads from memory and returns whether the load succeeded. The name is what the log is expected
// to mention when the bytes are refused; the test of deep trees looks for it.
bool load(const Bytes& bytes) {
    kx::InputStream stream(bytes.data(), bytes.size());
    return manager()->initWithStream(stream, "gameaction.bin");
}

// Gives a test an empty manager and a running scene. The scene is held by the director, so the
// plain pointer to it is good only until TearDown resets the director.
class ActionLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        manager()->clear();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame is stepped here so that a test starts with the scene already running and its
        // own time steps count from there.
        engine::testing::step(1);
    }
    void TearDown() override {
        // The creators made below capture the fixture, which is destroyed after this call. They
        // must not stay registered, and RecordsWithoutACreatorBuildNothing also counts on finding
        // none left by an earlier test.
        manager()->clear();
        engine::Director::reset();
    }

    // Creators as the UI core registers them, counting their calls.
    void registerCreaters() {
        auto* m = manager();
        // A creator gets its children already built, so a tree is made from the leaves up. A child
        // that built nothing is missing from the list rather than null in it.
        m->registActionCreaterFunc(
            0, [this](const kx::ActionData&, const std::vector<engine::FiniteTimeAction*>& c) {
                ++builds;
                return static_cast<engine::FiniteTimeAction*>(engine::Sequence::create(c));
            });
        // The params are pool indexes, not values, so the creator asks the manager for them. For
        // the hand-written move both indexes are 0 and give 0.5 from the float pool and (100, -10)
        // from the Vec2 pool. The at() calls throw if a record has fewer than two parameters.
        m->registActionCreaterFunc(
            1, [this, m](const kx::ActionData& r, const std::vector<engine::FiniteTimeAction*>&) {
                ++builds;
                return static_cast<engine::FiniteTimeAction*>(engine::MoveBy::create(
                    m->getFloatDataByFindIndex(r.params.at(0)), m->getVec2DataByFindIndex(r.params.at(1))));
            });
    }

    // The node has to be in the running scene for its actions to advance, and being a child also
    // keeps it alive after the function returns.
    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    engine::Scene* scene = nullptr;
    // Counts calls of the creators, not runs of an action: building seq(move) once adds 2.
    int builds = 0;
};

TEST_F(ActionLibrary, DecodesAHandWrittenFile) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    auto* m = manager();
    ASSERT_EQ(m->getSourceActionTypes().size(), 3u);
    EXPECT_EQ(m->getSourceActionTypes()[1].name, "move");
    EXPECT_EQ(m->getSourceActionTypes()[2].kinds.size(), 5u);
    ASSERT_EQ(m->getGameActionCount(), 4);

    const kx::ControlActionData* a0 = m->getControlActionData(0);
    ASSERT_TRUE(a0);
    EXPECT_TRUE(a0->hasInitData);
    EXPECT_EQ(a0->position, Vec2(10, -5));
    EXPECT_EQ(a0->scale, Vec2(1.5f, 0.5f));
    EXPECT_EQ(a0->rotation, Vec3(0, 0, 90));
    // The file has 80ff0000, alpha first, while Color4B takes alpha last: 0x80 = 128 becomes the
    // fourth value.
    EXPECT_EQ(a0->color, engine::Color4B(255, 0, 0, 128));
    EXPECT_TRUE(a0->root.present);
    ASSERT_EQ(a0->root.children.size(), 2u);
    EXPECT_EQ(a0->root.children[1].type, -1) << "a record of type -1 is two bytes";

    // An action without a tree still has an entry, with present false and type -1. Null is the
    // answer for an id outside the table, such as 4 in a library of four.
    EXPECT_FALSE(m->getControlActionData(1)->root.present);
    EXPECT_EQ(m->getControlActionData(1)->root.type, -1);
    EXPECT_TRUE(m->getControlActionData(3)->hasInitData);
    EXPECT_EQ(m->getControlActionData(3)->root.type, -1);
    EXPECT_EQ(m->getControlActionData(4), nullptr);
}

TEST_F(ActionLibrary, ValuesArePooledOncePerKindInOrderOfFirstAppearance) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    auto* m = manager();
    // The third parameter has index 1 because the move of action 0, read earlier, already put
    // (100, -10) at index 0 of the Vec2 pool. The values of the other kinds are the first in their
    // pools and get 0.
    const kx::ActionData& mix = m->getControlActionData(2)->root;
    // The int32 7 and the int16 7 share one entry; the sixth parameter is
    // past the type's kinds and reads nothing.
    EXPECT_EQ(mix.params, (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m->getIntPool().size(), 1u);
    EXPECT_EQ(m->getIntDataByFindIndex(0), 7);
    EXPECT_FLOAT_EQ(m->getFloatDataByFindIndex(0), 0.5f);
    EXPECT_EQ(m->getVec2DataByFindIndex(0), Vec2(100, -10));
    // Kinds 4 and 5 share the Vec2 pool and differ only in how the bytes are read: 0x64 and 0xc8
    // are 100 and 200, kept as (1, 2).
    EXPECT_EQ(m->getVec2DataByFindIndex(1), Vec2(1, 2)) << "kind 5 is in hundredths";
    EXPECT_EQ(m->getVec3DataByFindIndex(0), Vec3(1, 2, 3));
    EXPECT_EQ(m->getStringDataByFindIndex(0), "hi");
    // Indexes that are not in a pool read as its default.
    EXPECT_EQ(m->getIntDataByFindIndex(5), 0);
    // A negative index must be caught as well as one past the end.
    EXPECT_EQ(m->getFloatDataByFindIndex(-1), 0.0f);
    EXPECT_EQ(m->getVec2DataByFindIndex(9), Vec2::ZERO);
    EXPECT_EQ(m->getStringDataByFindIndex(3), "");
}

TEST_F(ActionLibrary, TypeIdsPastTheTypeTableReadNoParameters) {
    // Type 9 claims two parameters; none is read, so the next bytes are its
    // child count.
    const Bytes bytes = hex("0001" + str("seq") + "0000 | 0001 | 00 0001 | 0009 0002 0001 ffff");
    ASSERT_TRUE(load(bytes));
    const kx::ActionData& root = manager()->getControlActionData(0)->root;
    EXPECT_EQ(root.type, 9);
    // The claimed count still sizes the list, so a creator finds two entries, both 0, although no
    // bytes were read for them.
    EXPECT_EQ(root.params, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].type, -1);
}

// A library of one game action whose tree nests `depth` records.
Bytes nested(int depth) {
    std::string h = "0001" + str("seq") + "0000 | 0001 | 00 0001 |";
    // Each round writes a record of type 0 without parameters and with one child, and the line
    // after the loop closes the chain with a childless record. nested(2) thus ends in 0000 0000
    // 0001 0000 0000 0000, a root and one leaf.
    for (int i = 1; i < depth; ++i) h += "0000 0000 0001 ";
    h += "0000 0000 0000";
    return hex(h);
}

TEST_F(ActionLibrary, DeepRecordTreesAreRefusedWithoutHarm) {
    // The limit itself is still accepted and one record more is refused, so the two loads pin the
    // exact boundary.
    ASSERT_TRUE(load(nested(CorvanActionDataManager::kMaxRecordDepth)));
    EXPECT_EQ(manager()->getGameActionCount(), 1);
    animtest::LogCapture log;
    EXPECT_FALSE(load(nested(CorvanActionDataManager::kMaxRecordDepth + 1)));
    // A tree this deep checks that reading stops at the limit instead of recursing through all
    // 100000 records.
    EXPECT_FALSE(load(nested(100000)));
    EXPECT_TRUE(log.contains("gameaction.bin"));
    EXPECT_EQ(manager()->getGameActionCount(), 1) << "a refused file leaves the library as it was";

    // A tree made in code is guarded the same way when it is built.
    registerCreaters();
    // The creator for type 0 is registered by now, so the null expected below can only come from
    // the depth of the tree, not from a type that nobody builds.
    kx::ActionData deep;
    deep.type = 0;
    kx::ActionData* at = &deep;
    // The loop hangs 200 records under the root, one below the other. The pointer stays valid
    // because the next round grows the child list of the record it points to, not the list that
    // holds that record.
    for (int i = 0; i < 200; ++i) {
        at->children.emplace_back();
        at = &at->children.back();
        at->type = 0;
    }
    EXPECT_EQ(manager()->createGameActionBy(deep), nullptr);
}

TEST_F(ActionLibrary, RunningAppliesInitialDataThenTheAction) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    registerCreaters();
    engine::Node* node = addNode();
    ASSERT_TRUE(manager()->runActionByNode(node, 0, -1));
    // Checked before any time passes: the initial data is applied during the call itself, so the
    // move starts from (10, -5) and not from the origin.
    EXPECT_EQ(node->getPosition(), Vec2(10, -5));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getRotation3D(), Vec3(0, 0, 90));
    EXPECT_EQ(node->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(node->getOpacity(), 128);
    // Half of the 0.5 seconds has passed, so half of (100, -10) is added: (10, -5) + (50, -5) =
    // (60, -10).
    engine::testing::advance(0.25f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(60, -10), 0.01f));
    engine::testing::advance(0.25f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(110, -15), 0.01f));
    // One more frame gives the engine the chance to drop the finished action before the running
    // ones are counted.
    engine::testing::step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLibrary, EveryRunGetsItsOwnCopyOfOnePrototype) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    registerCreaters();
    engine::Node* first = addNode();
    engine::Node* second = addNode();
    engine::Action* a = manager()->runActionByNode(first, 0, -1);
    // The second run starts while the first is halfway. If both nodes shared one action object,
    // starting the second would disturb the time and target of the first.
    engine::testing::advance(0.25f);
    engine::Action* b = manager()->runActionByNode(second, 0, -1);
    EXPECT_NE(a, b);
    EXPECT_EQ(builds, 2) << "the tree (a sequence and a move) is built once";
    EXPECT_EQ(manager()->getPrototypeCount(), 1u);
    // By now the first move has had 0.75 seconds and the second 0.5, so both have reached their
    // end.
    engine::testing::advance(0.5f);
    EXPECT_TRUE(first->getPosition().fuzzyEquals(Vec2(110, -15), 0.01f));
    EXPECT_TRUE(second->getPosition().fuzzyEquals(Vec2(110, -15), 0.01f));
}

TEST_F(ActionLibrary, InitialOffsetsAddUpWhileTheRestIsSet) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    engine::Node* node = addNode();
    // A scale other than 1 shows that the scale of the initial data replaces the old one: the
    // result is 1, not 3 times 1.
    node->setScale(3.0f);
    // Action 3 has initial data only: the node changes at once, nothing runs.
    EXPECT_EQ(manager()->runActionByNode(node, 3, -1), nullptr);
    EXPECT_EQ(manager()->runActionByNode(node, 3, -1), nullptr);
    // The offset (3, 4) is added by each of the two calls: (0, 0) + (3, 4) + (3, 4) = (6, 8).
    EXPECT_EQ(node->getPosition(), Vec2(6, 8));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLibrary, TagsAreSetOnlyFromZeroUp) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    registerCreaters();
    struct Case {
        int tag, expected;
    };
    // Zero is an ordinary tag and the lowest one that is set. With -1 the action keeps the tag it
    // was created with.
    for (Case c : {Case{-1, engine::Action::INVALID_TAG}, Case{0, 0}, Case{100, 100}}) {
        engine::Node* node = addNode();
        engine::Action* action = manager()->runActionByNode(node, 0, c.tag);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->getTag(), c.expected) << c.tag;
        if (c.tag >= 0) {
            EXPECT_EQ(node->getActionByTag(c.tag), action);
        }
    }
}

TEST_F(ActionLibrary, TheWrapperSeesEveryValidRunEvenWithoutAnAction) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    registerCreaters();
    std::vector<bool> seen;  // whether each call got an action
    // The return type is spelled out because the two returns give pointers to different classes,
    // which a lambda could not deduce as one type.
    ActionWrapFunc wrap = [&](engine::FiniteTimeAction* action) -> engine::FiniteTimeAction* {
        seen.push_back(action != nullptr);
        if (!action) return engine::DelayTime::create(0.1f);  // made from nothing
        return engine::Sequence::create(action, engine::DelayTime::create(0.1f));
    };
    engine::Node* node = addNode();
    EXPECT_TRUE(manager()->runActionByNodeBy(node, 0, wrap, -1));
    EXPECT_TRUE(manager()->runActionByNodeBy(node, 1, wrap, -1)) << "id 1 builds nothing";
    // The second entry is false because id 1 is a valid action without a tree: the wrapper is
    // called with null and its own delay is what runs.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Null nodes and ids outside the library never reach the wrapper.
    EXPECT_EQ(manager()->runActionByNodeBy(nullptr, 0, wrap, -1), nullptr);
    EXPECT_EQ(manager()->runActionByNodeBy(node, 4, wrap, -1), nullptr);
    EXPECT_EQ(manager()->runActionByNodeBy(node, -1, wrap, -1), nullptr);
    // The count is still 2, so the three calls above returned null without calling the wrapper.
    EXPECT_EQ(seen.size(), 2u);
    // A wrapper may also decide that nothing runs.
    EXPECT_EQ(manager()->runActionByNodeBy(
                  node, 0, [](engine::FiniteTimeAction*) { return nullptr; }, -1),
              nullptr);
}

TEST_F(ActionLibrary, RecordsWithoutACreatorBuildNothing) {
    ASSERT_TRUE(load(handWrittenLibrary()));
    engine::Node* node = addNode();
    EXPECT_EQ(manager()->getGameActionBy(0), nullptr);
    EXPECT_EQ(manager()->getPrototypeCount(), 0u) << "nothing is cached for a tree that built nothing";
    EXPECT_EQ(manager()->runActionByNode(node, 0, -1), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(10, -5)) << "the initial data is still applied";

    // Only the sequence has a creator: its move child is left out, so the
    // sequence is empty but exists.
    manager()->registActionCreaterFunc(
        0, [](const kx::ActionData&, const std::vector<engine::FiniteTimeAction*>& c) {
            EXPECT_TRUE(c.empty());
            return static_cast<engine::FiniteTimeAction*>(engine::Sequence::create(c));
        });
    // The same id gave null at the start of this test. It can build now because the failed attempt
    // was not remembered, so creators may be registered after a first lookup.
    EXPECT_NE(manager()->getGameActionBy(0), nullptr);

    animtest::LogCapture log;
    EXPECT_EQ(manager()->getGameActionBy(kx::InvalidGameActionID), nullptr);
    EXPECT_TRUE(log.contains("InvalidValue Used"));
    EXPECT_EQ(manager()->getGameActionBy(-1), nullptr);
    EXPECT_EQ(manager()->getGameActionBy(4), nullptr);
}

TEST_F(ActionLibrary, AMissingOrDamagedFileLeavesTheLibraryAsItWas) {
    animtest::LogCapture log;
    EXPECT_FALSE(manager()->initWithFile("no/gameaction.bin"));
    EXPECT_TRUE(log.contains("LoadFile :no/gameaction.bin Failed!"));
    // Nothing has been loaded since SetUp cleared the manager, so the state to be kept here is the
    // empty one.
    EXPECT_EQ(manager()->getGameActionCount(), 0);
    EXPECT_EQ(manager()->runActionByNode(addNode(), 0, -1), nullptr);

    ASSERT_TRUE(load(handWrittenLibrary()));
    registerCreaters();
    ASSERT_TRUE(manager()->getGameActionBy(0));
    Bytes cut = handWrittenLibrary();
    // Losing three bytes takes the tree flag of action 3 and the last byte of its colour. The load
    // therefore fails after three actions were read, and none of them may replace those already in
    // the library.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(load(cut));
    EXPECT_EQ(manager()->getGameActionCount(), 4);
    // The prototype built before the failed load is kept along with the actions it came from.
    EXPECT_EQ(manager()->getPrototypeCount(), 1u);

    // A good reload replaces the library and forgets the old prototypes.
    ASSERT_TRUE(load(nested(2)));
    EXPECT_EQ(manager()->getGameActionCount(), 1);
    // Id 0 now means another tree, so a prototype left from the old library would run the wrong
    // action.
    EXPECT_EQ(manager()->getPrototypeCount(), 0u);
}

TEST_F(ActionLibrary, BuilderOutputReadsBackAsItsSource) {
    // The seven kinds are covered in one record. -70000 does not fit an int16 and so needs kind 1,
    // and -3 checks the sign of kind 2. Only id 2 is given, which leaves the builder to fill ids 0
    // and 1 with empty actions.
    const Bytes bytes = animtest::built("gameaction", R"({
        "types": [{"name": "seq", "kinds": []}, {"name": "all", "kinds": [1, 2, 3, 4, 5, 6, 7]}],
        "actions": [{"id": 2, "init": {"position": [4, -4], "scale": [0.75, 2], "rotation": [1, 2, 3],
                                       "color": [1, 2, 3, 4]},
                     "tree": {"type": "seq", "children": [
                        {"type": "all", "params": [-70000, -3, 0.07, [5, 6], [0.5, 1.25], [7, 8, 9], "go"]},
                        {"type": -1}]}}]})");
    ASSERT_TRUE(load(bytes));
    auto* m = manager();
    ASSERT_EQ(m->getGameActionCount(), 3);
    EXPECT_FALSE(m->getControlActionData(0)->hasInitData);
    EXPECT_FALSE(m->getControlActionData(1)->root.present);
    const kx::ControlActionData* a = m->getControlActionData(2);
    EXPECT_EQ(a->position, Vec2(4, -4));
    EXPECT_EQ(a->scale, Vec2(0.75f, 2.0f));
    EXPECT_EQ(a->rotation, Vec3(1, 2, 3));
    EXPECT_EQ(a->color, engine::Color4B(1, 2, 3, 4));
    const kx::ActionData& all = a->root.children.at(0);
    // Compared through the pools, since params holds indexes: the two integers differ and so have
    // separate entries, unlike the two sevens of the hand-written file.
    EXPECT_EQ(m->getIntDataByFindIndex(all.params[0]), -70000);
    EXPECT_EQ(m->getIntDataByFindIndex(all.params[1]), -3);
    EXPECT_FLOAT_EQ(m->getFloatDataByFindIndex(all.params[2]), 0.07f);
    EXPECT_EQ(m->getVec2DataByFindIndex(all.params[3]), Vec2(5, 6));
    EXPECT_EQ(m->getVec2DataByFindIndex(all.params[4]), Vec2(0.5f, 1.25f));
    EXPECT_EQ(m->getVec3DataByFindIndex(all.params[5]), Vec3(7, 8, 9));
    EXPECT_EQ(m->getStringDataByFindIndex(all.params[6]), "go");
    EXPECT_EQ(a->root.children.at(1).type, -1);
}

TEST_F(ActionLibrary, TheSamplePackHasTheActionsTheGameRuns) {
    // Opened in binary mode so that no byte of the pack is translated on the way in.
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/gameaction.bin", std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(load(bytes));
    // An entry with initial data alone would not do, so the tree itself is checked. The result is
    // used without a null check, so the pack must reach at least id 101, which means 102 actions.
    for (int id : {0, 1, 2, 3, 32, 43, 61, 63, 83, 87, 91, 95, 101})
        EXPECT_TRUE(manager()->getControlActionData(id)->root.present) << id;
    // An exact count: adding a type to the pack or taking one away means changing this number too.
    EXPECT_EQ(manager()->getSourceActionTypes().size(), 62u);
}

}  // namespace
