// The blurred background behind pop-up forms: real captures and blurs read
// back on GL, the game-object layer's fades, and what the null backend
// records.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "qorCore/component/object/GameObjectManager.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

using engine::Color4B;
using engine::RenderCommand;

constexpr int kSize = 64;  // the window and design area (the backend fixture's)
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);

// "veil" draws nothing of its own (a plain widget), so the screen shows the
// scene and, once blurred, the background.
const char* kForms = R"([
    {"name": "veil", "elements": [{"name": "veil", "rect": [0, 0, 64, 64]},
                                  {"name": "mark", "rect": [0, 0, 4, 4]}]}])";
const char* kControls = R"([{"name": "veil", "controls": [{"element": "mark", "type": "T0"}]}])";

kx::GameObjectManager* objects() { return kx::SingletonT<kx::GameObjectManager>::getInstance(); }

// Which way the scene is split in two: red left and blue right, or red on
// top and blue below. The two pin the background's orientation both ways.
enum class Split { kRedLeft, kRedOnTop };

// A fresh director on the backend with a kSize x kSize window and design
// area, a running scene split into a red and a blue half, and the UI system
// in it with the "veil" pop-up.
class UIBlurTest : public testsupport::BackendTest {
protected:
    explicit UIBlurTest(engine::RenderBackend::Kind kind, Split split = Split::kRedLeft)
        : BackendTest(kind, "uiblur", true), _split(split) {}

    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        config->designSize = engine::Size(kSize, kSize);
        config->halfDesignSize = engine::Size(kSize / 2, kSize / 2);
        kx::registerUIDefaultCreater();
        loadActions();
        loadUI(kForms, kControls);
        scene = engine::Scene::create();
        const bool across = _split == Split::kRedLeft;
        const int w = across ? kSize / 2 : kSize, h = across ? kSize : kSize / 2;
        red = engine::Sprite::createWithTexture(testsupport::solidTexture(kRed, w, h));
        blue = engine::Sprite::createWithTexture(testsupport::solidTexture(kBlue, w, h));
        red->setPosition(across ? kSize / 4.0f : kSize / 2.0f, across ? kSize / 2.0f : kSize * 0.75f);
        blue->setPosition(across ? kSize * 0.75f : kSize / 2.0f, across ? kSize / 2.0f : kSize / 4.0f);
        scene->addChild(red);
        scene->addChild(blue);
        ui()->initUISystem(scene);
        engine::Director::getInstance()->runWithScene(scene);
        et::step(1);
    }

    void TearDown() override {
        objects()->clear();
        ui()->initUISystem(nullptr);
        ui()->clearRefreshRegistries();
        actions()->clear();
        ui()->clearUIData();
        BackendTest::TearDown();
    }

    // The window pixel `t` pixels into the picture from its red side, on the
    // line across the middle of the split (bottom-up coordinates, as read).
    engine::Vec2 across(int t) const {
        return _split == Split::kRedLeft ? engine::Vec2(t, kSize / 2)
                                         : engine::Vec2(kSize / 2, kSize - 1 - t);
    }
    Color4B screenAt(int t) {
        engine::Vec2 p = across(t);
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    Color4B textureAt(engine::RenderTexture* texture, int t) {
        engine::Vec2 p = across(t);
        return renderer->readPixel(static_cast<int>(p.x), static_cast<int>(p.y), texture->getRenderTarget());
    }

    // A blurred "veil" opened, its background shown once the fade-in is over.
    void openBlurredAndWait() {
        ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
        et::step(1);
        et::advance(0.3f);
    }

    engine::Scene* scene = nullptr;
    engine::Sprite* red = nullptr;
    engine::Sprite* blue = nullptr;

private:
    Split _split;
};

// --- GL ------------------------------------------------------------------------

class UIBlurSplit : public UIBlurTest, public ::testing::WithParamInterface<Split> {
protected:
    UIBlurSplit() : UIBlurTest(engine::RenderBackend::Kind::GL, GetParam()) {}
};

TEST_P(UIBlurSplit, TheBackgroundIsPureAwayFromTheEdgeMixedAtItAndTheRightWayUp) {
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    EXPECT_EQ(ui()->getScreenCapture(), nullptr);  // the blur waits for the next frame
    et::step(1);
    engine::RenderTexture* capture = ui()->getScreenCapture();
    engine::RenderTexture* blurred = ui()->getBlurredCapture();
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(blurred, nullptr);
    EXPECT_NE(capture, blurred);
    engine::Node* container = ui()->getBlurContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getParent(), ui()->getPopUpLayer());
    EXPECT_EQ(container->getLocalZOrder(), -1);
    et::advance(0.3f);
    EXPECT_EQ(container->getOpacity(), 255);

    // The tent's outer samples reach 12 texels: 20 pixels from the edge the
    // halves are pure, on screen and in the blurred copy.
    for (int t = 0; t < 20; ++t) {
        EXPECT_COLOR_WITHIN(screenAt(t), kRed, 1);
        EXPECT_COLOR_WITHIN(textureAt(blurred, t), kRed, 1);
        EXPECT_COLOR_WITHIN(screenAt(kSize - 1 - t), kBlue, 1);
        EXPECT_COLOR_WITHIN(textureAt(blurred, kSize - 1 - t), kBlue, 1);
    }
    // At the edge the screen shows the blur (the scene itself is pure
    // there), red still on its side.
    const Color4B last = screenAt(kSize / 2 - 1), first = screenAt(kSize / 2);
    EXPECT_GT(last.r, last.b);
    EXPECT_GT(last.b, 40) << testsupport::colorText(last);
    EXPECT_GT(first.b, first.r);
    EXPECT_GT(first.r, 40) << testsupport::colorText(first);
    // The capture was not blurred in place: it still holds the sharp edge.
    EXPECT_COLOR_WITHIN(textureAt(capture, kSize / 2 - 1), kRed, 1);
    EXPECT_COLOR_WITHIN(textureAt(capture, kSize / 2), kBlue, 1);
}

// The one failure of the blur sprite a test can bring about: a capture whose
// sprite is gone.
TEST_P(UIBlurSplit, WithoutABlurSpriteTheCaptureIsShownUnblurredAndTheRightWayUp) {
    openBlurredAndWait();
    ui()->removePopUpForm();
    et::advance(0.5f);
    ui()->getScreenCapture()->setSprite(nullptr);
    testsupport::LogCapture log;
    openBlurredAndWait();
    EXPECT_EQ(log.errors("the background shows the capture unblurred"), 1) << log.all();
    engine::RenderTexture* blurred = ui()->getBlurredCapture();
    EXPECT_COLOR_WITHIN(textureAt(blurred, 3), kRed, 1);
    EXPECT_COLOR_WITHIN(textureAt(blurred, kSize / 2 - 1), kRed, 1);
    EXPECT_COLOR_WITHIN(textureAt(blurred, kSize / 2), kBlue, 1);
    EXPECT_COLOR_WITHIN(screenAt(kSize / 2 - 1), kRed, 1);
    EXPECT_COLOR_WITHIN(screenAt(kSize - 3), kBlue, 1);
}

INSTANTIATE_TEST_SUITE_P(Splits, UIBlurSplit, ::testing::Values(Split::kRedLeft, Split::kRedOnTop),
                         [](const ::testing::TestParamInfo<Split>& info) {
                             return std::string(info.param == Split::kRedLeft ? "redLeft" : "redOnTop");
                         });

class UIBlurGL : public UIBlurTest {
protected:
    UIBlurGL() : UIBlurTest(engine::RenderBackend::Kind::GL) {}
    // The scene's left half turns green.
    void recolourLeft() { red->setTexture(testsupport::solidTexture(kGreen, kSize / 2, kSize)); }
};

TEST_F(UIBlurGL, ASecondBlurredPopUpCapturesNothingNew) {
    openBlurredAndWait();
    engine::RenderTexture* capture = ui()->getScreenCapture();
    recolourLeft();
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(2);
    EXPECT_EQ(ui()->getPopUpFormCount(), 2u);
    EXPECT_EQ(ui()->getScreenCapture(), capture);
    EXPECT_COLOR_WITHIN(textureAt(capture, 3), kRed, 1);
    EXPECT_COLOR_WITHIN(textureAt(ui()->getBlurredCapture(), 3), kRed, 1);
    EXPECT_COLOR_WITHIN(screenAt(3), kRed, 1);  // the old background covers the green
    EXPECT_EQ(ui()->getBlurContainer()->getOpacity(), 255);
}

TEST_F(UIBlurGL, TheLastCloseFadesOutIn02SecondsAndHidesAndAReopenShowsAFreshCapture) {
    openBlurredAndWait();
    engine::RenderTexture* capture = ui()->getScreenCapture();
    engine::RenderTexture* blurred = ui()->getBlurredCapture();
    engine::Node* container = ui()->getBlurContainer();
    ASSERT_NE(ui()->popUpFormByName("veil", false), nullptr);

    ui()->removePopUpForm();  // one form still open: the background stays
    et::step(2);
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(container->getOpacity(), 255);
    EXPECT_EQ(container->getNumberOfRunningActions(), 0u);

    ui()->removePopUpForm();  // the last one
    et::step(1);              // the fade starts with the queued call
    const int fade = et::framesFor(0.2f);
    et::step(fade - 2);
    EXPECT_TRUE(container->isVisible());
    EXPECT_GT(container->getOpacity(), 0);
    EXPECT_LT(container->getOpacity(), 80);
    et::step(2);
    EXPECT_FALSE(container->isVisible());
    EXPECT_EQ(container->getOpacity(), 0);
    EXPECT_COLOR_WITHIN(screenAt(kSize / 2 - 1), kRed, 1);  // the sharp scene again

    recolourLeft();
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    EXPECT_EQ(ui()->getBlurContainer(), container);
    EXPECT_TRUE(container->isVisible());
    EXPECT_LT(container->getOpacity(), 255);       // fading in
    EXPECT_EQ(ui()->getScreenCapture(), capture);  // the textures are reused...
    EXPECT_EQ(ui()->getBlurredCapture(), blurred);
    EXPECT_COLOR_WITHIN(textureAt(capture, 3), kGreen, 1);  // ...with what the screen shows now
    EXPECT_COLOR_WITHIN(textureAt(blurred, 3), kGreen, 1);
    et::advance(0.3f);
    EXPECT_EQ(container->getOpacity(), 255);
    EXPECT_COLOR_WITHIN(screenAt(3), kGreen, 1);
}

TEST_F(UIBlurGL, AReopenDuringTheFadeOutKeepsTheBackground) {
    openBlurredAndWait();
    engine::Node* container = ui()->getBlurContainer();
    ui()->removePopUpForm();
    et::step(3);
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::advance(0.5f);
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(container->getOpacity(), 255);
}

TEST_F(UIBlurGL, AnInitialisedGameObjectLayerFadesOutAndBackIn) {
    objects()->init(scene);
    engine::Node* layer = objects()->getObjectLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    et::step(et::framesFor(0.2f) - 2);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_LT(layer->getOpacity(), 255);
    et::step(2);
    EXPECT_FALSE(layer->isVisible());

    ui()->removePopUpForm();
    et::step(1);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_LT(layer->getOpacity(), 255);
    et::advance(0.3f);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_TRUE(layer->isVisible());

    // A layer left visible is not touched by the next close.
    layer->setOpacity(200);
    ASSERT_NE(ui()->popUpFormByName("veil", false), nullptr);
    ui()->removePopUpForm();
    et::step(2);
    EXPECT_EQ(layer->getOpacity(), 200);
}

// --- null backend --------------------------------------------------------------------

class UIBlurNull : public UIBlurTest {
protected:
    UIBlurNull() : UIBlurTest(engine::RenderBackend::Kind::Null) {}

    std::vector<const RenderCommand*> targetBegins() const {
        std::vector<const RenderCommand*> begins;
        for (const RenderCommand* c : renderer->getLastFrameCommands())
            if (c->type == RenderCommand::Type::RENDER_TARGET_BEGIN) begins.push_back(c);
        return begins;
    }
};

TEST_F(UIBlurNull, TheCommandListCapturesTheSceneThenBlursIntoTheSecondTarget) {
    UIBase* veil = ui()->popUpFormByName("veil", true);
    ASSERT_NE(veil, nullptr);
    // Something the opening form draws: the capture holds its first frame.
    engine::Sprite* mark = engine::Sprite::createWithTexture(testsupport::solidTexture(kGreen));
    veil->addChild(mark);
    et::step(1);
    engine::RenderTexture* capture = ui()->getScreenCapture();
    engine::RenderTexture* blurred = ui()->getBlurredCapture();
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(blurred, nullptr);
    EXPECT_EQ(capture->getPixelsWide(), kSize);
    EXPECT_EQ(blurred->getPixelsHigh(), kSize);

    const auto& commands = renderer->getLastFrameCommands();
    std::vector<std::string> kinds;
    for (const RenderCommand* c : commands) kinds.push_back(engine::renderCommandTypeName(c->type));
    const std::string list = ::testing::PrintToString(kinds);
    // Capture: the scene's two halves and the pop-up's mark; blur: one quad;
    // then the frame's own scene, now with the background's sprite.
    ASSERT_GE(commands.size(), 9u) << list;
    EXPECT_EQ(commands[0]->type, RenderCommand::Type::RENDER_TARGET_BEGIN) << list;
    EXPECT_EQ(commands[0]->target.get(), capture->getRenderTarget());
    EXPECT_TRUE(commands[0]->clear.color);
    EXPECT_EQ(commands[1]->texture.get(), red->getTexture()) << list;
    EXPECT_EQ(commands[2]->texture.get(), blue->getTexture()) << list;
    EXPECT_EQ(commands[3]->texture.get(), mark->getTexture()) << list;
    EXPECT_EQ(commands[4]->type, RenderCommand::Type::RENDER_TARGET_END) << list;
    EXPECT_EQ(commands[5]->type, RenderCommand::Type::RENDER_TARGET_BEGIN) << list;
    EXPECT_EQ(commands[5]->target.get(), blurred->getRenderTarget());
    const RenderCommand* pass = commands[6];
    ASSERT_EQ(pass->type, RenderCommand::Type::QUADS) << list;
    EXPECT_EQ(pass->texture.get(), capture->getRenderTarget()->getTexture());
    ASSERT_TRUE(pass->programState);
    EXPECT_NE(pass->programState->getGLProgram()->getFragmentSource().find("uniform float sampleNum;"),
              std::string::npos);
    const auto* resolution = pass->programState->getUniform("resolution");
    const auto* radius = pass->programState->getUniform("blurRadius");
    const auto* samples = pass->programState->getUniform("sampleNum");
    ASSERT_TRUE(resolution && radius && samples);
    EXPECT_EQ(resolution->floats[0], static_cast<float>(kSize));
    EXPECT_EQ(resolution->floats[1], static_cast<float>(kSize));
    EXPECT_EQ(radius->floats[0], 16.0f);
    EXPECT_EQ(samples->floats[0], 4.0f);
    EXPECT_EQ(pass->programState->getUniforms().size(), 3u);
    // The quad covers the target, flipped: its top corner samples the
    // texture's bottom row (the texture holds its picture bottom row first).
    EXPECT_EQ(pass->vertices[0].texCoords.v, 1.0f);
    EXPECT_EQ(commands[7]->type, RenderCommand::Type::RENDER_TARGET_END) << list;
    bool shown = false;
    for (size_t i = 8; i < commands.size(); ++i)
        shown = shown || commands[i]->texture.get() == blurred->getRenderTarget()->getTexture();
    EXPECT_TRUE(shown) << "the frame draws the blurred copy";

    // A second blurred pop-up draws no capture.
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    EXPECT_TRUE(targetBegins().empty());
    // Closing both and opening again captures into the same two targets.
    ui()->removeAllPopUpForm();
    ui()->showBlurEffect(false);
    et::advance(0.3f);
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    const std::vector<const RenderCommand*> begins = targetBegins();
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[0]->target.get(), capture->getRenderTarget());
    EXPECT_EQ(begins[1]->target.get(), blurred->getRenderTarget());
}

TEST_F(UIBlurNull, InitUISystemReleasesBothTexturesAndTheNextBlurMakesNewOnes) {
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    engine::RefPtr<engine::RenderTexture> capture(ui()->getScreenCapture());
    engine::RefPtr<engine::RenderTexture> blurred(ui()->getBlurredCapture());
    ASSERT_TRUE(capture && blurred);
    EXPECT_EQ(capture->getReferenceCount(), 2);

    engine::Scene* next = engine::Scene::create();
    ui()->initUISystem(next);
    EXPECT_EQ(ui()->getScreenCapture(), nullptr);
    EXPECT_EQ(ui()->getBlurredCapture(), nullptr);
    EXPECT_EQ(ui()->getBlurContainer(), nullptr);
    EXPECT_EQ(capture->getReferenceCount(), 1);
    EXPECT_EQ(blurred->getReferenceCount(), 1);

    engine::Director::getInstance()->replaceScene(next);
    et::step(1);
    ASSERT_NE(ui()->popUpFormByName("veil", true), nullptr);
    et::step(1);
    ASSERT_NE(ui()->getScreenCapture(), nullptr);
    EXPECT_NE(ui()->getScreenCapture(), capture.get());
    ASSERT_NE(ui()->getBlurContainer(), nullptr);
    EXPECT_EQ(ui()->getBlurContainer()->getParent(), ui()->getPopUpLayer());
}

TEST_F(UIBlurNull, WithoutAPopUpLayerNothingIsCapturedAndClosingTouchesNothing) {
    ui()->initUISystem(nullptr);
    testsupport::LogCapture log;
    ui()->showBlurEffect(true);
    EXPECT_EQ(ui()->getScreenCapture(), nullptr);
    EXPECT_EQ(ui()->getBlurContainer(), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "pop-up layer"), 1) << log.all();
    ui()->showBlurEffect(false);  // no container: nothing to fade
    EXPECT_EQ(ui()->getBlurContainer(), nullptr);
}

}  // namespace
}  // namespace uicore_test
