/*
 * Draws particles through the GL backend and compares the pixels read back with colours worked out
 * by hand. A case builds a particle file as JSON text, load parses it into the shared manager, a
 * group made from it joins the scene, and step draws the frames that pixel then reads. The manager
 * outlives a case, so the fixture empties it at both ends, and the loops that load the name "dot"
 * again empty it between rounds.
 */
#include <string>

#include "RuntimeTestSupport.h"
#include "engine/scene/Layer.h"
#include "tests/support/Pixels.h"

namespace {

using namespace particle_test;
using engine::Color4B;
using engine::Vec2;
using engine::testing::step;

// A GL view of kSize x kSize whose frames the director draws; the particle
// manager empty, a white picture under "white.png".
class ParticlePixelTest : public testsupport::BackendTest {
protected:
    ParticlePixelTest() : BackendTest(engine::RenderBackend::Kind::GL, "particle pixels", true) {}
    void SetUp() override {
        BackendTest::SetUp();
        // After a skip the rest of the setup must not run and scene stays null; TearDown is still
        // called.
        if (IsSkipped()) return;
        extendManager()->clear();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
        engine::TextureCache::getInstance()->addTexture(testsupport::solidTexture(Color4B::WHITE, 8, 8),
                                                        "white.png");
    }
    void TearDown() override {
        BackendTest::TearDown();
        extendManager()->clear();
    }
    static void load(const std::string& json) {
        // The stream is built on the address and length of bytes, so bytes has to live until
        // parsing ends. ASSERT_TRUE leaves only this function: after a failure the calling test
        // goes on.
        const Bytes bytes = built("particle", json);
        kx::InputStream s(bytes.data(), bytes.size());
        ASSERT_TRUE(extendManager()->initWithStream(s, "pixels"));
    }
    // One still particle of `size` points, colour (r, g, b, a), the blend
    // and position type given.
    static std::string still(const std::string& name, int size, const std::string& rgba,
                             const std::string& blend, int positionType = 2) {
        // blend is pasted in as raw JSON, so it has to be the text of an array, such as [1, 771].
        const std::string options =
            "\"total\": 1, \"duration\": 10, \"continuous\": false, \"texture\": "
            "\"white.png\", \"colorMode\": 1, \"blend\": " +
            blend + ", \"positionType\": " + std::to_string(positionType);
        // rgba must hold four integers parted by blanks, because c has no values of its own before
        // the scan.
        int c[4];
        std::sscanf(rgba.c_str(), "%d %d %d %d", &c[0], &c[1], &c[2], &c[3]);
        return emitter(name, options,
                       timelines({held("ParticleCount", 1), held("Life", 10), held("StartSize", size),
                                  held("EndSize", -1), held("StartRed", c[0]), held("StartGreen", c[1]),
                                  held("StartBlue", c[2]), held("StartAlpha", c[3])}));
    }
    kx::ParticleGroup* play(const std::string& name, const Vec2& at) {
        kx::ParticleGroup* g = extendManager()->createParticleGroupByName(name);
        // A fatal ASSERT needs a function returning void, hence EXPECT here.
        EXPECT_NE(g, nullptr);
        g->setPosition(at);
        scene->addChild(g, 1);
        return g;
    }
    ::testing::AssertionResult near(const Color4B& got, const Color4B& want) {
        if (testsupport::colorNear(got, want, 3)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << testsupport::colorText(got) << " not " << testsupport::colorText(want);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(ParticlePixelTest, AQuadCoversItsSizeInItsColour) {
    load(file(group("dot", layer("l", still("e", 10, "255 0 0 255", "[1, 771]")))));
    play("dot", Vec2(32, 32));
    step(2);
    // Size 10 about (32, 32) spans 27 to 37 on both axes. So (28, 36) lies inside near a corner, x
    // = 38 is one past the right edge, and y = 25 is two below the lower edge.
    EXPECT_TRUE(near(pixel(32, 32), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(pixel(28, 36), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(pixel(38, 32), Color4B(0, 0, 0, 255))) << "beyond half the size";
    EXPECT_TRUE(near(pixel(32, 25), Color4B(0, 0, 0, 255)));
}

TEST_F(ParticlePixelTest, AdditiveAndPremultipliedBlendsMixWithWhatIsBelow) {
    // Half-transparent red over dark blue: a premultiplied texture gives the
    // vertex colour (128, 0, 0, 128).
    struct Case {
        const char* blend;
        Color4B expected;
    };
    // With [1, 1] the blue below is kept whole: 0 + 100 = 100. With [1, 771] it is weighted by one
    // minus the alpha: 100 * (1 - 128 / 255) is about 50.
    const Case cases[] = {{"[1, 1]", Color4B(128, 0, 100, 255)}, {"[1, 771]", Color4B(128, 0, 50, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        load(file(group("dot", layer("l", still("e", 16, "255 0 0 128", c.blend)))));
        engine::LayerColor* below = engine::LayerColor::create(Color4B(0, 0, 100, 255), kSize, kSize);
        // Order 0 puts the layer under the group, which play adds at order 1.
        scene->addChild(below, 0);
        kx::ParticleGroup* g = play("dot", Vec2(32, 32));
        step(2);
        EXPECT_TRUE(near(pixel(32, 32), c.expected));
        EXPECT_TRUE(near(pixel(4, 4), Color4B(0, 0, 100, 255)));
        g->removeFromParent();
        below->removeFromParent();
        extendManager()->clear();
    }
}

TEST_F(ParticlePixelTest, MovingTheParentLeavesFreeParticlesAndTakesTheOthers) {
    struct Case {
        int type;
        bool follows;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.type);
        load(file(group("dot", layer("l", still("e", 8, "0 255 0 255", "[1, 771]", c.type)))));
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent, 1);
        // play is not used because it would hang the group on the scene, and here the group needs
        // a parent that can move.
        kx::ParticleGroup* g = extendManager()->createParticleGroupByName("dot");
        g->setPosition(Vec2(16, 32));
        parent->addChild(g);
        step(2);
        EXPECT_TRUE(near(pixel(16, 32), Color4B(0, 255, 0, 255)));
        // The group goes from x = 16 to x = 48. The particle is 8 wide, so the old and new places
        // do not overlap and one pixel tells them apart.
        parent->setPosition(Vec2(32, 0));
        step(1);
        const Color4B lit(0, 255, 0, 255), dark(0, 0, 0, 255);
        EXPECT_TRUE(near(pixel(16, 32), c.follows ? dark : lit)) << "where it was born";
        EXPECT_TRUE(near(pixel(48, 32), c.follows ? lit : dark)) << "where the parent took the emitter";
        parent->removeFromParent();
        extendManager()->clear();
    }
}

}  // namespace
