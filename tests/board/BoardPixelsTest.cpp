// A frame of the fixture board drawn by the GL backend and read back: at
// the centre of a placed cell its colour picture, of an empty cell the
// empty-board picture, of a previewed cell the piece's colour at opacity 128
// over the empty-board picture, and of a greyed cell the grey picture over
// the block. The expected colours come from the pictures themselves, so the
// test follows the sample pack.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/AutoPlayer.h"
#include "tests/support/Pixels.h"

namespace boardtest {
namespace {

using engine::Color4B;
using testsupport::AutoMove;
using testsupport::AutoPlayer;

// The pixel at the centre of a picture of the pack, straight alpha.
Color4B pictureCentre(const std::string& file) {
    engine::Image image;
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !image.initWithImageFile(path)) {
        ADD_FAILURE() << "cannot read " << file;
        return Color4B();
    }
    const int x = image.getWidth() / 2, y = image.getHeight() / 2;
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    if (!image.hasPremultipliedAlpha() || p[3] == 0) return Color4B(p[0], p[1], p[2], p[3]);
    auto straight = [a = p[3]](int v) {
        return static_cast<uint8_t>(std::min(255L, std::lround(v * 255.0 / a)));
    };
    return Color4B(straight(p[0]), straight(p[1]), straight(p[2]), p[3]);
}

// `top` drawn at `opacity` over an opaque `under`.
Color4B over(const Color4B& top, int opacity, const Color4B& under) {
    const float a = top.a / 255.0f * opacity / 255.0f;
    auto mix = [a](int t, int u) { return static_cast<uint8_t>(std::lround(t * a + u * (1.0f - a))); };
    return Color4B(mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255);
}

class BoardPixels : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        if (HasFatalFailure()) return;
        if (engine::RenderBackend::use(engine::RenderBackend::Kind::GL) != engine::RenderBackend::Kind::GL)
            GTEST_SKIP() << "the GL backend cannot start on this machine (no EGL display)";
        renderer = std::make_unique<engine::Renderer>();
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
    }
    void TearDown() override {
        renderer.reset();
        BoardTest::TearDown();
    }

    // Draws the scene and reads the pixel at the centre of cell (r, c).
    Color4B cellCentre(int r, int c) {
        renderer->drawScene(world->scene);
        const engine::Vec2 at = layer->convertToWorldSpace(layer->convertToJewelPos(r, c));
        return renderer->readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // The auto-player's move of holder k onto `anchor`.
    static std::optional<AutoMove> moveTo(const AutoPlayer& autoPlayer, int k, const IntCoord& anchor) {
        for (const AutoMove& m : autoPlayer.legalMoves())
            if (m.holder == k && m.anchor == anchor) return m;
        return std::nullopt;
    }

    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(BoardPixels, PlacedEmptyPreviewAndGreyCellsShowTheirPictures) {
    const Color4B empty = pictureCentre("img/block_di.png");
    const Color4B grey = pictureCentre(ObjJewel::kGreyPicture);
    // Two single squares and a 2 x 2 square; a piece's colour is drawn from
    // rand(), so each is read back from its piece.
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 0, false);
    layer->produceNewMode(2, 17, false);
    const int placedColor = layer->getMode(0)->getColor();
    const int greyColor = layer->getMode(1)->getColor();
    const int previewColor = layer->getMode(2)->getColor();
    AutoPlayer autoPlayer(layer, 1);

    std::optional<AutoMove> m = moveTo(autoPlayer, 0, IntCoord(9, 0));
    ASSERT_TRUE(m);
    autoPlayer.drag(*m);
    autoPlayer.settle();
    m = moveTo(autoPlayer, 1, IntCoord(9, 2));
    ASSERT_TRUE(m);
    autoPlayer.drag(*m);
    autoPlayer.settle();
    ASSERT_FALSE(layer->isEmptyCell(9, 0));
    ASSERT_FALSE(layer->isEmptyCell(9, 2));
    // The board greys as a lost game does: the grey picture fades in over
    // the block.
    layer->getJewel(9, 2)->showGreyFadeIn(0.1f);
    et::step(10);

    // The preview shows while the finger holds the 2 x 2 square over (4, 4);
    // the piece is hidden for that frame so what lies under it shows.
    m = moveTo(autoPlayer, 2, IntCoord(4, 4));
    ASSERT_TRUE(m);
    bool looked = false;
    autoPlayer.setWatcher([&](AutoPlayer::Moment moment, const AutoMove&) {
        if (moment != AutoPlayer::Moment::Moved) return;
        looked = true;
        ASSERT_TRUE(layer->getJewel(4, 4)->getShadowSprite()->isVisible());
        layer->getMode(2)->setVisible(false);
        const Color4B shadow = pictureCentre(ObjJewel::kColorPictures[previewColor]);
        for (const IntCoord& at : {IntCoord(4, 4), IntCoord(4, 5), IntCoord(5, 4), IntCoord(5, 5)}) {
            SCOPED_TRACE("preview at " + std::to_string(at.row) + "," + std::to_string(at.col));
            EXPECT_COLOR_WITHIN(cellCentre(at.row, at.col), over(shadow, ObjJewel::kShadowOpacity, empty), 4);
        }
        SCOPED_TRACE("no preview above the piece");
        EXPECT_COLOR_WITHIN(cellCentre(3, 4), empty, 3);
        layer->getMode(2)->setVisible(true);
    });
    autoPlayer.drag(*m);
    autoPlayer.setWatcher(nullptr);
    autoPlayer.settle();
    ASSERT_TRUE(looked);

    const Color4B placed = pictureCentre(ObjJewel::kColorPictures[placedColor]);
    ASSERT_EQ(placed.a, 255) << "the colour pictures are opaque at their centre";
    const Color4B block = pictureCentre(ObjJewel::kColorPictures[greyColor]);
    const Color4B square = pictureCentre(ObjJewel::kColorPictures[previewColor]);
    const struct {
        const char* name;
        IntCoord cell;
        Color4B want;
    } cases[] = {
        {"placed", {9, 0}, placed},
        {"empty", {0, 9}, empty},
        {"empty between two blocks", {9, 1}, empty},
        {"grey over its block", {9, 2}, over(grey, 255, block)},
        {"placed by the release, its preview gone", {5, 5}, square},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_COLOR_WITHIN(cellCentre(c.cell.row, c.cell.col), c.want, 4);
    }
}

}  // namespace
}  // namespace boardtest
