/*
 * Checks the framework's small building blocks: a shared instance built once, the create() helpers
 * that join construction, init and autorelease, and the defaults and path patterns of
 * GlobleConfig. The create() tests share one process-wide autorelease pool, so they empty it first
 * and then judge an object by whether the pool holds it. Static counters in the helper classes
 * record constructions and destructions, which shows object lifetimes without touching a freed
 * object.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace {

struct Counter {
    Counter() { ++constructions; }
    static int constructions;
    int value = 0;
};
int Counter::constructions = 0;

TEST(SingletonTTest, BuildsOnceEvenWhenFirstReachedFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<Counter*> seen(8, nullptr);
    // Each thread writes only its own slot of a vector sized beforehand, so the writes need no
    // lock; growing the vector from the threads would race.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = kx::SingletonT<Counter>::getInstance(); });
    for (auto& t : threads) t.join();
    // This is an absolute count, so nothing else in the process may construct a Counter before
    // this point.
    EXPECT_EQ(Counter::constructions, 1);
    for (Counter* c : seen) EXPECT_EQ(c, kx::SingletonT<Counter>::getInstance());
}

class Base : public engine::Ref {
public:
    virtual bool init() { return true; }
};

class Made : public kx::CreateT<Made, Base> {
public:
    explicit Made(int v, bool ok = true) : value(v), ok(ok) {}
    ~Made() override { ++destroyed; }
    bool init() override {
        ++inits;
        return ok;
    }
    int value;
    bool ok;
    int inits = 0;
    static int destroyed;
};
int Made::destroyed = 0;

class Plain : public kx::CreateSimpleT<Plain, engine::Ref> {
public:
    Plain() = default;
};

TEST(CreateTTest, ConstructsInitialisesAndAutoreleases) {
    engine::AutoreleasePool& pool = engine::AutoreleasePool::instance();
    pool.clear();
    Made* m = Made::create(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->inits, 1);
    // The one reference left is the pool's to release, so the clear below deletes the object and m
    // dangles from then on.
    EXPECT_EQ(m->getReferenceCount(), 1);
    EXPECT_TRUE(pool.contains(m));
    // The counter is never set back and other tests raise it too, so only the difference counts.
    int before = Made::destroyed;
    pool.clear();
    EXPECT_EQ(Made::destroyed, before + 1);
}

TEST(CreateTTest, FailedInitGivesNullAndFreesTheObject) {
    engine::AutoreleasePool::instance().clear();
    int before = Made::destroyed;
    // The second argument becomes init's result, so this object is constructed, refused and
    // deleted inside create().
    EXPECT_EQ(Made::create(1, false), nullptr);
    EXPECT_EQ(Made::destroyed, before + 1);
    EXPECT_EQ(engine::AutoreleasePool::instance().size(), 0u);
}

TEST(CreateTTest, ClassesWithoutInitAreOnlyConstructed) {
    engine::AutoreleasePool::instance().clear();
    Plain* p = Plain::create();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(p));
    engine::AutoreleasePool::instance().clear();
}

TEST(GlobleConfigTest, ConstructionValuesAndPatterns) {
    kx::GlobleConfig c;
    EXPECT_EQ(c.designSize, engine::Size(854, 480));
    EXPECT_EQ(c.halfDesignSize, engine::Size(427, 240));
    EXPECT_EQ(c.fixedDesignSize, engine::Size(854, 480));
    EXPECT_EQ(c.firstSize, engine::Size(60, 60));
    EXPECT_EQ(c.secondSize, engine::Size(1125, 2436));
    EXPECT_FALSE(c.packedImage);
    EXPECT_EQ(c.frameTimeUnit, 1.0f);
    EXPECT_EQ(kx::GlobleConfig::format(c.skeletonPattern, "combo"), "EFFECT/combo.json");
    EXPECT_EQ(kx::GlobleConfig::format(c.clipAnimationPattern, "hero"), "ANIMATION/hero.actor");
    EXPECT_EQ(kx::GlobleConfig::format(c.skeletalActionPattern, "hero"), "ANIMATION/hero.sp");
    EXPECT_EQ(kx::GlobleConfig::format(c.scenePattern, "s1"), "Scene/s1.sc");
    EXPECT_EQ(kx::GlobleConfig::format(c.atlasPattern, "a"), "EFFECT/a.atlas");
    EXPECT_EQ(kx::GlobleConfig::format(c.virtualFilePattern, "t.png"), "vfs/t.png");
    EXPECT_EQ(kx::GlobleConfig::format(c.effectPattern, "x"), "EFFECT/x");
    EXPECT_EQ(c.atlasMapPath, "EFFECT/atlas.map");
    // A stem is data, never a format.
    EXPECT_EQ(kx::GlobleConfig::format(c.effectPattern, "%s%n"), "EFFECT/%s%n");
}

}  // namespace
