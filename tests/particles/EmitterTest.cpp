/*
 * Runs a ParticleSystem frame by frame on a test scene and checks what it emits, how its particles
 * move and age, and which quads reach the renderer. The tests take a system from addSystem, change
 * the settings they look at, create particles through the emission rate or addParticles, then
 * advance the clock and read the particles or the last frame's commands. Settings come before
 * particles, because a particle already has its life fixed when it is born. The frame counts rest
 * on a frame of 1/60 s: 60 steps at speed 60 move a particle by 60.
 */
#include <cmath>

#include "ParticleTestSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::ParticleSystem;
using engine::Vec2;
using engine::testing::kFrameSeconds;
using engine::testing::step;

// A system on stage with no emission of its own, no variance, particles that
// live long and keep still: each case sets what it looks at.
class EmitterTest : public particle_test::SceneTest {
protected:
    // The life of 10 s is longer than any of these tests runs, so particles run out of life only
    // where a test shortens it. The system hangs under `parent`, or directly under the scene when
    // none is given.
    ParticleSystem* addSystem(int total = 100, engine::Node* parent = nullptr) {
        ParticleSystem* s = ParticleSystem::createWithTotalParticles(total);
        s->setLife(10);
        s->setStartColor(engine::Color4F::WHITE);
        s->setEndColor(engine::Color4F::WHITE);
        s->setStartSize(8);
        // With this special value a particle keeps its start size, so a test that sets only the
        // start size still finds it unchanged after some frames.
        s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        (parent ? parent : scene)->addChild(s);
        return s;
    }
};

TEST_F(EmitterTest, EmissionFollowsTheRateUntilTheCapacityIsReached) {
    struct Case {
        float rate;
        int total;
        float seconds;
        int expected;
    };
    // The expected count is rate times seconds, capped by the total: 10 a second for 0.5 s gives
    // 5, while 600 a second for 1 s would give 600 and stops at 50. No particle dies in that time,
    // so deaths do not lower the count.
    const Case cases[] = {
        {60, 200, 1.0f, 60},  {30, 200, 1.0f, 30}, {10, 200, 0.5f, 5},
        {120, 200, 0.5f, 60}, {600, 50, 1.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " a second for " << c.seconds << " s");
        ParticleSystem* s = addSystem(c.total);
        s->setEmissionRate(c.rate);
        engine::testing::advance(c.seconds);
        EXPECT_EQ(s->getParticleCount(), c.expected);
        EXPECT_EQ(s->isFull(), c.expected == c.total);
        // Off the stage, this system is no longer stepped along with the next case's.
        s->removeFromParent();
    }
}

TEST_F(EmitterTest, AFullSystemDoesNotStoreUpBirthsWhileFull) {
    ParticleSystem* s = addSystem(10);
    s->setLife(0.49f);  // ends within the 30th frame
    s->addParticles(10);
    s->setEmissionRate(60);
    // The burst fills all ten places, so the rate finds no room for 30 frames. The count of 0
    // after the 30th also shows that births come before deaths within a frame; the other way
    // round, a freed place would already hold a new particle.
    step(30);
    EXPECT_EQ(s->getParticleCount(), 0) << "all ten die together";
    // If the blocked births had been saved up, this frame would fill the system to its capacity of
    // 10.
    step(1);
    // One frame's share is born, not the thirty frames spent full.
    EXPECT_EQ(s->getParticleCount(), 1);
}

TEST_F(EmitterTest, ParticlesDieWhenTheirLifeIsSpent) {
    ParticleSystem* s = addSystem();
    s->setLife(0.49f);  // ends within the 30th frame
    s->addParticles(5);
    // A life of 0.49 s is 29.4 frames, so a little is left after 29 and the 30th uses it up.
    step(29);
    EXPECT_EQ(s->getParticleCount(), 5);
    step(1);
    EXPECT_EQ(s->getParticleCount(), 0);
}

TEST_F(EmitterTest, LifeVarianceKeepsEveryLifeWithinItsRange) {
    ParticleSystem* s = addSystem();
    s->setLife(1.0f);
    s->setLifeVar(0.25f);
    s->addParticles(50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(s->getParticle(i).life, 0.75f);
        EXPECT_LE(s->getParticle(i).life, 1.25f);
    }
    // 0.74 s is just short of the shortest possible life, 0.75 s, and 0.74 + 0.52 = 1.26 s is just
    // past the longest, 1.25 s. Both counts therefore hold whatever lives were drawn.
    engine::testing::advance(0.74f);
    EXPECT_EQ(s->getParticleCount(), 50);
    engine::testing::advance(0.52f);
    EXPECT_EQ(s->getParticleCount(), 0);
}

TEST_F(EmitterTest, GravityModeMovesAlongTheAngleAndFallsWithGravity) {
    ParticleSystem* s = addSystem();
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    s->setAngle(0);
    s->setSpeed(60);
    s->setGravity(Vec2(0, -120));
    s->addParticles(1);
    const int n = 60;
    step(n);
    const Vec2 p = s->getParticle(0).pos;
    EXPECT_NEAR(p.x, 60.0f, 1e-3f);
    // The velocity takes each frame's gravity before the position moves.
    const float dt = kFrameSeconds;
    // Frame k moves the particle by k shares of gravity, and 1 + 2 + ... + n is n(n + 1) / 2. With
    // n = 60 that gives -120 / 3600 * 1830 = -61, where moving before the velocity update would
    // give -59.
    EXPECT_NEAR(p.y, -120.0f * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(s->getParticle(0).dir.y, -120.0f, 1e-3f);
}

TEST_F(EmitterTest, RadialAndTangentialAccelerationsActFromTheOrigin) {
    struct Case {
        const char* name;
        float radial, tangential;
        Vec2 from;
        bool xGrows, yGrows;
    };
    // A false flag says only that the coordinate did not grow; it may have stayed or shrunk. Ten
    // frames at an acceleration of 100 cover about 1.5 units, so the inward case stays well short
    // of the origin, where its direction would flip.
    const Case cases[] = {
        {"radial outward on +x", 100, 0, Vec2(10, 0), true, false},
        {"radial inward on +x", -100, 0, Vec2(10, 0), false, false},
        {"tangential on +x turns counter-clockwise", 0, 100, Vec2(10, 0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* s = addSystem();
        s->setPositionType(ParticleSystem::PositionType::GROUPED);
        // The birth point has to lie off the origin, since at the origin itself there is no
        // outward direction to accelerate along.
        s->setSourcePosition(c.from);
        s->setRadialAccel(c.radial);
        s->setTangentialAccel(c.tangential);
        s->addParticles(1);
        step(10);
        const Vec2 p = s->getParticle(0).pos;
        // The margin of 0.01 keeps rounding errors from passing as growth.
        EXPECT_EQ(p.x > c.from.x + 0.01f, c.xGrows) << p.x;
        EXPECT_EQ(p.y > c.from.y + 0.01f, c.yGrows) << p.y;
        s->removeFromParent();
    }
}

TEST_F(EmitterTest, RadiusModeCirclesTheBirthPoint) {
    ParticleSystem* s = addSystem();
    s->setEmitterMode(ParticleSystem::Mode::RADIUS);
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    s->setStartRadius(50);
    s->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    s->setRotatePerSecond(90);
    s->setAngle(0);
    s->addParticles(1);
    // The particle sits at minus the angle's direction times the radius: angle 0 gives (-50, 0),
    // 90 degrees (0, -50) and 180 degrees (50, 0). The position has to be right at birth, before
    // any step has run.
    EXPECT_NEAR(s->getParticle(0).pos.x, -50.0f, 1e-3f);
    EXPECT_NEAR(s->getParticle(0).pos.y, 0.0f, 1e-3f);
    step(60);  // a quarter turn
    EXPECT_NEAR(s->getParticle(0).pos.x, 0.0f, 1e-2f);
    EXPECT_NEAR(s->getParticle(0).pos.y, -50.0f, 1e-2f);
    step(60);
    EXPECT_NEAR(s->getParticle(0).pos.x, 50.0f, 1e-2f);
    EXPECT_NEAR(s->getParticle(0).pos.y, 0.0f, 1e-2f);
}

TEST_F(EmitterTest, RadiusModeMovesTheRadiusTowardTheEndRadiusOverLife) {
    ParticleSystem* s = addSystem();
    s->setEmitterMode(ParticleSystem::Mode::RADIUS);
    s->setLife(2);
    s->setStartRadius(50);
    s->setEndRadius(0);
    s->addParticles(1);
    // One second is half of the two-second life, so the radius is halfway from 50 to 0.
    step(60);
    EXPECT_NEAR(s->getParticle(0).radius, 25.0f, 1e-3f);
}

TEST_F(EmitterTest, EmissionStopsAtTheEndOfTheDurationAndTheSystemLeavesWhenEmpty) {
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove ? "auto-remove" : "kept");
        ParticleSystem* s = addSystem();
        // Auto-removal drops the parent's reference, so the test holds one of its own to go on
        // reading the system; the release at the end of the loop body gives it back.
        s->retain();
        s->setEmissionRate(60);
        s->setLife(0.2f);
        s->setDuration(0.5f);
        s->setAutoRemoveOnFinish(autoRemove);
        // The duration of 0.5 s is 30 frames. Checking at frames 29 and 31 leaves out the 30th,
        // where rounding in the summed frame times could tip the result either way.
        step(29);
        EXPECT_TRUE(s->isActive());
        step(2);
        EXPECT_FALSE(s->isActive());
        const int alive = s->getParticleCount();
        EXPECT_GT(alive, 0);
        step(1);
        EXPECT_LE(s->getParticleCount(), alive) << "no births after the duration";
        // 0.25 s is 15 frames and a particle lives for 12, so even the last one born is gone by
        // then.
        engine::testing::advance(0.25f);
        EXPECT_EQ(s->getParticleCount(), 0);
        EXPECT_EQ(s->getParent() != nullptr, !autoRemove);
        s->removeFromParent();
        s->release();
    }
}

TEST_F(EmitterTest, ResetStartsOverWithNoParticles) {
    ParticleSystem* s = addSystem();
    s->setEmissionRate(60);
    s->setDuration(0.25f);
    // Emission ends halfway through this time, but the particles born so far live for 10 s. The
    // reset therefore has live particles to drop as well as a clock to restart.
    engine::testing::advance(0.5f);
    ASSERT_FALSE(s->isActive());
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0);
    step(1);
    EXPECT_EQ(s->getParticleCount(), 1);
}

TEST_F(EmitterTest, SizeColourAndSpinReachTheirMidpointsAtMidLife) {
    ParticleSystem* s = addSystem();
    s->setLife(1);
    s->setStartSize(10);
    s->setEndSize(30);
    s->setStartColor(engine::Color4F(1, 0, 0, 1));
    s->setEndColor(engine::Color4F(0, 0, 1, 0));
    s->setStartSpin(0);
    s->setEndSpin(90);
    s->addParticles(1);
    // Thirty frames are half of the 1 s life, and each value runs linearly from start to end: size
    // 10 + 20 / 2 = 20, rotation 90 / 2 = 45, red down and blue up to 0.5.
    step(30);
    const ParticleSystem::Particle& p = s->getParticle(0);
    EXPECT_NEAR(p.size, 20.0f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.0f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.rotation, 45.0f, 1e-3f);
}

TEST_F(EmitterTest, AnEndSizeOfMinusOneKeepsTheStartSize) {
    ParticleSystem* s = addSystem();
    s->setStartSize(12);
    s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    s->addParticles(1);
    // This is a twentieth of the 10 s life. An end size of 0, for instance, would already have
    // brought the size down to 11.4.
    step(30);
    EXPECT_FLOAT_EQ(s->getParticle(0).size, 12.0f);
}

TEST_F(EmitterTest, ParticlesStayInTheSpaceTheirPositionTypeNames) {
    struct Case {
        ParticleSystem::PositionType type;
        const char* name;
        Vec2 expectedWorld;
    };
    // Born at the emitter's origin (100, 100); then the emitter moves 50 to
    // the right and its parent 50 up.
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, "free", Vec2(100, 100)},
        {ParticleSystem::PositionType::RELATIVE, "relative", Vec2(100, 150)},
        {ParticleSystem::PositionType::GROUPED, "grouped", Vec2(150, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        ParticleSystem* s = addSystem(10, parent);
        s->setPositionType(c.type);
        s->setPosition(100, 100);
        s->addParticles(1);
        s->setPosition(150, 100);
        parent->setPosition(0, 50);
        step(1);
        // The draw position is in the emitter's own space, and the emitter now stands at (150,
        // 150) in the world. A FREE particle must therefore be drawn at (-50, -50), a RELATIVE one
        // at (-50, 0) and a GROUPED one at (0, 0).
        const Vec2 world = s->convertToWorldSpace(s->getParticleDrawPosition(0));
        EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3f);
        parent->removeFromParent();
    }
}

TEST_F(EmitterTest, AFrameDrawsTheLiveParticlesAsOneQuadCommand) {
    ParticleSystem* s = addSystem();
    s->setEmissionRate(60);
    step(12);
    ASSERT_EQ(s->getParticleCount(), 12);
    const auto& commands = renderer->getLastFrameCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->type, engine::RenderCommand::Type::QUADS);
    EXPECT_EQ(commands[0]->quadCount(), 12u);
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 1u);
    // The order matters: the reset clears the particles but also makes the system active again, so
    // without the stop after it the next frame would give birth to a particle and draw it.
    s->resetSystem();
    s->stopSystem();
    step(1);
    EXPECT_TRUE(renderer->getLastFrameCommands().empty()) << "no particles, no command";
}

TEST_F(EmitterTest, AQuadCoversTheParticleSizeWithItsColourAndTexture) {
    ParticleSystem* s = addSystem();
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    s->setPosition(100, 50);
    s->setStartSize(10);
    s->setStartColor(engine::Color4F(1, 0.5f, 0, 0.5f));
    s->setEndColor(engine::Color4F(1, 0.5f, 0, 0.5f));
    std::vector<unsigned char> pixels(8 * 4 * 4, 255);
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithData(pixels.data(), pixels.size(), engine::PixelFormat::RGBA8888, 8, 4,
                          engine::Size(8, 4), false);
    // The rect picks part of the 8 by 4 texture: x from 4 to 8 becomes u from 0.5 to 1, and y from
    // 0 to 2 becomes v from 0 to 0.5.
    s->setTextureWithRect(texture, engine::Rect(4, 0, 4, 2));
    s->addParticles(1);
    step(1);
    const auto& commands = renderer->getLastFrameCommands();
    ASSERT_EQ(commands.size(), 1u);
    // The size is the full edge of a quad centred on the particle, so size 10 at (100, 50) reaches
    // 5 to each side: top left (95, 55), bottom right (105, 45).
    const auto& v = commands[0]->vertices;
    ASSERT_EQ(v.size(), 4u);
    // tl, bl, tr, br in world space.
    EXPECT_NEAR(v[0].vertices.x, 95, 1e-3);
    EXPECT_NEAR(v[0].vertices.y, 55, 1e-3);
    EXPECT_NEAR(v[3].vertices.x, 105, 1e-3);
    EXPECT_NEAR(v[3].vertices.y, 45, 1e-3);
    EXPECT_FLOAT_EQ(v[0].texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(v[3].texCoords.u, 1.0f);
    EXPECT_FLOAT_EQ(v[3].texCoords.v, 0.5f);
    // A straight-alpha texture: the colour is not multiplied by its alpha.
    EXPECT_EQ(v[0].colors, engine::Color4B(255, 128, 0, 128));
    // No call here sets the blend function; it follows from the texture, which was set up with
    // false as its last argument.
    EXPECT_EQ(commands[0]->blend, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(EmitterTest, PremultipliedTexturesGetPremultipliedColoursUntilTheBlendSaysOtherwise) {
    ParticleSystem* s = addSystem();
    std::vector<unsigned char> pixels(4 * 4, 255);
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithData(pixels.data(), pixels.size(), engine::PixelFormat::RGBA8888, 2, 2,
                          engine::Size(2, 2), true);
    s->setTexture(texture);
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(s->isOpacityModifyRGB());
    s->setBlendAdditive(true);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_FALSE(s->isOpacityModifyRGB());
    // Leaving additive mode brings back the blend that suits the texture, not a fixed default.
    s->setBlendAdditive(false);
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(EmitterTest, ARotatedParticleTurnsItsQuadClockwise) {
    ParticleSystem* s = addSystem();
    s->setPositionType(ParticleSystem::PositionType::GROUPED);
    s->setStartSize(2);
    s->setStartSpin(90);
    // With equal start and end spin the rotation is still exactly 90 after the step, and size 2
    // puts the corners 1 away from the centre on both axes.
    s->setEndSpin(90);
    s->addParticles(1);
    step(1);
    const auto& v = renderer->getLastFrameCommands().at(0)->vertices;
    // The top-left corner (-1, 1) turned a quarter clockwise lands at (1, 1).
    EXPECT_NEAR(v[0].vertices.x, 1, 1e-4);
    EXPECT_NEAR(v[0].vertices.y, 1, 1e-4);
}

TEST_F(EmitterTest, CapacityIsCappedAndShrinkingDropsParticles) {
    particle_test::LogCapture quiet;
    ParticleSystem* s = addSystem(ParticleSystem::MAX_TOTAL_PARTICLES + 100);
    EXPECT_EQ(s->getTotalParticles(), ParticleSystem::MAX_TOTAL_PARTICLES);
    s->setTotalParticles(10);
    s->addParticles(10);
    s->setTotalParticles(4);
    EXPECT_EQ(s->getParticleCount(), 4);
    // A negative capacity is taken as 0, and a burst then finds no place to fill.
    s->setTotalParticles(-3);
    EXPECT_EQ(s->getTotalParticles(), 0);
    s->addParticles(5);
    EXPECT_EQ(s->getParticleCount(), 0);
    // No check follows: the point is that a system without any places gets through a whole frame.
    step(1);
}

// A delayed start: the system is made, held back, and let go later.
TEST_F(EmitterTest, PausedEmissionBirthsNothingAndNeverCountsAsFinished) {
    ParticleSystem* s = addSystem();
    s->retain();
    s->setEmissionRate(60);
    s->setLife(0.2f);
    s->setDuration(0.5f);
    s->setAutoRemoveOnFinish(true);
    step(10);
    const int before = s->getParticleCount();
    ASSERT_GT(before, 0);
    s->pauseEmissions();
    EXPECT_TRUE(s->isEmissionPaused());
    const float elapsed = s->getElapsed();
    engine::testing::advance(2.0f);  // far past the duration and every life
    EXPECT_EQ(s->getParticleCount(), 0) << "the live ones played out";
    EXPECT_FLOAT_EQ(s->getElapsed(), elapsed) << "the duration's clock stood still";
    EXPECT_TRUE(s->isActive());
    EXPECT_NE(s->getParent(), nullptr) << "a paused system is not removed on finish";

    // Resuming alone would leave the clock at the ten frames already counted; the reset starts the
    // duration from the beginning.
    s->resumeEmissions();
    s->resetSystem();
    step(1);
    EXPECT_EQ(s->getParticleCount(), 1) << "births again from the first frame";
    // Together with the single step above this makes 31 frames, one more than the duration. The 15
    // frames after it outlast the last 12-frame life, so the system empties and is removed.
    engine::testing::advance(0.5f);
    EXPECT_FALSE(s->isActive()) << "the whole duration runs after the pause";
    engine::testing::advance(0.25f);
    EXPECT_EQ(s->getParent(), nullptr);
    s->release();
}

}  // namespace
