// The framework's screen capture: the running scene (or one node) drawn into
// a render texture, and numbered PNG files of what the screen shows.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/runtime/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/Tools.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/Pixels.h"

namespace {

using engine::Color4B;
constexpr int kSize = 64;
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);

class ScreenShot : public testsupport::BackendTest {
protected:
    ScreenShot() : BackendTest(engine::RenderBackend::Kind::GL, "shot", true) {}

    // Red left half, blue right half, a green square near the top left; the
    // whole window is covered.
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        engine::Scene* scene = engine::Scene::create();
        auto add = [&](const Color4B& c, float x, float y, int w, int h) {
            engine::Sprite* s = engine::Sprite::createWithTexture(testsupport::solidTexture(c, w, h));
            s->setPosition(x, y);
            scene->addChild(s);
            return s;
        };
        add(kRed, 16, 32, 32, 64);
        add(kBlue, 48, 32, 32, 64);
        square = add(kGreen, 10, 54, 8, 8);
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step(1);
    }

    // RGBA rows, top first, of an image.
    static Color4B at(const engine::Image* image, int x, int y) {
        const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    engine::testing::TempWritablePath writable;
    engine::Sprite* square = nullptr;
};

TEST_F(ScreenShot, SavedCapturesAreNumberedAndDecodeToTheScreensPixels) {
    std::vector<std::string> paths;
    engine::RenderTexture* shot = kx::Tools::screenShot(
        true, [&](engine::RenderTexture*, const std::string& path) { paths.push_back(path); });
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixelsWide(), kSize);
    EXPECT_EQ(shot->getPixelsHigh(), kSize);
    const std::string first = writable.path() + "ScreenShot_0001.png";

    engine::testing::step(1);  // drawn and written in this frame's render...
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(first));
    EXPECT_TRUE(paths.empty());
    engine::testing::step(1);  // ...and reported in the next
    EXPECT_EQ(paths, std::vector<std::string>{first});

    // What the screen shows: the scene drawn into the window.
    drawFrame(engine::Director::getInstance()->getRunningScene());
    engine::Image* screen = renderer->newImage();
    ASSERT_NE(screen, nullptr);

    engine::RefPtr<engine::Image> file(engine::Image::create());
    ASSERT_TRUE(file->initWithImageFile(first));
    ASSERT_EQ(file->getWidth(), kSize);
    ASSERT_EQ(file->getHeight(), kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_TRUE(testsupport::colorNear(at(file.get(), x, y), at(screen, x, y), 1))
                << "at " << x << ", " << y << ": file " << testsupport::colorText(at(file.get(), x, y))
                << ", screen " << testsupport::colorText(at(screen, x, y));
    // Upright: the green square is near the top left of the file.
    EXPECT_COLOR_WITHIN(at(file.get(), 10, 9), kGreen, 0);
    EXPECT_COLOR_WITHIN(at(file.get(), 10, 54), kRed, 0);
    EXPECT_COLOR_WITHIN(at(file.get(), 50, 30), kBlue, 0);

    kx::Tools::screenShot(true, nullptr);
    engine::testing::step(2);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(writable.path() + "ScreenShot_0002.png"));
}

TEST_F(ScreenShot, WithoutSavingTheCallbackComesAtOnceAndANodeIsDrawnAlone) {
    int calls = 0;
    engine::RenderTexture* given = nullptr;
    std::string path = "unset";
    engine::RenderTexture* shot = kx::Tools::screenShot(
        false,
        [&](engine::RenderTexture* rt, const std::string& p) {
            ++calls;
            given = rt;
            path = p;
        },
        square);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(given, shot);
    EXPECT_EQ(path, "");
    engine::RefPtr<engine::RenderTexture> keep(shot);
    engine::testing::step(1);

    engine::Image* image = shot->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_COLOR_WITHIN(at(image, 10, 9), kGreen, 0);
    EXPECT_COLOR_WITHIN(at(image, 40, 40), Color4B(0, 0, 0, 0), 0);  // cleared to transparent

    // Into a given render texture, which keeps nothing of what it held.
    engine::RenderTexture* again = kx::Tools::screenShot(shot, false, nullptr);
    EXPECT_EQ(again, shot);
    engine::testing::step(1);
    image = shot->newImage();
    EXPECT_COLOR_WITHIN(at(image, 40, 40), kBlue, 0);
    EXPECT_EQ(kx::Tools::screenShot(nullptr, false, nullptr), nullptr);
}

}  // namespace
