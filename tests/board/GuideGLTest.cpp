// Pixels of the guide's overlay on the GL backend: a white screen under it
// shows half dimmed, and undimmed through each hole in the shape of the
// hole's picture (a rounded rectangle, a disc) stretched over its control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GuideLayer.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/GuideFixture.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"

namespace boardtest {
namespace {

// The surface and the design have the same size, so one design unit is one pixel and the layout's
// numbers can be used as test points unchanged.
constexpr int kW = 720, kH = 1280;
// White under a dim of opacity 128 out of 255 keeps 255 - 128 = 127 in each colour channel.
const engine::Color4B kWhite(255, 255, 255, 255), kDimmed(127, 127, 127, 255);

class GuideGL : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp and the test body does not run, but TearDown still does, so TearDown
        // must cope with members that were never set.
        if (!testsupport::startDirector(engine::RenderBackend::Kind::GL, "guide", kW, kH))
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer = std::make_unique<engine::Renderer>();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        // The configuration is shared by the whole process, so it is copied whole before the
        // design sizes are changed, and TearDown writes the copy back.
        savedConfig = *config;
        config->designSize = engine::Size(kW, kH);
        config->halfDesignSize = engine::Size(kW / 2, kH / 2);
        config->editorDesignSize = engine::Size(kW, kH);
        kx::registerUIDefaultCreater();
        ui()->clearUIData();
        const testsupport::Bytes layout = testsupport::built(
            "uiform", std::string(R"({"animations": [], "forms": )") + guideLayout() + "}");
        const testsupport::Bytes records = testsupport::built(
            "uicontrol", R"({"types": )" + controlTypes() + R"(, "forms": )" + guideControls() + "}");
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
        stage = engine::Scene::create();
        // The white layer lies at order 0 and the overlay at 1, so a pixel can differ from white
        // only through what the overlay draws.
        stage->addChild(engine::LayerColor::create(kWhite, kW, kH), 0);
        overlay = GuideLayer::create();
        ASSERT_NE(overlay, nullptr);
        stage->addChild(overlay, 1);
        engine::Director::getInstance()->runWithScene(stage);
    }
    void TearDown() override {
        ui()->clearUIData();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = savedConfig;
        // After a skipped SetUp no search paths were saved; the check keeps an empty list from
        // replacing the ones in use.
        if (!savedRoots.empty()) engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        engine::Director::reset();
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    // (x, y) from the top left of the design, as the layouts give them.
    engine::Color4B at(int x, int y) { return renderer->readPixel(x, kH - 1 - y); }
    // Draws the scene as it stands without stepping the director. A change to the overlay shows in
    // the pixels only after another call.
    void frame() { renderer->drawScene(stage); }
    // The tolerance of 3 absorbs rounding in the blend and cannot confuse the two expected
    // colours, which are 128 apart.
    void expectAt(int x, int y, const engine::Color4B& color, const char* what) {
        SCOPED_TRACE(std::string(what) + " at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_COLOR_WITHIN(at(x, y), color, 3);
    }

    std::unique_ptr<engine::Renderer> renderer;
    // Plain pointers to nodes the engine counts references for; they are not to be used once
    // TearDown has reset the director.
    engine::Scene* stage = nullptr;
    GuideLayer* overlay = nullptr;
    std::vector<std::string> savedRoots;
    kx::GlobleConfig savedConfig;
};

TEST_F(GuideGL, TheScreenIsDimmedButUnderTheHolesInTheirPicturesShapes) {
    frame();
    // The centre of "or9", 20 + 340 and 870 + 110, is read before any hole exists, so the white
    // found there later is the hole's doing.
    expectAt(360, 980, kDimmed, "no hole yet");

    // "or9" is 680 x 220 at (20, 870); "bt2" 120 x 120 at (40, 1120).
    overlay->showMask({"or9", "bt2"}, {"ninepath", "circle"});
    frame();
    expectAt(360, 980, kWhite, "");
    // Five pixels in from the left side at x = 20, at half height, where the rounding of the
    // corners does not reach.
    expectAt(25, 980, kWhite, "the rounded rectangle reaches its sides");
    // Two pixels in from the corner at (20, 870) both ways, which the rounding cuts off.
    expectAt(22, 872, kDimmed, "but not its corners");
    expectAt(360, 860, kDimmed, "above the hole");
    expectAt(100, 1180, kWhite, "the disc's centre");
    // From the centre (100, 1180) this is 56 pixels off both ways, about 79 in all, while the
    // disc's radius is 60.
    expectAt(44, 1124, kDimmed, "outside the disc, inside its control");
    expectAt(360, 500, kDimmed, "");

    // The board's hole follows "or8" (the board frame).
    overlay->addMask("or8", "ninepath");
    frame();
    // The point lies far from "or9" and "bt2", so only the hole just added can have cleared it.
    expectAt(360, 480, kWhite, "");
    overlay->removeMask("or8");
    frame();
    expectAt(360, 480, kDimmed, "");
    expectAt(360, 980, kWhite, "");

    // The last point was dimmed while the holes were open, so white here means that the dim itself
    // is gone.
    overlay->hide();
    frame();
    expectAt(360, 500, kWhite, "a hidden overlay dims nothing");
}

}  // namespace
}  // namespace boardtest
