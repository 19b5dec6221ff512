/*
 * Builds particle groups from JSON text and checks how a group, its layers and their emitters keep
 * count of each other while effects stop, end, restart and are removed. The tests compose the data
 * from nested text helpers, load it, create a group by name and step frames until its callbacks
 * arrive. An emitter that finishes and removes itself lowers the alive counts, and the group ends
 * when none is left. One that only stops lowers the running counts and leaves the group in place.
 */
#include <vector>

#include "RuntimeTestSupport.h"
#include "engine/runtime/Director.h"

namespace {

using namespace particle_test;
using engine::testing::step;

// A burst of `count` particles in a duration of 0.1 s, played once and
// removed when done; their life is in the timelines of `oneShotLines`.
std::string oneShot(int count) {
    return "\"total\": " + std::to_string(count) +
           ", \"duration\": 0.1, \"loop\": false, \"repeat\": 1, \"continuous\": false, \"autoRemove\": true";
}
std::string oneShotLines(int count, double life) {
    return timelines({held("ParticleCount", count), held("Life", life), held("StartSize", 4)});
}
// Auto-remove is set here too, but a looping emitter never finishes, so it never takes effect.
const std::string kLooping = "\"total\": 4, \"duration\": 0.5, \"loop\": true, \"autoRemove\": true";

class GroupTest : public RuntimeTest {};

TEST_F(GroupTest, TheTreeIsBuiltInNameOrderWithItsCounters) {
    // Layers and emitters given out of order; an emitter three deep.
    load(file(group("g",
                    layer("b", emitter("e2", oneShot(2), oneShotLines(2, 0.2))) + "," +
                        layer("a", emitter("z", oneShot(1), oneShotLines(1, 0.2)) + "," +
                                       emitter("y", oneShot(3), oneShotLines(3, 0.2),
                                               emitter("c1", oneShot(2), oneShotLines(2, 0.2),
                                                       emitter("c2", oneShot(1), oneShotLines(1, 0.2))),
                                               "\"z\": 5")),
                    "\"x\": 3, \"y\": 4, \"z\": 7")));
    // The group is created without being put on the scene, so the counters checked below are those
    // set by building alone.
    kx::ParticleGroup* g = extendManager()->createParticleGroupByName("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getPosition(), engine::Vec2(3, 4));
    EXPECT_EQ(g->getLocalZOrder(), 7);
    EXPECT_EQ(g->getEventTarget(), g);
    EXPECT_EQ(g->getLayerCount(), 2);
    // The group counts its layers, not emitters: there are three emitters directly in layers, yet
    // the count is 2. In the same way layer "a" counts y and z but not the nested c1 and c2.
    EXPECT_EQ(g->getAliveCount(), 2);
    EXPECT_EQ(g->getRunningCount(), 2);
    EXPECT_TRUE(g->isRunning());
    std::vector<std::string> children;
    for (engine::Node* c : g->getChildren()) children.push_back(c->getName());
    EXPECT_EQ(children, (std::vector<std::string>{"a", "b"}));

    kx::ParticleLayer* a = g->getParticleLayer("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPath(), "g\\a");
    EXPECT_EQ(a->getEventTarget(), g);
    EXPECT_EQ(a->getEmitterCount(), 2);
    EXPECT_EQ(a->getAliveCount(), 2);
    EXPECT_EQ(a->getRunningCount(), 2);
    std::vector<std::string> emitters;
    for (const auto& e : a->getParticleSystems()) emitters.push_back(e.first);
    EXPECT_EQ(emitters, (std::vector<std::string>{"y", "z"}));

    // y drives c1 (one per particle slot), each c1 drives c2.
    ParticleSystemQuadExtend* y = a->getParticleSystem("y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->getPath(), "g\\a\\y");
    EXPECT_EQ(y->getLocalZOrder(), 5);
    EXPECT_EQ(y->getEventTarget(), g);
    ASSERT_EQ(y->getAllParticleSystems().size(), 1u);
    const auto& c1 = y->getAllParticleSystems().at("c1");
    // One c1 for each of y's 3 particle places; each c1 has a total of 2 and so holds two c2, six
    // in the whole tree.
    ASSERT_EQ(c1.size(), 3u);
    for (const auto& child : c1) {
        EXPECT_EQ(child->getPath(), "g\\a\\y\\c1");
        EXPECT_EQ(child->getParent(), y);
        EXPECT_TRUE(child->isPaused());
        // The key is checked first because at() throws when it is missing.
        ASSERT_EQ(child->getAllParticleSystems().count("c2"), 1u);
        EXPECT_EQ(child->getAllParticleSystems().at("c2").size(), 2u);
        EXPECT_EQ(child->getAllParticleSystems().at("c2").front()->getPath(), "g\\a\\y\\c1\\c2");
    }
}

TEST_F(GroupTest, AGroupEndsWhenEveryEmitterHasFinished) {
    load(file(group("once", layer("l", emitter("e", oneShot(3), oneShotLines(3, 0.2)))) + "," +
              group("loop", layer("l", emitter("e", kLooping, oneShotLines(4, 0.2))))));
    int ends = 0;
    kx::ParticleGroup* once = play("once");
    kx::ParticleGroup* loop = play("loop");
    // The group is looked at after its removal from the scene, so the test needs a reference of
    // its own.
    engine::RefPtr<kx::ParticleGroup> holdOnce(once);
    // The callback runs while the group is still visible; hiding it comes afterwards, as the check
    // after the loop shows.
    once->setEndCallback([&](kx::ParticleGroup* g) {
        EXPECT_EQ(g, once);
        EXPECT_TRUE(g->isVisible());
        ++ends;
    });
    // Counts into the same variable, so an end of the looping group would show up in the checks on
    // `ends`.
    loop->setEndCallback([&](kx::ParticleGroup*) { ++ends; });

    // One burst in frame 1; the duration (6 frames) ends in frame 7 and
    // pauses emission; the particles (12 frames) are gone in frame 13; elapsed
    // passes the duration once more in frame 14, and the group ends.
    int frame = 0;
    // The limit of 120 frames keeps the test from hanging if the end never comes.
    while (ends == 0 && frame < 120) {
        step(1);
        ++frame;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frame, 14);
    EXPECT_FALSE(once->isVisible());
    EXPECT_EQ(once->getAliveCount(), 0);
    EXPECT_EQ(once->getParent(), scene) << "removed in a later frame";
    step(1);
    EXPECT_EQ(once->getParent(), nullptr);

    // The looping group never ends.
    engine::testing::advance(3.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(loop->getParent(), scene);
    EXPECT_TRUE(loop->isVisible());
}

TEST_F(GroupTest, AnEndCallbackMayRemoveTheGroupAndAnOwnerMayDestroyItFirst) {
    load(file(group("once", layer("l", emitter("e", oneShot(2), oneShotLines(2, 0.1))))));
    // Removed by its own end callback: nothing else touches it after.
    kx::ParticleGroup* a = play("once");
    bool ended = false;
    a->setEndCallback([&](kx::ParticleGroup* g) {
        g->removeFromParent();
        ended = true;
    });
    // Destroyed by its owner between the end and the queued removal.
    kx::ParticleGroup* b = play("once");
    bool bEnded = false;
    b->setEndCallback([&](kx::ParticleGroup*) { bEnded = true; });
    // Stops in the very frame in which both have ended. One step more would run the queued removal
    // of `b`, and the case of an owner who gets there first would be missed.
    for (int i = 0; i < 60 && !(ended && bEnded); ++i) step(1);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(bEnded);
    EXPECT_EQ(b->getParent(), scene);
    b->removeFromParent();
    // Drops references still waiting in the pool, so that `b` is really destroyed before the next
    // step reaches its queued removal.
    engine::AutoreleasePool::instance().clear();
    step(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(GroupTest, PausingTwicePausesOnceAndResetBringsTheRunningCountsBack) {
    load(file(group("g", layer("l", emitter("e", "\"total\": 4, \"duration\": 0.2, \"loop\": false",
                                            oneShotLines(4, 0.05))))));
    kx::ParticleGroup* g = play("g");
    ParticleSystemQuadExtend* e = firstEmitter(g);
    ASSERT_NE(e, nullptr);
    g->setPauseEmissions(true);
    EXPECT_TRUE(e->isPaused());
    // Resumes the emitter without the group knowing, so the group still holds the value true. Only
    // this difference shows whether the second call is passed on.
    e->resumeEmissions();
    g->setPauseEmissions(true);  // the same value: nothing is passed on
    EXPECT_FALSE(e->isPaused());
    g->setPauseEmissions(false);
    EXPECT_FALSE(e->isPaused());

    // Without auto-remove the emitter stops but stays: the group stops
    // running and never ends.
    bool stopped = false;
    g->setStoppedCallback([&](kx::ParticleGroup*) { stopped = true; });
    engine::testing::advance(1.0f);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(g->isRunning());
    // The group's own isRunning hides the one in Node, and the cast picks the Node's. The two
    // answer different questions and differ here.
    EXPECT_TRUE(static_cast<engine::Node*>(g)->isRunning()) << "the engine's flag: on stage";
    EXPECT_EQ(g->getRunningCount(), 0);
    // Stopping and finishing are counted apart: the stopped emitter is still in its layer, so it
    // counts as alive and the group does not end.
    EXPECT_EQ(g->getAliveCount(), 1);
    EXPECT_EQ(g->getParent(), scene);
    // Showing it again restarts it.
    g->setVisible(false);
    g->setVisible(true);
    EXPECT_TRUE(g->isRunning());
    EXPECT_EQ(g->getParticleLayer("l")->getRunningCount(), 1);
    step(2);
    EXPECT_GT(e->getParticleCount(), 0);
}

TEST_F(GroupTest, AnEndedGroupStaysEndedAfterAReset) {
    load(file(group("once", layer("l", emitter("e", oneShot(1), oneShotLines(1, 0.05))))));
    kx::ParticleGroup* g = play("once");
    engine::RefPtr<kx::ParticleGroup> hold(g);
    int ends = 0;
    g->setEndCallback([&](kx::ParticleGroup*) { ++ends; });
    engine::testing::advance(0.5f);
    ASSERT_EQ(ends, 1);
    // The reset restores the running count from the built value but does not bring back emitters
    // that have removed themselves. After an end, a running count of 1 can thus stand beside an
    // empty layer.
    g->reset();
    EXPECT_EQ(g->getAliveCount(), 0);
    EXPECT_EQ(g->getRunningCount(), 1) << "the built count";
    EXPECT_TRUE(g->getParticleLayer("l")->getParticleSystems().empty());
}

TEST_F(GroupTest, TheEmitterListIsEmptyAfterTheDirectorResets) {
    load(file(group("loop", layer("l", emitter("e", kLooping, oneShotLines(4, 0.2))))));
    // Each play adds one emitter to a list shared by all groups. They loop, so neither leaves the
    // list before the reset.
    play("loop");
    play("loop");
    step(2);
    EXPECT_EQ(ParticleSystemExtend::getAllInstances().size(), 2u);
    engine::Director::reset();
    EXPECT_TRUE(ParticleSystemExtend::getAllInstances().empty());
}

TEST_F(GroupTest, EditorOperationsReachAnEmitterByItsPath) {
    // The extra parameter set has a path in the group but is not part of its tree, so building
    // leaves it out until it is added by hand. The escapes are undone twice: four backslashes in
    // the source are two in the JSON and one in the path.
    load(file(group("g", layer("l", emitter("e", kLooping, oneShotLines(4, 0.2)))),
              "\"parameterSets\": [{\"name\": \"extra\", \"path\": \"g\\\\l\\\\extra\", \"total\": 2, "
              "\"timelines\": {}}]"));
    kx::ParticleGroup* g = play("g");
    kx::ParticleLayer* l = g->getParticleLayer("l");
    g->addParticleSystem("g", "g\\l\\extra");
    ASSERT_NE(l->getParticleSystem("extra"), nullptr);
    EXPECT_EQ(l->getParticleSystem("extra")->getPath(), "g\\l\\extra");
    // The layer now lists two emitters but still counts the one it was built with.
    EXPECT_EQ(l->getEmitterCount(), 1) << "no counter changes";
    // Another group's path, a short path or an unknown layer do nothing.
    g->addParticleSystem("g", "h\\l\\more");
    g->addParticleSystem("g", "g");
    g->addParticleSystem("g", "g\\x\\more");
    // Only "e" and "extra" are there: a path must name this group, an existing layer and an
    // emitter, or the call changes nothing.
    EXPECT_EQ(l->getParticleSystems().size(), 2u);
}

}  // namespace
