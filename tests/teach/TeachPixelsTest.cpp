// The overlay's mask and holes on the GL backend, read back from the window
// and from a screen capture: a red scene under a full and a 160 mask, the
// disc's hole lit while its quad's transparent corners stay dark (the shape
// is added frames after the clipping node was first drawn), and nothing
// darkened once the tutorial is over; the game's control highlight keeping
// its hole on a control that moves.
#include <memory>

#include "app/UICustomizeTeachType.h"
#include "qorCore/ui/UIControlCreaters.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "qorCore/data/Tools.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"
#include "tests/teach/TeachFixture.h"

namespace teach_test {
namespace {

constexpr int kSize = 200;
const engine::Color4B kRed(255, 0, 0, 255), kBlack(0, 0, 0, 255);

class TeachPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::startDirector(engine::RenderBackend::Kind::GL, "teach", kSize, kSize))
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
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
        scene->addChild(engine::LayerColor::create(kRed), 0);
        ui()->initUISystem(scene);
        engine::Director::getInstance()->runWithScene(scene);
        et::step(1);
    }
    void TearDown() override {
        if (!renderer) return;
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
    }

    // A full black mask, two frames of it, then the disc lit over the 100 x
    // 100 square in the middle under a mask of `opacity`; a tap ends it.
    void runHole(int opacity) {
        loadTeaches({{maskFade(-1), pause(2),
                      tap({{0, "[50, 50, 100, 100]"}, {2, std::to_string(opacity)}, {4, "0.5"}})}});
        ASSERT_TRUE(manager()->runTeachByIndex(0));
        et::step(1);
        EXPECT_COLOR_WITHIN(pixel(100, 100), kBlack, 1);  // the mask, without holes yet
        et::step(2);                                      // the pause ends and the hole is cut
        ASSERT_EQ(manager()->getStepIndex(), 2);
    }
    engine::Color4B pixel(int x, int y) { return renderer->readPixel(x, y); }
    static engine::Color4B at(const engine::Image* image, int x, int yUp) {
        const int y = image->getHeight() - 1 - yUp;
        const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene* scene = nullptr;
    engine::Size savedDesign;
    std::vector<std::string> savedSearch;
};

// Points (y up): the hole's middle, a corner of the shape's quad outside
// the disc, and a point outside the quad.
struct Spot {
    const char* name;
    int x, y;
    bool lit;
};
const Spot kSpots[] = {{"the disc's middle", 100, 100, true},
                       {"inside the disc near its edge", 100, 140, true},
                       {"the quad's transparent corner", 56, 56, false},
                       {"the quad's other corner", 144, 144, false},
                       {"outside the shape", 20, 20, false},
                       {"outside the shape, far side", 190, 100, false}};

TEST_F(TeachPixelsTest, TheDiscCutsAHoleByItsOpaquePixelsInAFullMask) {
    runHole(255);
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.name);
        EXPECT_COLOR_WITHIN(pixel(s.x, s.y), s.lit ? kRed : kBlack, 2);
    }
}

TEST_F(TeachPixelsTest, AHalfMaskDimsEverythingButTheHole) {
    runHole(160);
    const engine::Color4B dimmed(95, 0, 0, 255);  // red under black at 160 / 255
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.name);
        EXPECT_COLOR_WITHIN(pixel(s.x, s.y), s.lit ? kRed : dimmed, 3);
    }
}

TEST_F(TeachPixelsTest, AScreenCaptureShowsTheHoles) {
    runHole(255);
    engine::RenderTexture* shot = kx::Tools::screenShot(false, nullptr);
    ASSERT_NE(shot, nullptr);
    const engine::RefPtr<engine::RenderTexture> keep(shot);
    et::step(1);
    engine::Image* image = shot->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), kSize);
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.name);
        EXPECT_COLOR_WITHIN(at(image, s.x, s.y), s.lit ? kRed : kBlack, 2);
    }
}

TEST_F(TeachPixelsTest, NothingIsDarkenedOnceTheTutorialIsOver) {
    runHole(255);
    et::step(61);
    et::tap(Vec2(100, 100));
    et::step(1);
    EXPECT_EQ(manager()->getTeachIndex(), -1);
    et::step(1);
    EXPECT_EQ(ui()->getTeachLayer()->getChildren().size(), 0u);
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.name);
        EXPECT_COLOR_WITHIN(pixel(s.x, s.y), kRed, 1);
    }
}

// A 60 x 60 control lit by the disc under a full mask: the hole is where the
// control is drawn, and it moves with the control in the frame it moves.
TEST_F(TeachPixelsTest, TheHoleOfALitControlMovesWithTheControl) {
    kx::registerUIDefaultCreater();
    uicore_test::loadUI(R"([{"name": "px", "elements": [{"name": "px", "rect": [0, 0, 200, 200]},
                                                         {"name": "box", "rect": [20, 20, 60, 60]}]}])",
                        R"([{"name": "px", "controls": [{"element": "box", "type": "T0"}]}])");
    ui()->runWithFormByName("px", 0);
    UIBase* form = ui()->getFormByName<UIBase*>("px", 0);
    ASSERT_NE(form, nullptr);
    UIBase* box = form->findChildByName("px", "box");
    ASSERT_NE(box, nullptr);
    qor::registerUICustomizeTeachType();
    loadTeaches({{control({{1, "255"}, {28, R"("px")"}, {29, R"("box")"}})}}, controlTeachTypes());
    ASSERT_TRUE(manager()->runTeachByIndex(0));
    et::step(2);
    // Spots (y up) around the box's centre, (50, 150): the middle and near
    // the disc's edge lit, the corner of its quad and the far side dark.
    const struct {
        int dx, dy;
        bool lit;
    } spots[] = {{0, 0, true}, {0, 24, true}, {-26, -26, false}, {100, -100, false}};
    for (const auto& s : spots) {
        SCOPED_TRACE(std::to_string(s.dx) + " " + std::to_string(s.dy));
        EXPECT_COLOR_WITHIN(pixel(50 + s.dx, 150 + s.dy), s.lit ? kRed : kBlack, 2);
    }

    box->setPosition(box->getPosition() + Vec2(100, -100));
    et::step(1);
    EXPECT_COLOR_WITHIN(pixel(150, 50), kRed, 2);
    EXPECT_COLOR_WITHIN(pixel(150, 74), kRed, 2);
    EXPECT_COLOR_WITHIN(pixel(50, 150), kBlack, 2);
}

}  // namespace
}  // namespace teach_test
