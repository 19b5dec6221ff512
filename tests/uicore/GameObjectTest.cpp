// Scene actors: creation by actor id through creators by AI id, the object
// layer, the actor sets, and removal.

#include <string>

#include "UiObjectsFixture.h"
#include "engine/scene/Node.h"

namespace {

using uiobjects::ObjectsTest;
using uiobjects::TestActor;

// The crate and barrel classes share this id, so one creator serves actors 0 and 2.
constexpr int kCrateAI = 3;

// Classes: 0 "crate" (AI 3), 1 "ghost" (AI 9, no creator), 2 "barrel" (AI 3).
// Actor 0 is a crate with every base field set; actor 1 a ghost; actor 2 a
// barrel with a short record.
const char* const kScene = R"({"title": "level", "value": 1, "strings": ["a", "b", "c"],
    "classes": [{"aiId": 3, "aiType": 0, "flag": 0, "name": "crate"},
                {"aiId": 9, "aiType": 0, "flag": 0, "name": "ghost"},
                {"aiId": 3, "aiType": 0, "flag": 0, "name": "barrel"}],
    "actors": [{"values": [0, 0, 22, 0, 0, 55, 66, 100, 200, 90, 180, 130, 240, 13], "dataType": 4},
               {"values": [0, 1, 0, 0, 0, 0, 0, 10, 10], "dataType": 1},
               {"values": [0, 2], "dataType": 2}]})";

class GameObjects : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        loadScene(kScene);
        // AI 9 gets no creator here, which is what makes the ghost an actor that cannot be made.
        objects()->registerGameObjectCreator(kCrateAI, [] { return TestActor::create(); });
    }
    // Gives null both for a null object and for one of another type, so the ASSERT_NE after each
    // use covers both.
    static TestActor* actor(kx::BaseObject* o) { return dynamic_cast<TestActor*>(o); }
};

TEST_F(GameObjects, AnActorIsMadeByItsClassesAIIdAndReadsItsRecord) {
    // The second value of the record, 0, names the class, the class names AI 3, and the creator
    // for AI 3 makes the object.
    TestActor* crate = actor(objects()->createGameObjectByActorID(0));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->afterCreateCalls, 1);
    EXPECT_EQ(crate->getActorID(), 0);
    // -1 marks an actor that is not a clone.
    EXPECT_EQ(crate->getCloneID(), -1);
    EXPECT_EQ(crate->getClassID(), 0);
    EXPECT_EQ(crate->getClassName(), "crate");
    // The getters follow the places in the record, counted from 0: values 2, 5 and 6 are 22, 55
    // and 66.
    EXPECT_EQ(crate->getBaseField2(), 22);
    EXPECT_EQ(crate->getBaseField5(), 55);
    EXPECT_EQ(crate->getBaseField6(), 66);
    EXPECT_EQ(crate->getInitialBaseField6(), 66);
    EXPECT_EQ(crate->getDataType(), 4);
    EXPECT_EQ(crate->getExtraInfo(), 13);
    // Values 7 and 8. The collision rect is kept relative to this point: its corner is 90 - 100
    // and 180 - 200, its size 130 - 90 by 240 - 180.
    EXPECT_EQ(crate->getObjectCameraPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(crate->getStartPosition(), engine::Vec2(100, 200));
    // (x9 - x7, y10 - y8, x11 - x9, y12 - y10)
    EXPECT_EQ(crate->getCollisionRect(), engine::Rect(-10, -20, 40, 60));
    EXPECT_EQ(crate->getObjectTypeString(), "baseObject");
    EXPECT_EQ(crate->GetObjectType(), 0);

    // A short record reads 0 for the fields it lacks.
    TestActor* barrel = actor(objects()->createGameObjectByActorID(2));
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->getClassName(), "barrel");
    EXPECT_EQ(barrel->getExtraInfo(), 0);
    // The barrel's record has only two values, so all the coordinates read 0 and the rect is
    // empty.
    EXPECT_EQ(barrel->getCollisionRect(), engine::Rect());
}

TEST_F(GameObjects, WithoutACreatorOrWithANegativeIdNothingIsMade) {
    EXPECT_EQ(objects()->createGameObjectByActorID(1), nullptr);  // the ghost's AI has no creator
    EXPECT_EQ(objects()->createGameObjectByActorID(-1), nullptr);
    EXPECT_EQ(objects()->createGameObjectByActorID(-1, 5, 6), nullptr);
    EXPECT_EQ(objects()->cloneGameObjectByActorID(-2, 1), nullptr);
    EXPECT_EQ(objects()->createGameObjectByAIID(9), nullptr);
    // Registering an empty creator must count as having none. Calling it would throw.
    objects()->registerGameObjectCreator(9, nullptr);
    EXPECT_EQ(objects()->createGameObjectByAIID(9), nullptr);

    TestActor* runtime = actor(objects()->createGameObjectByAIID(kCrateAI));
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->getActorID(), -1);  // made at run time
    // The finishing call belongs to creation by actor id. An actor made by AI id has no record to
    // read, so its maker has to set it up.
    EXPECT_EQ(runtime->afterCreateCalls, 0);
    // A refused id must leave the object as it was, still marked as made at run time.
    EXPECT_FALSE(runtime->initWithActorID(-3));
    EXPECT_EQ(runtime->getActorID(), -1);
}

TEST_F(GameObjects, DataTypeExtraAndCloneIdAreSetBeforeTheActorIsFinished) {
    TestActor* typed = actor(objects()->createGameObjectByActorID(0, 7, 8));
    ASSERT_NE(typed, nullptr);
    // The seen fields hold what the actor found while it was being finished. Reading the getters
    // here instead would also pass if the values were set too late. The 7 and 8 passed in win over
    // the 4 and 13 of the record.
    EXPECT_EQ(typed->seenDataType, 7);
    EXPECT_EQ(typed->seenExtra, 8);

    TestActor* clone = actor(objects()->cloneGameObjectByActorID(0, 3));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->seenCloneId, 3);
    // A clone is given no data type of its own, so it sees the one from its source's record.
    EXPECT_EQ(clone->seenDataType, 4);
    EXPECT_EQ(clone->afterCreateCalls, 1);
}

TEST_F(GameObjects, InitBuildsTheLayerAndEveryCreatableActorJoinsIt) {
    const kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
    // Without a layer the actor must not enter the set either, or the set would hold an object
    // that no parent keeps alive.
    objects()->addGameObjectToScene(TestActor::create());  // no layer yet: nothing
    EXPECT_TRUE(objects()->getAllGameObjects().empty());

    objects()->init(scene);
    engine::Node* root = objects()->getRootNode();
    engine::Node* layer = objects()->getObjectLayer();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(root->getParent(), scene);
    EXPECT_EQ(layer->getParent(), root);
    // Both nodes have to pass opacity and colour on. If either did not, fading the root would not
    // reach the actors.
    for (engine::Node* n : {root, layer}) {
        EXPECT_TRUE(n->isCascadeOpacityEnabled());
        EXPECT_TRUE(n->isCascadeColorEnabled());
    }
    // Anchored in its middle, placed at the middle of the design area and as large as that area,
    // the layer covers it exactly, and scaling or turning it works around the centre.
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getPosition(),
              engine::Vec2(config->halfDesignSize.width, config->halfDesignSize.height));
    EXPECT_EQ(layer->getContentSize(), config->designSize);

    objects()->createAndAddAllSceneGameObejctToSceneNode();
    ASSERT_EQ(layer->getChildrenCount(), 2u);  // actors 0 and 2; the ghost has no creator
    EXPECT_EQ(objects()->getAllGameObjects().size(), 2u);
    ASSERT_NE(objects()->getSrcObjectByActorID(0), nullptr);
    EXPECT_EQ(objects()->getSrcObjectByActorID(0)->getClassName(), "crate");
    EXPECT_EQ(objects()->getSrcObjectByActorID(2)->getClassName(), "barrel");
    EXPECT_EQ(objects()->getSrcObjectByActorID(1), nullptr);

    // A clone and a run-time actor join the layer but are nobody's source.
    kx::BaseObject* clone = objects()->cloneGameObjectByActorID(0, 1);
    // The clone carries actor id 0 like its source, so the lookup by id could easily return it.
    // The check below makes sure the original stays registered.
    objects()->addGameObjectToScene(clone);
    objects()->addGameObjectToScene(objects()->createGameObjectByAIID(kCrateAI));
    objects()->addGameObjectToScene(nullptr);
    // Two scene actors, the clone and the run-time actor. The null adds nothing.
    EXPECT_EQ(layer->getChildrenCount(), 4u);
    EXPECT_EQ(objects()->getAllGameObjects().size(), 4u);
    EXPECT_NE(objects()->getSrcObjectByActorID(0), clone);
    // The run-time actor has the id -1, but that is a mark and not a key to find it by.
    EXPECT_EQ(objects()->getSrcObjectByActorID(-1), nullptr);

    objects()->init(nullptr);  // refused: the layer stays
    EXPECT_EQ(objects()->getObjectLayer(), layer);
}

TEST_F(GameObjects, ClearForgetsTheActorsAndTheNodesButKeepsTheCreators) {
    objects()->init(scene);
    objects()->createAndAddAllSceneGameObejctToSceneNode();
    kx::BaseObject* crate = objects()->getSrcObjectByActorID(0);
    // The crate is put in both sets so that clear has something to empty in each. After clear the
    // pointer is not used again.
    objects()->registerActivedGameObject(crate);
    objects()->registerCollidableGameObject(crate);

    objects()->clear();
    EXPECT_EQ(objects()->getObjectLayer(), nullptr);
    EXPECT_EQ(objects()->getRootNode(), nullptr);
    EXPECT_TRUE(objects()->getAllGameObjects().empty());
    EXPECT_TRUE(objects()->getActivedGameObjects().empty());
    EXPECT_TRUE(objects()->getCollidableGameObjects().empty());
    EXPECT_EQ(objects()->getSrcObjectByActorID(0), nullptr);
    // This needs both the creator and the loaded scene data, so clear must leave the two in place.
    EXPECT_NE(objects()->createGameObjectByActorID(0), nullptr);
}

TEST_F(GameObjects, ActiveAndCollidableSetsRegisterAndUnregister) {
    objects()->init(scene);
    kx::BaseObject* crate = objects()->createGameObjectByActorID(0);
    objects()->addGameObjectToScene(crate);
    objects()->registerActivedGameObject(crate);
    objects()->registerCollidableGameObject(crate);
    // Ignored. A null that got into the set would still be there when it is checked for being
    // empty below.
    objects()->registerActivedGameObject(nullptr);
    EXPECT_EQ(objects()->getActivedGameObjects().count(crate), 1u);
    EXPECT_EQ(objects()->getCollidableGameObjects().count(crate), 1u);
    objects()->unRegisterCollidableGameObject(crate);
    objects()->unRegisterActivedGameObject(crate);
    EXPECT_TRUE(objects()->getActivedGameObjects().empty());
    EXPECT_TRUE(objects()->getCollidableGameObjects().empty());
    // Not a clone: it stays in the scene and the set of all actors.
    EXPECT_EQ(objects()->getAllGameObjects().count(crate), 1u);
    EXPECT_TRUE(crate->isVisible());
}

// How each kind of actor leaves when it is removed.
struct Removal {
    const char* name;
    int actorId;  // -1: made at run time
    int cloneId;  // -1: not a clone
    bool hiddenAtOnce;
    int framesUntilGone;  // 0: stays in its parent
};

// Joins the scene set up by GameObjects with a row of the table, so each kind of actor starts on a
// fresh scene.
class GameObjectRemoval : public GameObjects, public ::testing::WithParamInterface<Removal> {};

TEST_P(GameObjectRemoval, LeavesTheSetsAndItsParentAsItsKindDoes) {
    const Removal& c = GetParam();
    objects()->init(scene);
    // Passing the clone id -1 makes an ordinary scene actor, so one call covers the first three
    // rows of the table.
    kx::BaseObject* object = c.actorId >= 0 ? objects()->cloneGameObjectByActorID(c.actorId, c.cloneId)
                                            : objects()->createGameObjectByAIID(kCrateAI);
    ASSERT_NE(object, nullptr);
    objects()->addGameObjectToScene(object);
    objects()->registerActivedGameObject(object);
    engine::testing::step(1);

    objects()->removeGameObject(object);
    EXPECT_EQ(objects()->getAllGameObjects().count(object), 0u);
    EXPECT_EQ(objects()->getActivedGameObjects().count(object), 0u);
    EXPECT_EQ(object->isVisible(), !c.hiddenAtOnce);
    // Code that is still using the actor or walking the layer's children during the call finds the
    // parent unchanged.
    EXPECT_EQ(object->getParent(), objects()->getObjectLayer());  // nothing leaves within the call

    if (c.framesUntilGone == 0) {
        // Twice the longest wait in the table, so a removal that came late would show up too.
        engine::testing::advance(2.0f);
        EXPECT_EQ(TestActor::destroyed, 0);
        EXPECT_EQ(object->getParent(), objects()->getObjectLayer());
        return;
    }
    // For the clone this runs 59 frames and the next step is the 60th. For the run-time actor it
    // runs none.
    engine::testing::step(c.framesUntilGone - 1);
    EXPECT_EQ(TestActor::destroyed, 0) << "left too early";
    engine::testing::step(1);
    // The object is freed by now, so only the static counter may be asked and no longer the
    // pointer.
    EXPECT_EQ(TestActor::destroyed, 1) << "not gone after " << c.framesUntilGone << " frames";
    EXPECT_EQ(objects()->getObjectLayer()->getChildrenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameObjectRemoval,
                         ::testing::Values(Removal{"sceneActor", 0, -1, false, 0},
                                           // Clones need an actor id of 1 or more to be taken away.
                                           Removal{"cloneOfActorZero", 0, 1, false, 0},
                                           Removal{"clone", 2, 1, true, 60},
                                           Removal{"runTimeActor", -1, -1, true, 1}),
                         [](const ::testing::TestParamInfo<Removal>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

TEST_F(GameObjects, ARunTimeActorFreedBeforeItsQueuedRemovalIsLeftAlone) {
    objects()->init(scene);
    kx::BaseObject* runtime = objects()->createGameObjectByAIID(kCrateAI);
    objects()->addGameObjectToScene(runtime);
    // After this frame the layer is the only owner, which is why taking the actor out below frees
    // it on the spot.
    engine::testing::step(1);

    objects()->removeGameObject(runtime);
    // Other code takes the actor away in the same frame; the queued removal
    // must not touch it (the sanitizer build catches a use after free).
    objects()->getObjectLayer()->removeAllChildren();
    EXPECT_EQ(TestActor::destroyed, 1);
    // The queued removal would fall due on the first of these frames. A count still at 1 shows
    // that it did not free the actor again.
    engine::testing::step(2);
    EXPECT_EQ(TestActor::destroyed, 1);

    // An actor moved to another parent meanwhile still goes from there.
    kx::BaseObject* moved = objects()->createGameObjectByAIID(kCrateAI);
    objects()->addGameObjectToScene(moved);
    engine::testing::step(1);
    objects()->removeGameObject(moved);
    // The layer holds the last reference, so leaving it would free the actor before the scene
    // could take it. The extra reference bridges that gap.
    moved->retain();
    moved->removeFromParent();
    scene->addChild(moved);
    moved->release();
    engine::testing::step(1);
    // The count includes the first actor. The removal takes the actor from whatever parent it has
    // when the frame comes, not from the layer it was in when the removal was asked for.
    EXPECT_EQ(TestActor::destroyed, 2);
}

TEST_F(GameObjects, DirectionPropertiesAndDeath) {
    TestActor* crate = actor(objects()->createGameObjectByActorID(0));
    ASSERT_NE(crate, nullptr);
    crate->setObjectDir(kx::BaseObject::DirLeft);  // no player: only the field
    EXPECT_EQ(crate->getObjectDir(), kx::BaseObject::DirLeft);

    engine::Node* player = engine::Node::create();
    player->setScale(2.0f);
    crate->addChild(player);
    crate->setAniPlayer(player);
    // The direction is already left from the call without a player, yet the player is turned now.
    // An early return for an unchanged direction would leave it facing the wrong way.
    crate->setObjectDir(kx::BaseObject::DirLeft);
    EXPECT_FLOAT_EQ(player->getScaleX(), -2.0f);
    // The sign is set and not flipped: a second left keeps -2 where a multiplication by -1 would
    // give 2 again. The size of the scale is kept.
    crate->setObjectDir(kx::BaseObject::DirLeft);
    EXPECT_FLOAT_EQ(player->getScaleX(), -2.0f);
    crate->setObjectDir(kx::BaseObject::DirRight);
    EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f);
    // A value that is neither left nor right is stored, but the player keeps the way it was
    // facing.
    crate->setObjectDir(static_cast<kx::BaseObject::Dir>(7));
    EXPECT_EQ(crate->getObjectDir(), 7);
    EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(player->getScaleY(), 2.0f);

    // Changing a property only adjusts one that is there. It does not create it with the change as
    // its value.
    crate->changeObjectProperty(4, 1.5f);  // does not exist: nothing
    EXPECT_FALSE(crate->hasObjectProperty(4));
    crate->setObjectProperty(4, 10.0f);
    // The second argument is added to the value: 10 - 2.5 = 7.5.
    crate->changeObjectProperty(4, -2.5f);
    EXPECT_FLOAT_EQ(crate->getObjectProperty(4), 7.5f);

    crate->setDead(true);
    EXPECT_TRUE(crate->isDead());
    EXPECT_FALSE(crate->isVisible());
    // Death and visibility go together in both directions, so reviving an actor also shows it if
    // it had been hidden for another reason.
    crate->setDead(false);
    EXPECT_TRUE(crate->isVisible());
}

}  // namespace
