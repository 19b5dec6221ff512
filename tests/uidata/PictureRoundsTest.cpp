// The content builder's rounded rectangles: blended over the picture, full
// from the feather's width inside the edge and fading to nothing at it, so a
// highlight shape has a soft rim. Pixels below are worked out by hand from
// each pixel's centre and its distance to the edge.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "tests/support/BuiltContent.h"

namespace {

using Pixel = std::array<int, 4>;

class PictureRoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPremultiplied = engine::Image::isPNGPremultipliedAlphaEnabled();
        engine::Image::setPNGPremultipliedAlphaEnabled(false);
    }
    void TearDown() override {
        engine::Image::setPNGPremultipliedAlphaEnabled(savedPremultiplied);
        // No frame runs here: the pool lets go of the created picture.
        image = engine::RefPtr<engine::Image>();
        engine::AutoreleasePool::instance().clear();
    }

    // Builds the picture and decodes it again.
    void decode(const std::string& json) {
        const testsupport::Bytes png = testsupport::built("png", json);
        image = engine::RefPtr<engine::Image>(engine::Image::create());
        ASSERT_TRUE(image->initWithImageData(png.data(), png.size()));
    }
    Pixel at(int x, int y) const {
        const unsigned char* p = image->getData() + (y * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    bool savedPremultiplied = false;
    engine::RefPtr<engine::Image> image;
};

TEST_F(PictureRoundsTest, TheFeatherFadesTheAlphaToTheEdge) {
    // A square 5 pixels wide with square corners and a 2-pixel feather: the
    // centre is 2.5 inside (full), the next ring 1.5 (3/4), the edge row 0.5
    // (1/4).
    decode(R"({"width": 5, "height": 5,
               "rounds": [{"rect": [0, 0, 5, 5], "feather": 2, "color": [255, 255, 255, 255]}]})");
    EXPECT_EQ(at(2, 2), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(1, 2), (Pixel{255, 255, 255, 191}));
    EXPECT_EQ(at(0, 2), (Pixel{255, 255, 255, 64}));
    EXPECT_EQ(at(0, 0), (Pixel{255, 255, 255, 64}));
    EXPECT_EQ(at(4, 3), (Pixel{255, 255, 255, 64}));
}

TEST_F(PictureRoundsTest, ARadiusOfHalfTheSideMakesADisc) {
    // A 4 x 4 disc without feather: a corner pixel's centre lies 0.12
    // outside the circle, its neighbour on the edge row 0.42 inside.
    decode(R"({"width": 4, "height": 4,
               "rounds": [{"rect": [0, 0, 4, 4], "radius": 2, "color": [10, 20, 30, 255]}]})");
    EXPECT_EQ(at(0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(at(3, 3), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(at(1, 0), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(at(2, 2), (Pixel{10, 20, 30, 255}));
}

TEST_F(PictureRoundsTest, ARoundBlendsOverWhatIsPaintedBeneath) {
    // Half-transparent white over opaque blue, and nothing outside the rect.
    decode(R"({"width": 4, "height": 1, "fill": [0, 0, 255, 255],
               "rects": [{"rect": [3, 0, 1, 1], "color": [0, 0, 0, 0]}],
               "rounds": [{"rect": [1, 0, 3, 1], "color": [255, 255, 255, 128]}]})");
    EXPECT_EQ(at(0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(1, 0), (Pixel{128, 128, 255, 255}));
    // Over a transparent pixel the colour keeps its own alpha.
    EXPECT_EQ(at(3, 0), (Pixel{255, 255, 255, 128}));
}

TEST_F(PictureRoundsTest, ABadRoundIsRefused) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"width": 4, "height": 4, "rounds": [{"rect": [0, 0, 4], "color": [0, 0, 0, 255]}]})",
         "[x, y, width, height]"},
        {R"({"width": 4, "height": 4, "rounds": [{"rect": [0, 0, 4, 4], "feather": -1, "color": [0, 0, 0, 255]}]})",
         "a feather is 0 or more pixels"},
        {R"({"width": 4, "height": 4, "rounds": [{"rect": [0, 0, 4, 4], "radius": "big", "color": [0, 0, 0, 255]}]})",
         "radius: a number expected"},
        {R"({"width": 4, "height": 4, "rounds": [{"rect": [0, 0, 4, 4]}]})", "color"},
    };
    for (const auto& c : cases) {
        const std::string error = testsupport::buildError("png", c.json);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

}  // namespace
