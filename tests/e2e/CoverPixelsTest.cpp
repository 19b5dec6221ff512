// What the main job's screenshot shows: the cover form drawn by the GL
// backend in frame 60 after a real boot (the frame the host program's
// screenshot follows): its background over the whole screen, the title, and
// the bar "tb1" filled to that frame's percent over its empty track.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/UIFormCover.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "tests/support/PackBoot.h"
#include "tests/support/Pixels.h"

namespace {

using engine::Color4B;

// The pack's pictures (content/UI/cover_*.json).
const Color4B kBackground(24, 40, 72, 255);
const Color4B kGridLine(18, 30, 56, 255);
const Color4B kBarFill(250, 196, 56, 255);
const Color4B kTrackFill(44, 56, 86, 255);
const Color4B kTitle(255, 255, 255, 255);
// The layout's blocks, in design points from the top left (the frame is the
// design size here): the title block and the bar "tb1" over its track.
constexpr int kTitleLeft = 60, kTitleTop = 280, kTitleRight = 660, kTitleBottom = 420;
constexpr int kBarLeft = 120, kBarTop = 1000, kBarWidth = 480, kBarHeight = 36;
constexpr int kShotFrame = 60;  // the host program counts frames from 0

class CoverPixels : public testsupport::PackBootTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        PackBootTest::TearDown();
    }

    // The pixel at (x, y) from the top left of the last frame.
    Color4B at(int x, int y) const {
        const size_t row = static_cast<size_t>(height - 1 - y);
        const uint8_t* p = &rgba[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    bool near(int x, int y, const Color4B& c) const { return testsupport::colorNear(at(x, y), c, 3); }

    engine::Renderer renderer;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

TEST_F(CoverPixels, FrameSixtyShowsTheBackgroundTheTitleAndTheBarAtItsPercent) {
    bootNineSteps();
    if (HasFatalFailure()) return;
    if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
        GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&renderer);
    const engine::Size frame = director->getOpenGLView()->getFrameSize();
    ASSERT_EQ(frame, engine::Size(720, 1280)) << "design points are pixels here";
    width = static_cast<int>(frame.width);
    height = static_cast<int>(frame.height);

    engine::testing::step(kShotFrame + 1 - static_cast<int>(director->getTotalFrames()));
    ASSERT_EQ(director->getTotalFrames(), static_cast<uint64_t>(kShotFrame + 1));
    auto* form = kx::SingletonT<kx::UIManager>::getInstance()->getFormByName<qor::UIFormCover*>("cover", 0);
    ASSERT_NE(form, nullptr);
    const int percent = form->getFrameCount();
    EXPECT_EQ(percent, 51) << "the cover starts counting in the frame after the boot's tenth";
    ASSERT_TRUE(renderer.readPixels(0, 0, width, height, &rgba));

    // The background's grid covers the screen: a tile's worth of pixels
    // between the title and the bar, and the corners, are its two colours.
    int fill = 0, lines = 0;
    for (int y = 600; y < 680; ++y) {
        for (int x = 320; x < 400; ++x) {
            if (near(x, y, kBackground)) {
                ++fill;
            } else {
                ASSERT_TRUE(near(x, y, kGridLine))
                    << x << ", " << y << ": " << testsupport::colorText(at(x, y));
                ++lines;
            }
        }
    }
    EXPECT_GT(fill, 80 * 80 * 8 / 10);
    EXPECT_GT(lines, 0);
    for (int x : {0, width - 1})
        for (int y : {0, height - 1})
            EXPECT_TRUE(near(x, y, kBackground) || near(x, y, kGridLine)) << x << ", " << y;

    // The title: white text inside its block, none outside it.
    int white = 0;
    for (int y = kTitleTop; y < kTitleBottom; ++y)
        for (int x = kTitleLeft; x < kTitleRight; ++x) white += near(x, y, kTitle) ? 1 : 0;
    EXPECT_GT(white, 3000) << "the title's letters";
    for (int y : {kTitleTop - 40, kTitleBottom + 40})
        for (int x = 0; x < width; x += 7) EXPECT_FALSE(near(x, y, kTitle)) << x << ", " << y;

    // The bar along its middle row: filled from its left edge to the
    // percent, the empty track from there to its right edge.
    const int row = kBarTop + kBarHeight / 2;
    const int edge = kBarLeft + kBarWidth * percent / 100;
    for (int x = kBarLeft + 2; x < edge - 2; ++x) ASSERT_TRUE(near(x, row, kBarFill)) << "filled at " << x;
    for (int x = edge + 2; x < kBarLeft + kBarWidth - 6; ++x)
        ASSERT_TRUE(near(x, row, kTrackFill)) << "empty track at " << x;
    EXPECT_FALSE(near(kBarLeft - 4, row, kBarFill));
    EXPECT_FALSE(near(kBarLeft + kBarWidth + 4, row, kTrackFill));
    expectNoProblems();
}

}  // namespace
