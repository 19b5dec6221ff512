// The command list of a frame on the null backend: kinds, order, batching.

#include "RenderFixture.h"
#include "engine/render/Buffers.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderTarget.h"

using namespace engine;
using render_test::QuadNode;
using render_test::solidTexture;
using Type = RenderCommand::Type;

namespace {

class CommandList : public render_test::NullRenderTest {
protected:
    // Marks a node's quad by the red of its colour, so a command tells whose it is.
    QuadNode* quad(Texture2D* tex, unsigned char id, float globalZ = 0) {
        // The id travels in an 8 bit colour channel, so ids have to stay within 0 to 255 and
        // differ within a test.
        QuadNode* q = QuadNode::create(tex, 2, 2, Color4B(id, 0, 0, 255));
        q->setGlobalZOrder(globalZ);
        return q;
    }
    // Reads the first vertex of each command in the last rendered frame, so it is meaningful only
    // after a render. A command with several quads reports just its first one, and a command
    // without vertices, such as a bracket, gives -1.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const RenderCommand* c : renderer->getLastFrameCommands())
            out.push_back(c->vertices.empty() ? -1 : c->vertices[0].colors.r);
        return out;
    }
};

// Children with a negative local order come before their parent, the others after it, which gives
// 2, 1, 3 for the first subtree and then 4 and 5. Only neighbours merge: 2, 1, 3 share texture a,
// 4 uses b, and 5 uses a again but cannot reach back past 4. The first batch holds 3 quads, so 3 x
// 4 = 12 vertices and 3 x 6 = 18 indices.
TEST_F(CommandList, SmallSceneGivesOneQuadPerNodeInVisitOrderAndBatchesNeighbours) {
    // Both textures have the same content, yet they are separate objects, and batching compares
    // the objects.
    Texture2D* a = solidTexture(Color4B::WHITE);
    Texture2D* b = solidTexture(Color4B::WHITE);
    Scene* scene = render_test::newScene();
    QuadNode* back = quad(a, 1);
    scene->addChild(back);
    back->addChild(quad(a, 3), 1);
    back->addChild(quad(a, 0 + 2), -1);  // drawn before its parent
    scene->addChild(quad(b, 4));
    scene->addChild(quad(a, 5));

    drawFrame(scene);

    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 5u);
    for (const RenderCommand* c : cmds) {
        EXPECT_EQ(c->type, Type::QUADS);
        EXPECT_EQ(c->quadCount(), 1u);
    }
    EXPECT_EQ(ids(), (std::vector<int>{2, 1, 3, 4, 5}));
    const auto& batches = renderer->getLastFrameBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].firstCommand, 0u);
    EXPECT_EQ(batches[0].commandCount, 3u);
    EXPECT_EQ(batches[0].vertexCount, 12u);
    EXPECT_EQ(batches[0].indexCount, 18u);
    EXPECT_EQ(batches[0].texture, a);
    EXPECT_EQ(batches[1].commandCount, 1u);
    EXPECT_EQ(batches[1].texture, b);
    EXPECT_EQ(batches[2].firstCommand, 4u);
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 3u);
}

// Sorting by global order gives 3 at -2, then 2 and 5 at 0, then 1 and 4 at 5. Equal values keep
// their visit order, which nodes left at the default of 0 depend on for correct overlap.
TEST_F(CommandList, GlobalZOrderSortsStablyNegativeFirst) {
    Texture2D* t = solidTexture(Color4B::WHITE);
    Scene* scene = render_test::newScene();
    scene->addChild(quad(t, 1, 5));
    scene->addChild(quad(t, 2, 0));
    scene->addChild(quad(t, 3, -2));
    scene->addChild(quad(t, 4, 5));
    scene->addChild(quad(t, 5, 0));

    drawFrame(scene);

    EXPECT_EQ(ids(), (std::vector<int>{3, 2, 5, 1, 4}));
}

// One case of the batching test. The change is applied after both quads are in the scene but
// before the frame is drawn, so it affects the commands of that frame.
struct BatchBreak {
    // Becomes part of the generated test name, so it has to be unique among the cases and hold
    // only characters that GoogleTest accepts there, which rules out spaces and dashes.
    const char* name;
    // Changes the second of two quads; true when they must stay in one batch.
    std::function<void(QuadNode* second, Texture2D* other, GLProgramState* otherState)> change;
    bool batched;
};

// Takes the parameter through WithParamInterface rather than TestWithParam, because the fixture
// already brings in the test base class and a second copy of it would be ambiguous.
class CommandBatching : public render_test::NullRenderTest,
                        public ::testing::WithParamInterface<BatchBreak> {};

TEST_P(CommandBatching, NeighboursBatchOnlyWithTheSameTextureStateAndBlend) {
    Texture2D* t = solidTexture(Color4B::WHITE);
    Scene* scene = render_test::newScene();
    QuadNode* first = QuadNode::create(t, 2, 2);
    QuadNode* second = QuadNode::create(t, 2, 2);
    // Moved in every case, so position is shown never to split a batch: the vertices are already
    // in world space.
    second->setPosition(10, 0);
    scene->addChild(first);
    scene->addChild(second);
    // A separate state for the same sprite program that textured quads get by default. The
    // otherProgramState case therefore shows that the state object has to match, not merely the
    // program, since two states may hold different uniform values.
    GLProgramState* other =
        GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_SPRITE));
    GetParam().change(second, solidTexture(Color4B::WHITE), other);

    drawFrame(scene);

    EXPECT_EQ(renderer->getLastFrameBatches().size(), GetParam().batched ? 1u : 2u);
}

// Colour is stored per vertex and so may differ inside one batch. Texture, blend and program state
// apply to a whole draw call, so a change in any one of them has to start a new batch.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandBatching,
    ::testing::Values(
        BatchBreak{"sameEverything", [](QuadNode*, Texture2D*, GLProgramState*) {}, true},
        BatchBreak{"otherColourAndPlace",
                   [](QuadNode* q, Texture2D*, GLProgramState*) { q->color = Color4B(1, 2, 3, 4); }, true},
        BatchBreak{"otherTexture", [](QuadNode* q, Texture2D* t, GLProgramState*) { q->texture.reset(t); },
                   false},
        BatchBreak{"otherBlend",
                   [](QuadNode* q, Texture2D*, GLProgramState*) { q->blend = BlendFunc::ADDITIVE; }, false},
        BatchBreak{"otherProgramState",
                   [](QuadNode* q, Texture2D*, GLProgramState* s) { q->programState.reset(s); }, false}),
    [](const ::testing::TestParamInfo<BatchBreak>& info) { return std::string(info.param.name); });

TEST_F(CommandList, QuadVerticesAreInWorldSpaceWithTheirColoursAndTheNodeMatrixKept) {
    Scene* scene = render_test::newScene();
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    scene->addChild(parent);
    QuadNode* q = QuadNode::create(solidTexture(Color4B::WHITE), 3, 4, Color4B(9, 8, 7, 6));
    q->setPosition(1, 1);
    parent->addChild(q);

    drawFrame(scene);

    ASSERT_EQ(renderer->getLastFrameCommands().size(), 1u);
    const RenderCommand& c = *renderer->getLastFrameCommands()[0];
    ASSERT_EQ(c.vertices.size(), 4u);
    // tl, bl, tr, br of (1, 1) + (3 x 4), scaled by 2 about the parent's origin, moved by (10, 20).
    EXPECT_EQ(c.vertices[0].vertices, Vec3(12, 30, 0));
    EXPECT_EQ(c.vertices[1].vertices, Vec3(12, 22, 0));
    EXPECT_EQ(c.vertices[2].vertices, Vec3(18, 30, 0));
    EXPECT_EQ(c.vertices[3].vertices, Vec3(18, 22, 0));
    EXPECT_EQ(c.vertices[2].colors, Color4B(9, 8, 7, 6));
    // Two triangles, top left, bottom left, top right and then bottom right, top right, bottom
    // left. They share the diagonal and wind the same way.
    EXPECT_EQ(c.indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    // The matrix is kept beside vertices that already include it, so applying it to them again
    // would transform the quad twice.
    EXPECT_TRUE(c.modelView == q->getNodeToWorldTransform());
    EXPECT_EQ(c.programState.get(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_SPRITE));
}

// Outside the brackets there are three entries to sort: the stencil clip at -1, quad 3 at 0 and
// the render target at 10. Quad 1 has -50 but competes only with quad 2 inside its own bracket. If
// it were sorted globally, it would leave its target and be drawn elsewhere.
TEST_F(CommandList, GroupsAndBracketsSortAsOneEntryAndKeepTheirInsideTogether) {
    Texture2D* t = solidTexture(Color4B::WHITE);
    auto q = [&](unsigned char id) { return render_test::rectQuad(1, 1, Color4B(id, 0, 0, 255)); };
    Material m;
    m.texture = t;
    RenderTarget* target = RenderTarget::create(8, 8);
    ASSERT_NE(target, nullptr);

    auto q1 = q(1), q2 = q(2), q3 = q(3), q4 = q(4), q5 = q(5);
    renderer->beginFrame();
    renderer->addRenderTargetBegin(10, target);
    renderer->addQuadCommand(-50, m, &q1, 1, Mat4());  // sorted inside the bracket only
    renderer->addQuadCommand(0, m, &q2, 1, Mat4());
    renderer->addRenderTargetEnd();
    renderer->addQuadCommand(0, m, &q3, 1, Mat4());
    renderer->addStencilClipBegin(-1);
    renderer->addQuadCommand(0, m, &q4, 1, Mat4());
    // Splits the clip into two parts, with quad 4 before it and quad 5 after it. Sorting must not
    // carry a quad across this point.
    renderer->addStencilClipContent();
    renderer->addQuadCommand(0, m, &q5, 1, Mat4());
    renderer->addStencilClipEnd();
    renderer->render();

    std::vector<std::pair<Type, int>> got;
    for (const RenderCommand* c : renderer->getLastFrameCommands())
        got.emplace_back(c->type, c->vertices.empty() ? 0 : c->vertices[0].colors.r);
    std::vector<std::pair<Type, int>> want = {{Type::STENCIL_CLIP_BEGIN, 0},
                                              {Type::QUADS, 4},
                                              {Type::STENCIL_CLIP_CONTENT, 0},
                                              {Type::QUADS, 5},
                                              {Type::STENCIL_CLIP_END, 0},
                                              {Type::QUADS, 3},
                                              {Type::RENDER_TARGET_BEGIN, 0},
                                              {Type::QUADS, 1},
                                              {Type::QUADS, 2},
                                              {Type::RENDER_TARGET_END, 0}};
    EXPECT_EQ(got, want);
    // Brackets break batches: 4 | 5 | 3 | 1 2.
    EXPECT_EQ(renderer->getLastFrameBatches().size(), 4u);
}

// The first two calls close something that was never opened, so each logs an error and adds no
// command. The group and the clip opened next are left open, and render closes both with an error
// each. Two commands remain because a group leaves none of its own, while the clip gets the end
// that balances its begin.
TEST_F(CommandList, OpenBracketsAreClosedAtRenderAndStrayEndsIgnoredWithALogLine) {
    render_test::LogCapture logs;
    renderer->beginFrame();
    renderer->addStencilClipEnd();
    renderer->popGroup();
    renderer->pushGroup(0);
    renderer->addStencilClipBegin(0);
    renderer->render();

    EXPECT_EQ(logs.count(LogLevel::Error, "without its begin"), 2) << logs.all();
    EXPECT_EQ(logs.count(LogLevel::Error, "still open"), 2) << logs.all();
    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0]->type, Type::STENCIL_CLIP_BEGIN);
    EXPECT_EQ(cmds[1]->type, Type::STENCIL_CLIP_END);
}

// With 3 vertices the valid indices are 0 to 2, so the index 3 is refused. The check happens when
// the command is added: the caller gets null and the frame holds only the good command.
TEST_F(CommandList, TrianglesWithAnIndexPastTheirVerticesAreDroppedWithALogLine) {
    render_test::LogCapture logs;
    V3F_C4B_T2F v[3] = {};
    const uint16_t good[] = {0, 1, 2};
    const uint16_t bad[] = {0, 1, 3};
    renderer->beginFrame();
    EXPECT_NE(renderer->addTrianglesCommand(0, Material(), v, 3, good, 3, Mat4()), nullptr);
    EXPECT_EQ(renderer->addTrianglesCommand(0, Material(), v, 3, bad, 3, Mat4()), nullptr);
    renderer->render();

    EXPECT_EQ(renderer->getLastFrameCommands().size(), 1u);
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->type, Type::TRIANGLES);
    // Without a texture the position-colour program draws it.
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->programState.get(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR));
    EXPECT_EQ(logs.count(LogLevel::Error, "index 3 of 3 vertices"), 1) << logs.all();
}

// A custom command counts as needing GL unless its last argument is false. Both are listed in the
// frame, but the null backend runs only the second callback, so tests without GL must pass false
// to have their code called.
TEST_F(CommandList, CustomCommandsNeedingGLAreListedButNotRunOnTheNullBackend) {
    int glRuns = 0, plainRuns = 0;
    Mat4 mv = Mat4::translation(5, 6);
    CustomDrawContext seen;
    renderer->beginFrame();
    renderer->addCustomCommand(
        0, [&](const CustomDrawContext&) { ++glRuns; }, Mat4());
    renderer->addCustomCommand(
        0,
        [&](const CustomDrawContext& ctx) {
            ++plainRuns;
            // Copied because the context is passed by reference for the call, while the checks
            // below run after render has returned.
            seen = ctx;
        },
        mv, false);
    renderer->render();

    EXPECT_EQ(renderer->getLastFrameCommands().size(), 2u);
    EXPECT_EQ(glRuns, 0);
    EXPECT_EQ(plainRuns, 1);
    EXPECT_EQ(seen.renderer, renderer.get());
    EXPECT_TRUE(seen.modelView == mv);
    // The view projection stands on the left, so a point goes through the model matrix first.
    EXPECT_TRUE(seen.mvp == seen.viewProjection * mv);
}

// Starting a frame must not discard what is already pending, or work queued from an update would
// be lost. Both quads have global order 0, so the earlier arrival stays first, and the pending
// count returns to 0 once the frame is rendered.
TEST_F(CommandList, CommandsAddedBetweenFramesAreDrawnByTheNextRenderFirst) {
    Texture2D* t = solidTexture(Color4B::WHITE);
    Scene* scene = render_test::newScene();
    scene->addChild(quad(t, 2));
    auto early = render_test::rectQuad(1, 1, Color4B(1, 0, 0, 255));
    Material m;
    m.texture = t;
    renderer->addQuadCommand(0, m, &early, 1, Mat4());  // e.g. a capture made in an update
    EXPECT_EQ(renderer->getPendingCommandCount(), 1u);

    drawFrame(scene);

    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(renderer->getPendingCommandCount(), 0u);
}

// The command holds its own copy of the vertices and its own reference to the texture. With the
// scene, the node and the pool's references gone, that reference alone keeps the 3 by 5 texture
// readable.
TEST_F(CommandList, LastFrameStaysReadableAfterItsNodesAndTexturesAreGone) {
    Scene* scene = render_test::newScene();
    scene->retain();
    QuadNode* q = QuadNode::create(solidTexture(Color4B::WHITE, 3, 5), 2, 2, Color4B(7, 0, 0, 255));
    scene->addChild(q);
    drawFrame(scene);
    scene->release();
    AutoreleasePool::instance().clear();  // the scene, the node and the texture's creator reference

    ASSERT_EQ(renderer->getLastFrameCommands().size(), 1u);
    const RenderCommand& c = *renderer->getLastFrameCommands()[0];
    EXPECT_EQ(c.vertices[0].colors.r, 7);
    ASSERT_TRUE(c.texture);
    EXPECT_EQ(c.texture->getPixelsWide(), 3);
}

// The index buffer holds 6 entries, so a range of 6 from 0 fits while 6 from 3 would end at 9. The
// third command has no index buffer, so its range counts vertices and 4 of 4 fits. Unlike
// triangles with a bad index, the oversized range stays in the command list and is skipped only
// when drawing, hence 3 commands but 2 draw calls.
TEST_F(CommandList, MeshCommandKeepsItsBuffersAndRangeAndSkipsARangePastThem) {
    render_test::LogCapture logs;
    VertexBuffer* vb = VertexBuffer::create(sizeof(V3F_C4B_T2F), 4);
    IndexBuffer* ib = IndexBuffer::create(6);
    renderer->beginFrame();
    renderer->addMeshCommand(0, Material(), vb, ib, PrimitiveType::TRIANGLES, 0, 6, Mat4());
    renderer->addMeshCommand(0, Material(), vb, ib, PrimitiveType::TRIANGLES, 3, 6, Mat4());
    renderer->addMeshCommand(0, Material(), vb, nullptr, PrimitiveType::TRIANGLE_STRIP, 0, 4, Mat4());
    renderer->render();

    ASSERT_EQ(renderer->getLastFrameCommands().size(), 3u);
    EXPECT_EQ(renderer->getLastFrameCommands()[0]->vertexBuffer.get(), vb);
    EXPECT_EQ(renderer->getLastFrameCommands()[2]->primitive, PrimitiveType::TRIANGLE_STRIP);
    EXPECT_EQ(renderer->getLastFrameDrawCalls(), 2u);
    EXPECT_EQ(logs.count(LogLevel::Error, "exceeds its buffer"), 1) << logs.all();
}

// Textures get a nonzero handle and count as valid, so code that checks them behaves as it would
// with GL. Reading back reports failure through false or null, which is why pixel checks belong in
// tests on the GL fixture.
TEST_F(CommandList, NullBackendAllocatesHandlesButReadsNoPixels) {
    EXPECT_EQ(RenderBackend::get()->kind(), RenderBackend::Kind::Null);
    Texture2D* t = solidTexture(Color4B::WHITE);
    EXPECT_NE(t->getHandle(), 0u);
    EXPECT_TRUE(t->isValid());
    std::vector<uint8_t> px;
    EXPECT_FALSE(renderer->readPixels(0, 0, 1, 1, &px));
    EXPECT_EQ(renderer->newImage(), nullptr);
}

TEST_F(CommandList, SwitchingBackendsLeavesOldObjectsHarmless) {
    // The reference keeps the texture object alive across the switch, so the checks below look at
    // an object that outlived its backend.
    RefPtr<Texture2D> t(solidTexture(Color4B::WHITE));
    ASSERT_TRUE(t->isValid());
    // Choosing the same kind again still counts as a switch: the texture made before it turns
    // invalid and reports handle 0, so an old handle cannot be mistaken for one of the new
    // backend.
    RenderBackend::use(RenderBackend::Kind::Null);
    EXPECT_FALSE(t->isValid());
    EXPECT_EQ(t->getHandle(), 0u);
    EXPECT_FALSE(t->updateWithData("abcd", 0, 0, 1, 1));
    // Drawing it does nothing worse than drawing no texture.
    Scene* scene = render_test::newScene();
    scene->addChild(QuadNode::create(t.get(), 1, 1));
    drawFrame(scene);
    EXPECT_EQ(renderer->getLastFrameCommands().size(), 1u);
}

// Six calls set four names, because setting a name again replaces its value. Samplers get units in
// the order their names first appear, starting at 1, so _DissolveMap has 1 and _Noise has 2.
// Giving _DissolveMap another texture keeps its unit, and the same texture may then sit on both
// units.
TEST_F(CommandList, ProgramStateKeepsUniformValuesByNameAndGivesSamplersTheirOwnUnits) {
    GLProgramState* s =
        GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_SPRITE));
    Texture2D* mask = solidTexture(Color4B::WHITE);
    Texture2D* noise = solidTexture(Color4B::WHITE);
    s->setUniformFloat("_DissolveThreshold", 0.25f);
    s->setUniformTexture("_DissolveMap", mask);
    s->setUniformTexture("_Noise", noise);
    s->setUniformVec4("_Color", Vec4{1, 2, 3, 4});
    s->setUniformFloat("_DissolveThreshold", 0.5f);
    s->setUniformTexture("_DissolveMap", noise);

    ASSERT_EQ(s->getUniforms().size(), 4u);
    EXPECT_EQ(s->getUniform("_DissolveThreshold")->floats[0], 0.5f);
    EXPECT_EQ(s->getUniform("_DissolveMap")->unit, 1);
    EXPECT_EQ(s->getUniform("_DissolveMap")->texture.get(), noise);
    EXPECT_EQ(s->getUniform("_Noise")->unit, 2);
    EXPECT_EQ(s->getUniform("_Color")->floats[3], 4.0f);
    // A name that was never set gives null, so callers have to check before reading the value.
    EXPECT_EQ(s->getUniform("missing"), nullptr);
    // One shared state per program; fresh ones are separate.
    GLProgram* sprite = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_SPRITE);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(sprite),
              GLProgramState::getOrCreateWithGLProgram(sprite));
    EXPECT_NE(GLProgramState::create(sprite), GLProgramState::getOrCreateWithGLProgram(sprite));
}

TEST_F(CommandList, BuiltInProgramsAreFoundByNameAndUnknownNamesGiveNull) {
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE,
          GLProgram::SHADER_NAME_SPRITE})
        EXPECT_NE(GLProgramCache::getInstance()->getGLProgram(name), nullptr) << name;
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("no such program"), nullptr);
    // The unknown program passes through as null instead of producing a state without a program.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("no such program"), nullptr);
}

// A 16 bit index reaches 65536 vertices, which is 65536 / 4 = 16384 quads, so 20000 quads become
// 16384 and 3616.
TEST_F(CommandList, QuadsPastWhatSixteenBitIndicesReachSplitIntoCommandsAndBatches) {
    std::vector<V3F_C4B_T2F_Quad> quads(20000, render_test::rectQuad(1, 1, Color4B::WHITE));
    Material m;
    m.texture = solidTexture(Color4B::WHITE);
    renderer->beginFrame();
    ASSERT_NE(renderer->addQuadCommand(0, m, quads.data(), quads.size(), Mat4()), nullptr);
    renderer->render();

    const auto& cmds = renderer->getLastFrameCommands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0]->quadCount(), 16384u);
    EXPECT_EQ(cmds[1]->quadCount(), 20000u - 16384u);
    // Indices start again from 0 in the second command. Its 3616 quads have 14464 vertices, the
    // last quad begins at 14460, and the quad pattern ends on offset 1, which gives 14461 = 14464
    // - 3.
    EXPECT_EQ(cmds[1]->indices.back(), (20000 - 16384) * 4 - 3);
    const auto& batches = renderer->getLastFrameBatches();
    // The two commands share one material but stay apart, since merged they would need 80000
    // vertices, more than the indices can address.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].vertexCount, 65536u);
}

// A drawn frame ends at the backend, as a window's swap ends it on a phone:
// a headless driver otherwise keeps every frame's work queued.
TEST_F(CommandList, EveryDrawnFrameEndsAtTheBackend) {
    // The frame counter is read from NullBackend itself, so the cast also confirms which backend
    // the fixture has set up.
    auto* backend = dynamic_cast<NullBackend*>(RenderBackend::get());
    ASSERT_NE(backend, nullptr);
    Scene* scene = render_test::newScene();
    scene->addChild(quad(solidTexture(Color4B::WHITE), 1));
    // Counting from a baseline keeps the test independent of any frames the backend ended earlier.
    // Each of the three draws has to add exactly one.
    const size_t before = backend->framesEnded();
    for (int i = 0; i < 3; ++i) drawFrame(scene);
    EXPECT_EQ(backend->framesEnded(), before + 3);
}

}  // namespace
