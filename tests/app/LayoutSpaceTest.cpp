// Layout, drawing and touches share one space after the real launch: on frames
// of several aspects, a control laid out against the global design size is
// drawn where the layout puts it on the screen, and a finger on the screen
// point where it is drawn reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/StartupConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// A square control laid out against the layout size, at a margin from one
// corner (or centred), in a colour of its own.
struct Control {
    // Used both as the trace label of a failure and as the entry its touch listener logs.
    const char* name;
    Color4B color;
    float fx, fy;  // where in the layout: 0 left/bottom edge, 0.5 centre, 1 right/top edge
};

// In design units, not pixels: at a scale of 1.5 the side covers 120 pixels and the margin 30.
constexpr float kSide = 80, kMargin = 20;
// Each colour is a pure primary that no other control uses, because findDrawn tells the controls
// apart by an exact match.
const Control kControls[] = {
    {"topRight", Color4B(255, 0, 0, 255), 1, 1},
    {"bottomLeft", Color4B(0, 255, 0, 255), 0, 0},
    {"centre", Color4B(0, 0, 255, 255), 0.5f, 0.5f},
};

// Gives the lower left corner of the control. In a 720 x 1440 layout topRight gets 720 - 20 - 80 =
// 620 and 1340, bottomLeft gets 20 and 20, and centre gets 320 and 680.
Vec2 layoutOrigin(const Control& c, const Size& layout) {
    auto place = [](float f, float extent) {
        if (f == 0) return kMargin;
        if (f == 1) return extent - kMargin - kSide;
        return extent * f - kSide / 2;
    };
    return Vec2(place(c.fx, layout.width), place(c.fy, layout.height));
}

// A pixel rectangle of the screen (origin top left, y down).
struct PixelBox {
    // right and bottom lie one past the last pixel, so a width is right - left and the edges
    // compare directly with scaled layout edges.
    float left, top, right, bottom;
    Vec2 centre() const { return Vec2((left + right) / 2, (top + bottom) / 2); }
};

class LayoutSpace : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        engine::Director::reset();
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        // Launch looks for startupConfig.json on the search paths, so the temporary directory is
        // made the only one.
        engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
        assets.write("startupConfig.json",
                     R"({"designResolutionSize_w": 720, "designResolutionSize_h": 1280})");
        *kx::SingletonT<StartupConfig>::getInstance() = StartupConfig();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = kx::GlobleConfig();
        if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
            engine::RenderBackend::use(engine::RenderBackend::Kind::GL);
        // Asked again after the switch, because GL may not be available; the test then leaves out
        // the pixel checks and still runs the layout and touch ones.
        gl = engine::RenderBackend::get()->kind() == engine::RenderBackend::Kind::GL;
        renderer = std::make_unique<engine::Renderer>();
    }
    void TearDown() override {
        applicationHolder().reset();
        // The director was given a plain pointer to a renderer this fixture owns, so it must let
        // go before the renderer is destroyed.
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        renderer.reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        *kx::SingletonT<StartupConfig>::getInstance() = StartupConfig();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = kx::GlobleConfig();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }

    // The bounding box of the pixels of `color` in the last frame, when any.
    bool findDrawn(const std::vector<uint8_t>& rgba, const Size& frame, const Color4B& color, PixelBox* box) {
        const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
        // The limits start inside out, so the first matching pixel sets all four, and a maxX still
        // at -1 means nothing matched.
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int row = 0; row < h; ++row) {
            // Four bytes per pixel; the row is widened to size_t first, so the offset is not
            // computed in int.
            const uint8_t* p = &rgba[static_cast<size_t>(row) * w * 4];
            for (int x = 0; x < w; ++x, p += 4) {
                // Alpha is left out of the match, and blended edge pixels don't count, which is
                // one reason the edges are compared with a tolerance.
                if (p[0] != color.r || p[1] != color.g || p[2] != color.b) continue;
                const int y = h - 1 - row;  // rows come bottom first
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0) return false;
        *box = PixelBox{static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX + 1),
                        static_cast<float>(maxY + 1)};
        return true;
    }

    engine::testing::TempDir assets;
    std::vector<std::string> savedRoots;
    std::unique_ptr<engine::Renderer> renderer;
    bool gl = false;
    std::vector<std::string> log;
};

TEST_P(LayoutSpace, ControlsAreDrawnWhereLaidOutAndTouchedWhereDrawn) {
    const Size frame = GetParam();
    engine::Director* director = engine::Director::getInstance();
    // The view is in place before launch, which keeps it, so the frame size is the one under test.
    director->setOpenGLView(engine::GLView::createWithRect("host", Rect(0, 0, frame.width, frame.height)));
    director->setRenderer(renderer.get());
    engine_app_init(nullptr);
    ASSERT_TRUE(engine::Application::getInstance()->launch());
    engine::GLView* view = director->getOpenGLView();
    const Size layout = kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize;
    EXPECT_EQ(layout, view->getDesignResolutionSize());

    engine::Scene* scene = engine::Scene::create();
    for (const Control& c : kControls) {
        auto* control = engine::LayerColor::create(c.color, kSide, kSide);
        control->setPosition(layoutOrigin(c, layout));
        scene->addChild(control);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        const std::string name = c.name;
        // The name is copied into the listener, while the control is held as a plain pointer. A
        // touch outside the control returns false and leaves no entry.
        listener->onTouchBegan = [this, name, control](engine::Touch* t, engine::Event*) {
            // The local origin plus the unscaled content size gives the world rectangle only
            // because the controls are neither scaled nor rotated.
            Rect world(control->convertToWorldSpace(Vec2::ZERO), control->getContentSize());
            if (!world.containsPoint(t->getLocation())) return false;
            log.push_back(name);
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, control);
    }
    director->replaceScene(scene);
    // The replacement needs frames to take over and be drawn before its pixels can be read.
    frames(2);
    ASSERT_EQ(director->getRunningScene(), scene);

    std::vector<uint8_t> rgba;
    if (gl) {
        ASSERT_TRUE(
            renderer->readPixels(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height), &rgba));
    }
    // One factor serves both axes, which holds because the policies launch picks here keep the
    // aspect. It is 1080 / 720 = 1.5 for the tallest frame and 2048 / 1280 = 1.6 for 1536 x 2048.
    const float scale = view->getScaleX();
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        // Where the layout puts it on the screen: the design space fills the
        // frame, so a margin from a corner of the layout is that margin, scaled,
        // from the same corner of the screen.
        const Vec2 at = layoutOrigin(c, layout);
        const float left = at.x * scale, right = (at.x + kSide) * scale;
        // Design y runs up and screen y runs down, so the upper edge of the control gives top. For
        // topRight on 1080 x 2160 that is 2160 - 1420 * 1.5 = 30 and bottom is 2160 - 1340 * 1.5 =
        // 150.
        const float top = frame.height - (at.y + kSide) * scale, bottom = frame.height - at.y * scale;
        // Only edges next to a margin are checked, so the centred control goes through none of
        // these four.
        if (c.fx == 1) {
            EXPECT_NEAR(frame.width - right, kMargin * scale, 1) << "right edge";
        }
        if (c.fy == 1) {
            EXPECT_NEAR(top, kMargin * scale, 1) << "top edge";
        }
        if (c.fx == 0) {
            EXPECT_NEAR(left, kMargin * scale, 1) << "left edge";
        }
        if (c.fy == 0) {
            EXPECT_NEAR(frame.height - bottom, kMargin * scale, 1) << "bottom edge";
        }

        // Starts as the computed box, so without GL the finger still has a place to aim at; with
        // GL the measured box replaces it.
        PixelBox drawn{left, top, right, bottom};
        if (gl) {
            ASSERT_TRUE(findDrawn(rgba, frame, c.color, &drawn)) << "not on the screen";
            EXPECT_NEAR(drawn.left, left, 1.5);
            EXPECT_NEAR(drawn.right, right, 1.5);
            EXPECT_NEAR(drawn.top, top, 1.5);
            EXPECT_NEAR(drawn.bottom, bottom, 1.5);
        }
        // Emptied for each control, so the comparison below demands exactly one hit, by this
        // control and no other.
        log.clear();
        const Vec2 finger = drawn.centre();
        intptr_t id = 1;
        // Takes raw screen points as the platform would send them, so the view's own conversion
        // into design space is tested too.
        view->handleTouchesBegin(1, &id, &finger.x, &finger.y);
        view->handleTouchesEnd(1, &id, &finger.x, &finger.y);
        EXPECT_EQ(log, (std::vector<std::string>{c.name})) << "finger at " << finger.x << ", " << finger.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, LayoutSpace,
                         ::testing::Values(Size(1080, 2160), Size(1536, 2048), Size(720, 1280)),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // The cast drops the decimals: gtest allows only letters, digits and
                             // underscores in these names, so "1080x2160" is valid and
                             // "1080.000000" is not.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
