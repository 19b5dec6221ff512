/*
 * Plays emitters from small JSON descriptions and checks their particles frame by frame. The
 * string helpers build the text, loadSet() or load() hands it to the shared extend manager,
 * addEmitter() or play() puts the result into the scene, and step() or advance() moves time on.
 * Expected numbers are worked out for frames of 1/60 s. Tests that run several cases remove the
 * emitter and clear the manager after each, so that no case sees the data of the one before.
 */
#include <cmath>
#include <set>
#include <vector>

#include "RuntimeTestSupport.h"

namespace {

using namespace particle_test;
using engine::Vec2;
using engine::testing::step;

// A parameter set of the file's explicit list, under `path`.
std::string set(const std::string& path, const std::string& options, const std::string& lines) {
    // The path doubles as the name, so a test can add the emitter by the string it loaded it with.
    // Options are pasted in as raw JSON members and get a comma only when there are some, since a
    // stray one would break the text.
    return "{\"name\": \"" + path + "\", \"path\": \"" + path + "\"" +
           (options.empty() ? "" : ", " + options) + ", \"timelines\": {" + lines + "}}";
}
std::string sets(std::initializer_list<std::string> list) {
    std::string out = "\"parameterSets\": [";
    bool first = true;
    for (const std::string& s : list) {
        // The comma goes in front of every set but the first, which leaves none trailing.
        out += (first ? "" : ", ") + s;
        first = false;
    }
    return out + "]";
}

class EmitterRuntimeTest : public RuntimeTest {
protected:
    // The set alone in a file (plus other tables).
    static void loadSet(const std::string& path, const std::string& options, const std::string& lines,
                        const std::string& tables = "") {
        // Extra tables, such as the zones of the custom shape, are pasted in beside the list of
        // parameter sets as further members of the same JSON object.
        load(file("", sets({set(path, options, lines)}) + (tables.empty() ? "" : ", " + tables)));
    }
};

// Particles that stay where they are born and live long.
std::string still(std::initializer_list<std::string> more) {
    // A life of 10 s outlasts the frames these tests play, so no particle dies and the counts can
    // only grow. Timelines passed in `more` come after the two fixed ones; the fan test uses this
    // to add a speed.
    std::vector<std::string> all{held("Life", 10), held("StartSize", 4)};
    all.insert(all.end(), more.begin(), more.end());
    std::string out = timelines({});
    for (const std::string& t : all) out += ", " + t;
    return out;
}

TEST_F(EmitterRuntimeTest, ContinuousEmissionGivesOneAtOnceThenTheRate) {
    // The rate comes from the ParticleCount timeline divided by the life, 10 / 2 = 5 a second. The
    // total of 40 is only the capacity; divided by the life it would give 20.
    loadSet("c", "\"total\": 40, \"duration\": 10",
            timelines({held("ParticleCount", 10), held("Life", 2), held("StartSize", 4)}));
    ParticleSystemQuadExtend* e = addEmitter("c");
    step(1);
    EXPECT_EQ(e->getParticleCount(), 1);
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 5.0f);
    engine::testing::advance(1.0f);
    EXPECT_GE(e->getParticleCount(), 5);
    EXPECT_LE(e->getParticleCount(), 6);
    engine::testing::advance(1.0f);
    // The first particles die as the new ones come: about ten alive.
    EXPECT_GE(e->getParticleCount(), 9);
    EXPECT_LE(e->getParticleCount(), 11);
}

TEST_F(EmitterRuntimeTest, BurstEmissionFillsEveryUpdateOrAtTheBurstInterval) {
    struct Case {
        const char* name;
        bool interval;
        std::vector<int> counts;  // after frames 1, 2, 3
    };
    // Without an interval each update adds ParticleCount particles, 10, 20, 30, until the total of
    // 30 is reached. With an interval the first frames stay empty, because the first burst also
    // has to wait for the timer.
    const Case cases[] = {{"every update", false, {10, 20, 30}}, {"type 65 at 0.5 s", true, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSet(c.name, "\"total\": 30, \"duration\": 10, \"continuous\": false",
                still({held("ParticleCount", 10),
                       c.interval ? held("BurstInterval", 0.5) : held("EndSize", -1)}));
        ParticleSystemQuadExtend* e = addEmitter(c.name);
        for (int f = 0; f < 3; ++f) {
            step(1);
            EXPECT_EQ(e->getParticleCount(), c.counts[static_cast<size_t>(f)]) << "frame " << f + 1;
        }
        if (c.interval) {
            // The timer gathers a frame per update and bursts the update after
            // it has reached half a second.
            int frame = 3;
            // The limit of 100 frames ends the loop if no burst ever comes; the check of the frame
            // number then fails instead of the test hanging.
            while (e->getParticleCount() == 0 && frame < 100) {
                step(1);
                ++frame;
            }
            // Thirty frames of 1/60 s fill the half second, and the burst follows in the next
            // update, frame 31.
            EXPECT_EQ(frame, 31);
            EXPECT_EQ(e->getParticleCount(), 10);
            step(1);
            EXPECT_EQ(e->getParticleCount(), 10) << "the timer starts again from 0";
        }
        e->removeFromParent();
        extendManager()->clear();
    }
}

TEST_F(EmitterRuntimeTest, ZonesPlaceParticlesInsideOrOnTheirShape) {
    struct Case {
        const char* name;
        const char* options;
        // Whether (x, y) of a particle lies where the shape puts it.
        bool (*fits)(float x, float y);
    };
    // The plain shapes use a zone of 100 x 40 centred on the emitter, so the half extents are 50
    // and 20 and the ellipse test divides by their squares, 2500 and 400. Outlines have to be met
    // within a small tolerance, while filled shapes accept anything inside.
    const Case cases[] = {
        {"rectangle", "\"zoneShape\": 0",
         [](float x, float y) { return std::fabs(x) <= 50 && std::fabs(y) <= 20; }},
        {"rectangle outline", "\"zoneShape\": 0, \"outline\": true",
         [](float x, float y) {
             return (std::fabs(std::fabs(x) - 50) < 1e-3f && std::fabs(y) <= 20) ||
                    (std::fabs(std::fabs(y) - 20) < 1e-3f && std::fabs(x) <= 50);
         }},
        {"ellipse", "\"zoneShape\": 1",
         [](float x, float y) { return x * x / 2500 + y * y / 400 <= 1.0001f; }},
        {"ellipse outline", "\"zoneShape\": 1, \"outline\": true",
         [](float x, float y) { return std::fabs(x * x / 2500 + y * y / 400 - 1) < 1e-3f; }},
        // Points (10, 0) and (0, 30) around anchor (5, 10), y downward, zone
        // 4 x 2: within 2 and 1 of (5, 10) or (-5, -20).
        {"custom", "\"zoneShape\": 2, \"customZone\": \"z\"",
         [](float x, float y) {
             return (std::fabs(x - 5) <= 2 && std::fabs(y - 10) <= 1) ||
                    (std::fabs(x + 5) <= 2 && std::fabs(y + 20) <= 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A custom zone places its small 4 x 2 rectangle around each point, taken relative to the
        // anchor and with y turned over: (10, 0) becomes (10 - 5, 10 - 0) = (5, 10) and (0, 30)
        // becomes (0 - 5, 10 - 30) = (-5, -20).
        const bool custom = std::string(c.name) == "custom";
        loadSet(c.name, std::string("\"total\": 200, \"duration\": 10, \"continuous\": false, ") + c.options,
                still({held("ParticleCount", 200), held("ZoneWidth", custom ? 4 : 100),
                       held("ZoneHeight", custom ? 2 : 40)}),
                "\"zones\": [{\"name\": \"z\", \"anchor\": [5, 10], \"points\": [[10, 0], [0, 30]]}]");
        std::vector<Vec2> first;
        for (int run = 0; run < 2; ++run) {
            // Both runs start from the same seed, set before the emitter is made, so that numbers
            // drawn during its creation are replayed as well.
            engine::seedRandom(77);
            ParticleSystemQuadExtend* e = addEmitter(c.name, Vec2(0, 0));
            step(1);
            // The loop below reads 200 entries of the particle arrays, so the test must stop here
            // if fewer are alive.
            ASSERT_EQ(e->getParticleCount(), 200);
            const ParticleDataExtend& d = e->getParticleData();
            std::set<int> quadrants;
            for (int i = 0; i < 200; ++i) {
                EXPECT_TRUE(c.fits(d.x[i], d.y[i])) << d.x[i] << ", " << d.y[i];
                // The sign of x adds 1 and the sign of y adds 2, which numbers the quadrants 0 to
                // 3. The custom zone reaches only 0, around (5, 10), and 3, around (-5, -20); the
                // other shapes must reach all four.
                quadrants.insert((d.x[i] < 0 ? 1 : 0) + (d.y[i] < 0 ? 2 : 0));
                if (run == 0)
                    first.emplace_back(d.x[i], d.y[i]);
                else
                    EXPECT_EQ(Vec2(d.x[i], d.y[i]), first[static_cast<size_t>(i)]) << "seeded runs replay";
            }
            EXPECT_EQ(quadrants.size(), custom ? 2u : 4u) << "spread over the shape";
            e->removeFromParent();
        }
        extendManager()->clear();
    }
}

TEST_F(EmitterRuntimeTest, ColourModesChooseWhatChangesOverLife) {
    // Start red and opaque, end blue and clear, over a life of 1 s; half-way.
    struct Case {
        int mode;
        float r, b, a;
    };
    // Mode 0 changes colour and alpha, 1 changes nothing, 2 only alpha and 3 only colour. Half-way
    // from 255 to 0 is 0.5, and a channel that does not change keeps its start value.
    const Case cases[] = {{0, 0.5f, 0.5f, 0.5f}, {1, 1, 0, 1}, {2, 1, 0, 0.5f}, {3, 0.5f, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string path = "mode" + std::to_string(c.mode);
        loadSet(
            path,
            "\"total\": 1, \"duration\": 10, \"continuous\": false, \"colorMode\": " + std::to_string(c.mode),
            timelines({held("ParticleCount", 1), held("Life", 1), held("StartSize", 4), held("StartRed", 255),
                       held("StartGreen", 0), held("StartBlue", 0), held("StartAlpha", 255),
                       held("EndRed", 0), held("EndGreen", 0), held("EndBlue", 255), held("EndAlpha", 0)}));
        ParticleSystemQuadExtend* e = addEmitter(path);
        // Thirty frames are half of the 1 s life. A full channel moves by 1/60, about 0.017, in a
        // frame, so the tolerance of 0.02 forgives one frame of difference.
        step(30);
        const ParticleDataExtend& d = e->getParticleData();
        ASSERT_EQ(e->getParticleCount(), 1);
        EXPECT_NEAR(d.colorR[0], c.r, 0.02f);
        EXPECT_NEAR(d.colorB[0], c.b, 0.02f);
        EXPECT_NEAR(d.colorA[0], c.a, 0.02f);
        e->removeFromParent();
        extendManager()->clear();
    }
    // Without a start-red timeline every colour is white, without variance.
    loadSet("white", "\"total\": 1, \"duration\": 10, \"continuous\": false",
            timelines({held("ParticleCount", 1), held("Life", 1), held("StartSize", 4), held("EndRed", 0)}));
    // EndRed is 0 here, so a half-way red of 1 shows that the end colour is dropped together with
    // the missing start colour.
    ParticleSystemQuadExtend* e = addEmitter("white");
    step(30);
    const ParticleDataExtend& d = e->getParticleData();
    EXPECT_EQ(engine::Color4F(d.colorR[0], d.colorG[0], d.colorB[0], d.colorA[0]),
              engine::Color4F(1, 1, 1, 1));
}

TEST_F(EmitterRuntimeTest, AnEndSizeOfMinusOneOrTheConstantFlagKeepsTheStartSize) {
    struct Case {
        const char* name;
        const char* options;
        double endSize;
        float after;  // the size after half the life
    };
    // From 8 to 24 the half-way size is 16. Both -1 and the constant flag leave it at 8, the flag
    // even though an end size of 24 is given.
    const Case cases[] = {
        {"grows", "", 24, 16}, {"minus one", "", -1, 8}, {"constant", "\"constantSize\": true", 24, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSet(c.name,
                std::string("\"total\": 1, \"duration\": 10, \"continuous\": false") +
                    (*c.options ? ", " : "") + c.options,
                timelines({held("ParticleCount", 1), held("Life", 1), held("StartSize", 8),
                           held("EndSize", c.endSize)}));
        ParticleSystemQuadExtend* e = addEmitter(c.name);
        // Half of the life again; the size grows by 16/60, about 0.27, in a frame, which is just
        // inside the tolerance of 0.3.
        step(30);
        EXPECT_NEAR(e->getParticleData().size[0], c.after, 0.3f);
        e->removeFromParent();
        extendManager()->clear();
    }
}

TEST_F(EmitterRuntimeTest, AFanSpreadsOneStepsParticlesEvenly) {
    loadSet(
        "fan", "\"total\": 4, \"duration\": 10, \"continuous\": false, \"fan\": true",
        still({held("ParticleCount", 4), held("Angle", 90), held("Speed", 10), held("FanHalfAngle", 90)}));
    ParticleSystemQuadExtend* e = addEmitter("fan");
    step(1);
    ASSERT_EQ(e->getParticleCount(), 4);
    const ParticleDataExtend& d = e->getParticleData();
    // The fan covers 90 degrees to either side of 90, so 0 to 180, and is split into as many steps
    // as there are particles: 180 / 4 = 45. The first particle sits on the lower edge and none on
    // the upper one, since 180 would need a fifth.
    const float expected[] = {0, 45, 90, 135};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::atan2(d.dirY[i], d.dirX[i]) * 180 / 3.14159265f, expected[i], 1e-3f) << i;
}

TEST_F(EmitterRuntimeTest, RepeatsLoopsAndStopDecideWhenAnEmitterFinishes) {
    // Duration 0.5 s, particles of 0.1 s born continuously.
    struct Case {
        const char* name;
        const char* options;
        int finishedFrame;  // 0: never within 3 s
    };
    // A duration of 0.5 s is 30 frames. The finish comes one duration later than the repeat count
    // alone would give: 2 x 30 = 60 for repeat 1 and 3 x 30 = 90 for repeat 2. A looping emitter
    // ignores the end of its duration.
    const Case cases[] = {
        {"repeat 1", "\"loop\": false, \"repeat\": 1", 60},
        {"repeat 0 plays like 1", "\"loop\": false, \"repeat\": 0", 60},
        {"repeat 2", "\"loop\": false, \"repeat\": 2", 90},
        {"looping", "\"loop\": true", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSet(c.name, std::string("\"total\": 20, \"duration\": 0.5, ") + c.options,
                timelines({held("ParticleCount", 10), held("Life", 0.1), held("StartSize", 4)}));
        ParticleSystemQuadExtend* e = addEmitter(c.name);
        int stops = 0;
        e->setStoppedCallback([&] { ++stops; });
        int frame = 0, finished = 0;
        bool emittedLate = false;
        // The loop plays all 180 frames even after the emitter has finished, so a callback that
        // came twice would show in the count of stops.
        while (frame < 180) {
            step(1);
            ++frame;
            if (stops && !finished) finished = frame;
            // Repeat 2 still emits in its second duration.
            if (frame > 35 && frame < 55 && e->getParticleCount() > 0) emittedLate = true;
        }
        EXPECT_EQ(finished, c.finishedFrame);
        EXPECT_EQ(stops, c.finishedFrame ? 1 : 0);
        if (std::string(c.name) == "repeat 2") {
            EXPECT_TRUE(emittedLate);
        }
        e->removeFromParent();
        extendManager()->clear();
    }

    // Stopped: elapsed held at the duration, the particles die, no callback.
    loadSet("stop", "\"total\": 20, \"duration\": 0.5, \"loop\": false",
            timelines({held("ParticleCount", 10), held("Life", 0.1), held("StartSize", 4)}));
    ParticleSystemQuadExtend* e = addEmitter("stop");
    bool stopped = false;
    e->setStoppedCallback([&] { stopped = true; });
    step(10);
    ASSERT_GT(e->getParticleCount(), 0);
    // Only ten frames have passed, about 0.17 s, so the elapsed time of 0.5 checked below is set
    // by the stop itself and not reached by playing.
    e->stopSystem();
    EXPECT_FALSE(e->isActive());
    EXPECT_TRUE(e->isPaused());
    EXPECT_FLOAT_EQ(e->getElapsed(), 0.5f);
    // Sixty frames are far longer than the 0.1 s life, so the remaining particles have time to die
    // although the emitter counts as paused.
    step(60);
    EXPECT_EQ(e->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(e->getElapsed(), 0.5f);
    EXPECT_FALSE(stopped);
    // A reset takes back the stop: the emitter is active again and, as at any continuous start,
    // gives one particle in its first frame.
    e->resetSystem();
    step(1);
    EXPECT_EQ(e->getParticleCount(), 1);
}

TEST_F(EmitterRuntimeTest, AnEmitterThatRemovesItselfInItsUpdateIsNotTouchedAfter) {
    // Held by nothing but the scene: its own update drops the last reference
    // (run it under the sanitizers).
    loadSet("gone", "\"total\": 4, \"duration\": 0.1, \"loop\": false, \"autoRemove\": true",
            timelines({held("ParticleCount", 4), held("Life", 0.05), held("StartSize", 4)}));
    ParticleSystemQuadExtend* e = addEmitter("gone");
    int finished = 0;
    e->setFinishedCallback([&] { ++finished; });
    // Emptying the pool drops the reference it holds for the newly made emitter, leaving the scene
    // as the only owner. Without this the emitter would outlive its own update and the test would
    // show nothing.
    engine::AutoreleasePool::instance().clear();
    // The loop asks the scene and never `e`, which may point to a destroyed object as soon as the
    // emitter has removed itself.
    for (int i = 0; i < 30 && scene->getChildrenCount() > 0; ++i) step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // An empty list of instances shows that the emitter is really gone and not merely detached
    // from the scene.
    EXPECT_TRUE(ParticleSystemExtend::getAllInstances().empty());
    // Further frames would run any update still scheduled for the removed emitter.
    step(3);
}

TEST_F(EmitterRuntimeTest, AParticleEventAtHalfLifeFiresOncePerParticle) {
    load(file(group("g", layer("l", emitter("e",
                                            "\"total\": 5, \"duration\": 10, \"continuous\": false, "
                                            "\"particleEvents\": [{\"type\": 7, \"percent\": 50}], "
                                            "\"emitterEvents\": [{\"type\": 7, \"percent\": 0}, "
                                            "{\"type\": 8, \"percent\": 5}]",
                                            timelines({held("ParticleCount", 5), held("Life", 0.5),
                                                       held("StartSize", 4)}))))));
    std::vector<float> particleAges, emitterTimes;
    extendManager()->setEventHandler(7, [&](int, const std::string&, int, float, const std::string&,
                                            engine::Node* emitter, engine::Node*, const Vec2&) {
        auto* e = static_cast<ParticleSystemExtend*>(emitter);
        // The particle events and the emitter's 0 % event share type 7, so the handler can tell
        // them apart only by the moment. The emitter's event comes at its start, before 0.02 s or
        // with no particle alive, while the particles reach half their life only after about 0.25
        // s.
        if (e->getParticleCount() == 0 || e->getElapsed() < 0.02f)
            emitterTimes.push_back(e->getElapsed());
        else
            particleAges.push_back(e->getElapsed());
    });
    int at5 = 0;
    extendManager()->setEventHandler(8, [&](int, const std::string&, int, float, const std::string&,
                                            engine::Node*, engine::Node*, const Vec2&) { ++at5; });
    play("g");
    // Generations born at about 0, 0.5, 1 and 1.5 s reach half-life at 0.25, 0.75, 1.25 and 1.75
    // s, so all four fall within the 2 s played.
    engine::testing::advance(2.0f);
    // Five particles in frame 1, each half-way through 0.5 s in frame 15 or
    // 16, five new ones every 0.5 s: four generations in 2 s.
    EXPECT_EQ(emitterTimes.size(), 1u) << "the 0 % event once";
    // 5 % of the 10 s duration is 0.5 s, which is passed once in this time.
    EXPECT_EQ(at5, 1);
    EXPECT_EQ(particleAges.size(), 5u * 4u);
}

TEST_F(EmitterRuntimeTest, DyingParticlesSpawnTheDeathGroupWhereTheyDie) {
    load(file(group("g", layer("l", emitter("e",
                                            "\"total\": 3, \"duration\": 10, \"continuous\": false, "
                                            "\"deathGroup\": \"boom\"",
                                            timelines({held("ParticleCount", 3), held("Life", 0.1),
                                                       held("Angle", 0), held("Speed", 60),
                                                       held("StartSize", 4)})))) +
              "," +
              group("boom", layer("l", emitter("b", "\"total\": 1, \"duration\": 1",
                                               timelines({held("ParticleCount", 1), held("Life", 1)}))))));
    kx::ParticleGroup* g = play("g");
    ParticleSystemQuadExtend* e = firstEmitter(g);
    // Mask and position are set before the first frame, so they are in place when the particles
    // die and the spawned groups have a mask to take over.
    e->setCameraMask(4);
    e->setPosition(Vec2(10, 0));
    int frame = 0;
    // Stops in the frame of the first deaths, or after 20 frames if nothing spawns, when the count
    // below fails.
    while (!e->getChildByTag(kx::ExtendParticleDataManager::kSpawnedGroupTag) && frame < 20) {
        step(1);
        ++frame;
    }
    std::vector<engine::Node*> spawned;
    for (engine::Node* c : e->getChildren())
        if (c->getTag() == kx::ExtendParticleDataManager::kSpawnedGroupTag) spawned.push_back(c);
    // The three particles are born in one burst with the same life, so they die in the same frame
    // and each leaves one group.
    ASSERT_EQ(spawned.size(), 3u);
    for (engine::Node* s : spawned) {
        EXPECT_EQ(s->getName(), "boom");
        EXPECT_EQ(s->getCameraMask(), 4);
        EXPECT_EQ(firstEmitter(static_cast<kx::ParticleGroup*>(s))->getCameraMask(), 4);
        // Six frames at 60 points a second along +x, free particles of an
        // emitter that has not moved since their birth.
        EXPECT_NEAR(s->getPosition().x, 6.0f, 0.5f);
        EXPECT_NEAR(s->getPosition().y, 0.0f, 1e-3f);
    }
}

TEST_F(EmitterRuntimeTest, ChildEmittersRideTheirParticleAndInherit) {
    load(file(group(
        "g",
        layer("l", emitter("p", "\"total\": 2, \"duration\": 10, \"continuous\": false",
                           timelines({held("ParticleCount", 1), held("Life", 0.5), held("Angle", 30),
                                      held("Speed", 60), held("StartSize", 4), held("StartRed", 10),
                                      held("StartGreen", 20), held("StartBlue", 30), held("StartAlpha", 255),
                                      held("EndRed", 10), held("EndGreen", 20), held("EndBlue", 30),
                                      held("EndAlpha", 255)}),
                           emitter("c",
                                   "\"total\": 3, \"duration\": 10, \"continuous\": false, "
                                   "\"inheritAngle\": true, \"inheritSpeed\": true, \"inheritColor\": true",
                                   timelines({held("ParticleCount", 1), held("Life", 5), held("Angle", 200),
                                              held("Speed", 5), held("StartSize", 2)})))))));
    kx::ParticleGroup* g = play("g");
    ParticleSystemQuadExtend* p = firstEmitter(g);
    const auto& list = p->getAllParticleSystems().at("c");
    // There is one child emitter for each particle the parent can hold. The total is 2 but only
    // one particle is born in the first frame, so the second child stays paused.
    ASSERT_EQ(list.size(), 2u);
    step(1);
    ASSERT_EQ(p->getParticleCount(), 1);
    ParticleSystemQuadExtend* rider = list[0].get();
    EXPECT_FALSE(rider->isPaused()) << "resumed at its particle's birth";
    EXPECT_TRUE(list[1]->isPaused());
    EXPECT_TRUE(rider->isInheritedAngle());
    // The inherited angle is kept in radians: 30 degrees are about 0.5236.
    EXPECT_NEAR(rider->getInheritedAngle(), 30 * 3.14159265f / 180, 1e-5f);
    EXPECT_FLOAT_EQ(rider->getInheritedSpeed(), 60);
    EXPECT_TRUE(rider->isInheritedColor());
    // Eleven frames in all are well within the 0.5 s life of the parent's particle, so the child
    // still has something to follow.
    step(10);
    // It follows the particle, and its own particles take the parent's
    // angle, speed and colour.
    const ParticleDataExtend& pd = p->getParticleData();
    EXPECT_EQ(rider->getPosition(), Vec2(pd.x[0], pd.y[0]));
    ASSERT_GT(rider->getParticleCount(), 0);
    const ParticleDataExtend& cd = rider->getParticleData();
    // The child's own timelines say 200 degrees and a speed of 5. Finding 30 and 60 shows that the
    // parent's values replace them and are not added.
    EXPECT_NEAR(std::atan2(cd.dirY[0], cd.dirX[0]) * 180 / 3.14159265f, 30, 1e-3f);
    EXPECT_NEAR(std::hypot(cd.dirX[0], cd.dirY[0]), 60, 1e-3f);
    // The parent's start and end colours are equal, so the age of its particle does not matter.
    // The child has no colour timelines and would be white without inheritance.
    EXPECT_NEAR(cd.colorR[0], 10 / 255.0f, 0.01f);
    EXPECT_NEAR(cd.colorB[0], 30 / 255.0f, 0.01f);
    // A reset leaves no particle alive, so every child emitter waits for its
    // particle's birth again.
    p->resetSystem();
    for (const auto& child : list) EXPECT_TRUE(child->isPaused());
    // The first frame after the reset bears one particle again, and it wakes the same child as
    // before.
    step(1);
    EXPECT_FALSE(list[0]->isPaused());
}

TEST_F(EmitterRuntimeTest, ALifeOfZeroGivesNoRateAndNoNumbersOutOfRange) {
    loadSet("zero", "\"total\": 10, \"duration\": 1",
            timelines({held("ParticleCount", 10), held("Life", 0), held("StartSize", 4), held("EndSize", 8),
                       held("StartRed", 255), held("EndRed", 0), held("StartSpin", 0), held("EndSpin", 90),
                       held("EndRadius", 5)}));
    ParticleSystemQuadExtend* e = addEmitter("zero");
    // Dividing 10 particles by a life of 0 would give an infinite rate; it has to be 0 instead.
    // Changing the total afterwards must not bring the division back.
    EXPECT_EQ(e->getEmissionRate(), 0.0f);
    e->setTotalParticles(12);
    EXPECT_EQ(e->getEmissionRate(), 0.0f);
    // With no rate nothing is emitted by itself, so particles are added by hand to get their
    // per-second changes computed.
    e->addParticles(3);
    const ParticleDataExtend& d = e->getParticleData();
    for (int i = 0; i < 3; ++i) {
        // Size goes from 4 to 8, red from 255 to 0 and spin from 0 to 90, so each change is a
        // non-zero difference over a life of zero and would be infinite if simply divided.
        EXPECT_EQ(d.deltaSize[i], 0.0f);
        EXPECT_EQ(d.deltaColorR[i], 0.0f);
        EXPECT_EQ(d.deltaRotation[i], 0.0f);
    }
    step(5);
    EXPECT_EQ(e->getParticleCount(), 0) << "continuous emission without a rate";
    // The quads are looked at although no particle is alive, because values that are not finite
    // could have been written there while the three were.
    for (const auto& q : e->getQuads()) EXPECT_TRUE(std::isfinite(q.tl.vertices.x));
}

}  // namespace
