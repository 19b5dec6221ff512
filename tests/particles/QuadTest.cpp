/*
 * Checks the quads an emitter builds for its particles: place, size, rotation, vertex colour,
 * texture coordinates, how many there are and the commands that draw them. Most cases write
 * parameter sets as JSON with set and stillLines, load them through loadSets, create an emitter by
 * the set's path and read getQuad after a step. A particle and its quad come into being during a
 * step, so a test has to step before it reads one. The last cases turn to the capacity, the child
 * emitters and the render commands.
 */
#include <cmath>
#include <vector>

#include "RuntimeTestSupport.h"
#include "engine/render/RenderCommand.h"
#include "tests/support/Pixels.h"

namespace {

using namespace particle_test;
using engine::Vec2;
using engine::testing::step;

// The same text serves as name and path, and emitters are created by the path. options must not be
// empty, since a comma follows it in any case.
std::string set(const std::string& path, const std::string& options, const std::string& lines) {
    return "{\"name\": \"" + path + "\", \"path\": \"" + path + "\", " + options + ", \"timelines\": {" +
           lines + "}}";
}

// One still particle of size 10 that lives long.
std::string stillLines(std::initializer_list<std::string> more) {
    std::string out;
    // The extra lines go in front, so the base lines can close the text without a trailing comma.
    // The order matters for a line given twice: the burst test passes its own ParticleCount and
    // relies on it winning over the 1 below.
    for (const std::string& t : more) out += t + ", ";
    return out + timelines({held("ParticleCount", 1), held("Life", 10), held("StartSize", 10),
                            held("EndSize", -1)});
}
// A plain C string, so callers wrap it in std::string before adding a literal with +.
const char* const kOne = "\"total\": 1, \"duration\": 10, \"continuous\": false";

Vec2 centre(const engine::V3F_C4B_T2F_Quad& q) {
    // The middle between two opposite corners stays the centre even when the quad is turned.
    return Vec2((q.bl.vertices.x + q.tr.vertices.x) / 2, (q.bl.vertices.y + q.tr.vertices.y) / 2);
}

class QuadTest : public RuntimeTest {
protected:
    static void loadSets(std::initializer_list<std::string> list, const std::string& tables = "") {
        std::string s = "\"parameterSets\": [";
        bool first = true;
        for (const std::string& one : list) {
            s += (first ? "" : ", ") + one;
            first = false;
        }
        // No groups are loaded; tables holds further top-level fields, such as clips and atlases,
        // without a leading comma.
        load(file("", s + "]" + (tables.empty() ? "" : ", " + tables)));
    }
};

TEST_F(QuadTest, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    // Born at the emitter's origin; the emitter then moves 30 to the right
    // inside a parent that moves 20 up.
    struct Case {
        int type;
        Vec2 drawn;  // the quad's centre in the emitter's space afterwards
    };
    // In the world the emitter ends 30 to the right and 20 up. Type 0 stays put in the world, so
    // the emitter sees it at (-30, -20). Type 1 goes along with the parent but not with the
    // emitter's own move, which leaves (-30, 0). Type 2 goes along with both.
    const Case cases[] = {{0, Vec2(-30, -20)}, {1, Vec2(-30, 0)}, {2, Vec2(0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = "p" + std::to_string(c.type);
        loadSets(
            {set(path, std::string(kOne) + ", \"positionType\": " + std::to_string(c.type), stillLines({}))});
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        ParticleSystemQuadExtend* e = ParticleSystemQuadExtend::createWithExtendParticalDataNamePath(path);
        parent->addChild(e);
        // The particle has to be born before the moves, or it would start at the emitter's new
        // place and the types would look alike.
        step(1);
        EXPECT_EQ(centre(e->getQuad(0)), Vec2(0, 0));
        e->setPosition(Vec2(30, 0));
        parent->setPosition(Vec2(0, 20));
        step(1);
        const Vec2 at = centre(e->getQuad(0));
        EXPECT_NEAR(at.x, c.drawn.x, 1e-3f);
        EXPECT_NEAR(at.y, c.drawn.y, 1e-3f);
        parent->removeFromParent();
        extendManager()->clear();
    }
}

TEST_F(QuadTest, SizeWidthAndHeightFactorsScaleTheQuad) {
    loadSets({set("uniform", kOne, stillLines({held("SizeFactor", 50)})),
              set("separate", std::string(kOne) + ", \"separateSize\": true",
                  stillLines({held("StartWidth", 20), held("StartHeight", 8), held("EndWidth", 20),
                              held("EndHeight", 8), held("WidthFactor", 50), held("HeightFactor", 200)}))});
    struct Case {
        const char* path;
        float w, h;
    };
    // The factors are percentages: 10 * 50% = 5 for both sides, and with separate sizes 20 * 50% =
    // 10 wide and 8 * 200% = 16 high.
    for (const Case& c : {Case{"uniform", 5, 5}, Case{"separate", 10, 16}}) {
        SCOPED_TRACE(c.path);
        ParticleSystemQuadExtend* e = addEmitter(c.path, Vec2(0, 0));
        step(1);
        const auto& q = e->getQuad(0);
        EXPECT_NEAR(q.tr.vertices.x - q.bl.vertices.x, c.w, 1e-3f);
        EXPECT_NEAR(q.tr.vertices.y - q.bl.vertices.y, c.h, 1e-3f);
    }
}

TEST_F(QuadTest, RadiusModeQuadsFaceTheirMovement) {
    // A particle circling at radius 20, a quarter turn a second, the quad
    // turned by -(heading + 90) degrees, the heading measured with 3.14.
    loadSets({set("r", std::string(kOne) + ", \"mode\": 1, \"positionType\": 2, \"rotationIsDir\": true",
                  stillLines({held("StartRadius", 20), held("EndRadius", -1), held("RotatePerSecond", 90),
                              held("Angle", 0)}))});
    ParticleSystemQuadExtend* e = addEmitter("r", Vec2(0, 0));
    EXPECT_TRUE(e->isFaceMovement());
    step(3);
    const ParticleDataExtend& d = e->getParticleData();
    // x is passed first, so a heading of 0 points along y. The factor 3.14 has to match the one in
    // the emitter: with it 90 degrees come out as about 90.05, which shifts a corner 7 units from
    // the centre by about 0.006, more than the tolerance of 0.001.
    float a = std::atan2(d.x[0] - d.posx[0], d.y[0] - d.posy[0]) * 180 / 3.14f;
    if (a < 0) a += 360;
    // The step back to radians uses the full value of pi, unlike the heading above.
    const float turn = -(a + 90) * 3.14159265f / 180;
    const auto& q = e->getQuad(0);
    // The bottom-left corner is (-5, -5) turned about the particle.
    const float ex = d.x[0] + (-5) * std::cos(turn) - (-5) * std::sin(turn);
    const float ey = d.y[0] + (-5) * std::sin(turn) + (-5) * std::cos(turn);
    EXPECT_NEAR(q.bl.vertices.x, ex, 1e-3f);
    EXPECT_NEAR(q.bl.vertices.y, ey, 1e-3f);
    // The EndRadius of -1 keeps the radius at its start value of 20.
    EXPECT_NEAR(std::hypot(d.x[0], d.y[0]), 20, 1e-3f);
}

TEST_F(QuadTest, VertexColoursTakeTheNodesColourAndOpacity) {
    loadSets({set("c", kOne,
                  stillLines({held("StartRed", 255), held("StartGreen", 128), held("StartBlue", 0),
                              held("StartAlpha", 255), held("EndRed", 255), held("EndGreen", 128),
                              held("EndBlue", 0), held("EndAlpha", 255)}))});
    ParticleSystemQuadExtend* e = addEmitter("c");
    e->setColor(engine::Color3B(255, 255, 0));
    e->setOpacity(128);
    step(1);
    // The tint scales each channel: green 128 * 255 / 255 stays 128, and alpha 255 * 128 / 255
    // becomes 128. The colour channels do not take the opacity here.
    EXPECT_EQ(e->getQuad(0).tl.colors, engine::Color4B(255, 128, 0, 128));
    // Premultiplied: the alpha is carried into the colour, the tint is not.
    e->setOpacityModifyRGB(true);
    e->setOpacity(255);
    e->setColor(engine::Color3B(0, 0, 0));
    step(1);
    // A black tint would turn the quad black if it were applied. With the full alpha of 255
    // carried in, red and green keep their values.
    EXPECT_EQ(e->getQuad(0).br.colors, engine::Color4B(255, 128, 0, 255));
}

TEST_F(QuadTest, FrameSequencesStepOncePerUpdate) {
    // The texture enters the cache under the name the clips use before an emitter is created that
    // needs it.
    engine::TextureCache::getInstance()->addTexture(testsupport::solidTexture(engine::Color4B::WHITE, 64, 32),
                                                    "sheet.png");
    // A step is a pair of frame number and count of updates: [0, 3] shows frame 0 for three
    // updates.
    const std::string tables =
        "\"clips\": [{\"name\": \"sheet\", \"image\": \"sheet.png\", \"columns\": 4, \"rows\": 2}, "
        "{\"name\": \"flat\", \"image\": \"sheet.png\", \"columns\": 0, \"rows\": -3}], "
        "\"dynamics\": [{\"name\": \"five\", \"clip\": \"sheet\", \"playMode\": 2, \"steps\": [[5, 1]]}, "
        "{\"name\": \"once\", \"clip\": \"sheet\", \"playMode\": 1, \"steps\": [[0, 3], [1, 2]]}, "
        "{\"name\": \"loop\", \"clip\": \"sheet\", \"playMode\": 0, \"steps\": [[2, 1], [3, 2]]}, "
        "{\"name\": \"flat\", \"clip\": \"flat\", \"playMode\": 2, \"steps\": [[1, 1]]}]";
    loadSets({set("five", std::string(kOne) + ", \"dynamicTexture\": \"five\"", stillLines({})),
              set("once", std::string(kOne) + ", \"dynamicTexture\": \"once\"", stillLines({})),
              set("loop", std::string(kOne) + ", \"dynamicTexture\": \"loop\"", stillLines({})),
              set("flat", std::string(kOne) + ", \"dynamicTexture\": \"flat\"", stillLines({}))},
             tables);
    auto u = [](ParticleSystemQuadExtend* e) { return e->getQuad(0).bl.texCoords.u; };

    ParticleSystemQuadExtend* five = addEmitter("five");
    step(1);
    const auto& q = five->getQuad(0);
    // Frames are counted along the rows from the top. With 4 columns, frame 5 is column 1 of row
    // 1: u from 1/4 to 2/4, and v from 1/2 to 1.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.5f) << "the top corners take the smaller v";
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f);

    // Frame 0 (u 0) for 3 updates, then frame 1 (u 0.25) to the end.
    ParticleSystemQuadExtend* once = addEmitter("once");
    std::vector<float> onceU, loopU;
    // Both emitters are added before the first step that is recorded, so entry 0 of either list is
    // its first update.
    ParticleSystemQuadExtend* loop = addEmitter("loop");
    for (int f = 0; f < 8; ++f) {
        step(1);
        onceU.push_back(u(once));
        loopU.push_back(u(loop));
    }
    EXPECT_EQ(onceU, (std::vector<float>{0, 0, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}));
    // Frame 2 (u 0.5) for one update and frame 3 (u 0.75) for two, then again from the start: a
    // cycle of three updates, cut off in its third round.
    EXPECT_EQ(loopU, (std::vector<float>{0.5f, 0.75f, 0.75f, 0.5f, 0.75f, 0.75f, 0.5f, 0.75f}));

    // A sheet without columns or rows is one column and one row.
    ParticleSystemQuadExtend* flat = addEmitter("flat");
    step(1);
    // In a sheet of one cell, frame 1 is row 1, so v runs from 1 to 2. The frame number is not
    // brought back into the sheet.
    EXPECT_FLOAT_EQ(flat->getQuad(0).tl.texCoords.v, 1.0f);
    EXPECT_FLOAT_EQ(flat->getQuad(0).bl.texCoords.v, 2.0f);
    EXPECT_FLOAT_EQ(flat->getQuad(0).br.texCoords.u, 1.0f);
}

TEST_F(QuadTest, PackedFramesGiveTheRectanglesAndTheFirstOneBeyondTheList) {
    engine::TextureCache::getInstance()->addTexture(
        testsupport::solidTexture(engine::Color4B::WHITE, 100, 50), "atlas.png");
    // With a packed atlas, the texture of a set and the image of a clip name a list of frames
    // inside the atlas, not a picture of their own. A rectangle is x, y, width and height in
    // pixels.
    const std::string tables =
        "\"atlases\": [{\"name\": \"pack\", \"image\": \"atlas.png\", \"frames\": {"
        "\"dot\": [[10, 5, 20, 10]], \"seq\": [[0, 0, 50, 25], [50, 25, 50, 25]]}}], "
        "\"clips\": [{\"name\": \"seq\", \"image\": \"seq\", \"columns\": 2, \"rows\": 1}], "
        "\"dynamics\": [{\"name\": \"ok\", \"clip\": \"seq\", \"playMode\": 2, \"steps\": [[1, 1]]}, "
        "{\"name\": \"beyond\", \"clip\": \"seq\", \"playMode\": 2, \"steps\": [[9, 1]]}]";
    loadSets(
        {set("plain", std::string(kOne) + ", \"packed\": \"pack\", \"texture\": \"dot\"", stillLines({})),
         set("ok", std::string(kOne) + ", \"packed\": \"pack\", \"dynamicTexture\": \"ok\"", stillLines({})),
         set("beyond", std::string(kOne) + ", \"packed\": \"pack\", \"dynamicTexture\": \"beyond\"",
             stillLines({}))},
        tables);
    struct Case {
        const char* path;
        float u0, v0, u1, v1;
    };
    // In a picture of 100 x 50 the rectangle (10, 5, 20, 10) gives u 10/100 to 30/100 and v 5/50
    // to 15/50. Frame 9 lies beyond the two in the list and falls back to the first, (0, 0, 50,
    // 25).
    for (const Case& c : {Case{"plain", 0.1f, 0.1f, 0.3f, 0.3f}, Case{"ok", 0.5f, 0.5f, 1, 1},
                          Case{"beyond", 0, 0, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.path);
        ParticleSystemQuadExtend* e = addEmitter(c.path);
        step(1);
        const auto& q = e->getQuad(0);
        EXPECT_EQ(e->getTexture(), engine::TextureCache::getInstance()->addImage("atlas.png"));
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, c.u0);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, c.v0);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, c.u1);
        EXPECT_FLOAT_EQ(q.br.texCoords.v, c.v1);
    }
}

TEST_F(QuadTest, GrowingTheCapacityAddsPausedChildEmittersShrinkingKeepsThem) {
    load(file(
        group("g", layer("l", emitter("p", "\"total\": 2, \"duration\": 10",
                                      timelines({held("ParticleCount", 1), held("Life", 1)}),
                                      emitter("c", "\"total\": 1, \"duration\": 10",
                                              timelines({held("ParticleCount", 1), held("Life", 1)})))))));
    kx::ParticleGroup* g = play("g");
    ParticleSystemQuadExtend* p = firstEmitter(g);
    // There is one child emitter for each particle slot, so a total of 2 gives two of "c".
    ASSERT_EQ(p->getAllParticleSystems().at("c").size(), 2u);
    p->setTotalParticles(5);
    const auto& list = p->getAllParticleSystems().at("c");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(p->getCapacity(), 5);
    EXPECT_EQ(p->getQuads().size(), 5u);
    // The loop goes over the old and the new children alike: they are paused, hang below p and
    // carry the full path from the group down.
    for (const auto& c : list) {
        EXPECT_TRUE(c->isPaused());
        EXPECT_EQ(c->getPath(), "g\\l\\p\\c");
        EXPECT_EQ(c->getParent(), p);
    }
    p->setTotalParticles(3);
    EXPECT_EQ(p->getTotalParticles(), 3);
    // Only the total goes down; the capacity and the children made for it remain.
    EXPECT_EQ(p->getCapacity(), 5);
    EXPECT_EQ(p->getAllParticleSystems().at("c").size(), 5u);
}

TEST_F(QuadTest, ACapacityBeyondSixteenBitIndicesIsCutWithALogLine) {
    // The capture has to be in place before the emitter is created, since that is when the line is
    // logged.
    LogCapture log;
    loadSets({set("big", "\"total\": 20000, \"duration\": 1", stillLines({}))});
    ParticleSystemQuadExtend* e = addEmitter("big");
    EXPECT_EQ(e->getCapacity(), ParticleSystemQuadExtend::kMaxParticles);
    // A quad takes four vertices, and 65535 / 4 rounded down is 16383.
    EXPECT_EQ(e->getQuads().size(), 16383u);
    EXPECT_TRUE(log.contains("16383"));
}

TEST_F(QuadTest, EachEmitterAddsOneQuadCommandAFrameWithItsCount) {
    load(file(group("g", layer("l", emitter("a", "\"total\": 10, \"duration\": 10, \"continuous\": false",
                                            stillLines({held("ParticleCount", 3)})) +
                                        "," +
                                        emitter("b", "\"total\": 10, \"duration\": 10, \"continuous\": false",
                                                stillLines({held("ParticleCount", 7)}))))));
    play("g");
    // A burst a frame while slots are free: 3 and 7 more, up to 10 each.
    const std::vector<std::vector<size_t>> expected{{3, 7}, {6, 10}, {9, 10}};
    for (int f = 0; f < 3; ++f) {
        step(1);
        std::vector<size_t> counts;
        // Other kinds of commands in the frame are passed over. The counts keep the order of the
        // commands, which has to be that of the emitters in the layer: a, then b.
        for (const engine::RenderCommand* cmd : renderer->getLastFrameCommands())
            if (cmd->type == engine::RenderCommand::Type::QUADS) counts.push_back(cmd->quadCount());
        EXPECT_EQ(counts, expected[static_cast<size_t>(f)]) << "frame " << f + 1;
    }
}

}  // namespace
