// Text widgets drawn on the GL backend and read back: the labels of the
// sample pack's text gallery keep their glyphs inside their blocks, and a
// red run of a rich text's markup is the only red the text draws.
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using engine::Color4B;
using engine::Rect;

// The UI core's scene on a 720 x 1280 view showing the design area as it
// is, so a design point is a pixel, cleared to black.
class TextPixelsTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        if (engine::RenderBackend::get()->kind() != engine::RenderBackend::Kind::GL)
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer.setClearColor(engine::Color4F(0, 0, 0, 1));
    }
    void TearDown() override {
        languages()->clear();
        UICoreTest::TearDown();
        engine::FontCache::destroyInstance();
    }

    // One frame of the scene, read back (rows bottom first).
    void draw() {
        renderer.drawScene(scene);
        ASSERT_TRUE(renderer.readPixels(0, 0, kW, kH, &rgba));
    }
    Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Drawn pixels (not the black background) inside and outside `box`: a
    // pixel (x, y) covers [x, x + 1) x [y, y + 1) and is inside when whole.
    struct Count {
        int inside = 0, outside = 0;
    };
    template <class Pred>
    Count count(const Rect& box, Pred pred) const {
        Count c;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!pred(at(x, y))) continue;
                const bool in = x >= box.getMinX() && x + 1 <= box.getMaxX() + 0.01f && y >= box.getMinY() &&
                                y + 1 <= box.getMaxY() + 0.01f;
                ++(in ? c.inside : c.outside);
            }
        return c;
    }
    static bool drawn(const Color4B& c) { return c.r > 0 || c.g > 0 || c.b > 0; }
    static bool red(const Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

    static constexpr int kW = 720, kH = 1280;
    engine::Renderer renderer;
    std::vector<uint8_t> rgba;
};

TEST_F(TextPixelsTest, TheTextGallerysLabelsDrawGlyphsInsideTheirBlocksAndNothingOutside) {
    usePackUI(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(languages()->initWithFile("i18n/i18n.bin"));
    languages()->changeLanguageByTag("en");
    // Labels at the corners, edges and centre of their blocks, wrapped onto
    // several lines and shrunk to fit. Plain glyphs, struck, underlined or
    // slanted at a left edge stay inside; bold, a glow, or a slant at a right
    // edge paint a faint fringe of one pixel past the glyph box, which sits
    // flush with the block edge. (Outlines and shadows reach further by
    // their size and offset: not in the table.)
    const struct {
        const char* name;
        float fringe;
    } rows[] = {{"anchor_0", 0},  {"anchor_2", 0}, {"anchor_6", 0}, {"anchor_7", 0}, {"wrapped", 0},
                {"shrinking", 0}, {"anchor_1", 1}, {"anchor_5", 1}, {"anchor_8", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* label = ui()->createUIControlByName<kx::UILabelTTF*>("gallery_text", row.name, false);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getBaseLabel(), nullptr);
        scene->addChild(label);
        // The block in editor units (top-left origin) as design points.
        const Rect block = ui()->getBlockRect("gallery_text", row.name);
        const Rect box(block.origin.x, 1280 - block.origin.y - block.size.height, block.size.width,
                       block.size.height);
        const Rect grown(box.origin.x - row.fringe, box.origin.y - row.fringe,
                         box.size.width + 2 * row.fringe, box.size.height + 2 * row.fringe);
        draw();
        EXPECT_GT(count(box, drawn).inside, 100);
        EXPECT_EQ(count(grown, drawn).outside, 0);
        label->removeFromParent();
    }
}

TEST_F(TextPixelsTest, ARedRunOfMarkupDrawsRedAndTheRestOfTheTextDoesNot) {
    engine::ValueMap defaults;
    defaults[kx::RichText::KEY_FONT_FACE] = engine::Value(std::string(GAME_FONT_DIR) + "/DejaVuSans.ttf");
    defaults[kx::RichText::KEY_FONT_SIZE] = engine::Value(40.0f);
    defaults[kx::RichText::KEY_FONT_COLOR_STRING] = engine::Value(std::string("#ffffff"));
    kx::RichText* rich = kx::RichText::createWithXML(
        "White words, <font color=\"#ff0000\">red words</font> and white again", defaults);
    ASSERT_NE(rich, nullptr);
    rich->setAnchorPoint(engine::Vec2::ZERO);
    rich->setPosition(engine::Vec2(40, 600));
    rich->setContentSize(engine::Size(640, 200));
    scene->addChild(rich);
    rich->formatText();
    // The red run is one label of its own (it fits the first line).
    Rect run;
    int runs = 0, others = 0;
    for (engine::Node* node : rich->getProtectedChildren()) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (!label) continue;
        if (label->getString() == "red words") {
            run = label->getBoundingBox();
            run.origin = rich->convertToWorldSpace(run.origin);
            ++runs;
        } else {
            ++others;
        }
    }
    ASSERT_EQ(runs, 1);
    ASSERT_GE(others, 2);

    draw();
    const Count reds = count(run, red);
    EXPECT_GT(reds.inside, 200);
    EXPECT_EQ(reds.outside, 0);
    // The white text around it is drawn, in white and its greys.
    const Count all = count(run, drawn);
    EXPECT_GT(all.outside, 400);
    const Count whites = count(run, [](const Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(whites.outside, 200);
    EXPECT_EQ(whites.inside, 0);
}

}  // namespace
}  // namespace textwidgets_test
