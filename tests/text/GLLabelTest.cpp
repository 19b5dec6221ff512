// Labels drawn by the GL backend and read back.

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"

using namespace engine;

namespace {

// Checks pixels in two ways: countDrawn sorts them by place, countWhere picks them by colour. Both
// read back what was drawn last, so a test has to call drawFrame() after its last change and
// before it counts.
class GLLabel : public text_test::GLDrawTest {
protected:
    // The frame's pixels; `inside` tells which belong to the box.
    struct Count {
        int inside = 0, outside = 0;
    };
    Count countDrawn(const Rect& box, const Color4B& background = Color4B(0, 0, 0, 255)) {
        std::vector<uint8_t> rgba;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a
        // function that returns a Count does not allow.
        EXPECT_TRUE(renderer->readPixels(0, 0, kSize, kSize, &rgba));
        Count c;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint8_t* p = &rgba[static_cast<size_t>(y * kSize + x) * 4];
                // Alpha is left out of the comparison: what counts as drawn is a change of red,
                // green or blue. Text in the background's own colour would not be counted at all.
                if (p[0] == background.r && p[1] == background.g && p[2] == background.b) continue;
                // Pixel (x, y) covers [x, x + 1) x [y, y + 1) of the design area.
                const bool in = x >= box.getMinX() && x + 1 <= box.getMaxX() + 0.01f && y >= box.getMinY() &&
                                y + 1 <= box.getMaxY() + 0.01f;
                // A pixel must lie wholly in the box to count as inside. The 0.01 forgives a far
                // edge that float arithmetic leaves just short of a whole number: with an edge at
                // 99.995, pixel 99 ends at 100, which is still within 100.005.
                ++(in ? c.inside : c.outside);
            }
        return c;
    }
    // Pixels of the frame for which `pred` holds.
    template <class Pred>
    int countWhere(Pred pred) {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->readPixels(0, 0, kSize, kSize, &rgba));
        int n = 0;
        // The i + 3 bound keeps all four channel reads in the buffer and makes an empty buffer
        // count as 0.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (pred(Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]))) ++n;
        return n;
    }
};

TEST_F(GLLabel, TextShowsInsideItsBoxAndNowhereElse) {
    Label* label = Label::createWithTTF("Wrapped words in a box", text_test::kSans, 16, Size(70, 60),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    // With the anchor at the lower left, the position is the box's corner. The box runs from (30,
    // 40) to (100, 100), on whole pixels, so no pixel straddles its edge.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(30, 40);
    scene->addChild(label);
    drawFrame();
    // Makes sure the text did wrap; with a single line the box check would say little about
    // wrapped text.
    EXPECT_GE(label->getStringNumLines(), 2);
    Count c = countDrawn(label->getBoundingBox());
    EXPECT_GT(c.inside, 100);
    EXPECT_EQ(c.outside, 0);
}

TEST_F(GLLabel, EveryLineOutsideTheBoxHeightStaysUndrawn) {
    // Three lines of about 19 points in a box 20 high: only the first is drawn.
    Label* label = Label::createWithTTF("Top\nMiddle\nBottom", text_test::kSans, 16, Size(100, 20));
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10, 50);
    scene->addChild(label);
    drawFrame();
    Count c = countDrawn(label->getBoundingBox());
    EXPECT_GT(c.inside, 20);
    // The box ends at y = 50, and a second line would start about 19 points below its top and
    // reach under that edge, where its pixels count as outside.
    EXPECT_EQ(c.outside, 0);
}

TEST_F(GLLabel, DrawsInTheTextColourWithItsOutline) {
    Label* label = Label::createWithTTF("HH", text_test::kSans, 48);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(64, 64);
    scene->addChild(label);
    drawFrame();
    // The tight limits keep nearly pure red. Edge pixels, blended with the black background, come
    // out darker and are not counted.
    const int red = countWhere([](const Color4B& c) { return c.r > 240 && c.g < 15 && c.b < 15; });
    EXPECT_GT(red, 50);  // the stems of the H are solid red

    label->enableOutline(Color4B(0, 0, 255, 255), 3);
    drawFrame();
    const int blue = countWhere([](const Color4B& c) { return c.b > 240 && c.r < 15 && c.g < 15; });
    EXPECT_GT(blue, 50);
    // Red must still be there with the outline on: the fill is drawn over the outline, not covered
    // by it.
    EXPECT_GT(countWhere([](const Color4B& c) { return c.r > 240 && c.g < 15 && c.b < 15; }), 30);
}

TEST_F(GLLabel, AShadowFallsAtItsOffset) {
    Label* label = Label::createWithTTF("I", text_test::kSans, 48);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(20, 20);
    // The shadow moves 12 to the right and 6 down. The shift has to carry the stem past the right
    // edge of the letter's box, as the counters below ignore everything between the box's two
    // sides.
    label->enableShadow(Color4B(0, 255, 0, 255), Size(12, -6));
    scene->addChild(label);
    drawFrame();
    const Rect letter = label->getBoundingBox();
    // Green right of the white stem, none left of the letter's box.
    int greenRight = 0, greenLeft = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color4B c = renderer->readPixel(x, y);
            // Low red is what tells the shadow from the white letter, whose green is just as high.
            if (!(c.g > 200 && c.r < 40)) continue;
            if (x > letter.getMaxX()) ++greenRight;
            if (x < letter.getMinX()) ++greenLeft;
        }
    EXPECT_GT(greenRight, 20);
    EXPECT_EQ(greenLeft, 0);
}

TEST_F(GLLabel, AParentFadedOutHidesTheTextAndItsEffects) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    scene->addChild(parent);
    Label* label = Label::createWithTTF("Faded", text_test::kSans, 30);
    ASSERT_NE(label, nullptr);
    label->enableOutline(Color4B::BLACK, 2);
    label->enableShadow(Color4B(255, 255, 0, 255));
    label->setPosition(64, 64);
    parent->addChild(label);
    drawFrame();
    // Shows that the label does draw, so that the zero after the fade means hidden and not never
    // drawn. The rectangle is the whole frame, which puts every drawn pixel in `inside`.
    EXPECT_GT(countDrawn(Rect(0, 0, kSize, kSize)).inside, 50);
    // The label's own opacity is not touched; the fade reaches it through the parent's cascade
    // flag.
    parent->setOpacity(0);
    drawFrame();
    EXPECT_EQ(countDrawn(Rect(0, 0, kSize, kSize)).inside, 0);
}

TEST_F(GLLabel, BitmapFontGlyphsShowTheirPagePixels) {
    engine::testing::TempAssetRoot root;
    root.write("f.fnt",
               std::string("info size=4\ncommon lineHeight=4 base=4 pages=1\npage id=0 file=\"f.png\"\n"
                           "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4\n"));
    // One 4 x 4 page in a single colour whose red, green and blue all differ, so swapped channels
    // would show. The glyph covers the whole page and advances by its own width, which lets two of
    // them meet without a gap.
    std::vector<unsigned char> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 0;
        px[i + 1] = 200;
        px[i + 2] = 255;
        px[i + 3] = 255;
    }
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithRawData(px.data(), px.size(), 4, 4));
    std::vector<unsigned char> png;
    ASSERT_TRUE(image->encodePNG(&png));
    root.write("f.png", png);

    Label* label = Label::createWithBMFont("f.fnt", "AA");
    ASSERT_NE(label, nullptr);
    // The font file states size 4, so 16 scales by 4: "AA" becomes 32 wide and 16 high.
    label->setBMFontSize(16);  // each glyph 16 x 16
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(32, 32);
    scene->addChild(label);
    drawFrame();
    EXPECT_EQ(label->getContentSize(), Size(32, 16));
    const Color4B inside = renderer->readPixel(40, 40);
    EXPECT_NEAR(inside.g, 200, 2);
    EXPECT_NEAR(inside.b, 255, 2);
    // The first A covers x from 32 to 48 and the second from 48 to 64, so this pixel belongs to
    // the second.
    EXPECT_EQ(renderer->readPixel(60, 44).b, 255);
    Count c = countDrawn(label->getBoundingBox());
    // All 512 pixels of the box are filled, so a seam between the glyphs or a lost row would fail
    // here.
    EXPECT_EQ(c.inside, 32 * 16);
    EXPECT_EQ(c.outside, 0);
}

TEST_F(GLLabel, GlyphsSurviveABackendSwitch) {
    Label* label = Label::createWithTTF("Again", text_test::kSans, 30);
    ASSERT_NE(label, nullptr);
    // Keeps the label alive between the two scenes. The matching release comes only after the new
    // scene has taken it as a child; released earlier, the label could be destroyed while still in
    // use.
    label->retain();
    label->setPosition(64, 64);
    scene->addChild(label);
    drawFrame();
    const int before = countDrawn(Rect(0, 0, kSize, kSize)).inside;
    EXPECT_GT(before, 50);

    // Every texture of the old backend dies; the atlas pages are made again from their copies.
    scene->removeChild(label);
    Director::reset();
    renderer.reset();
    RenderBackend::use(RenderBackend::Kind::GL);
    auto* view = GLView::createWithRect("text", Rect(0, 0, kSize, kSize));
    // The same design area as before, so the label lands on the same pixels and the two counts can
    // be compared.
    view->setDesignResolutionSize(kSize, kSize, ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setOpenGLView(view);
    renderer = std::make_unique<Renderer>();
    scene = Scene::create();
    scene->addChild(label);
    label->release();
    drawFrame();
    // Exactly equal, not just above zero: a glyph lost from a rebuilt page would lower the count.
    EXPECT_EQ(countDrawn(Rect(0, 0, kSize, kSize)).inside, before);
}

}  // namespace
