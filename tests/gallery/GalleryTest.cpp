// The gallery through the library's real entry: after the boot's data steps,
// every "gallery" form of the sample pack built by the UI manager on its own
// scene, drawn on the GL backend and saved as a PNG under the build
// directory; each picture decodes and shows more than one colour.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "tests/support/PackBoot.h"
#include "tools/runner/Gallery.h"

namespace {

// The pack's gallery forms; more may join, none may go.
const char* const kPackGalleryForms[] = {
    "gallery_anim",   "gallery_bars",    "gallery_boxes",   "gallery_buttons",
    "gallery_checks", "gallery_layer_a", "gallery_layer_b", "gallery_lists",
};

// When ok is false, why carries libpng's message and width and height stay 0. rgba may already be
// sized by then, because decodePng allocates it before the second read stage, so check ok before
// using the pixels.
struct Decoded {
    bool ok = false;
    std::string why;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Decoded decodePng(const std::string& path) {
    Decoded d;
    png_image image{};
    // libpng's simplified API refuses an image whose version is not set, and the braces above zero
    // its opaque pointer, which must be null before reading begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        d.why = image.message;
        return d;
    }
    // Set between the two read stages, this makes libpng convert whatever the file stores to 4
    // bytes a pixel, so PNG_IMAGE_SIZE gives width * height * 4.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        d.why = image.message;
        png_image_free(&image);
        return d;
    }
    d.width = image.width;
    d.height = image.height;
    d.ok = true;
    return d;
}

// The number of distinct RGBA values, stopping at `enough`.
size_t distinctColours(const std::vector<uint8_t>& rgba, size_t enough) {
    std::set<uint32_t> seen;
    // The i + 3 bound skips an incomplete last pixel, and an empty buffer gives 0. With enough = 2
    // the scan ends at the first pixel that differs from the first one.
    for (size_t i = 0; i + 3 < rgba.size() && seen.size() < enough; i += 4)
        seen.insert(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 |
                    rgba[i + 3]);
    return seen.size();
}

class Gallery : public testsupport::PackBootTest {
protected:
    void TearDown() override {
        // The renderer is a member of this fixture and dies with it, so the Director drops its
        // pointer first, also when the test was skipped.
        engine::Director::getInstance()->setRenderer(nullptr);
        PackBootTest::TearDown();
    }
    engine::Renderer renderer;
};

TEST_F(Gallery, EveryGalleryFormIsDrawnAndSavedAsAPictureOfMoreThanOneColour) {
    bootNineSteps();
    if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
        GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
    engine::Director::getInstance()->setRenderer(&renderer);

    const std::string dir = GALLERY_OUTPUT_DIR;
    std::error_code ec;
    // Pictures from an earlier run are deleted, so a file found later was written by this one. The
    // error_code overload does not throw.
    std::filesystem::remove_all(dir, ec);
    const std::vector<std::string> names = galleryFormNames();
    // Checked in one direction only: an extra form in the pack passes, a lost one fails.
    for (const char* form : kPackGalleryForms)
        EXPECT_NE(std::find(names.begin(), names.end(), form), names.end()) << form << " is not in the pack";

    const std::vector<GalleryShot> shots = buildGallery(dir, renderer);
    // Fatal on a mismatch, because the loop reads names[i] for each shot.
    ASSERT_EQ(shots.size(), names.size());
    for (size_t i = 0; i < shots.size(); ++i) {
        const GalleryShot& shot = shots[i];
        SCOPED_TRACE(shot.form);
        EXPECT_EQ(shot.form, names[i]);
        EXPECT_EQ(shot.path, (std::filesystem::path(dir) / (shot.form + ".png")).string());
        ASSERT_TRUE(shot.saved) << shot.why;
        EXPECT_GT(shot.widgets, 0);
        Decoded png = decodePng(shot.path);
        ASSERT_TRUE(png.ok) << png.why;
        const engine::Size& frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
        EXPECT_EQ(png.width, static_cast<uint32_t>(frame.width));
        EXPECT_EQ(png.height, static_cast<uint32_t>(frame.height));
        // A picture of one colour gives 1 and fails; two colours give 2 and pass.
        EXPECT_GT(distinctColours(png.rgba, 2), 1u) << "the picture is one colour";
    }
    expectNoProblems();
}

TEST_F(Gallery, AFormTheDataLacksIsNotShownAndKeepsTheRunningScene) {
    bootNineSteps();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    EXPECT_EQ(runFormScene("gallery_none"), nullptr);
    // Two frames run before the check, so a scene change that was queued rather than made at once
    // would still be noticed.
    engine::testing::step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running);
}

}  // namespace
