// The overlay's mask and holes as the null backend's command list shows
// them: one inverted stencil clip whose stencil part holds the highlight
// shapes' quads and whose content is the mask's quad, the bracket closed
// after it; a shape added frames after the clip was first drawn joins the
// stencil part, not the content.
#include <memory>

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/FreshDirector.h"
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

using Type = engine::RenderCommand::Type;
constexpr int kSize = 200;

// One command of the clip: its type and, for quads, the scene rectangle its
// first quad covers.
struct Seen {
    Type type;
    Rect area;
    bool inverted;
};

class TeachCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedKind = engine::RenderBackend::get()->kind();
        ASSERT_TRUE(testsupport::startDirector(engine::RenderBackend::Kind::Null, "teach", kSize, kSize));
        renderer = std::make_unique<engine::Renderer>();
        engine::Director::getInstance()->setRenderer(renderer.get());
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        savedDesign = config->designSize;
        config->designSize = engine::Size(kSize, kSize);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedSearch = files->getSearchPaths();
        files->addSearchPath(GAME_ASSETS_DIR);
        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        kx::registerUIDefaultTeachType();

        scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)), 0);
        ui()->initUISystem(scene);
        engine::Director::getInstance()->runWithScene(scene);
        et::step(1);
    }
    void TearDown() override {
        manager()->clear();
        manager()->clearTeachSourceTypeCallBacks();
        teachData()->clear();
        ui()->resetSceneState();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize = savedDesign;
        engine::FileUtils::getInstance()->setSearchPaths(savedSearch);
        // The suite's other tests run on the backend they found.
        if (engine::RenderBackend::get()->kind() != savedKind) engine::RenderBackend::use(savedKind);
    }

    // The last frame's stencil clips, from each begin to its end.
    std::vector<Seen> clipCommands() const {
        std::vector<Seen> got;
        int depth = 0;
        for (const engine::RenderCommand* c : renderer->getLastFrameCommands()) {
            if (c->type == Type::STENCIL_CLIP_BEGIN) ++depth;
            if (depth == 0) continue;
            Rect area;
            if (c->quadCount() > 0) {
                const auto& v = c->vertices;  // tl, bl, tr, br
                area = Rect(v[1].vertices.x, v[1].vertices.y, v[2].vertices.x - v[1].vertices.x,
                            v[2].vertices.y - v[1].vertices.y);
            }
            got.push_back({c->type, area, c->inverted});
            if (c->type == Type::STENCIL_CLIP_END) --depth;
        }
        return got;
    }

    static void expectClip(const std::vector<Seen>& got, const std::vector<Rect>& shapes) {
        std::vector<Type> types = {Type::STENCIL_CLIP_BEGIN};
        types.insert(types.end(), shapes.size(), Type::QUADS);
        types.insert(types.end(), {Type::STENCIL_CLIP_CONTENT, Type::QUADS, Type::STENCIL_CLIP_END});
        std::vector<Type> gotTypes;
        for (const Seen& s : got) gotTypes.push_back(s.type);
        ASSERT_EQ(gotTypes, types) << "one inverted clip: the shapes, then the mask";
        EXPECT_TRUE(got.front().inverted) << "the mask is drawn outside the shapes";
        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE("shape " + std::to_string(i));
            const Rect& a = got[1 + i].area;
            EXPECT_NEAR(a.origin.x, shapes[i].origin.x, 0.5f);
            EXPECT_NEAR(a.origin.y, shapes[i].origin.y, 0.5f);
            EXPECT_NEAR(a.size.width, shapes[i].size.width, 0.5f);
            EXPECT_NEAR(a.size.height, shapes[i].size.height, 0.5f);
        }
        const Rect& mask = got[got.size() - 2].area;  // the whole screen
        EXPECT_NEAR(mask.origin.x, 0, 0.5f);
        EXPECT_NEAR(mask.origin.y, 0, 0.5f);
        EXPECT_NEAR(mask.size.width, kSize, 0.5f);
        EXPECT_NEAR(mask.size.height, kSize, 0.5f);
    }

    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene* scene = nullptr;
    engine::Size savedDesign;
    std::vector<std::string> savedSearch;
    engine::RenderBackend::Kind savedKind = engine::RenderBackend::Kind::Null;
};

TEST_F(TeachCommandsTest, TheShapesFillTheInvertedStencilAndTheMaskIsItsContent) {
    // A full black mask for two frames, then the disc lit over the 100 x 100
    // square in the middle (view rects are y down; this one is symmetric).
    loadTeaches({{maskFade(-1), pause(2), tap({{0, "[50, 50, 100, 100]"}, {2, "255"}, {4, "0.5"}})}});
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    et::step(1);
    {
        SCOPED_TRACE("the mask alone");
        expectClip(clipCommands(), {});
    }

    et::step(2);  // the pause ends and the tap step adds the disc
    ASSERT_EQ(manager()->getStepIndex(), 2);
    {
        SCOPED_TRACE("the disc added after the clip was first drawn");
        expectClip(clipCommands(), {Rect(50, 50, 100, 100)});
    }

    // A second shape in a later frame of the same step joins the first.
    UITeachLayerBase* layer = manager()->getTeachLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(kx::addTeachHighlightShape(layer, "UI/circle.png", Rect(10, 10, 40, 40),
                                         UITeachLayerBase::kSecondShapeTag, -1),
              nullptr);
    et::step(1);
    {
        SCOPED_TRACE("a second shape added in a later frame");
        expectClip(clipCommands(), {Rect(50, 50, 100, 100), Rect(10, 10, 40, 40)});
    }
}

}  // namespace
}  // namespace teach_test
